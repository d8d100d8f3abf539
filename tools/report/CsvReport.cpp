// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/CsvReport.h"

#include <string>
#include <vector>

#include "segments/ChangeListCsv.h"
#include "tools/report/ChangeListSink.h"
#include "tools/report/PrintableText.h"

namespace {

constexpr std::size_t kFlushSize = 1 << 16;
constexpr char kFileColumn[] = "file";
// Marks the file as UTF-8 for spreadsheets, which otherwise guess the
// system's own code page.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

class CCsvRows : public CChangeListSink {
public:
    CCsvRows(std::ostream& out, const ReportStyle& style, std::vector<std::string> leading)
        : CChangeListSink(style.diffOptions),
          m_out(out),
          m_withUnchanged(style.showAll),
          m_leading(std::move(leading)) {}
    ~CCsvRows() override { Flush(); }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    void FolderEntered(const ReportItem&, std::string_view) override {}
    void FolderLeft(const ReportItem&) override {}

    void TopicAligned(const TopicChange& topic) override {
        CTopicRows rows;
        rows.path = topic.path;
        rows.oldTopic = topic.sides.oldTopic;
        rows.newTopic = topic.sides.newTopic;
        rows.alignment = &topic.alignment;
        rows.withUnchanged = m_withUnchanged;
        rows.leading = m_leading;
        AppendTopicRows(m_buffer, rows);
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    std::ostream& m_out;
    bool m_withUnchanged;
    std::vector<std::string> m_leading;
    std::string m_buffer;
};

}  // namespace

void WriteCsvHeader(std::ostream& out, bool fileColumn) {
    std::string header = kByteOrderMark;
    const std::vector<std::string> leading =
        fileColumn ? std::vector<std::string>{kFileColumn} : std::vector<std::string>{};
    AppendChangeListHeader(header, leading, {});
    out << header;
}

void WriteCsvPair(std::ostream& out, const CFolderDiff& root, bool differs,
                  const ReportStyle& style, const CMoves* moves, std::string_view file) {
    std::vector<std::string> leading;
    if (!file.empty()) {
        leading.push_back(TerminalSafe(file));  // a name from outside: valid UTF-8 only
    }
    CCsvRows rows(out, style, std::move(leading));
    WalkChangeList(root, differs, style, moves, rows);
    rows.Flush();
}
