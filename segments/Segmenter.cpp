// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/Segmenter.h"

#include <array>

#include "segments/Abbreviations.h"
#include "textdiff/WordTokens.h"

namespace {

// Windows-1251 bytes of the signs around sentence ends.
constexpr unsigned char kEllipsis = 0x85;          // …
constexpr unsigned char kLowQuote = 0x84;          // „
constexpr unsigned char kLeftSingleQuote = 0x91;   // ‘
constexpr unsigned char kRightSingleQuote = 0x92;  // ’
constexpr unsigned char kLeftDoubleQuote = 0x93;   // “, which closes „ in Russian
constexpr unsigned char kRightDoubleQuote = 0x94;  // ”
constexpr unsigned char kEnDash = 0x96;
constexpr unsigned char kEmDash = 0x97;
constexpr unsigned char kLeftGuillemet = 0xAB;         // «
constexpr unsigned char kRightGuillemet = 0xBB;        // »
constexpr unsigned char kFirstCyrillicCapital = 0xC0;  // А .. Я
constexpr unsigned char kLastCyrillicCapital = 0xDF;
// The capitals of the other Cyrillic alphabets: Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
constexpr unsigned char kOtherCapitals[] = {0x80, 0x81, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F, 0xA1,
                                            0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xBD};

unsigned char At(std::string_view text, std::size_t i) {
    return static_cast<unsigned char>(text[i]);
}

bool IsBreak(unsigned char byte) {
    return byte == '\r' || byte == '\n';
}

bool IsTerminator(unsigned char byte) {
    return byte == '.' || byte == '!' || byte == '?' || byte == kEllipsis;
}

bool IsCloser(unsigned char byte) {
    return byte == '"' || byte == '\'' || byte == ')' || byte == ']' || byte == kRightGuillemet ||
           byte == kRightDoubleQuote || byte == kRightSingleQuote || byte == kLeftDoubleQuote;
}

bool IsOpener(unsigned char byte) {
    return byte == '"' || byte == '\'' || byte == '(' || byte == '[' || byte == kLeftGuillemet ||
           byte == kLowQuote || byte == kLeftDoubleQuote || byte == kLeftSingleQuote;
}

bool IsDash(unsigned char byte) {
    return byte == '-' || byte == kEnDash || byte == kEmDash;
}

bool IsCapital(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') ||
        (byte >= kFirstCyrillicCapital && byte <= kLastCyrillicCapital)) {
        return true;
    }
    for (const unsigned char capital : kOtherCapitals) {
        if (byte == capital) {
            return true;
        }
    }
    return false;
}

bool IsDigit(unsigned char byte) {
    return byte >= '0' && byte <= '9';
}

// Whether a sentence may begin at `at`: behind opening quotes or brackets, or a
// dash and blanks (a line of dialogue), a capital letter.
bool StartsSentence(std::string_view text, std::size_t at, std::size_t end) {
    while (at < end && IsOpener(At(text, at))) {
        ++at;
    }
    if (at < end && IsDash(At(text, at))) {
        ++at;
        while (at < end && IsBlankByte(At(text, at))) {
            ++at;
        }
    }
    return at < end && IsCapital(At(text, at));
}

// Whether a single dot at `dot` ends no sentence: it closes a single letter, an
// abbreviation, or a number (a list item's "1.", a date's "12.").
bool DotContinues(std::string_view text, std::size_t start, std::size_t dot) {
    std::size_t word = dot;
    while (word > start && IsWordByte(At(text, word - 1))) {
        --word;
    }
    const std::string_view before = text.substr(word, dot - word);
    if (before.empty()) {
        return false;
    }
    if (before.size() == 1 && !IsDigit(At(before, 0))) {
        return true;
    }
    bool digits = true;
    for (const char c : before) {
        digits = digits && IsDigit(static_cast<unsigned char>(c));
    }
    return digits || IsAbbreviation(before);
}

void Add(std::vector<CSegment>& segments, std::size_t start, std::size_t end) {
    segments.push_back({static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end)});
}

