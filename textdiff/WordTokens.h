// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tokens of a Windows-1251 text, the unit of the word granularity and of
// word counts: a run of letters and digits (a word), a run of blanks, a line
// break ("\r\n", or a lone "\r" or "\n"), or any other single byte. Every byte
// of a text is in exactly one token, so the tokens give the text back.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

enum class TokenKind : std::uint8_t { Word, Blank, LineBreak, Other };

namespace WordTokensDetail {

enum ByteClass : std::uint8_t { kWordByte, kBlankByte, kBreakByte, kOtherByte };

// Letters are every letter Windows-1251 has: Latin, Russian with Ё/ё, the
// other Cyrillic alphabets' (Ђ Ѓ ѓ Љ Њ Ќ Ћ Џ ђ љ њ ќ ћ џ Ў ў Ј Ґ Є Ї І і ґ є
// ј Ѕ ѕ ї) and the micro sign; digits are 0-9. Blanks are the space, the
// tab and the non-breaking space.
constexpr std::array<ByteClass, 256> MakeClasses() {
    std::array<ByteClass, 256> classes{};
    for (auto& c : classes) {
        c = kOtherByte;
    }
    for (int b = '0'; b <= '9'; ++b) {
        classes[b] = kWordByte;
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        classes[b] = kWordByte;
        classes[b + ('a' - 'A')] = kWordByte;
    }
    for (int b = 0xC0; b <= 0xFF; ++b) {  // А..я
        classes[b] = kWordByte;
    }
    constexpr unsigned char kOtherLetters[] = {0x80, 0x81, 0x83, 0x8A, 0x8C, 0x8D, 0x8E, 0x8F,
                                               0x90, 0x9A, 0x9C, 0x9D, 0x9E, 0x9F, 0xA1, 0xA2,
                                               0xA3, 0xA5, 0xA8, 0xAA, 0xAF, 0xB2, 0xB3, 0xB4,
                                               0xB5, 0xB8, 0xBA, 0xBC, 0xBD, 0xBE, 0xBF};
    for (const unsigned char b : kOtherLetters) {
        classes[b] = kWordByte;
    }
    classes[' '] = kBlankByte;
    classes['\t'] = kBlankByte;
    classes[0xA0] = kBlankByte;
    classes['\r'] = kBreakByte;
    classes['\n'] = kBreakByte;
    return classes;
}

inline constexpr std::array<ByteClass, 256> kClasses = MakeClasses();

}  // namespace WordTokensDetail

inline bool IsWordByte(unsigned char byte) {
    return WordTokensDetail::kClasses[byte] == WordTokensDetail::kWordByte;
}
inline bool IsBlankByte(unsigned char byte) {
    return WordTokensDetail::kClasses[byte] == WordTokensDetail::kBlankByte;
}

// Whether a token ends between two neighbouring bytes: their classes differ,
// or the second stands alone (any other byte, a line break but the "\n" of a
// "\r\n"). Without branches, as it runs for every byte of a word diff.
inline bool IsTokenBoundaryBetween(unsigned char before, unsigned char after) {
    using namespace WordTokensDetail;
    const ByteClass cls = kClasses[after];
    return (cls != kClasses[before]) | (cls == kOtherByte) |
           ((cls == kBreakByte) & !((before == '\r') & (after == '\n')));
}

// Whether a token ends in front of byte `at` (0 <= at <= text.size()): the
// two bytes around it decide, so a stretch of text cut at token boundaries has
// the tokens the whole text has there.
inline bool IsTokenBoundary(std::string_view text, std::size_t at) {
    if (at == 0 || at >= text.size()) {
        return true;
    }
    return IsTokenBoundaryBetween(static_cast<unsigned char>(text[at - 1]),
                                  static_cast<unsigned char>(text[at]));
}

// The kind of the token that starts at `at` (< text.size()) and where it ends.
inline TokenKind TokenAt(std::string_view text, std::size_t at, std::size_t& end) {
    using namespace WordTokensDetail;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    const ByteClass first = kClasses[bytes[at]];
    end = at + 1;
    switch (first) {
        case kWordByte:
        case kBlankByte:
            while (end < size && kClasses[bytes[end]] == first) {
                ++end;
            }
            return first == kWordByte ? TokenKind::Word : TokenKind::Blank;
        case kBreakByte:
            if (bytes[at] == '\r' && end < size && bytes[end] == '\n') {
                ++end;
            }
            return TokenKind::LineBreak;
        case kOtherByte:
            break;
    }
    return TokenKind::Other;
}

// Calls `visit(std::size_t start, std::size_t end, TokenKind kind)` for each
// token of `text` in order.
template <class Visit>
void ForEachToken(std::string_view text, Visit&& visit) {
    std::size_t end = 0;
    for (std::size_t at = 0; at < text.size(); at = end) {
        const TokenKind kind = TokenAt(text, at, end);
        visit(at, end, kind);
    }
}

// The words of a text: its tokens of letters and digits.
std::size_t CountWords(std::string_view text);
