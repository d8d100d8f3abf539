// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/MoveDetection.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "compare/CorrespondingFolders.h"
#include "compare/EqualTopics.h"
#include "compare/FileOrder.h"
#include "compare/FolderCandidates.h"
#include "compare/FolderClaim.h"
#include "compare/Matching.h"
#include "compare/MovePlaces.h"
#include "compare/MoveSide.h"
#include "compare/ParallelFor.h"
#include "compare/SketchCandidates.h"
#include "compare/TemplateSketches.h"
#include "compare/TopicPrint.h"
#include "compare/TopicSimilarity.h"
#include "iolib/Progress.h"

using IOLib::Help;
using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

constexpr uint32_t kUnpaired = CEqualTopics::kUnpaired;
// Items a loop of the calling thread goes through between two checks for
// cancellation: a few hundred microseconds of work.
constexpr std::size_t kItemsPerCheck = 4096;
// Items a loop that reads all over memory fetches ahead of the one it is at:
// enough to cover a read from memory.
constexpr uint32_t kFetchedAhead = 16;

void CheckNow(std::size_t item) {
    if (item % kItemsPerCheck == 0) {
        IOLib::CheckCancelled();
    }
}

// Whether the work that the calling thread watches was cancelled, for the
// threads of its loops: they skip their items, and the caller then throws.
class CCancelWatch {
public:
    CCancelWatch() : m_pProgress(IOLib::WatchedProgress()) {}
    bool Cancelled() const { return m_pProgress && m_pProgress->IsCancelled(); }

private:
    const IOLib::CProgress* m_pProgress;
};

uint32_t Size(const Topic& topic) {
    return topic.title.length + topic.text.length;
}

bool Equal(const Topic& a, const Topic& b) {
    return a.title.View() == b.title.View() && a.text.View() == b.text.View();
}

// A pair that may become a move, with what orders it.
struct CPairing {
    uint32_t oldIndex;
    uint32_t newIndex;
    uint32_t common;  // topics: common bytes; folders: equal topics
    uint32_t total;   // topics: bytes of both; folders: topics of the smaller
    bool differs;     // topics: whether a byte of the title or the text differs
};

// Higher share first; ties to the earlier old item, then the earlier new one.
bool HigherShare(const CPairing& a, const CPairing& b) {
    const uint64_t left = uint64_t(a.common) * b.total;
    const uint64_t right = uint64_t(b.common) * a.total;
    if (left != right) {
        return left > right;
    }
    return std::pair(a.oldIndex, a.newIndex) < std::pair(b.oldIndex, b.newIndex);
}

// Whether two sizes allow the least similarity at all: the common bytes are
// at most the smaller size.
bool SizesFit(uint32_t a, uint32_t b) {
    return 100 * uint64_t(std::min(a, b)) * 2 >= kMoveSimilarityPercent * (uint64_t(a) + b);
}

bool AlikeEnough(uint32_t common, uint32_t total) {
    return 100 * uint64_t(common) * 2 >= uint64_t(kMoveSimilarityPercent) * total;
}

class CDetector {
public:
    CDetector(const Help& oldHelp, const Help& newHelp, const CFolderDiff& root, CMoves& moves,
              const CDiffOptions& options)
        : m_root(root), m_moves(moves), m_options(options) {
        m_old.Gather(root, EOnly::Removed);
        m_new.Gather(root, EOnly::Added);
        if (m_old.IsEmpty() || m_new.IsEmpty()) {
            return;
        }
        // Each on a thread of its own.
        ParallelTasks(2, [&](std::size_t side) {
            (side == 0 ? m_oldOrder : m_newOrder) =
                std::make_unique<CFileOrder>(side == 0 ? oldHelp.root : newHelp.root);
        });
        IOLib::CheckCancelled();
        // Here rather than on threads: these are the search's largest
        // blocks, and a thread's own heap cannot hand what it frees to the
        // blocks made here later, which then take new memory.
        m_old.Sort(*m_oldOrder);
        m_new.Sort(*m_newOrder);
        IOLib::CheckCancelled();
        Print();
        m_oldPlaces = std::make_unique<CSidePlaces>(m_old, *m_oldOrder, m_moves);
        m_newPlaces = std::make_unique<CSidePlaces>(m_new, *m_newOrder, m_moves);
        m_ready = true;
    }

