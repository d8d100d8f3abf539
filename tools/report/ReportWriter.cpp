#include "tools/report/ReportWriter.h"

#include <string>
#include <string_view>

#include "compare/Matching.h"
#include "tools/report/PrintableText.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

enum class ItemState { Same, Removed, Added, Changed, Count };
constexpr char kStateMarks[] = {'=', '-', '+', '~'};
static_assert(std::size(kStateMarks) == static_cast<std::size_t>(ItemState::Count));

constexpr int kIndentPerLevel = 2;
constexpr std::string_view kTitleCaption = "title: ";
constexpr std::string_view kTextCaption = "text: ";
// Lines are collected and handed to the stream in blocks of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

std::string_view Bytes(const IOLib::String& s) {
    return s.GetData() ? std::string_view(s.GetData(), s.length) : std::string_view();
}

class ReportWriter {
public:
    ReportWriter(std::ostream& out, const ReportStyle& style) : m_out(out), m_style(style) {}
    void Root(const CFolderDiff& root, bool differs) {
        FolderLine(0, differs ? ItemState::Changed : ItemState::Same, root.m_group);
        Record(root, 1);
        Flush();
    }

private:
    void Record(const CFolderDiff& record, int depth) {
        for (const HelpFolder* folder : record.m_removedGroups) {
            FolderTree(*folder, depth, ItemState::Removed);
        }
        if (m_style.showAll) {
            for (const HelpFolder* folder : record.m_sameGroups) {
                FolderTree(*folder, depth, ItemState::Same);
            }
        }
        for (const HelpFolder* folder : record.m_addedGroups) {
            FolderTree(*folder, depth, ItemState::Added);
        }
        for (const CFolderDiff& changed : record.m_changedGroups) {
            FolderLine(depth, ItemState::Changed, changed.m_group);
            Record(changed, depth + 1);
        }
        for (const Topic* topic : record.m_removedElements) {
            TopicLine(depth, ItemState::Removed, *topic);
        }
        if (m_style.showAll) {
            for (const Topic* topic : record.m_sameElements) {
                TopicLine(depth, ItemState::Same, *topic);
            }
        }
        for (const Topic* topic : record.m_addedElements) {
            TopicLine(depth, ItemState::Added, *topic);
        }
        for (const CTopicDiff& changed : record.m_changedElements) {
            TopicLine(depth, ItemState::Changed, *changed.m_element);
            Field(depth + 1, kTitleCaption, changed.GetRegions(TOPIC_FIELD_TITLE));
            Field(depth + 1, kTextCaption, changed.GetRegions(TOPIC_FIELD_TEXT));
        }
    }

    // A folder that lies on one side only, or unchanged on both: everything in
    // it carries its mark.
    void FolderTree(const HelpFolder& folder, int depth, ItemState state) {
        FolderLine(depth, state, &folder);
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            FolderTree(*folder.subfolders.GetAt(i), depth + 1, state);
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            TopicLine(depth + 1, state, *folder.topics.GetAt(i));
        }
    }

    void FolderLine(int depth, ItemState state, const HelpFolder* folder) {
        StartLine(depth, state);
        if (folder) {
            AppendPrintable(m_buffer, Bytes(folder->name));
        }
        m_buffer += "/\n";
        FlushIfFull();
    }

    void TopicLine(int depth, ItemState state, const Topic& topic) {
        StartLine(depth, state);
        AppendPrintable(m_buffer, GetFirstWord(topic.title));
        m_buffer += '\n';
        FlushIfFull();
    }

    void Field(int depth, std::string_view caption, const CRegions& regions) {
        const std::string indent(static_cast<std::size_t>(depth) * kIndentPerLevel, ' ');
        m_buffer += indent;
        m_buffer += caption;
        AppendMergedField(m_buffer, regions, indent, m_style.markup);
        m_buffer += '\n';
        FlushIfFull();
    }

    void StartLine(int depth, ItemState state) {
        m_buffer.append(static_cast<std::size_t>(depth) * kIndentPerLevel, ' ');
        m_buffer += kStateMarks[static_cast<int>(state)];
        m_buffer += ' ';
    }

    void FlushIfFull() {
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

    std::ostream& m_out;
    const ReportStyle& m_style;
    std::string m_buffer;
};

}  // namespace

void WriteReport(std::ostream& out, const CFolderDiff& root, bool differs,
                 const ReportStyle& style) {
    ReportWriter writer(out, style);
    writer.Root(root, differs);
}
