// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/JsonReport.h"

#include <string>
#include <vector>

#include "compare/Matching.h"
#include "tools/report/ComparisonWalk.h"
#include "tools/report/JsonText.h"
#include "tools/report/MoveReportWalk.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/StateNames.h"

namespace {

constexpr const char* kRegionKinds[] = {"=", "-", "+"};
// A deletion or insertion that the options set aside.
constexpr const char* kMinorRegionKinds[] = {"=", "~-", "~+"};
constexpr std::size_t kFlushSize = 1 << 16;

class JsonTree : public CReportSink {
public:
    explicit JsonTree(std::ostream& out) : m_out(out) {}
    ~JsonTree() override { Flush(); }

    void EnterFolder(const ReportItem& folder) override {
        const std::string_view name = folder.folder ? folder.folder->name.View() : "";
        StartNode("folder", folder.state, name);
        if (const CFolderMove* move = folder.folderMove) {
            Sides(folder.state, "name", move->GetOld()->name.View(), move->GetNew()->name.View());
            OtherPlace(
                folder.state,
                folder.state == ItemState::MovedHere ? move->GetOldPath() : move->GetNewPath(),
                (folder.state == ItemState::MovedHere ? move->GetOld() : move->GetNew())
                    ->name.View());
        } else {
            Sides(folder.state, "name", name, name);
        }
        m_buffer += ",\"children\":[";
        m_first.push_back(true);
    }

    void LeaveFolder(const ReportItem&) override {
        m_first.pop_back();
        m_buffer += "]}";
        FlushIfFull();
    }

    void Topic(const ReportItem& topic) override {
        const std::string label = GetFirstWord(topic.topic->title);
        StartNode("topic", topic.state, label);
        if (const CTopicMove* move = topic.topicMove) {
            const bool here = topic.state == ItemState::MovedHere;
            Sides(topic.state, "title", move->GetOld()->title.View(), move->GetNew()->title.View());
            OtherPlace(topic.state, here ? move->GetOldPath() : move->GetNewPath(),
                       FirstWordOf((here ? move->GetOld() : move->GetNew())->title));
            m_buffer += ",\"similarity\":";
            m_buffer += std::to_string(move->GetSimilarityPercent());
            if (MergedRecordOf(topic)) {
                Regions("title", MergedFieldOf(topic, TOPIC_FIELD_TITLE));
                Regions("text", MergedFieldOf(topic, TOPIC_FIELD_TEXT));
            }
        } else if (MergedRecordOf(topic)) {
            const CEditScript& title = MergedFieldOf(topic, TOPIC_FIELD_TITLE);
            Sides(topic.state, "title", title.OldText(), title.NewText());
            Regions("title", title);
            Regions("text", MergedFieldOf(topic, TOPIC_FIELD_TEXT));
        } else {
            const std::string_view title = topic.topic->title.View();
            Sides(topic.state, "title", title, title);
        }
        m_buffer += '}';
        FlushIfFull();
    }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    void StartNode(const char* kind, ItemState state, std::string_view label) {
        if (!m_first.empty()) {
            if (!m_first.back()) {
                m_buffer += ',';
            }
            m_first.back() = false;
        }
        m_buffer += "{\"kind\":\"";
        m_buffer += kind;
        m_buffer += "\",\"state\":\"";
        m_buffer += kStateNames[static_cast<int>(state)];
        m_buffer += "\",\"label\":";
        AppendJsonString(m_buffer, label);
    }

    // "old" and "new", each where that side has the item: a moved-here item
    // has both, its counterpart the old one only.
    void Sides(ItemState state, const char* field, std::string_view oldValue,
               std::string_view newValue) {
        if (state != ItemState::Added) {
            m_buffer += ",\"old\":{\"";
            m_buffer += field;
            m_buffer += "\":";
            AppendJsonString(m_buffer, oldValue);
            m_buffer += '}';
        }
        if (state != ItemState::Removed && state != ItemState::MovedAway) {
            m_buffer += ",\"new\":{\"";
            m_buffer += field;
            m_buffer += "\":";
            AppendJsonString(m_buffer, newValue);
            m_buffer += '}';
        }
    }

    // "from" at the new end of a move, "to" at the old one: the folder names
    // down to the other end, then its label.
    void OtherPlace(ItemState state, const CFolderPath& path, std::string_view label) {
        m_buffer += state == ItemState::MovedHere ? ",\"from\":[" : ",\"to\":[";
        for (std::string_view name : path) {
            AppendJsonString(m_buffer, name);
            m_buffer += ',';
        }
        AppendJsonString(m_buffer, label);
        m_buffer += ']';
    }

    void Regions(const char* field, const CEditScript& script) {
        m_buffer += ",\"";
        m_buffer += field;
        m_buffer += "\":[";
        bool first = true;
        for (const CEditRun& run : script.Runs()) {
            if (!first) {
                m_buffer += ',';
            }
            first = false;
            m_buffer += "[\"";
            m_buffer += (run.minor ? kMinorRegionKinds : kRegionKinds)[static_cast<int>(run.kind)];
            m_buffer += "\",";
            AppendJsonString(m_buffer, script.Text(run));
            m_buffer += ']';
            FlushIfFull();
        }
        m_buffer += ']';
    }

    void FlushIfFull() {
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    std::ostream& m_out;
    std::string m_buffer;
    std::vector<bool> m_first;  // per open children list: nothing written in it yet
};

void AppendCounts(std::string& out, const long (&counts)[kItemStateCount],
                  const std::vector<ItemState>& states) {
    out += '{';
    for (const ItemState state : states) {
        if (state != states.front()) {
            out += ',';
        }
        out += '"';
        out += kStateNames[static_cast<int>(state)];
        out += "\":";
        out += std::to_string(counts[static_cast<int>(state)]);
    }
    out += '}';
}

}  // namespace

void WriteJsonPair(std::ostream& out, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, const CMoves* moves) {
    const ReportCounts counts = moves ? CountItemsWithMoves(root, *moves) : CountItems(root);
    const std::vector<ItemState> states = ReportedStates(moves, style.diffOptions.SetsAside());
    std::string head = "\"differs\":";
    head += differs ? "true" : "false";
    head += ",\"counts\":{\"folders\":";
    AppendCounts(head, counts.folders, states);
    head += ",\"topics\":";
    AppendCounts(head, counts.topics, states);
    head += "},\"root\":";
    out << head;
    JsonTree tree(out);
    WalkReportTree(root, differs, style.showAll, moves, tree, style.diffThreads, style.diffOptions);
    tree.Flush();
}

void WriteJsonDocumentStart(std::ostream& out, std::string_view oldName, std::string_view newName,
                            bool moves, const CDiffOptions& diff, std::string_view rulesFile) {
    std::string head = "{\"format\":\"orvdiff-report\",\"version\":";
    head += std::to_string(kJsonSchemaVersion);
    head += ",\"old\":";
    AppendJsonUtf8String(head, oldName);
    head += ",\"new\":";
    AppendJsonUtf8String(head, newName);
    head += moves ? ",\"moves\":true" : "";
    head += diff.granularity == DiffGranularity::Word ? ",\"granularity\":\"word\","
                                                      : ",\"granularity\":\"char\",";
    if (diff.SetsAside()) {
        head += "\"ignore\":[";
        for (const std::string_view name : IgnoredKindNames(diff.ignore)) {
            if (head.back() != '[') {
                head += ',';
            }
            AppendJsonUtf8String(head, name);
        }
        head += "],";
        if (diff.rules) {
            head += "\"rules\":";
            AppendJsonUtf8String(head, rulesFile);
            head += ',';
        }
    }
    out << head;
}