    void Run() {
        if (!m_ready) {
            return;
        }
        NoteCounterparts(m_root);
        CEqualTopics equal;
        {
            const CPrintOrders orders = InPrintOrder(m_old, m_new, false);
            m_oldWeak = WeakTopics(m_old, orders.olds);
            m_newWeak = WeakTopics(m_new, orders.news);
            equal = PairedEqualTopics(orders);
        }
        // Made once the sort of the prints has given its room back.
        m_oldPartner.assign(m_old.TopicCount(), kUnpaired);
        m_newPartner.assign(m_new.TopicCount(), kUnpaired);
        if (m_old.FolderCount() > 0 && m_new.FolderCount() > 0) {
            PairFolders(equal);
        }
        if (!m_moves.GetFolderMoves().empty()) {
            // Again among what the folders left.
            equal = PairedEqualTopics(InPrintOrder(m_old, m_new, true));
        }
        // The text prints served only to find equal and weak topics: their
        // room goes to the records.
        m_old.text.reset();
        m_new.text.reset();
        PairEqualTopics(equal);
        equal = {};
        PairSimilarTopics();
        PairWeakTopics();
    }

private:
    // The exact prints of the topics of both sides in one loop, so that the
    // threads share them whatever the sides' sizes.
    void Print() {
        const std::size_t olds = m_old.TopicCount();
        const CCancelWatch watch;
        ParallelFor(
            olds + m_new.TopicCount(),
            [&](std::size_t i) {
                if (watch.Cancelled()) {
                    return;
                }
                CMoveSide& side = i < olds ? m_old : m_new;
                const std::size_t k = i < olds ? i : i - olds;
                const Topic& topic = *side.topics[k];
                side.text[k] = TextHash(topic);
                side.exact[k] = ExactTopicHash(topic, side.text[k]);
            },
            2048);
        IOLib::CheckCancelled();
    }

    // The old folder that each new folder holding added topics stands for:
    // its partner by name in `record` and the records inside it.
    void NoteCounterparts(const CFolderDiff& record) {
        if (!record.m_addedElements.empty()) {
            m_counterpartOf[m_newOrder->Holder(record.m_addedElements.front())] = record.m_group;
        }
        for (const CFolderDiff& sub : record.m_changedGroups) {
            NoteCounterparts(sub);
        }
    }

    // ---- equal topics ----

    // Equal topics paired in file order: the first removed one with the first
    // added one of the same content, and so on, each side's topics given in
    // print order. The bytes, read from all over both files, are compared on
    // threads.
    CEqualTopics PairedEqualTopics(const CPrintOrders& orders) {
        CEqualTopics equal;
        equal.newOfOld = PairByPrints(m_old, orders.olds, m_new, orders.news);
        equal.telling.assign(m_old.TopicCount(), 0);
        const CCancelWatch watch;
        ParallelFor(m_old.TopicCount(), [&](std::size_t o) {
            uint32_t& n = equal.newOfOld[o];
            if (n == kUnpaired || watch.Cancelled()) {
                return;
            }
            // Prints of different texts meet by a rare chance; such a pair is left alone.
            if (!Equal(*m_old.topics[o], *m_new.topics[n])) {
                n = kUnpaired;
                return;
            }
            equal.telling[o] = !m_oldWeak[o] && !m_newWeak[n];
        });
        IOLib::CheckCancelled();
        for (uint32_t o = 0; o < m_old.TopicCount() && !m_bWeakHaveEqual; ++o) {
            m_bWeakHaveEqual = equal.newOfOld[o] != kUnpaired && !equal.telling[o];
        }
        return equal;
    }

