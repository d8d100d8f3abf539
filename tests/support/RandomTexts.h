// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Random Windows-1251 texts for property tests: words of Russian, other
// Cyrillic and Latin letters with digits, blanks of every kind, line breaks
// of all three kinds, punctuation, and now and then any byte value at all
// (zero bytes included); and edits of them that cut into words as well as
// between them.

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>

class CRandomTexts {
public:
    explicit CRandomTexts(unsigned seed) : m_random(seed) {}

    // A text of `pieces` words, blanks, breaks, signs and bytes.
    std::string Text(std::size_t pieces) {
        std::string text;
        for (std::size_t k = 0; k < pieces; ++k) {
            AppendPiece(text);
        }
        return text;
    }

    // `text` with `edits` stretches of 0 to 6 bytes each replaced by 0 to 2
    // pieces, anywhere.
    std::string Edited(std::string text, int edits) {
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = text.empty() ? 0 : Below(text.size() + 1);
            const std::size_t cut = std::min(Below(kMostCut + 1), text.size() - at);
            std::string piece;
            for (std::size_t p = Below(kMostPieces + 1); p > 0; --p) {
                AppendPiece(piece);
            }
            text.replace(at, cut, piece);
        }
        return text;
    }

    std::size_t Below(std::size_t bound) { return m_random() % bound; }

private:
    static constexpr std::size_t kMostCut = 6;
    static constexpr std::size_t kMostPieces = 2;
    static constexpr std::size_t kMostWordLetters = 8;

    void AppendPiece(std::string& text) {
        // Russian letters (А..я, Ё, ё), the other Cyrillic letters of the
        // code page, Latin letters and digits.
        static constexpr char kLetters[] =
            "\xC0\xC1\xC2\xC5\xC8\xCA\xCE\xD0\xD2\xDF\xE0\xE1\xE5\xE8\xEA\xED\xEE\xF0\xF1\xF2"
            "\xFF\xA8\xB8\xA1\xA2\xAA\xAF\xB2\xB3\xBA\xBF\xA5\xB4\x80\x8A\x9A\x8F\x9F"
            "abzAZ09";
        static constexpr char kBlanks[] = " \t\xA0";
        static constexpr char kSigns[] = ",.;:!?()-\xAB\xBB\x97";
        static constexpr const char* kBreaks[] = {"\r\n", "\r", "\n"};
        switch (Below(10)) {
            case 0:
            case 1:
            case 2:
            case 3:
                for (std::size_t n = 1 + Below(kMostWordLetters); n > 0; --n) {
                    text += kLetters[Below(sizeof kLetters - 1)];
                }
                break;
            case 4:
            case 5:
                text += Below(4) == 0 ? kBlanks[Below(sizeof kBlanks - 1)] : ' ';
                break;
            case 6:
                text += kSigns[Below(sizeof kSigns - 1)];
                break;
            case 7:
                text += kBreaks[Below(3)];
                break;
            default:
                text += static_cast<char>(Below(256));
                break;
        }
    }

    std::mt19937 m_random;
};
