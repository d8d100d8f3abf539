// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/WordTokens.h"

std::size_t CountWords(std::string_view text) {
    // A word starts at each word byte after a byte of another class: one pass
    // without branches, as word counts run over whole releases.
    std::size_t words = 0;
    bool inWord = false;
    for (const char c : text) {
        const bool word = IsWordByte(static_cast<unsigned char>(c));
        words += word && !inWord;
        inWord = word;
    }
    return words;
}
