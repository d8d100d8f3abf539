#include "tools/report/MergedField.h"

#include <array>
#include <string_view>
#include <vector>

#include "tools/report/PrintableText.h"

namespace {

constexpr int kKindCount = 3;
static_assert(REGION_COPY == 0 && REGION_DELETION == 1 && REGION_INSERTION == 2,
              "the marker tables are indexed by region kind");

struct Markers {
    std::array<std::string_view, kKindCount> open;
    std::array<std::string_view, kKindCount> close;
    // Whether a marked run is closed before a line break and opened again
    // after the indentation, so that the indentation stays unmarked.
    bool reopenAfterBreak;
};

constexpr Markers kBrackets = {{"", "[-", "{+"}, {"", "-]", "+}"}, false};
constexpr std::string_view kSgrReset = "\x1b[0m";
constexpr Markers kAnsi = {{"", "\x1b[9;31m", "\x1b[4;34m"}, {"", kSgrReset, kSgrReset}, true};

// Shown, coloured, where a deleted or inserted line break ends a line.
constexpr std::string_view kBreakSign = "\u21B5";

int KindOf(const CRegion& region) {
    return region.m_nKind >= 0 && region.m_nKind < kKindCount ? region.m_nKind : REGION_COPY;
}

// Writes runs of one kind at a time. A run's opening marker is written with
// its first character, so that no empty marked run is ever written.
class FieldWriter {
public:
    FieldWriter(std::string& out, const std::string& indent, const Markers& markers)
        : m_out(out), m_indent(indent), m_markers(markers) {}

    void Text(int kind, std::string_view bytes) {
        SwitchTo(kind);
        m_pending.append(bytes);
    }

    // A break made of characters of the kinds `first` and then `last`: a
    // change of kind inside it is marked before the break.
    void Break(int first, int last) {
        SwitchTo(first);
        SwitchTo(last);
        Flush();
        Open();
        if (m_markers.reopenAfterBreak) {
            if (m_kind != REGION_COPY) {
                // Colour alone would leave a deleted or inserted break unseen.
                m_out += kBreakSign;
            }
            Close();  // the indentation stays unmarked; the run opens again after it
        }
        m_out += '\n';
        m_out += m_indent;
    }

    void Finish() {
        Flush();
        Close();
    }

private:
    void SwitchTo(int kind) {
        if (kind == m_kind) {
            return;
        }
        Flush();
        Close();
        m_kind = kind;
    }

    void Flush() {
        if (m_pending.empty()) {
            return;
        }
        Open();
        AppendPrintable(m_out, m_pending);
        m_pending.clear();
    }

    void Open() {
        if (!m_open) {
            m_out += m_markers.open[m_kind];
            m_open = true;
        }
    }

    void Close() {
        if (m_open) {
            m_out += m_markers.close[m_kind];
            m_open = false;
        }
    }

    std::string& m_out;
    const std::string& m_indent;
    const Markers& m_markers;
    std::string m_pending;  // bytes of the current kind not yet written
    int m_kind = REGION_COPY;
    bool m_open = false;  // whether the current kind's opening marker is written
};

}  // namespace

void AppendMergedField(std::string& out, const CRegions& regions, const std::string& indent,
                       FieldMarkup markup) {
    FieldWriter writer(out, indent, markup == FieldMarkup::Ansi ? kAnsi : kBrackets);
    const std::vector<CRegion>& list = regions.m_aRegions;
    bool skipLineFeed = false;  // the "\n" of a "\r\n" whose "\r" ended the previous region
    for (std::size_t r = 0; r < list.size(); ++r) {
        const std::string_view text = list[r].m_strText;
        const int kind = KindOf(list[r]);
        std::size_t runStart = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (skipLineFeed) {
                skipLineFeed = false;
                if (c == '\n') {
                    runStart = i + 1;
                    continue;
                }
            }
            if (c != '\r' && c != '\n') {
                continue;
            }
            writer.Text(kind, text.substr(runStart, i - runStart));
            runStart = i + 1;
            if (c == '\n') {
                writer.Break(kind, kind);
            } else if (i + 1 < text.size()) {
                const bool crlf = text[i + 1] == '\n';
                writer.Break(kind, kind);
                if (crlf) {
                    ++i;
                    runStart = i + 1;
                }
            } else {
                // The "\r" ends this region: the break reaches into the next
                // non-empty region when that one starts with "\n".
                std::size_t next = r + 1;
                while (next < list.size() && list[next].m_strText.empty()) {
                    ++next;
                }
                const bool crlf = next < list.size() && list[next].m_strText.front() == '\n';
                writer.Break(kind, crlf ? KindOf(list[next]) : kind);
                skipLineFeed = crlf;
            }
        }
        if (runStart < text.size()) {
            writer.Text(kind, text.substr(runStart));
        }
    }
    writer.Finish();
}
