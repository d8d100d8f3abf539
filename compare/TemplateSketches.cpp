// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/TemplateSketches.h"

#include <algorithm>
#include <tuple>

#include "compare/ParallelFor.h"
#include "compare/PrintFilter.h"
#include "iolib/Progress.h"

using IOLib::Topic;

namespace {

constexpr uint32_t kNoValue = UINT32_MAX;
// The crowded topics of a template whose windows tell the template's: a
// window that two of them hold is the template's.
constexpr std::size_t kRepresentatives = 4;
// Topics sketched on one thread.
constexpr std::size_t kTopicsWorthAThread = 256;

bool Crowded(const CCommonPhrases& common, bool old, std::size_t k) {
    const std::vector<uint8_t>& shared = old ? common.oldCommon : common.newCommon;
    const std::vector<uint8_t>& counts = old ? common.oldCounts : common.newCounts;
    const int own = int(counts[k]) - int(shared[k]);
    return shared[k] > 0 && own < std::min(2, int(counts[k]));
}

// The templates: their names (least common values), sorted, and for each the
// windows of the template, sorted, as runs of `windows` from `starts`.
struct CTemplates {
    std::vector<uint32_t> names;
    std::vector<std::size_t> starts;
    std::vector<uint32_t> windows;

    // The template `name` names, or names.size().
    std::size_t Find(uint32_t name) const {
        const auto found = std::lower_bound(names.begin(), names.end(), name);
        return found != names.end() && *found == name ? std::size_t(found - names.begin())
                                                      : names.size();
    }
};

// The distinct window values of a topic, sorted.
std::vector<uint32_t> WindowsOf(const Topic& topic) {
    std::vector<uint32_t> values;
    AppendChosenWindows(topic, values);
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

CTemplates FindTemplates(const std::vector<const Topic*>& olds,
                         const std::vector<const Topic*>& news, const CCommonPhrases& common) {
    // (name, print of its common values, side, position) of every crowded
    // topic: the old side first, each in order.
    std::vector<std::tuple<uint32_t, uint64_t, int, uint32_t>> crowded;
    for (int side = 0; side < 2; ++side) {
        const bool old = side == 0;
        const std::vector<uint32_t>& least = old ? common.oldLeast : common.newLeast;
        const std::vector<uint64_t>& mix = old ? common.oldMix : common.newMix;
        for (uint32_t k = 0; k < least.size(); ++k) {
            if (Crowded(common, old, k)) {
                crowded.push_back({least[k], mix[k], side, k});
            }
        }
    }
    std::sort(crowded.begin(), crowded.end());
    CTemplates templates;
    templates.starts.push_back(0);
    std::vector<uint32_t> held;
    for (std::size_t i = 0; i < crowded.size();) {
        const uint32_t name = std::get<0>(crowded[i]);
        std::size_t end = i;
        while (end < crowded.size() && std::get<0>(crowded[end]) == name) {
            ++end;
        }
        // Only where two topics share all their common phrases: texts of a
        // template share nearly all their windows, texts of prose with
        // common phrases a few, and seldom all of those in their sketches.
        bool twins = false;
        for (std::size_t k = i; k + 1 < end && !twins; ++k) {
            twins = std::get<1>(crowded[k]) == std::get<1>(crowded[k + 1]);
        }
        if (!twins) {
            i = end;
            continue;
        }
        IOLib::CheckCancelled();
        // Its first crowded topics in file order, the old file's first.
        const std::size_t representatives = std::min(end - i, kRepresentatives);
        std::partial_sort(crowded.begin() + long(i), crowded.begin() + long(i + representatives),
                          crowded.begin() + long(end), [](const auto& a, const auto& b) {
                              return std::pair(std::get<2>(a), std::get<3>(a)) <
                                     std::pair(std::get<2>(b), std::get<3>(b));
                          });
        held.clear();
        std::size_t first = 0;
        for (std::size_t r = i; r < i + representatives; ++r) {
            const auto [ignored, print, side, k] = crowded[r];
            const std::vector<uint32_t> own = WindowsOf(side == 0 ? *olds[k] : *news[k]);
            first = r == i ? own.size() : first;
            held.insert(held.end(), own.begin(), own.end());
        }
        std::sort(held.begin(), held.end());
        // The windows that two of them hold, when they are at least half of
        // the first one's.
        const std::size_t before = templates.windows.size();
        for (std::size_t a = 0; a < held.size();) {
            std::size_t b = a + 1;
            while (b < held.size() && held[b] == held[a]) {
                ++b;
            }
            if (b - a >= 2) {
                templates.windows.push_back(held[a]);
            }
            a = b;
        }
        if (2 * (templates.windows.size() - before) >= first) {
            templates.names.push_back(name);
            templates.starts.push_back(templates.windows.size());
        } else {
            templates.windows.resize(before);
        }
        i = end;
    }
    return templates;
}

// The listed topics of one side whose least common value names a template,
// with the template of each.
void Members(const std::vector<uint32_t>& least, const CTemplates& templates,
             std::vector<uint32_t>& members, std::vector<std::size_t>& of) {
    for (uint32_t k = 0; k < least.size(); ++k) {
        const std::size_t t =
            least[k] == kNoValue ? templates.names.size() : templates.Find(least[k]);
        if (t < templates.names.size()) {
            members.push_back(k);
            of.push_back(t);
        }
    }
}

std::unique_ptr<CTopicSketch[]> Sketches(const std::vector<const Topic*>& topics,
                                         const std::vector<uint32_t>& members,
                                         const std::vector<std::size_t>& of,
                                         const CTemplates& templates) {
    auto sketches = std::make_unique_for_overwrite<CTopicSketch[]>(members.size());
    const IOLib::CProgress* watched = IOLib::WatchedProgress();
    ParallelFor(
        members.size(),
        [&](std::size_t m) {
            if (watched && watched->IsCancelled()) {
                sketches[m] = CTopicSketch{};
                return;
            }
            const std::size_t t = of[m];
            const uint32_t* windows = templates.windows.data() + templates.starts[t];
            sketches[m] = SketchTopicWithout(*topics[members[m]], windows,
                                             templates.starts[t + 1] - templates.starts[t]);
        },
        kTopicsWorthAThread);
    IOLib::CheckCancelled();
    return sketches;
}

}  // namespace

uint64_t SketchPrint(const CTopicSketch& sketch) {
    uint64_t print = sketch.m_nCount;
    for (int v = 0; v < sketch.m_nCount; ++v) {
        print = (print ^ sketch.m_aValues[std::size_t(v)]) * 0x9E3779B97F4A7C15ull;
    }
    return print;
}

bool MayHoldTemplates(std::vector<uint64_t> prints) {
    // Only the prints that bit tables say may repeat are counted.
    CPrintFilter seen(prints.size());
    CPrintFilter repeated(prints.size());
    for (const uint64_t print : prints) {
        if (seen.MayHold(print)) {
            repeated.Add(print);
        }
        seen.Add(print);
    }
    prints.erase(std::remove_if(prints.begin(), prints.end(),
                                [&](uint64_t print) { return !repeated.MayHold(print); }),
                 prints.end());
    std::sort(prints.begin(), prints.end());
    for (std::size_t i = 0; i < prints.size();) {
        std::size_t end = i + 1;
        while (end < prints.size() && prints[end] == prints[i]) {
            ++end;
        }
        if (end - i > kCommonSketchValue) {
            return true;
        }
        i = end;
    }
    return false;
}

CTemplateSketches SketchAgainstTemplates(const std::vector<const Topic*>& olds,
                                         const std::vector<const Topic*>& news,
                                         const CCommonPhrases& common) {
    CTemplateSketches result;
    const CTemplates templates = FindTemplates(olds, news, common);
    if (templates.names.empty()) {
        return result;
    }
    std::vector<std::size_t> oldOf;
    std::vector<std::size_t> newOf;
    Members(common.oldLeast, templates, result.olds, oldOf);
    Members(common.newLeast, templates, result.news, newOf);
    if (result.olds.empty() || result.news.empty()) {
        return {};
    }
    result.oldSketches = Sketches(olds, result.olds, oldOf, templates);
    result.newSketches = Sketches(news, result.news, newOf, templates);
    return result;
}
