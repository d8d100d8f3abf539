// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/FolderCandidates.h"

#include <algorithm>
#include <memory>

#include "compare/ParallelFor.h"
#include "compare/PointGrid.h"
#include "iolib/Progress.h"

namespace {

constexpr uint32_t kUnpaired = CEqualTopics::kUnpaired;
constexpr uint32_t kNoFolder = UINT32_MAX;
// Folders (or proposals) whose questions to the matrices are asked at once,
// and the blocks of them worth a thread: a few hundred questions.
constexpr std::size_t kFoldersAsked = 64;
constexpr std::size_t kBlocksWorthAThread = 8;

// Pairs as points: x counts the paired topics of one side that pass `keep`,
// in order (a folder's topics so become a run of x), y is the partner's
// position; per folder of the side, the run of x of the topics below it. The
// grid is made later (MakeGrid), once the runs of all are known.
struct CPairedPoints {
    std::vector<uint32_t> x0;
    std::vector<uint32_t> x1;
    std::vector<uint32_t> ys;  // until the grid is made of them
    uint32_t bound;
    std::unique_ptr<CPointGrid> grid;

    // `before` is room to count in, one more than the side's topics.
    template <class Keep>
    CPairedPoints(const CMoveSide& side, const std::vector<uint32_t>& partnerOf, uint32_t partners,
                  Keep keep, std::vector<uint32_t>& before, bool searched = true)
        : x0(side.FolderCount()), x1(side.FolderCount()), bound(partners) {
        uint32_t count = 0;
        for (std::size_t i = 0; i < partnerOf.size(); ++i) {
            before[i] = count;
            count += partnerOf[i] != kUnpaired && keep(i) ? 1 : 0;
        }
        before[partnerOf.size()] = count;
        if (searched) {
            // Counted first, so that the points take no more room than they need.
            ys.resize(count);
            for (std::size_t i = 0; i < partnerOf.size(); ++i) {
                if (before[i + 1] != before[i]) {
                    ys[before[i]] = partnerOf[i];
                }
            }
        }
        for (std::size_t f = 0; f < side.FolderCount(); ++f) {
            x0[f] = before[side.topicBegin[f]];
            x1[f] = before[side.topicEnd[f]];
        }
    }

    void MakeGrid() { grid = std::make_unique<CPointGrid>(std::move(ys), bound); }

    uint32_t In(uint32_t folder) const { return x1[folder] - x0[folder]; }
};

// The folder `height` levels above `folder` in its side, or kNone.
int32_t Above(const CMoveSide& side, int32_t folder, uint32_t height) {
    for (; height > 0 && folder != CMoveSide::kNone; --height) {
        folder = side.parent[std::size_t(folder)];
    }
    return folder;
}

// Proposes for each folder of `side` that could be the smaller of a pair the
// folders at its height above the partners of its middle topics, found
// through `mine` (x: this side's telling paired topics, y: the partner), into
// two places per folder (kNoFolder where none). `mineOf` pairs the topics the
// other way; `all` counts every pair. The folders go on threads, each writing
// its own places.
void ProposeFrom(const CMoveSide& side, const CMoveSide& other, const CPairedPoints& mine,
                 const CPairedPoints& all, const std::vector<uint32_t>& mineOf,
                 std::vector<uint32_t>& proposed) {
    proposed.assign(2 * side.FolderCount(), kNoFolder);
    const IOLib::CProgress* watched = IOLib::WatchedProgress();
    const std::size_t blocks = (side.FolderCount() + kFoldersAsked - 1) / kFoldersAsked;
    ParallelFor(
        blocks,
        [&](std::size_t block) {
            if (watched && watched->IsCancelled()) {
                return;
            }
            // The middles of the folders of the block, asked all at once.
            CPointGrid::CKthQuestion questions[2 * kFoldersAsked] = {};
            std::size_t places[2 * kFoldersAsked];  // 2 * folder + which middle
            std::size_t asked = 0;
            const std::size_t end = std::min(side.FolderCount(), (block + 1) * kFoldersAsked);
            for (std::size_t f = block * kFoldersAsked; f < end; ++f) {
                // With fewer than half its topics paired at all it pairs with
                // no larger folder; a smaller one proposes that pair itself.
                const uint32_t telling = mine.In(uint32_t(f));
                if (telling == 0 ||
                    2 * uint64_t(all.In(uint32_t(f))) < side.TopicsBelow(uint32_t(f))) {
                    continue;
                }
                // One middle when the count is odd, else the two.
                const std::size_t middles[] = {std::size_t(telling - 1) / 2,
                                               std::size_t(telling) / 2};
                for (std::size_t m = 0; m < (telling % 2 == 1 ? 1u : 2u); ++m) {
                    questions[asked] = {mine.x0[f], mine.x1[f], middles[m]};
                    places[asked++] = 2 * f + m;
                }
            }
            uint32_t partners[2 * kFoldersAsked];
            mine.grid->KthLeastEach(questions, asked, partners);
            for (std::size_t q = 0; q < asked; ++q) {
                const std::size_t f = places[q] / 2;
                const uint32_t own = mineOf[partners[q]];
                const uint32_t height = side.depth[std::size_t(side.holder[own])] - side.depth[f];
                const int32_t there = height > kMaxFolderHeight
                                          ? CMoveSide::kNone
                                          : Above(other, other.holder[partners[q]], height);
                // A smaller folder there proposes the pair itself, if it is one.
                if (there != CMoveSide::kNone &&
                    other.TopicsBelow(uint32_t(there)) >= side.TopicsBelow(uint32_t(f))) {
                    proposed[places[q]] = uint32_t(there);
                }
            }
        },
        kBlocksWorthAThread);
    IOLib::CheckCancelled();
}

}  // namespace

