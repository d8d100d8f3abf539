// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/CorrespondingFolders.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "compare/PrintFilter.h"
#include "compare/SketchCandidates.h"
#include "iolib/Progress.h"

using IOLib::HelpFolder;

namespace {

// (old folder, place): a run of topics of a side and the old folder it lies
// in or stands for.
using CEntry = std::pair<const HelpFolder*, uint32_t>;

bool ByFolder(const CEntry& x, const CEntry& y) {
    const std::less<const HelpFolder*> before;
    return before(x.first, y.first) || (x.first == y.first && x.second < y.second);
}

bool HasWeak(CWeighedSide side, const CMoveSide::CPlace& place) {
    for (uint32_t t = place.begin; t < place.end; ++t) {
        if (side.weak[t] && !side.side.topicTaken[t]) {
            return true;
        }
    }
    return false;
}

// The untaken topics of the runs of `entries` that stand for `folder`.
void Untaken(const CMoveSide& side, const std::vector<CEntry>& entries, const HelpFolder* folder,
             std::vector<uint32_t>& into) {
    into.clear();
    auto at = std::lower_bound(entries.begin(), entries.end(), CEntry{folder, 0}, ByFolder);
    for (; at != entries.end() && at->first == folder; ++at) {
        const CMoveSide::CPlace& place = side.Places()[at->second];
        for (uint32_t t = place.begin; t < place.end; ++t) {
            if (!side.topicTaken[t]) {
                into.push_back(t);
            }
        }
    }
}

// The exact prints that the untaken topics of a side may hold.
CPrintFilter UntakenPrints(const CMoveSide& side) {
    CPrintFilter prints(side.TopicCount());
    for (uint32_t t = 0; t < side.TopicCount(); ++t) {
        if (!side.topicTaken[t]) {
            prints.Add(side.exact[t]);
        }
    }
    return prints;
}

// The pairs of equal topics of two lists, the first old one of a content
// with the first new one and so on, one of each pair weak: only the prints of
// weak topics that the other side may hold (told by its bit table) are
// looked at, which are mostly none.
void EqualPairs(CWeighedSide olds, const std::vector<uint32_t>& oldTopics,
                const CPrintFilter& oldPrints, CWeighedSide news,
                const std::vector<uint32_t>& newTopics, const CPrintFilter& newPrints,
                std::vector<std::pair<uint32_t, uint32_t>>& pairs) {
    std::vector<uint64_t> wanted;
    for (uint32_t o : oldTopics) {
        if (olds.weak[o] && newPrints.MayHold(olds.side.exact[o])) {
            wanted.push_back(olds.side.exact[o]);
        }
    }
    for (uint32_t n : newTopics) {
        if (news.weak[n] && oldPrints.MayHold(news.side.exact[n])) {
            wanted.push_back(news.side.exact[n]);
        }
    }
    if (wanted.empty()) {
        return;
    }
    std::sort(wanted.begin(), wanted.end());
    auto holding = [&](CWeighedSide side, const std::vector<uint32_t>& topics) {
        std::vector<std::pair<uint64_t, uint32_t>> prints;
        for (uint32_t t : topics) {
            if (std::binary_search(wanted.begin(), wanted.end(), side.side.exact[t])) {
                prints.push_back({side.side.exact[t], t});
            }
        }
        std::sort(prints.begin(), prints.end());
        return prints;
    };
    const std::vector<std::pair<uint64_t, uint32_t>> oldHeld = holding(olds, oldTopics);
    const std::vector<std::pair<uint64_t, uint32_t>> newHeld = holding(news, newTopics);
    for (std::size_t x = 0, y = 0; x < oldHeld.size() && y < newHeld.size();) {
        if (oldHeld[x].first != newHeld[y].first) {
            oldHeld[x].first < newHeld[y].first ? ++x : ++y;
            continue;
        }
        const uint32_t o = oldHeld[x++].second;
        const uint32_t n = newHeld[y++].second;
        if (olds.weak[o] || news.weak[n]) {
            pairs.push_back({o, n});
        }
    }
}

}  // namespace

std::vector<std::pair<uint32_t, uint32_t>> PairsInCorrespondingFolders(
    CWeighedSide olds, CWeighedSide news, const CCounterparts& counterpartOf, bool weakHaveEqual) {
    std::vector<CEntry> oldPlaces;
    std::vector<CEntry> newPlaces;
    std::vector<const HelpFolder*> weakIn;  // old folders with a weak topic on either side
    for (uint32_t p = 0; p < olds.side.Places().size(); ++p) {
        const CMoveSide::CPlace& place = olds.side.Places()[p];
        oldPlaces.push_back({place.holder, p});
        if (HasWeak(olds, place)) {
            weakIn.push_back(place.holder);
        }
    }
    for (uint32_t p = 0; p < news.side.Places().size(); ++p) {
        const CMoveSide::CPlace& place = news.side.Places()[p];
        const auto found = counterpartOf.find(place.holder);
        if (found != counterpartOf.end()) {
            newPlaces.push_back({found->second, p});
            if (HasWeak(news, place)) {
                weakIn.push_back(found->second);
            }
        }
    }
    IOLib::CheckCancelled();
    std::sort(oldPlaces.begin(), oldPlaces.end(), ByFolder);
    std::sort(newPlaces.begin(), newPlaces.end(), ByFolder);
    std::sort(weakIn.begin(), weakIn.end(), std::less<const HelpFolder*>());
    weakIn.erase(std::unique(weakIn.begin(), weakIn.end()), weakIn.end());

    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    std::vector<uint32_t> oldTopics;
    std::vector<uint32_t> newTopics;
    std::unique_ptr<CPrintFilter> oldPrints;  // made when first needed
    std::unique_ptr<CPrintFilter> newPrints;
    for (const HelpFolder* folder : weakIn) {
        IOLib::CheckCancelled();
        Untaken(olds.side, oldPlaces, folder, oldTopics);
        Untaken(news.side, newPlaces, folder, newTopics);
        if (oldTopics.size() * newTopics.size() > kSmallPairCount) {
            if (!weakHaveEqual) {
                continue;
            }
            if (!oldPrints) {
                oldPrints = std::make_unique<CPrintFilter>(UntakenPrints(olds.side));
                newPrints = std::make_unique<CPrintFilter>(UntakenPrints(news.side));
            }
            EqualPairs(olds, oldTopics, *oldPrints, news, newTopics, *newPrints, pairs);
            continue;
        }
        for (uint32_t o : oldTopics) {
            for (uint32_t n : newTopics) {
                if (olds.weak[o] || news.weak[n]) {
                    pairs.push_back({o, n});
                }
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
