// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/WordBands.h"

#include "textdiff/WordTokens.h"

namespace {

constexpr std::string_view kCaptions[] = {"100%",   "95–99%", "85–94%", "75–84%",
                                          "50–74%", "новые",  "удалено"};
static_assert(std::size(kCaptions) == kWordBandCount + 1);

}  // namespace

std::string_view BandCaption(std::size_t band) {
    return kCaptions[band];
}

WordBand BandOf(SegmentState state, int similarity) {
    switch (state) {
        case SegmentState::Unchanged:
            return WordBand::Unchanged;
        case SegmentState::Changed:
            for (std::size_t band = 1; band + 1 < kWordBandCount; ++band) {
                if (similarity >= kBandFloors[band]) {
                    return static_cast<WordBand>(band);
                }
            }
            break;
        case SegmentState::New:
        case SegmentState::Deleted:
            break;
    }
    return WordBand::New;
}

std::uint64_t CWordCounts::NewReleaseWords() const {
    std::uint64_t all = 0;
    for (const std::uint64_t count : words) {
        all += count;
    }
    return all;
}

void CWordCounts::Add(const CFieldAlignment& alignment, std::string_view oldField,
                      std::string_view newField) {
    for (const CSegmentStep& step : alignment.steps) {
        if (step.state == SegmentState::Deleted) {
            deletedWords += CountWords(alignment.oldSegments[step.oldIndex].In(oldField));
            ++deletedSegments;
            continue;
        }
        const auto band = static_cast<std::size_t>(BandOf(step.state, step.similarity));
        words[band] += CountWords(alignment.newSegments[step.newIndex].In(newField));
        ++segments[band];
    }
}

void CWordCounts::AddUnchanged(std::uint64_t segmentCount, std::uint64_t wordCount) {
    const auto band = static_cast<std::size_t>(WordBand::Unchanged);
    segments[band] += segmentCount;
    words[band] += wordCount;
}

CWordCounts& CWordCounts::operator+=(const CWordCounts& other) {
    for (std::size_t band = 0; band < kWordBandCount; ++band) {
        words[band] += other.words[band];
        segments[band] += other.segments[band];
    }
    deletedWords += other.deletedWords;
    deletedSegments += other.deletedSegments;
    return *this;
}