std::vector<CFolderCandidate> FolderCandidates(const CMoveSide& olds, const CMoveSide& news,
                                               const CEqualTopics& equal) {
    const std::vector<uint32_t>& newOfOld = equal.newOfOld;
    std::vector<uint32_t> oldOfNew(news.TopicCount(), kUnpaired);
    std::vector<char> tellingNew(news.TopicCount(), 0);
    for (uint32_t o = 0; o < newOfOld.size(); ++o) {
        if (newOfOld[o] != kUnpaired) {
            oldOfNew[newOfOld[o]] = o;
            tellingNew[newOfOld[o]] = equal.telling[o];
        }
    }
    IOLib::CheckCancelled();
    const auto newCount = uint32_t(news.TopicCount());
    const auto oldCount = uint32_t(olds.TopicCount());
    std::vector<uint32_t> before(std::max(oldCount, newCount) + 1);
    CPairedPoints oldTelling(
        olds, newOfOld, newCount, [&](std::size_t o) { return equal.telling[o] != 0; }, before);
    CPairedPoints newTelling(
        news, oldOfNew, oldCount, [&](std::size_t n) { return tellingNew[n] != 0; }, before);
    // The pairs that tell nothing count as equal topics all the same: they
    // are few, in a grid of their own.
    CPairedPoints oldWeak(
        olds, newOfOld, newCount, [&](std::size_t o) { return equal.telling[o] == 0; }, before);
    // For the folders only the counts of all pairs below them.
    const CPairedPoints oldAll(
        olds, newOfOld, newCount, [](std::size_t) { return true; }, before, false);
    const CPairedPoints newAll(
        news, oldOfNew, oldCount, [](std::size_t) { return true; }, before, false);
    before = {};
    IOLib::CheckCancelled();
    // One after the other: the memory each needs while it is made is as
    // much as it keeps.
    for (CPairedPoints* points : {&oldTelling, &newTelling, &oldWeak}) {
        points->MakeGrid();
        IOLib::CheckCancelled();
    }

    std::vector<uint64_t> proposed;  // old folder << 32 | new folder
    {
        std::vector<uint32_t> byOld;
        std::vector<uint32_t> byNew;
        ProposeFrom(olds, news, oldTelling, oldAll, oldOfNew, byOld);
        ProposeFrom(news, olds, newTelling, newAll, newOfOld, byNew);
        for (std::size_t k = 0; k < byOld.size(); ++k) {
            if (byOld[k] != kNoFolder) {
                proposed.push_back(uint64_t(k / 2) << 32 | byOld[k]);
            }
        }
        for (std::size_t k = 0; k < byNew.size(); ++k) {
            if (byNew[k] != kNoFolder) {
                proposed.push_back(uint64_t(byNew[k]) << 32 | (k / 2));
            }
        }
    }
    std::sort(proposed.begin(), proposed.end());
    proposed.erase(std::unique(proposed.begin(), proposed.end()), proposed.end());

    // The pairs below both folders of each proposal, counted on threads.
    std::vector<uint32_t> commons(proposed.size());
    ParallelFor((proposed.size() + kFoldersAsked - 1) / kFoldersAsked,
                [&](std::size_t block) {
                    const std::size_t first = block * kFoldersAsked;
                    const std::size_t asked = std::min(kFoldersAsked, proposed.size() - first);
                    CPointGrid::CCountQuestion questions[kFoldersAsked];
                    std::size_t counts[kFoldersAsked];
                    for (const CPairedPoints* points : {&oldTelling, &oldWeak}) {
                        if (points->grid->GetSize() == 0) {
                            continue;
                        }
                        for (std::size_t q = 0; q < asked; ++q) {
                            const auto o = uint32_t(proposed[first + q] >> 32);
                            const auto n = uint32_t(proposed[first + q]);
                            questions[q] = {points->x0[o], points->x1[o], news.topicBegin[n],
                                            news.topicEnd[n]};
                        }
                        points->grid->CountEach(questions, asked, counts);
                        for (std::size_t q = 0; q < asked; ++q) {
                            commons[first + q] += uint32_t(counts[q]);
                        }
                    }
                },
                kBlocksWorthAThread);
    IOLib::CheckCancelled();
    std::vector<CFolderCandidate> candidates;
    for (std::size_t k = 0; k < proposed.size(); ++k) {
        const auto o = uint32_t(proposed[k] >> 32);
        const auto n = uint32_t(proposed[k]);
        const uint32_t smaller = std::min(olds.TopicsBelow(o), news.TopicsBelow(n));
        if (commons[k] > 0 && 2 * uint64_t(commons[k]) >= smaller) {
            candidates.push_back({o, n, commons[k], smaller});
        }
    }
    return candidates;
}
