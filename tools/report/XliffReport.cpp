// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/XliffReport.h"

#include <string>
#include <vector>

#include "tools/report/ChangeListSink.h"
#include "tools/report/XmlText.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr char kSourceLanguage[] = "ru";
constexpr char kToolName[] = "orvdiff-report";
constexpr char kSegmentMark = '#';  // between a topic's path and a segment's number

const char* TargetState(SegmentState state) {
    switch (state) {
        case SegmentState::Unchanged:
            return "final";
        case SegmentState::Changed:
            return "needs-review-translation";
        case SegmentState::New:
        case SegmentState::Deleted:
            break;
    }
    return "needs-translation";
}

// Groups are opened only when a unit comes to stand in them: XLIFF wants no
// empty group.
class CXliffBody : public CChangeListSink {
public:
    CXliffBody(std::ostream& out, const ReportStyle& style)
        : CChangeListSink(style.diffOptions), m_out(out), m_withUnchanged(style.showAll) {}
    ~CXliffBody() override { Flush(); }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    struct CFolderGroup {
        std::string path;  // Windows-1251; empty for the root, which has no group
        bool open = false;
    };

    void FolderEntered(const ReportItem&, std::string_view path) override {
        m_folders.push_back({std::string(path), false});
    }

    void FolderLeft(const ReportItem&) override {
        if (m_folders.back().open) {
            m_buffer += "</group>\n";
        }
        m_folders.pop_back();
    }

    void TopicAligned(const TopicChange& topic) override {
        bool opened = false;
        Units(topic, topic.alignment.title, FieldKind::Title, opened);
        Units(topic, topic.alignment.text, FieldKind::Text, opened);
        if (opened) {
            m_buffer += "</group>\n";
        }
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    void Units(const TopicChange& topic, const CFieldAlignment& alignment, FieldKind kind,
               bool& opened) {
        const std::string_view oldField = FieldOf(topic.sides.oldTopic, kind);
        const std::string_view newField = FieldOf(topic.sides.newTopic, kind);
        for (const CSegmentStep& step : alignment.steps) {
            if (step.state == SegmentState::Deleted ||
                (step.state == SegmentState::Unchanged && !m_withUnchanged)) {
                continue;
            }
            if (!opened) {
                OpenGroups(topic.path);
                opened = true;
            }
            const std::uint32_t number = kind == FieldKind::Title ? 0 : step.newIndex + 1;
            m_buffer += "<trans-unit id=\"";
            m_buffer += std::to_string(++m_units);
            m_buffer += "\" resname=\"";
            AppendXmlAttribute(m_buffer, topic.path);
            m_buffer += kSegmentMark;
            m_buffer += std::to_string(number);
            m_buffer += "\" xml:space=\"preserve\">\n<source>";
            AppendXmlText(m_buffer, alignment.newSegments[step.newIndex].In(newField));
            m_buffer += "</source>\n<target state=\"";
            m_buffer += TargetState(step.state);
            m_buffer += "\"/>\n";
            if (step.state == SegmentState::Changed) {
                // Readers that take the alternative as a unit of its own look
                // for its blanks' meaning there, not on the unit around it.
                m_buffer += "<alt-trans match-quality=\"";
                m_buffer += std::to_string(step.similarity);
                m_buffer += "\" xml:space=\"preserve\"><source>";
                AppendXmlText(m_buffer, alignment.oldSegments[step.oldIndex].In(oldField));
                m_buffer += "</source><target/></alt-trans>\n";
            }
            m_buffer += "</trans-unit>\n";
        }
    }

    // The groups of the folders on the way that are not open yet, then the topic's.
    void OpenGroups(std::string_view topicPath) {
        for (CFolderGroup& folder : m_folders) {
            if (!folder.open && !folder.path.empty()) {
                OpenGroup(folder.path);
                folder.open = true;
            }
        }
        OpenGroup(topicPath);
    }

    void OpenGroup(std::string_view path) {
        m_buffer += "<group resname=\"";
        AppendXmlAttribute(m_buffer, path);
        m_buffer += "\">\n";
    }

    std::ostream& m_out;
    bool m_withUnchanged;
    std::string m_buffer;
    std::vector<CFolderGroup> m_folders;
    unsigned long m_units = 0;
};

}  // namespace

void WriteXliffDocumentStart(std::ostream& out) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<xliff version=\"1.2\" xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n";
}

void WriteXliffFileStart(std::ostream& out, std::string_view original, std::string_view oldName) {
    std::string head = "<file original=\"";
    AppendXmlUtf8Attribute(head, original);
    head += "\" source-language=\"";
    head += kSourceLanguage;
    head += "\" datatype=\"plaintext\">\n<header>\n<tool tool-id=\"";
    head += kToolName;
    head += "\" tool-name=\"";
    head += kToolName;
    head += "\" tool-version=\"" ORVDIFF_VERSION "\"/>\n<note from=\"";
    head += kToolName;
    head += "\">old: ";
    std::string name;
    AppendXmlUtf8Attribute(name, oldName);
    head += name;
    head += "</note>\n</header>\n";
    out << head;
}

void WriteXliffBody(std::ostream& out, const CFolderDiff& root, bool differs,
                    const ReportStyle& style, const CMoves* moves) {
    out << "<body>\n";
    CXliffBody body(out, style);
    WalkChangeList(root, differs, style, moves, body);
    body.Flush();
    out << "</body>\n";
}

void WriteXliffFileEnd(std::ostream& out) {
    out << "</file>\n";
}

void WriteXliffDocumentEnd(std::ostream& out) {
    out << "</xliff>\n";
}