    void PairEqualTopics(const CEqualTopics& equal) {
        // Room for them all at once, so that the records are not copied as
        // they grow.
        std::size_t pairs = 0;
        for (uint32_t o = 0; o < m_old.TopicCount(); ++o) {
            pairs += equal.newOfOld[o] != kUnpaired ? 1 : 0;
        }
        m_moves.ReserveTopicMoves(m_moves.GetTopicMoves().size() + pairs);
        for (uint32_t o = 0; o < m_old.TopicCount(); ++o) {
            CheckNow(o);
            // The new ends lie all over their side: those of a few pairs
            // ahead are fetched while this one is made.
            if (o + kFetchedAhead < m_old.TopicCount()) {
                const uint32_t ahead = equal.newOfOld[o + kFetchedAhead];
                if (ahead != kUnpaired) {
                    __builtin_prefetch(&m_new.topics[ahead]);
                    __builtin_prefetch(&m_new.holder[ahead]);
                    __builtin_prefetch(&m_new.topicTaken[ahead]);
                    __builtin_prefetch(&m_newPartner[ahead], 1);
                }
            }
            const uint32_t n = equal.newOfOld[o];
            if (n == kUnpaired || !equal.telling[o] || m_old.topicTaken[o] || m_new.topicTaken[n]) {
                continue;  // a weak pair needs more than its text (PairWeakTopics)
            }
            AddTopicMove({o, n, Size(*m_old.topics[o]), 2 * Size(*m_old.topics[o]), false});
        }
    }

    // ---- folders ----

