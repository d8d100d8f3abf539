// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ReportWriter.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Matching.h"
#include "tools/report/ComparisonWalk.h"
#include "tools/report/MovePlace.h"
#include "tools/report/MoveReportWalk.h"
#include "tools/report/PrintableText.h"
#include "tools/report/StateNames.h"

namespace {

constexpr int kIndentPerLevel = 2;
constexpr std::string_view kTitleCaption = "title: ";
constexpr std::string_view kTextCaption = "text: ";
// Lines are collected and handed to the stream in blocks of about this size.
constexpr std::size_t kFlushSize = 1 << 16;

// Which lines of a text are written: those within `context` lines of a changed
// one. A stretch of one line is written rather than a line that stands for it.
std::vector<bool> LinesShown(const std::vector<MergedLine>& lines, int context) {
    const std::size_t n = lines.size();
    std::vector<bool> shown(n, context == kWholeText);
    if (context == kWholeText) {
        return shown;
    }
    const auto reach = static_cast<std::size_t>(context);
    std::size_t shownUpTo = 0;  // lines before this index are decided as shown
    for (std::size_t i = 0; i < n; ++i) {
        if (!lines[i].changed) {
            continue;
        }
        const std::size_t from = i > reach ? i - reach : 0;
        const std::size_t to = std::min(n, i + reach + 1);
        for (std::size_t k = std::max(from, shownUpTo); k < to; ++k) {
            shown[k] = true;
        }
        shownUpTo = std::max(shownUpTo, to);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const bool alone = !shown[i] && (i == 0 || shown[i - 1]) && (i + 1 == n || shown[i + 1]);
        if (alone) {
            shown[i] = true;
        }
    }
    return shown;
}

class TextReport : public CReportSink {
public:
    TextReport(std::ostream& out, const ReportStyle& style) : m_out(out), m_style(style) {}
    ~TextReport() override { Flush(); }

    void EnterFolder(const ReportItem& folder) override {
        StartLine(folder);
        if (folder.folder) {
            AppendPrintable(m_buffer, folder.folder->name.View());
        }
        m_buffer += "/\n";
        MovePlaceLine(folder);
        FlushIfFull();
    }

    void LeaveFolder(const ReportItem&) override {}

    void Topic(const ReportItem& topic) override {
        StartLine(topic);
        AppendPrintable(m_buffer, GetFirstWord(topic.topic->title));
        m_buffer += '\n';
        MovePlaceLine(topic);
        // A topic moved here with its text changed shows the merged texts, as a
        // changed topic does.
        if (MergedRecordOf(topic)) {
            const int depth = topic.depth + 1;
            Field(depth, kTitleCaption, MergedFieldOf(topic, TOPIC_FIELD_TITLE), kWholeText);
            Field(depth, kTextCaption, MergedFieldOf(topic, TOPIC_FIELD_TEXT), m_style.context);
        }
        FlushIfFull();
    }

    void Flush() {
        m_out.write(m_buffer.data(), static_cast<std::streamsize>(m_buffer.size()));
        m_buffer.clear();
    }

private:
    void Field(int depth, std::string_view caption, const CEditScript& script, int context) {
        const std::string indent(static_cast<std::size_t>(depth) * kIndentPerLevel, ' ');
        const std::vector<MergedLine> lines =
            MergedLines(script, m_style.markup, m_style.diffOptions.SetsAside());
        const std::vector<bool> shown = LinesShown(lines, context);
        m_buffer += indent;
        m_buffer += caption;
        for (std::size_t i = 0; i < lines.size();) {
            if (i > 0) {
                m_buffer += '\n';
                m_buffer += indent;
            }
            if (shown[i]) {
                m_buffer += lines[i].text;
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < lines.size() && !shown[end]) {
                ++end;
            }
            m_buffer += ElisionLine(end - i);
            i = end;
        }
        m_buffer += '\n';
    }

    void MovePlaceLine(const ReportItem& item) {
        std::string line(static_cast<std::size_t>(item.depth + 1) * kIndentPerLevel, ' ');
        if (AppendMovePlace(line, item)) {
            m_buffer += line;
            m_buffer += '\n';
        }
    }

    void StartLine(const ReportItem& item) {
        m_buffer.append(static_cast<std::size_t>(item.depth) * kIndentPerLevel, ' ');
        m_buffer += kStateMarks[static_cast<int>(item.state)];
        m_buffer += ' ';
    }

    void FlushIfFull() {
        if (m_buffer.size() >= kFlushSize) {
            Flush();
        }
    }

    std::ostream& m_out;
    const ReportStyle& m_style;
    std::string m_buffer;
};

// The Russian plural of "line" for a count.
const char* LinesWord(std::size_t count) {
    const std::size_t lastTwo = count % 100;
    const std::size_t last = count % 10;
    if (lastTwo >= 11 && lastTwo <= 14) {
        return "строк";
    }
    if (last == 1) {
        return "строка";
    }
    if (last >= 2 && last <= 4) {
        return "строки";
    }
    return "строк";
}

}  // namespace

std::string ElisionLine(std::size_t count) {
    return "… " + std::to_string(count) + " " + LinesWord(count) + " без изменений …";
}

void WriteReport(std::ostream& out, const CFolderDiff& root, bool differs, const ReportStyle& style,
                 const CMoves* moves) {
    TextReport report(out, style);
    WalkReportTree(root, differs, style.showAll, moves, report, style.diffThreads,
                   style.diffOptions);
    report.Flush();
}
