// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A generated corpus of Windows-1251 prose with CRLF line breaks, random texts
// over small alphabets, and pairs of texts made from them in the shapes that
// make the choice of a diff method hard.

#include <cstdint>
#include <string>
#include <vector>

struct CTextPair {
    std::string m_strOld;
    std::string m_strNew;
};

// A pair with the name of its shape and its size.
struct CNamedPair {
    std::string m_strName;
    CTextPair m_pair;
};

// Prose of exactly `size` bytes; the same seed gives the same text.
std::string MakeProse(std::size_t size, uint32_t seed);

// A copy of `text` with about `fraction` of its characters edited, in runs of
// 1 to 8 characters that are replaced, inserted or deleted; the new characters
// are Cyrillic small letters, or from `alphabet` when it is given.
std::string EditText(const std::string& text, double fraction, uint32_t seed,
                     const std::string& alphabet = {});
// The same with one kind of edit only: runs of 1 to 8 characters deleted
// until `fraction` of the text's length is gone (the other way round, the
// pair is one of insertions).
std::string DeleteRuns(const std::string& text, double fraction, uint32_t seed);

// `count` pairs of `size`-byte texts, each with one small edit.
std::vector<CTextPair> MakeSmallPairs(std::size_t count, std::size_t size, uint32_t seed);

// Random letters of an alphabet of `letters` (from 'a', or bytes 1..255 for
// 255), each text on its own.
std::string MakeRandomText(std::size_t size, unsigned letters, uint32_t seed);
// `pattern` repeated to exactly `size` bytes.
std::string Repeat(const std::string& pattern, std::size_t size);

// Structured pairs of `size` bytes that stress the choice of algorithm.

// Period `period` repeated: the new text's pattern has its last letter
// replaced, by a letter of the pattern (`foreign` false) or by one the old text
// lacks.
CTextPair MakePeriodicPair(std::size_t size, std::size_t period, bool foreign, uint32_t seed);
// Prose XY against YX, Y being the last `shift` characters.
CTextPair MakeRotatedPair(std::size_t size, std::size_t shift, uint32_t seed);
// Prose with one character replaced every `every` characters.
CTextPair MakeSubstitutedPair(std::size_t size, std::size_t every, uint32_t seed);
// Random 255-letter texts: the new one is the old one's last `tail` bytes
// followed by unrelated bytes.
CTextPair MakeSharedTailPair(std::size_t size, std::size_t tail, uint32_t seed);
// A short prose text and a long one holding it in its middle.
CTextPair MakeShortInLongPair(std::size_t shortSize, std::size_t longSize, uint32_t seed);
// `text` cut into `blocks` blocks of about equal size, put in another order.
std::string MoveBlocks(const std::string& text, std::size_t blocks, uint32_t seed);
// Runs of `run` characters taken in turn from `a` and `b`, as long as both last.
std::string Interleave(const std::string& a, const std::string& b, std::size_t run);

// Every shape of the benchmark at one size (the longer side's bytes): prose
// edited, unrelated, edited on one side only, stretched, its line breaks
// changed, short against long, rotated, periodic, substituted at a step, in
// blocks moved around, sharing a head or a tail, interleaved; random texts of
// small alphabets edited and unrelated, and those sharing a part with prose.
std::vector<CNamedPair> MakeCorpus(std::size_t size, uint32_t seed);
