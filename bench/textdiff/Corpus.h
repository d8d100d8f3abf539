#pragma once

// A generated corpus of Windows-1251 prose with CRLF line breaks, and pairs of
// texts made from it.

#include <cstdint>
#include <string>
#include <vector>

struct CTextPair {
    std::string m_strOld;
    std::string m_strNew;
};

// Prose of exactly `size` bytes; the same seed gives the same text.
std::string MakeProse(std::size_t size, uint32_t seed);

// A copy of `text` with about `fraction` of its characters edited, in runs of
// 1 to 8 characters that are replaced, inserted or deleted.
std::string EditText(const std::string& text, double fraction, uint32_t seed);

// `count` pairs of `size`-byte texts, each with one small edit.
std::vector<CTextPair> MakeSmallPairs(std::size_t count, std::size_t size, uint32_t seed);
