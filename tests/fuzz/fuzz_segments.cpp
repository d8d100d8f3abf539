// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts two texts from the input into segments and aligns them, as a title and
// as a text, and writes every segment as XLIFF and CSV write it. Whatever the
// bytes: every segment of either side is in exactly one step, lies inside its
// text in order, holds no line break and no blank at either end; an unchanged
// segment equals its old form and a changed one is 50 to 99 % alike; the
// words of the new segments are all the new text's words; and the text of
// every segment comes back from its CSV cell and makes valid XML text.
//
// Input: the first byte says where the old text ends; the rest are the texts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "segments/ChangeListCsv.h"
#include "segments/ExchangeText.h"
#include "segments/SegmentAlignment.h"
#include "segments/WordBands.h"
#include "textdiff/CharDiff.h"
#include "textdiff/WordTokens.h"
#include "tools/report/XmlText.h"

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_segments: %s\n", what);
    std::abort();
}

bool IsBlank(char c) {
    return IsBlankByte(static_cast<unsigned char>(c));
}

void CheckSegments(FieldKind kind, std::string_view text, const std::vector<CSegment>& segments) {
    std::uint32_t end = 0;
    for (const CSegment& segment : segments) {
        if (segment.start < end || segment.end <= segment.start || segment.end > text.size()) {
            Fail("a segment out of place");
        }
        const std::string_view bytes = segment.In(text);
        if (kind == FieldKind::Text && bytes.find_first_of("\r\n") != std::string_view::npos) {
            Fail("a line break inside a segment of a text");
        }
        if (IsBlank(bytes.front()) || IsBlank(bytes.back())) {
            Fail("a blank at the end of a segment");
        }
        end = segment.end;
    }
}

// The cell as RFC 4180 reads it, the formula mark taken off.
std::string ReadCell(std::string_view cell) {
    std::string text;
    if (!cell.empty() && cell.front() == '"') {
        if (cell.size() < 2 || cell.back() != '"') {
            Fail("a quoted cell without its closing quote");
        }
        for (std::size_t i = 1; i + 1 < cell.size(); ++i) {
            text += cell[i];
            if (cell[i] == '"') {
                if (cell[i + 1] != '"') {
                    Fail("a lone quote inside a quoted cell");
                }
                ++i;
            }
        }
    } else {
        if (cell.find_first_of(",\"\r\n") != std::string_view::npos) {
            Fail("an unquoted cell with a separator");
        }
        text = cell;
    }
    return text.starts_with('\'') ? text.substr(1) : text;
}

void CheckExchange(std::string_view segment) {
    std::string utf8;
    AppendExchangeText(utf8, segment);
    std::string cell;
    AppendCsvTextCell(cell, utf8);
    if (ReadCell(cell) != utf8) {
        Fail("a CSV cell that does not read back");
    }
    if (!utf8.empty() && std::string("=+-@\t\r'").find(utf8.front()) != std::string::npos &&
        cell.find('\'') == std::string::npos) {
        Fail("a text that a spreadsheet takes for a formula is not marked");
    }
    std::string xml;
    AppendXmlText(xml, segment);
    for (const char c : xml) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t' && c != '\n') || c == '<') {
            Fail("a byte XML text cannot hold as it is");
        }
    }
}

void CheckAlignment(FieldKind kind, std::string_view oldText, std::string_view newText) {
    const CFieldAlignment alignment = AlignField(kind, oldText, newText, CDiffOptions());
    CheckSegments(kind, oldText, alignment.oldSegments);
    CheckSegments(kind, newText, alignment.newSegments);
    if (CountSegments(kind, newText) != alignment.newSegments.size()) {
        Fail("the count of segments differs from the segments");
    }
    std::vector<int> oldSeen(alignment.oldSegments.size());
    std::vector<int> newSeen(alignment.newSegments.size());
    for (const CSegmentStep& step : alignment.steps) {
        if (step.oldIndex != CSegmentStep::kNone) {
            ++oldSeen.at(step.oldIndex);
        }
        if (step.newIndex != CSegmentStep::kNone) {
            ++newSeen.at(step.newIndex);
            CheckExchange(alignment.newSegments[step.newIndex].In(newText));
        }
        const bool paired =
            step.oldIndex != CSegmentStep::kNone && step.newIndex != CSegmentStep::kNone;
        if (paired !=
            (step.state == SegmentState::Unchanged || step.state == SegmentState::Changed)) {
            Fail("a state that does not fit the sides");
        }
        if (step.state == SegmentState::Unchanged &&
            alignment.oldSegments[step.oldIndex].In(oldText) !=
                alignment.newSegments[step.newIndex].In(newText)) {
            Fail("an unchanged segment that changed");
        }
        if (step.state == SegmentState::Changed &&
            (step.similarity < kPairedSimilarity || step.similarity >= kEqualSimilarity)) {
            Fail("a changed segment of a similarity out of its range");
        }
    }
    for (const int seen : oldSeen) {
        if (seen != 1) {
            Fail("an old segment not in exactly one step");
        }
    }
    for (const int seen : newSeen) {
        if (seen != 1) {
            Fail("a new segment not in exactly one step");
        }
    }
    CWordCounts counts;
    counts.Add(alignment, oldText, newText);
    if (counts.NewReleaseWords() != CountWords(newText) ||
        counts.deletedWords > CountWords(oldText)) {
        Fail("words lost or made up");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;
    if (size == 0) {
        return 0;
    }
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = rest.empty() ? 0 : data[0] % (rest.size() + 1);
    const std::string_view oldText = rest.substr(0, split);
    const std::string_view newText = rest.substr(split);
    CheckAlignment(FieldKind::Title, oldText, newText);
    CheckAlignment(FieldKind::Text, oldText, newText);
    return 0;
}