// [start, end) without the blanks at either end.
void Trim(std::string_view text, std::size_t& start, std::size_t& end) {
    while (start < end && IsBlankByte(At(text, start))) {
        ++start;
    }
    while (end > start && IsBlankByte(At(text, end - 1))) {
        --end;
    }
}

// The bytes that can end a sentence, as a table: most bytes of a text are
// none, and the scan for them is what segmenting a release costs.
constexpr std::array<bool, 256> MakeTerminators() {
    std::array<bool, 256> table{};
    table['.'] = table['!'] = table['?'] = table[kEllipsis] = true;
    return table;
}
constexpr std::array<bool, 256> kTerminators = MakeTerminators();

// Calls `sentence(start, end)` for each sentence of the paragraph [start, end).
template <class Sentence>
void ForEachSentence(std::string_view text, std::size_t start, std::size_t end,
                     Sentence&& sentence) {
    std::size_t from = start;
    std::size_t i = start;
    while (i < end) {
        if (!kTerminators[At(text, i)]) {
            ++i;
            continue;
        }
        const std::size_t terminator = i;
        while (i < end && IsTerminator(At(text, i))) {
            ++i;
        }
        const bool singleDot = i == terminator + 1 && At(text, terminator) == '.';
        while (i < end && IsCloser(At(text, i))) {
            ++i;
        }
        const std::size_t sentenceEnd = i;
        std::size_t next = i;
        while (next < end && IsBlankByte(At(text, next))) {
            ++next;
        }
        if (next == sentenceEnd || next == end || !StartsSentence(text, next, end) ||
            (singleDot && DotContinues(text, start, terminator))) {
            continue;
        }
        sentence(from, sentenceEnd);
        from = next;
        i = next;
    }
    sentence(from, end);
}

// Calls `paragraph(start, end)` for each paragraph of a text: its lines
// without their blanks at either end, blank lines left out.
template <class Paragraph>
void ForEachParagraph(std::string_view text, Paragraph&& paragraph) {
    std::size_t line = 0;
    while (line < text.size()) {
        std::size_t lineEnd = line;
        while (lineEnd < text.size() && !IsBreak(At(text, lineEnd))) {
            ++lineEnd;
        }
        std::size_t start = line;
        std::size_t end = lineEnd;
        Trim(text, start, end);
        if (start < end) {
            paragraph(start, end);
        }
        // "\r\n" is one break, a lone "\r" or "\n" another.
        line = lineEnd;
        if (line < text.size() && At(text, line) == '\r') {
            ++line;
        }
        if (line < text.size() && At(text, line) == '\n') {
            ++line;
        }
    }
}

// Calls `segment(start, end)` for each segment of a field.
template <class Segment>
void ForEachSegment(FieldKind kind, std::string_view field, Segment&& segment) {
    if (kind == FieldKind::Title) {
        std::size_t start = 0;
        std::size_t end = field.size();
        Trim(field, start, end);
        if (start < end) {
            segment(start, end);
        }
        return;
    }
    ForEachParagraph(field, [&](std::size_t start, std::size_t end) {
        if (end - start > kLongParagraphBytes) {
            ForEachSentence(field, start, end, segment);
        } else {
            segment(start, end);
        }
    });
}

}  // namespace

void SplitSentences(std::string_view text, std::uint32_t start, std::uint32_t end,
                    std::vector<CSegment>& segments) {
    ForEachSentence(text, start, end,
                    [&](std::size_t from, std::size_t to) { Add(segments, from, to); });
}

void SegmentField(FieldKind kind, std::string_view field, std::vector<CSegment>& segments) {
    ForEachSegment(kind, field, [&](std::size_t from, std::size_t to) { Add(segments, from, to); });
}

std::size_t CountSegments(FieldKind kind, std::string_view field) {
    std::size_t count = 0;
    ForEachSegment(kind, field, [&count](std::size_t, std::size_t) { ++count; });
    return count;
}
