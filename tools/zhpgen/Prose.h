// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/zhpgen/Random.h"

// Windows-1251 Russian prose for generated help files.
class CProse {
public:
    CProse();

    // A random word of the vocabulary (Windows-1251).
    const std::string& Word(CRandom& random) const;

    // Appends exactly `length` bytes of sentences, with "\r\n" between paragraphs.
    void AppendText(CRandom& random, size_t length, std::string& out) const;

    // Appends a revision of `text`, prose as AppendText writes it: each
    // sentence is rewritten in as many other words with `rewriteChance`, else
    // has one word replaced, added or taken out with `editChance`, else stays;
    // the breaks between sentences stay as they are.
    void AppendRevision(CRandom& random, std::string_view text, double rewriteChance,
                        double editChance, std::string& out) const;

    // Appends `count` words separated by blanks.
    void AppendWords(CRandom& random, unsigned count, std::string& out) const;

    // Upper case of a Windows-1251 letter byte (Russian and Latin; others unchanged).
    static char Capital(char c);

private:
    // Appends a sentence of `words` words (no more once `out` is `end` bytes
    // long), commas now and then, a capital and a full stop.
    void AppendSentence(CRandom& random, unsigned words, std::string& out,
                        size_t end = std::string::npos) const;

    std::vector<std::string> m_words;
};
