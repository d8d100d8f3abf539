// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Word counts for costing a translation: the words of the new release in bands
// by how alike each of its segments is to the old one, and the words deleted.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "segments/SegmentAlignment.h"

// The bands, as translation tools price them: unchanged (100 %), a fuzzy
// match of 95–99, 85–94, 75–84 or 50–74 %, and new (no old segment at least
// kPairedSimilarity alike).
enum class WordBand : std::uint8_t { Unchanged, Fuzzy95, Fuzzy85, Fuzzy75, Fuzzy50, New };
inline constexpr std::size_t kWordBandCount = 6;

// The lowest similarity of each band, in band order.
inline constexpr std::array<int, kWordBandCount> kBandFloors = {100, 95, 85, 75, 50, 0};
static_assert(kBandFloors[static_cast<std::size_t>(WordBand::Fuzzy50)] == kPairedSimilarity);

// The caption of a band in tables (UTF-8: "100%", "95–99%", …, "новые"), and
// at kWordBandCount that of the deleted words, "удалено".
std::string_view BandCaption(std::size_t band);

// The band of a new segment by its state and similarity.
WordBand BandOf(SegmentState state, int similarity);

struct CWordCounts {
    std::array<std::uint64_t, kWordBandCount> words{};     // of new segments, by band
    std::array<std::uint64_t, kWordBandCount> segments{};  // new segments, by band
    std::uint64_t deletedWords = 0;                        // of old segments not kept
    std::uint64_t deletedSegments = 0;

    std::uint64_t NewReleaseWords() const;
    // Adds an alignment of two fields: each new segment's words in its band,
    // each deleted segment's words as deleted.
    void Add(const CFieldAlignment& alignment, std::string_view oldField,
             std::string_view newField);
    // Adds a field kept whole (an unchanged topic): `segments` of `words`.
    void AddUnchanged(std::uint64_t segmentCount, std::uint64_t wordCount);
    CWordCounts& operator+=(const CWordCounts& other);
    friend bool operator==(const CWordCounts&, const CWordCounts&) = default;
};