    void PairFolders(const CEqualTopics& equal) {
        std::vector<CFolderCandidate> pairs = FolderCandidates(m_old, m_new, equal);
        // The pair with most equal topics first, so that a folder renamed as a
        // whole pairs before the subfolders inside it.
        std::sort(pairs.begin(), pairs.end(), [](const auto& a, const auto& b) {
            if (a.common != b.common) {
                return a.common > b.common;
            }
            return HigherShare({a.oldFolder, a.newFolder, a.common, a.smaller, true},
                               {b.oldFolder, b.newFolder, b.common, b.smaller, true});
        });
        m_oldClaim = std::make_unique<CFolderClaim>(m_old, *m_oldOrder, EOnly::Removed);
        m_newClaim = std::make_unique<CFolderClaim>(m_new, *m_newOrder, EOnly::Added);
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            CheckNow(k);
            TryFolderMove(pairs[k].oldFolder, pairs[k].newFolder);
        }
        m_oldClaim.reset();
        m_newClaim.reset();
    }

    // Pairs two folders unless the comparison of their contents would pair by
    // name an item that is already part of another move.
    void TryFolderMove(uint32_t o, uint32_t n) {
        if (m_old.folderTaken[o] || m_new.folderTaken[n]) {
            return;
        }
        HelpFolder* oldFolder = m_old.folders[o];
        HelpFolder* newFolder = m_new.folders[n];
        CFolderDiff diff;
        const bool differs = CompareFolder(oldFolder, newFolder, diff, m_options);
        const bool free = m_oldClaim->IsFree(o, diff) && m_newClaim->IsFree(n, diff);
        m_oldClaim->Settle(o, free);
        m_newClaim->Settle(n, free);
        if (!free) {
            return;
        }
        m_counterpartOf[newFolder] = oldFolder;
        NoteCounterparts(diff);
        m_moves.Add(CFolderMove(oldFolder, newFolder, std::move(diff), differs,
                                m_oldPlaces->AboveFolder(o), m_newPlaces->AboveFolder(n)));
    }

    // ---- similar topics ----

    void AddTopicMove(const CPairing& move) {
        Topic* oldTopic = m_old.topics[move.oldIndex];
        Topic* newTopic = m_new.topics[move.newIndex];
        const CTopicEdit* edit =
            move.differs ? m_moves.AddEdit(oldTopic, newTopic, move.common, move.total) : nullptr;
        m_moves.Add(CTopicMove(oldTopic, newTopic, edit, m_oldPlaces->OfTopic(move.oldIndex),
                               m_newPlaces->OfTopic(move.newIndex)));
        m_old.topicTaken[move.oldIndex] = 1;
        m_new.topicTaken[move.newIndex] = 1;
        m_oldPartner[move.oldIndex] = move.newIndex;
        m_newPartner[move.newIndex] = move.oldIndex;
    }

    // The candidates at least as similar as a move needs. The diffs, nearly
    // all of the work, run on a few threads a batch at a time, so that a
    // search watched by a progress still stops soon when cancelled; the pairs
    // come in the candidates' order whatever the threads do.
    std::vector<CPairing> SimilarPairs(std::vector<std::pair<uint32_t, uint32_t>> candidates) {
        // Those whose sizes cannot be alike enough go first, here: they are
        // many where an empty topic meets every topic of its folder. Sizes
        // tell nothing of normalised texts.
        if (!m_options.SetsAside()) {
            candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                            [&](const std::pair<uint32_t, uint32_t>& c) {
                                                return !SizesFit(Size(*m_old.topics[c.first]),
                                                                 Size(*m_new.topics[c.second]));
                                            }),
                             candidates.end());
        }
        constexpr std::size_t kBatch = 256;
        constexpr std::size_t kDiffsWorthAThread = 32;
        constexpr uint32_t kUnfit = UINT32_MAX;
        std::vector<uint32_t> commons(candidates.size(), kUnfit);
        std::vector<uint32_t> totals(candidates.size(), 0);  // bytes of both, as compared
        std::vector<char> same(candidates.size(), 0);
        std::vector<std::exception_ptr> failures(std::min(kBatch, candidates.size()));
        const CCancelWatch watch;
        for (std::size_t from = 0; from < candidates.size(); from += kBatch) {
            IOLib::CheckCancelled();
            const std::size_t count = std::min(kBatch, candidates.size() - from);
            ParallelFor(
                count,
                [&](std::size_t k) {
                    const auto [o, n] = candidates[from + k];
                    const Topic& x = *m_old.topics[o];
                    const Topic& y = *m_new.topics[n];
                    if (watch.Cancelled()) {
                        return;
                    }
                    if (m_old.exact[o] == m_new.exact[n] && Equal(x, y)) {
                        commons[from + k] = Size(x);
                        totals[from + k] = 2 * Size(x);
                        same[from + k] = 1;
                        return;
                    }
                    try {
                        uint32_t common = 0;
                        uint32_t total = 0;
                        if (CommonBytesIfAlike(x, y, common, total, m_options)) {
                            commons[from + k] = common;
                            totals[from + k] = total;
                            same[from + k] = char(Equal(x, y));
                        }
                    } catch (...) {
                        failures[k] = std::current_exception();
                    }
                },
                kDiffsWorthAThread);
            for (std::size_t k = 0; k < count; ++k) {
                if (failures[k]) {
                    std::rethrow_exception(failures[k]);
                }
            }
        }
        IOLib::CheckCancelled();
        std::vector<CPairing> pairs;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const auto [o, n] = candidates[k];
            const uint32_t common = commons[k];
            const uint32_t total = totals[k];
            if (common != kUnfit && AlikeEnough(common, total)) {
                pairs.push_back({o, n, common, total, !same[k]});
            }
        }
        return pairs;
    }

    // The most similar pairs first, each item in one move at most.
    void TakeMostSimilar(std::vector<CPairing> pairs) {
        std::sort(pairs.begin(), pairs.end(), HigherShare);
        m_moves.ReserveTopicMoves(m_moves.GetTopicMoves().size() + pairs.size());
        for (const CPairing& p : pairs) {
            if (!m_old.topicTaken[p.oldIndex] && !m_new.topicTaken[p.newIndex]) {
                AddTopicMove(p);
            }
        }
    }

    // The untaken topics of a side whose texts are their own.
    static std::vector<uint32_t> Telling(const CMoveSide& side, const std::vector<char>& weak) {
        std::vector<uint32_t> telling = side.Untaken();
        telling.erase(std::remove_if(telling.begin(), telling.end(),
                                     [&](uint32_t i) { return weak[i] != 0; }),
                      telling.end());
        return telling;
    }

    // Pairs that sketches propose; then, where `templates` may be, those that
    // the sketches of topics made from one template propose, made again by
    // what sets each apart (TemplateSketches.h).
    std::vector<std::pair<uint32_t, uint32_t>> SketchedPairs(const std::vector<uint32_t>& olds,
                                                             const std::vector<uint32_t>& news,
                                                             bool templates) {
        CCommonPhrases common;
        std::vector<std::pair<uint32_t, uint32_t>> candidates = SketchCandidates(
            {m_old.sketches, olds}, {m_new.sketches, news}, templates ? &common : nullptr);
        IOLib::CheckCancelled();
        if (!templates) {
            return candidates;
        }
        std::vector<const Topic*> oldTopics;
        std::vector<const Topic*> newTopics;
        oldTopics.reserve(olds.size());
        newTopics.reserve(news.size());
        for (uint32_t o : olds) {
            oldTopics.push_back(m_old.topics[o]);
        }
        for (uint32_t n : news) {
            newTopics.push_back(m_new.topics[n]);
        }
        CTemplateSketches again = SketchAgainstTemplates(oldTopics, newTopics, common);
        common = {};
        if (again.olds.empty()) {
            return candidates;
        }
        std::vector<uint32_t> oldListed(again.olds.size());
        std::vector<uint32_t> newListed(again.news.size());
        for (uint32_t k = 0; k < oldListed.size(); ++k) {
            oldListed[k] = k;
        }
        for (uint32_t k = 0; k < newListed.size(); ++k) {
            newListed[k] = k;
        }
        for (const auto& [o, n] :
             SketchCandidates({again.oldSketches, oldListed}, {again.newSketches, newListed},
                              nullptr, ETelling::OwnValues)) {
            candidates.push_back({olds[again.olds[o]], news[again.news[n]]});
        }
        IOLib::CheckCancelled();
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
        return candidates;
    }

    // The sketches of the listed topics of a side, made on threads when the
    // topics are many: only those left for the sketches are read again.
    // Returns their SketchPrint.
    static std::vector<uint64_t> Sketch(CMoveSide& side, const std::vector<uint32_t>& listed) {
        side.sketches = std::make_unique_for_overwrite<CTopicSketch[]>(side.TopicCount());
        std::vector<uint64_t> prints(listed.size());
        const CCancelWatch watch;
        ParallelFor(
            listed.size(),
            [&](std::size_t k) {
                if (!watch.Cancelled()) {
                    const CTopicSketch sketch = SketchTopic(*side.topics[listed[k]]);
                    side.sketches[listed[k]] = sketch;
                    prints[k] = SketchPrint(sketch);
                }
            },
            2048);
        IOLib::CheckCancelled();
        return prints;
    }

    void PairSimilarTopics() {
        const std::vector<uint32_t> olds = Telling(m_old, m_oldWeak);
        const std::vector<uint32_t> news = Telling(m_new, m_newWeak);
        if (olds.empty() || news.empty()) {
            return;
        }
        std::vector<std::pair<uint32_t, uint32_t>> candidates;
        if (olds.size() * news.size() <= kSmallPairCount) {
            for (uint32_t o : olds) {
                for (uint32_t n : news) {
                    candidates.push_back({o, n});
                }
            }
        } else {
            std::vector<uint64_t> oldPrints = Sketch(m_old, olds);
            std::vector<uint64_t> newPrints = Sketch(m_new, news);
            const bool templates =
                MayHoldTemplates(std::move(oldPrints)) || MayHoldTemplates(std::move(newPrints));
            candidates = SketchedPairs(olds, news, templates);
        }
        TakeMostSimilar(SimilarPairs(std::move(candidates)));
    }

    // ---- topics without evidence of their own ----

    // Pairs a weak topic with the topic beside the partner of its neighbour,
    // on the same side of it, when they are alike enough: its place among its
    // neighbours tells where it went. `step` is 1 to follow the topics before
    // (first to last), -1 those after.
    void PairByNeighbours(int step) {
        const auto count = int64_t(m_old.TopicCount());
        for (int64_t k = 0; k < count; ++k) {
            CheckNow(std::size_t(k));
            const auto o = uint32_t(step > 0 ? k : count - 1 - k);
            const int64_t neighbour = int64_t(o) - step;
            if (m_old.topicTaken[o] || neighbour < 0 || neighbour >= count ||
                m_oldPartner[std::size_t(neighbour)] == kUnpaired) {
                continue;
            }
            const auto other = uint32_t(neighbour);
            const bool before = step > 0;
            if (!m_old.AreNeighbours(before ? other : o, before ? o : other)) {
                continue;
            }
            const int64_t beside = int64_t(m_oldPartner[other]) + step;
            if (beside < 0 || beside >= int64_t(m_new.TopicCount())) {
                continue;
            }
            const auto n = uint32_t(beside);
            if (m_new.topicTaken[n] || !(m_oldWeak[o] || m_newWeak[n]) ||
                !m_new.AreNeighbours(before ? m_oldPartner[other] : n,
                                     before ? n : m_oldPartner[other])) {
                continue;
            }
            const std::vector<CPairing> alike = SimilarPairs({{o, n}});
            if (!alike.empty()) {
                AddTopicMove(alike.front());
            }
        }
    }

    // Topics whose texts are empty or shared by many pair only where their
    // folders correspond or their neighbours moved with them.
    void PairWeakTopics() {
        TakeMostSimilar(SimilarPairs(PairsInCorrespondingFolders(
            {m_old, m_oldWeak}, {m_new, m_newWeak}, m_counterpartOf, m_bWeakHaveEqual)));
        PairByNeighbours(1);
        PairByNeighbours(-1);
    }

    const CFolderDiff& m_root;
    CMoves& m_moves;
    const CDiffOptions& m_options;
    CMoveSide m_old;
    CMoveSide m_new;
    std::unique_ptr<CFileOrder> m_oldOrder;
    std::unique_ptr<CFileOrder> m_newOrder;
    bool m_ready = false;
    std::vector<char> m_oldWeak;
    std::vector<char> m_newWeak;
    // Whether a weak topic has an equal topic on the other side: of the
    // topics of one text, the first of each side pair, so some pair holds it.
    bool m_bWeakHaveEqual = false;
    // Per topic: the other end of its topic move, or kUnpaired.
    std::vector<uint32_t> m_oldPartner;
    std::vector<uint32_t> m_newPartner;
    CCounterparts m_counterpartOf;
    std::unique_ptr<CFolderClaim> m_oldClaim;
    std::unique_ptr<CFolderClaim> m_newClaim;
    std::unique_ptr<CSidePlaces> m_oldPlaces;
    std::unique_ptr<CSidePlaces> m_newPlaces;
};

}  // namespace

void DetectMoves(const Help& oldHelp, const Help& newHelp, const CFolderDiff& root, CMoves& moves,
                 const CDiffOptions& options) {
    moves.Clear();
    try {
        {
            CDetector detector(oldHelp, newHelp, root, moves, options);
            detector.Run();
        }
        // Once the search's own memory is given back.
        IOLib::CheckCancelled();
        moves.Index();
    } catch (...) {
        moves.Clear();  // nothing half found
        throw;
    }
}
