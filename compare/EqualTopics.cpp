// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/EqualTopics.h"

#include <algorithm>
#include <tuple>

#include "compare/FileOrder.h"
#include "compare/PrintFilter.h"
#include "compare/TopicPrint.h"
#include "iolib/Progress.h"

namespace {

auto PrintsOf(const CMoveSide& side, uint32_t i) {
    return std::tuple(side.text[i], side.exact[i]);
}

}  // namespace

namespace {

// The prints of one side's topics that count: the exact ones, and the texts
// that more than one of its topics may hold.
struct CSidePrints {
    CPrintFilter exact;
    CPrintFilter repeated;

    CSidePrints(const CMoveSide& side, bool skipTaken)
        : exact(side.TopicCount()), repeated(side.TopicCount()) {
        CPrintFilter texts(side.TopicCount());
        for (uint32_t i = 0; i < side.TopicCount(); ++i) {
            if (skipTaken && side.topicTaken[i]) {
                continue;
            }
            exact.Add(side.exact[i]);
            if (texts.MayHold(side.text[i])) {
                repeated.Add(side.text[i]);
            }
            texts.Add(side.text[i]);
        }
    }
};

std::vector<uint32_t> SideInPrintOrder(const CMoveSide& side, bool skipTaken,
                                       const CSidePrints& own, const CSidePrints& other) {
    const auto listed = [&](uint32_t i) {
        return (!skipTaken || !side.topicTaken[i]) &&
               (own.repeated.MayHold(side.text[i]) || other.exact.MayHold(side.exact[i]));
    };
    // Counted first, so that the keys, the largest block here, take no more
    // room than they need.
    std::size_t count = 0;
    for (uint32_t i = 0; i < side.TopicCount(); ++i) {
        count += listed(i) ? 1 : 0;
    }
    std::vector<uint64_t> keys;  // the high half of the text's print, then the position
    keys.reserve(count);
    for (uint32_t i = 0; i < side.TopicCount(); ++i) {
        if (listed(i)) {
            keys.push_back((side.text[i] >> 32) << 32 | i);
        }
    }
    SortByHighHalf(keys);
    std::vector<uint32_t> order(keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        order[k] = uint32_t(keys[k]);
    }
    // Runs of one high half (mostly texts shared, seldom a chance) in full order.
    for (std::size_t k = 0; k < keys.size();) {
        std::size_t end = k + 1;
        while (end < keys.size() && keys[end] >> 32 == keys[k] >> 32) {
            ++end;
        }
        if (end - k > 1) {
            std::sort(
                order.begin() + long(k), order.begin() + long(end), [&](uint32_t a, uint32_t b) {
                    return std::tuple(PrintsOf(side, a), a) < std::tuple(PrintsOf(side, b), b);
                });
        }
        k = end;
    }
    return order;
}

}  // namespace

CPrintOrders InPrintOrder(const CMoveSide& olds, const CMoveSide& news, bool skipTaken) {
    // One side after the other: on two threads at once, the sorts of both
    // would make the peak of memory higher.
    const CSidePrints oldPrints(olds, skipTaken);
    const CSidePrints newPrints(news, skipTaken);
    IOLib::CheckCancelled();
    CPrintOrders orders;
    orders.olds = SideInPrintOrder(olds, skipTaken, oldPrints, newPrints);
    IOLib::CheckCancelled();
    orders.news = SideInPrintOrder(news, skipTaken, newPrints, oldPrints);
    IOLib::CheckCancelled();
    return orders;
}

std::vector<char> WeakTopics(const CMoveSide& side, const std::vector<uint32_t>& inPrintOrder) {
    // An empty text is told by its print first, so that few topics are read.
    static const uint64_t emptyText = [] {
        const IOLib::Topic empty;
        return TextHash(empty);
    }();
    std::vector<char> weak(side.TopicCount(), 0);
    for (uint32_t t = 0; t < side.TopicCount(); ++t) {
        weak[t] = char(side.text[t] == emptyText && side.topics[t]->text.length == 0);
    }
    for (std::size_t k = 0; k < inPrintOrder.size();) {
        std::size_t end = k + 1;
        while (end < inPrintOrder.size() &&
               side.text[inPrintOrder[end]] == side.text[inPrintOrder[k]]) {
            ++end;
        }
        for (std::size_t i = k; end - k > kSharedByMany && i < end; ++i) {
            weak[inPrintOrder[i]] = 1;
        }
        k = end;
    }
    return weak;
}

std::vector<uint32_t> PairByPrints(const CMoveSide& olds, const std::vector<uint32_t>& oldOrder,
                                   const CMoveSide& news, const std::vector<uint32_t>& newOrder) {
    std::vector<uint32_t> newOfOld(olds.TopicCount(), UINT32_MAX);
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < oldOrder.size() && b < newOrder.size()) {
        const auto x = PrintsOf(olds, oldOrder[a]);
        const auto y = PrintsOf(news, newOrder[b]);
        if (x < y) {
            ++a;
        } else if (y < x) {
            ++b;
        } else {
            newOfOld[oldOrder[a++]] = newOrder[b++];  // each in file order
        }
    }
    return newOfOld;
}
