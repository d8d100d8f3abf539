// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The segments of a topic, the units in which translators work: the title is
// one segment; the text is cut into paragraphs at its line breaks (a run of
// blank lines only separates them), and a long paragraph further into its
// sentences. A segment never holds a line break, nor blanks at either end;
// what lies between segments (breaks, blanks) belongs to none.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

// A paragraph of more bytes than this is cut into sentences: about one
// sentence of a dozen words, so that a heading, a caption or a note of two
// short sentences stays whole, as it is read as one unit.
inline constexpr std::size_t kLongParagraphBytes = 80;

// Where a segment lies in its field: bytes [start, end).
struct CSegment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;

    std::uint32_t Size() const { return end - start; }
    std::string_view In(std::string_view field) const { return field.substr(start, end - start); }
    friend bool operator==(const CSegment&, const CSegment&) = default;
};

// How a field is cut: a title is one segment, a text is cut into paragraphs.
enum class FieldKind : std::uint8_t { Title, Text };

// Appends the segments of a field in order: a title without its outer blanks
// (none when it is blank); the paragraphs of a text, and the sentences of its
// long paragraphs.
void SegmentField(FieldKind kind, std::string_view field, std::vector<CSegment>& segments);

// How many segments SegmentField would give, without making them.
std::size_t CountSegments(FieldKind kind, std::string_view field);

// Appends the sentences of one paragraph [start, end) of `text` (no line break
// inside, no blank at either end): a sentence ends after ".", "!", "?" or "…"
// (a run of them, with closing quotes or brackets) that a blank and a capital
// letter follow, Latin or Cyrillic, possibly behind an opening quote, bracket
// or dash. Never after a single letter (initials, "т. е.", "и т. д.", "г.",
// "e.g."), a known abbreviation ("Dr.", "см.", "рис.") or a number ("1.").
void SplitSentences(std::string_view text, std::uint32_t start, std::uint32_t end,
                    std::vector<CSegment>& segments);
