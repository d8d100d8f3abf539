#pragma once

#include <string>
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

    // Appends `count` words separated by blanks.
    void AppendWords(CRandom& random, unsigned count, std::string& out) const;

    // Upper case of a Windows-1251 letter byte (Russian and Latin; others unchanged).
    static char Capital(char c);

private:
    std::vector<std::string> m_words;
};
