// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/MergedField.h"

#include <array>
#include <string_view>

#include "tools/report/PrintableText.h"

namespace {

constexpr int kKindCount = 3;
constexpr int kCopy = static_cast<int>(EditKind::Copy);
static_assert(kCopy == 0 && static_cast<int>(EditKind::Deletion) == 1 &&
                  static_cast<int>(EditKind::Insertion) == 2,
              "the marker tables are indexed by run kind");

struct Markers {
    std::array<std::string_view, kKindCount> open;
    std::array<std::string_view, kKindCount> close;
    bool escapeMarkerText;
    // A deletion or insertion set aside by the options, indexed by kind.
    std::array<std::string_view, kKindCount> minorOpen;
};

constexpr Markers kBrackets = {{"", "[-", "{+"},
                               {"", "-]", "+}"},
                               true,
                               {"",
                                "[-"
                                "~",
                                "{+"
                                "~"}};
constexpr std::string_view kSgrReset = "\x1b[0m";
constexpr Markers kAnsi = {{"", "\x1b[9;31m", "\x1b[4;34m"},
                           {"", kSgrReset, kSgrReset},
                           false,
                           {"", "\x1b[9;90m", "\x1b[4;90m"}};
// Marks a run as set aside right after its opening marker; the same sign at
// the start of an ordinary run's text is escaped.
constexpr char kMinorSign = '~';

// Kinds of the writer: the run kinds, and each change kind set aside.
constexpr int kMinorKind = kKindCount;
int KindOf(const CEditRun& run, bool minorMarks) {
    const int kind = static_cast<int>(run.kind);
    return run.minor && minorMarks ? kind + kMinorKind : kind;
}

// Writes runs of one kind at a time into the current line. A run's opening
// marker is written with its first character, so no marked run is ever empty,
// and every open run is closed at the end of its line.
class LineWriter {
public:
    LineWriter(std::vector<MergedLine>& lines, const Markers& markers, bool minorMarks)
        : m_lines(lines), m_markers(markers), m_bMinorMarks(minorMarks) {
        m_lines.emplace_back();
    }

    void Text(int kind, std::string_view bytes) {
        if (bytes.empty()) {
            return;
        }
        SwitchTo(kind);
        const bool opening = !m_open;
        Open();
        if (opening && m_bMinorMarks && m_markers.escapeMarkerText && kind != kCopy &&
            kind < kMinorKind && bytes.front() == kMinorSign) {
            Line().text += '\\';
        }
        if (m_markers.escapeMarkerText) {
            AppendPrintableEscapingMarkers(Line().text, bytes);
        } else {
            AppendPrintable(Line().text, bytes);
        }
    }

    void Sign(int kind, std::string_view sign) {
        SwitchTo(kind);
        Open();
        Line().text += sign;
    }

    void EndLine() {
        Close();
        m_kind = kCopy;
        m_lines.emplace_back();
    }

    void Finish() { Close(); }

private:
    MergedLine& Line() { return m_lines.back(); }

    void SwitchTo(int kind) {
        if (kind != m_kind) {
            Close();
            m_kind = kind;
        }
        if (kind != kCopy) {
            Line().changed = true;
        }
    }

    void Open() {
        if (!m_open) {
            Line().text += m_kind >= kMinorKind ? m_markers.minorOpen[m_kind - kMinorKind]
                                                : m_markers.open[m_kind];
            m_open = true;
        }
    }

    void Close() {
        if (m_open) {
            Line().text += m_markers.close[m_kind % kMinorKind];
            m_open = false;
        }
    }

    std::vector<MergedLine>& m_lines;
    const Markers& m_markers;
    bool m_bMinorMarks;
    int m_kind = kCopy;
    bool m_open = false;  // whether the current kind's opening marker is written
};

// The first character after run `r` of a merged text, and its kind; false at
// the end.
bool After(const CEditScript& script, std::size_t r, bool minorMarks, char& c, int& kind) {
    const std::vector<CEditRun>& runs = script.Runs();
    if (r + 1 >= runs.size()) {
        return false;
    }
    c = script.Text(runs[r + 1]).front();  // runs are never empty
    kind = KindOf(runs[r + 1], minorMarks);
    return true;
}

// Whether an unchanged '\r' or '\n' at `at` of a copy run is one half of a
// "\r\n" of the old or the new text whose other half the merged text does not
// hold next to it (a change stands between them): the break is then not the
// same in both texts, and its sign shows which byte it is.
bool SplitCrLf(const CEditScript& script, const CEditRun& run, std::size_t at) {
    const bool cr = script.Text(run)[at] == '\r';
    for (const auto& [text, start] :
         {std::pair{script.OldText(), run.oldStart}, std::pair{script.NewText(), run.newStart}}) {
        const std::size_t pos = start + at;
        if (cr ? pos + 1 < text.size() && text[pos + 1] == '\n'
               : pos > 0 && text[pos - 1] == '\r') {
            return true;
        }
    }
    return false;
}

void Break(LineWriter& writer, int firstKind, char first, bool twoChars, int secondKind,
           bool split = false) {
    const bool changed = firstKind != kCopy || (twoChars && secondKind != kCopy) || split;
    if (changed) {
        if (twoChars && firstKind == secondKind) {
            writer.Sign(firstKind, kCrLfSign);
        } else if (twoChars) {
            writer.Sign(firstKind, kCrSign);
            writer.Sign(secondKind, kLfSign);
        } else {
            writer.Sign(firstKind, first == '\r' ? kCrSign : kLfSign);
        }
    }
    writer.EndLine();
}

}  // namespace

std::vector<MergedLine> MergedLines(const CEditScript& script, FieldMarkup markup,
                                    bool minorMarks) {
    std::vector<MergedLine> lines;
    LineWriter writer(lines, markup == FieldMarkup::Ansi ? kAnsi : kBrackets, minorMarks);
    const std::vector<CEditRun>& runs = script.Runs();
    bool skipLineFeed = false;  // the "\n" of a "\r\n" whose "\r" ended the previous run
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = script.Text(runs[r]);
        const int kind = KindOf(runs[r], minorMarks);
        std::size_t i = 0;
        if (skipLineFeed && !text.empty()) {
            skipLineFeed = false;
            i = 1;
        }
        while (i < text.size()) {
            std::size_t end = text.find_first_of("\r\n", i);
            if (end == std::string_view::npos) {
                writer.Text(kind, text.substr(i));
                break;
            }
            writer.Text(kind, text.substr(i, end - i));
            const char c = text[end];
            if (c == '\r' && end + 1 < text.size()) {
                const bool crlf = text[end + 1] == '\n';
                Break(writer, kind, c, crlf, kind);
                i = end + (crlf ? 2 : 1);
            } else if (c == '\r') {
                char next = 0;
                int nextKind = kCopy;
                const bool crlf = After(script, r, minorMarks, next, nextKind) && next == '\n';
                Break(writer, kind, c, crlf, nextKind,
                      !crlf && kind == kCopy && SplitCrLf(script, runs[r], end));
                skipLineFeed = crlf;
                i = end + 1;
            } else {
                Break(writer, kind, c, false, kind,
                      end == 0 && kind == kCopy && SplitCrLf(script, runs[r], end));
                i = end + 1;
            }
        }
    }
    writer.Finish();
    return lines;
}

void AppendMergedField(std::string& out, const CEditScript& script, const std::string& indent,
                       FieldMarkup markup, bool minorMarks) {
    const std::vector<MergedLine> lines = MergedLines(script, markup, minorMarks);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += '\n';
            out += indent;
        }
        out += lines[i].text;
    }
}
