#include "compare/MoveDetection.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compare/KeyHash.h"
#include "compare/Matching.h"
#include "compare/ParallelFor.h"
#include "compare/PrintIndex.h"
#include "compare/TopicPrint.h"
#include "iolib/Progress.h"
#include "textdiff/CharDiff.h"

using IOLib::Help;
using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

// Equal texts shared by more topics than this say little about where one of
// them went; they still pair as equal topics, but propose no folder pair and
// no similar pair.
constexpr std::size_t kCommonPrint = 16;
// How far above two equal topics a folder pair is looked for.
constexpr int kMaxFolderHeight = 64;
// A sketch value held by more added topics than this is a common phrase.
constexpr uint32_t kCommonSketchValue = 4;
// Similar pairs looked at per removed topic, the most promising first.
constexpr std::size_t kCandidatesPerTopic = 4;
// Below this many pairs every pair is looked at, without the sketch filter.
constexpr std::size_t kSmallPairCount = 1024;
// Sketch values are spread over this many buckets by their low bits.
constexpr std::size_t kValueBuckets = 256;

// Positions of folders and topics in the order of the file's records (a
// folder, then its subfolders with everything below them, then its topics),
// and the folder that holds each, found from the tree itself rather than from
// the items' parent links, which a tree made in code may lack.
class CFileOrder {
public:
    explicit CFileOrder(const HelpFolder& root) {
        struct Open {
            const HelpFolder* folder;
            uint32_t next;
        };
        std::vector<Open> open{{&root, 0}};
        uint64_t folders = 0;
        uint64_t topics = 0;
        m_places[&root] = {folders++, 0, nullptr};
        while (!open.empty()) {
            Open& top = open.back();
            if (top.next < top.folder->subfolders.count) {
                const HelpFolder* child = top.folder->subfolders.GetAt(top.next++);
                m_places[child] = {folders++, 0, top.folder};
                open.push_back({child, 0});
                continue;
            }
            m_places[top.folder].firstTopic = topics;
            if (top.folder->topics.count > 0) {
                m_topicArrays.push_back(
                    {top.folder->topics.GetAt(0), top.folder->topics.count, topics, top.folder});
            }
            topics += top.folder->topics.count;
            open.pop_back();
        }
        std::sort(m_topicArrays.begin(), m_topicArrays.end(),
                  [](const TopicArray& a, const TopicArray& b) {
                      return std::less<const Topic*>()(a.first, b.first);
                  });
    }

    uint64_t Of(const HelpFolder* folder) const { return m_places.at(folder).folder; }
    uint64_t Of(const Topic* topic) const {
        const HelpFolder* holder = Holder(topic);
        return m_places.at(holder).firstTopic + uint64_t(topic - holder->topics.GetAt(0));
    }
    // The same, quicker for runs of topics of one folder, as lists of topics
    // come: `hint` keeps the topic array of the previous call.
    uint64_t Of(const Topic* topic, std::size_t& hint) const {
        if (hint >= m_topicArrays.size() || !Holds(m_topicArrays[hint], topic)) {
            hint = std::size_t(ArrayOf(topic) - m_topicArrays.begin());
        }
        const TopicArray& array = m_topicArrays[hint];
        return array.firstTopic + uint64_t(topic - array.first);
    }
    uint64_t Of(const HelpFolder* folder, std::size_t&) const { return Of(folder); }

    // The folder that holds a topic or a folder of this file (null for the root).
    const HelpFolder* Holder(const Topic* topic) const { return ArrayOf(topic)->folder; }
    const HelpFolder* Holder(const HelpFolder* folder) const { return m_places.at(folder).holder; }

    // The names of the folders from below the root down to the one holding `item`.
    template <class Item>
    std::vector<std::string_view> PathOf(const Item* item) const {
        std::vector<std::string_view> path;
        for (const HelpFolder* f = Holder(item); f && Holder(f); f = Holder(f)) {
            path.push_back(f->name.View());
        }
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    struct Place {
        uint64_t folder = 0;
        uint64_t firstTopic = 0;
        const HelpFolder* holder = nullptr;
    };
    struct TopicArray {
        const Topic* first;
        uint32_t count;
        uint64_t firstTopic;
        const HelpFolder* folder;
    };

    std::vector<TopicArray>::const_iterator ArrayOf(const Topic* topic) const {
        auto after = std::upper_bound(m_topicArrays.begin(), m_topicArrays.end(), topic,
                                      [](const Topic* t, const TopicArray& a) {
                                          return std::less<const Topic*>()(t, a.first);
                                      });
        return std::prev(after);
    }
    static bool Holds(const TopicArray& array, const Topic* topic) {
        const std::less<const Topic*> before;
        return !before(topic, array.first) && before(topic, array.first + array.count);
    }

    std::unordered_map<const HelpFolder*, Place> m_places;
    std::vector<TopicArray> m_topicArrays;  // by address
};

// Sorts keys by their high half, keeping the order of keys with an equal one.
// A digit that all keys share costs no pass, so small numbers sort quickly.
void SortByHighHalf(std::vector<uint64_t>& keys) {
    constexpr int kBits = 11;
    constexpr std::size_t kDigits = std::size_t(1) << kBits;
    std::vector<uint64_t> buffer(keys.size());
    std::size_t starts[kDigits + 1];
    uint64_t* from = keys.data();
    uint64_t* to = buffer.data();
    const std::size_t n = keys.size();
    for (int shift = 32; shift < 64; shift += kBits) {
        std::fill(std::begin(starts), std::end(starts), 0);
        for (std::size_t i = 0; i < n; ++i) {
            ++starts[((from[i] >> shift) & (kDigits - 1)) + 1];
        }
        if (n == 0 || starts[((from[0] >> shift) & (kDigits - 1)) + 1] == n) {
            continue;
        }
        for (std::size_t d = 0; d < kDigits; ++d) {
            starts[d + 1] += starts[d];
        }
        for (std::size_t i = 0; i < n; ++i) {
            to[starts[(from[i] >> shift) & (kDigits - 1)]++] = from[i];
        }
        std::swap(from, to);
    }
    if (from != keys.data()) {
        keys.swap(buffer);
    }
}

// Which prints a set of topics may hold, as bits of a table several times
// larger than the set: a print it does not hold mostly finds its bit clear.
// The prints are keyed hashes already, so their low bits serve as they are.
class CPrintFilter {
public:
    explicit CPrintFilter(std::size_t expected) {
        std::size_t words = 1;
        while (words * 64 < 16 * expected) {
            words *= 2;
        }
        m_bits.assign(words, 0);
        m_mask = words * 64 - 1;
    }
    void Add(uint64_t print) { m_bits[(print & m_mask) / 64] |= uint64_t(1) << (print % 64); }
    bool MayHold(uint64_t print) const {
        return (m_bits[(print & m_mask) / 64] >> (print % 64)) & 1;
    }

private:
    std::vector<uint64_t> m_bits;
    uint64_t m_mask = 0;
};

// Items as gathered, put in file order (no file holds 2^32 items of a kind).
template <class Item>
void InFileOrder(std::vector<Item*>& items, const CFileOrder& order) {
    std::vector<uint64_t> keyed;
    keyed.reserve(items.size());
    bool sorted = true;
    std::size_t hint = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        keyed.push_back((order.Of(items[i], hint) << 32) | i);
        sorted = sorted && (i == 0 || keyed[i] > keyed[i - 1]);
    }
    if (sorted) {
        return;
    }
    SortByHighHalf(keyed);
    std::vector<Item*> ordered;
    ordered.reserve(items.size());
    for (uint64_t key : keyed) {
        ordered.push_back(items[uint32_t(key)]);
    }
    items.swap(ordered);
}

// Topics as they are gathered: a run of them in file order, either the
// topics of a folder or a list of some of them.
struct CTopicRun {
    Topic* array;        // the folder's topics, or null
    Topic* const* list;  // or the list
    uint32_t count;

    Topic* At(uint32_t i) const { return array ? array + i : list[i]; }
};

// The removed (or added) items of one file: every topic and folder listed so,
// and everything inside such folders, in file order.
struct CSide {
    std::vector<CTopicRun> topicRuns;  // as gathered, until Sort or Flatten
    std::vector<Topic*> topics;
    std::vector<HelpFolder*> folders;
    // ExactTopicHash and SketchTopic per topic, left unset until the threads
    // that make them write them, so that those threads touch the pages first.
    std::unique_ptr<uint64_t[]> exact;
    std::unique_ptr<CTopicSketch[]> sketches;
    std::vector<char> topicTaken;
    std::vector<char> folderTaken;
    std::unordered_map<const Topic*, uint32_t> topicIndex;
    std::unordered_map<const HelpFolder*, uint32_t> folderIndex;

    void AddTree(HelpFolder* top) {
        std::vector<HelpFolder*> open{top};
        while (!open.empty()) {
            HelpFolder* folder = open.back();
            open.pop_back();
            folders.push_back(folder);
            if (folder->topics.count > 0) {
                topicRuns.push_back({folder->topics.GetAt(0), nullptr, folder->topics.count});
            }
            for (uint32_t i = folder->subfolders.count; i-- > 0;) {
                open.push_back(folder->subfolders.GetAt(i));
            }
        }
    }

    void AddList(const std::vector<Topic*>& list) {
        if (!list.empty()) {
            topicRuns.push_back({nullptr, list.data(), uint32_t(list.size())});
        }
    }

    // The gathered topics, in the order gathered.
    void Flatten() {
        for (const CTopicRun& run : topicRuns) {
            for (uint32_t i = 0; i < run.count; ++i) {
                topics.push_back(run.At(i));
            }
        }
        topicRuns = {};
    }

    // The gathered items in file order, and room for what is known of them.
    // The runs are put in order rather than the topics, when they do not
    // overlap, as the runs of different folders never do.
    void Sort(const CFileOrder& order) {
        std::vector<std::pair<uint64_t, uint32_t>> firsts;  // (where it begins, run)
        firsts.reserve(topicRuns.size());
        std::size_t count = 0;
        for (uint32_t r = 0; r < topicRuns.size(); ++r) {
            firsts.push_back({order.Of(topicRuns[r].At(0)), r});
            count += topicRuns[r].count;
        }
        std::sort(firsts.begin(), firsts.end());
        bool apart = true;
        for (std::size_t k = 0; k < firsts.size() && apart; ++k) {
            const CTopicRun& run = topicRuns[firsts[k].second];
            apart = k + 1 == firsts.size() || order.Of(run.At(run.count - 1)) < firsts[k + 1].first;
        }
        // Where each run goes, then the runs copied there on threads.
        std::vector<std::size_t> starts(firsts.size() + 1, 0);
        for (std::size_t k = 0; k < firsts.size(); ++k) {
            starts[k + 1] = starts[k] + topicRuns[firsts[k].second].count;
        }
        topics.resize(count);
        ParallelFor(
            firsts.size(),
            [&](std::size_t k) {
                const CTopicRun& run = topicRuns[firsts[k].second];
                for (uint32_t i = 0; i < run.count; ++i) {
                    topics[starts[k] + i] = run.At(i);
                }
            },
            std::max<std::size_t>(1, firsts.size() * 16384 / std::max<std::size_t>(1, count)));
        topicRuns = {};
        if (!apart) {
            InFileOrder(topics, order);
        }
        InFileOrder(folders, order);
        exact = std::make_unique_for_overwrite<uint64_t[]>(topics.size());
        sketches = std::make_unique_for_overwrite<CTopicSketch[]>(topics.size());
        topicTaken.assign(topics.size(), 0);
        folderTaken.assign(folders.size(), 0);
    }

    // Both prints of a topic, in one reading of its bytes.
    void PrintTopic(std::size_t i) {
        exact[i] = ExactTopicHash(*topics[i]);
        sketches[i] = SketchTopic(*topics[i]);
    }

    void IndexItems() {
        topicIndex.reserve(topics.size());
        for (uint32_t i = 0; i < topics.size(); ++i) {
            topicIndex.emplace(topics[i], i);
        }
        folderIndex.reserve(folders.size());
        for (uint32_t i = 0; i < folders.size(); ++i) {
            folderIndex.emplace(folders[i], i);
        }
    }

    // The positions of the topics not taken yet.
    std::vector<uint32_t> Untaken() const {
        std::vector<uint32_t> untaken(topics.size());
        std::size_t count = 0;
        for (uint32_t i = 0; i < topics.size(); ++i) {
            untaken[count] = i;
            count += topicTaken[i] ? 0 : 1;
        }
        untaken.resize(count);
        return untaken;
    }

    int FolderAt(const HelpFolder* folder) const {
        const auto found = folderIndex.find(folder);
        return found == folderIndex.end() ? -1 : int(found->second);
    }
};

// Which lists of a record name the items of one side.
enum class EOnly { Removed, Added };

// The items of one side that a record leaves unpaired.
void Unpaired(const CFolderDiff& record, EOnly only, CSide& into) {
    for (HelpFolder* folder :
         only == EOnly::Removed ? record.m_removedGroups : record.m_addedGroups) {
        into.AddTree(folder);
    }
    into.AddList(only == EOnly::Removed ? record.m_removedElements : record.m_addedElements);
    for (const CFolderDiff& sub : record.m_changedGroups) {
        Unpaired(sub, only, into);
    }
}

uint32_t Size(const Topic& topic) {
    return topic.title.length + topic.text.length;
}

bool Equal(const Topic& a, const Topic& b) {
    return a.title.View() == b.title.View() && a.text.View() == b.text.View();
}

std::string Joined(const Topic& topic) {
    std::string bytes(topic.title.View());
    bytes += topic.text.View();
    return bytes;
}

// The length of the longest common subsequence of two byte strings, as L.
// Allison and T. I. Dix count it bit-parallel (in H. Hyyro's form): bit i of
// the row is clear where the common length of `a` up to i with `b` so far
// grows, and each byte of `b` advances the row by a few steps per 64 bytes
// of `a`. Throws std::bad_alloc.
uint32_t BitParallelCommon(std::string_view a, std::string_view b) {
    constexpr std::size_t kBits = 64;
    const std::size_t words = (a.size() + kBits - 1) / kBits;
    std::vector<uint64_t> where(256 * words, 0);  // per byte value, where `a` holds it
    for (std::size_t i = 0; i < a.size(); ++i) {
        where[static_cast<unsigned char>(a[i]) * words + i / kBits] |= uint64_t(1) << (i % kBits);
    }
    std::vector<uint64_t> row(words, ~uint64_t(0));
    for (const char c : b) {
        const uint64_t* match = &where[static_cast<unsigned char>(c) * words];
        uint64_t carry = 0;
        for (std::size_t w = 0; w < words; ++w) {
            const uint64_t v = row[w];
            const uint64_t u = v & match[w];
            uint64_t sum = v + u;
            const uint64_t over = sum < v ? 1 : 0;
            sum += carry;
            carry = over | (sum < carry ? 1 : 0);
            row[w] = sum | (v - u);
        }
    }
    std::size_t common = 0;
    for (std::size_t w = 0; w < words; ++w) {
        uint64_t grown = ~row[w];
        if (a.size() - w * kBits < kBits) {
            grown &= (uint64_t(1) << (a.size() - w * kBits)) - 1;
        }
        common += std::size_t(__builtin_popcountll(grown));
    }
    return uint32_t(common);
}

// Above this many steps (64 bytes of one topic against one byte of the
// other) the diff, whose work grows with the differences only, decides alone.
constexpr std::size_t kMostCountSteps = std::size_t(1) << 16;

// Whether two topics may be at least as similar as a move needs: false only
// when a count of their common bytes, cheap for the short topics most
// candidates are, says they are not.
bool MayBeSimilar(const Topic& a, const Topic& b) {
    const std::string x = Joined(a);
    const std::string y = Joined(b);
    const std::string_view shorter = x.size() <= y.size() ? x : y;
    const std::string_view longer = x.size() <= y.size() ? y : x;
    if ((shorter.size() + 63) / 64 * longer.size() > kMostCountSteps) {
        return true;
    }
    const uint32_t common = BitParallelCommon(shorter, longer);
    return 100 * uint64_t(common) * 2 >= uint64_t(kMoveSimilarityPercent) * (x.size() + y.size());
}

// The length of the longest common subsequence of the two topics' bytes, as
// the character diff finds it.
uint32_t CommonBytes(const Topic& a, const Topic& b) {
    const std::string x = Joined(a);
    const std::string y = Joined(b);
    CRegions regions;
    DiffTexts(std::string_view(x), std::string_view(y), regions);
    uint32_t common = 0;
    for (const CRegion& region : regions.m_aRegions) {
        if (region.m_nKind == REGION_COPY) {
            common += uint32_t(region.m_nLength);
        }
    }
    return common;
}

// A pair that may become a move, with what orders it.
struct CPairing {
    uint32_t oldIndex;
    uint32_t newIndex;
    uint32_t common;  // topics: common bytes; folders: equal topics
    uint32_t total;   // topics: bytes of both; folders: topics of the smaller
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

class CDetector {
public:
    CDetector(const Help& oldHelp, const Help& newHelp, const CFolderDiff& root, CMoves& moves)
        : m_moves(moves) {
        Unpaired(root, EOnly::Removed, m_old);
        Unpaired(root, EOnly::Added, m_new);
        if (m_old.topicRuns.empty() && m_old.folders.empty()) {
            return;
        }
        if (m_new.topicRuns.empty() && m_new.folders.empty()) {
            return;
        }
        m_oldOrder = std::make_unique<CFileOrder>(oldHelp.root);
        m_newOrder = std::make_unique<CFileOrder>(newHelp.root);
        // Here rather than on threads: these are the search's largest blocks,
        // and a thread's own heap would give them back to the system when
        // freed.
        m_old.Sort(*m_oldOrder);
        m_new.Sort(*m_newOrder);
        // Nearly all of the search's reading: the topics of both sides in
        // one loop, so that the threads share them whatever the sides' sizes.
        const std::size_t olds = m_old.topics.size();
        ParallelFor(
            olds + m_new.topics.size(),
            [this, olds](std::size_t i) {
                i < olds ? m_old.PrintTopic(i) : m_new.PrintTopic(i - olds);
            },
            2048);
        m_ready = true;
    }

    void Run() {
        if (!m_ready) {
            return;
        }
        if (!m_old.folders.empty() && !m_new.folders.empty()) {
            PairFolders();
        }
        PairEqualTopics();
        PairSimilarTopics();
    }

private:
    // The topics of one side by exact hash, in file order; taken ones left out.
    // Only the topics whose print `other` may hold: where most topics have
    // no equal one on the other side, the index stays small.
    static CPrintIndex<uint64_t> ExactIndex(const CSide& side, bool skipTaken,
                                            const CPrintFilter& other) {
        auto counted = [&](uint32_t i) {
            return (!skipTaken || !side.topicTaken[i]) && other.MayHold(side.exact[i]);
        };
        std::size_t count = 0;
        for (uint32_t i = 0; i < side.topics.size(); ++i) {
            count += counted(i) ? 1 : 0;
        }
        CPrintIndex<uint64_t> index(count);
        for (uint32_t i = 0; i < side.topics.size(); ++i) {
            if (counted(i)) {
                index.Add(side.exact[i], i);
            }
        }
        return index;
    }

    static CPrintFilter ExactFilter(const CSide& side, bool skipTaken) {
        CPrintFilter filter(side.topics.size());
        for (uint32_t i = 0; i < side.topics.size(); ++i) {
            if (!skipTaken || !side.topicTaken[i]) {
                filter.Add(side.exact[i]);
            }
        }
        return filter;
    }

    // ---- folders ----

    // The exact hashes of every topic below a folder, sorted.
    const std::vector<uint64_t>& HashesBelow(
        const CSide& side, uint32_t folder,
        std::unordered_map<uint32_t, std::vector<uint64_t>, CNumberHash>& cache) {
        auto [entry, made] = cache.try_emplace(folder);
        if (made) {
            CSide below;
            below.AddTree(side.folders[folder]);
            below.Flatten();
            for (const Topic* topic : below.topics) {
                entry->second.push_back(side.exact[side.topicIndex.at(topic)]);
            }
            std::sort(entry->second.begin(), entry->second.end());
        }
        return entry->second;
    }

    static uint32_t CommonCount(const std::vector<uint64_t>& a, const std::vector<uint64_t>& b) {
        uint32_t common = 0;
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < a.size() && j < b.size()) {
            if (a[i] < b[j]) {
                ++i;
            } else if (b[j] < a[i]) {
                ++j;
            } else {
                ++common;
                ++i;
                ++j;
            }
        }
        return common;
    }

    void PairFolders() {
        m_old.IndexItems();
        m_new.IndexItems();
        // Folders at the same height above two equal topics are proposed as a pair.
        std::unordered_map<uint64_t, uint32_t, CNumberHash> proposed;
        const CPrintIndex<uint64_t> oldExact = ExactIndex(m_old, false, ExactFilter(m_new, false));
        const CPrintIndex<uint64_t> newExact = ExactIndex(m_new, false, ExactFilter(m_old, false));
        for (uint32_t o = 0; o < m_old.topics.size(); ++o) {
            const uint64_t print = m_old.exact[o];
            const uint32_t count = newExact.Count(print);
            if (count == 0 || count > kCommonPrint || oldExact.Count(print) > kCommonPrint) {
                continue;
            }
            newExact.ForEach(
                print, [&](uint32_t n) { Propose(*m_old.topics[o], *m_new.topics[n], proposed); });
        }

        std::unordered_map<uint32_t, std::vector<uint64_t>, CNumberHash> oldBelow;
        std::unordered_map<uint32_t, std::vector<uint64_t>, CNumberHash> newBelow;
        std::vector<CPairing> pairs;
        for (const auto& [key, count] : proposed) {
            const uint32_t o = uint32_t(key >> 32);
            const uint32_t n = uint32_t(key);
            const auto& a = HashesBelow(m_old, o, oldBelow);
            const auto& b = HashesBelow(m_new, n, newBelow);
            const uint32_t common = CommonCount(a, b);
            const uint32_t smaller = uint32_t(std::min(a.size(), b.size()));
            if (common > 0 && 2 * uint64_t(common) >= smaller) {
                pairs.push_back({o, n, common, smaller});
            }
        }
        // The pair with most equal topics first, so that a folder renamed as a
        // whole pairs before the subfolders inside it.
        std::sort(pairs.begin(), pairs.end(), [](const CPairing& a, const CPairing& b) {
            if (a.common != b.common) {
                return a.common > b.common;
            }
            return HigherShare(a, b);
        });
        for (const CPairing& pair : pairs) {
            TryFolderMove(pair.oldIndex, pair.newIndex);
        }
    }

    void Propose(const Topic& oldTopic, const Topic& newTopic,
                 std::unordered_map<uint64_t, uint32_t, CNumberHash>& proposed) const {
        const HelpFolder* a = m_oldOrder->Holder(&oldTopic);
        const HelpFolder* b = m_newOrder->Holder(&newTopic);
        for (int height = 0; height < kMaxFolderHeight && a && b; ++height) {
            const int o = m_old.FolderAt(a);
            const int n = m_new.FolderAt(b);
            if (o < 0 || n < 0) {
                return;
            }
            ++proposed[(uint64_t(o) << 32) | uint32_t(n)];
            a = m_oldOrder->Holder(a);
            b = m_newOrder->Holder(b);
        }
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
        const bool differs = CompareFolder(oldFolder, newFolder, diff);

        std::vector<uint32_t> oldFolders, oldTopics, newFolders, newTopics;
        if (!Consumed(m_old, oldFolder, diff, EOnly::Removed, oldFolders, oldTopics) ||
            !Consumed(m_new, newFolder, diff, EOnly::Added, newFolders, newTopics)) {
            return;
        }
        for (uint32_t i : oldFolders)
            m_old.folderTaken[i] = 1;
        for (uint32_t i : oldTopics)
            m_old.topicTaken[i] = 1;
        for (uint32_t i : newFolders)
            m_new.folderTaken[i] = 1;
        for (uint32_t i : newTopics)
            m_new.topicTaken[i] = 1;
        m_moves.Add(CFolderMove(oldFolder, newFolder, std::move(diff), differs,
                                m_oldOrder->PathOf(oldFolder), m_newOrder->PathOf(newFolder)));
    }

    // The items below `top` that the comparison pairs by name (top included),
    // or false when one of them is taken already.
    static bool Consumed(const CSide& side, HelpFolder* top, const CFolderDiff& diff, EOnly only,
                         std::vector<uint32_t>& folders, std::vector<uint32_t>& topics) {
        CSide left;
        Unpaired(diff, only, left);
        left.Flatten();
        left.IndexItems();
        CSide below;
        below.AddTree(top);
        below.Flatten();
        for (const HelpFolder* folder : below.folders) {
            if (left.folderIndex.count(folder)) {
                continue;
            }
            const uint32_t i = side.folderIndex.at(folder);
            if (side.folderTaken[i]) {
                return false;
            }
            folders.push_back(i);
        }
        for (const Topic* topic : below.topics) {
            if (left.topicIndex.count(topic)) {
                continue;
            }
            const uint32_t i = side.topicIndex.at(topic);
            if (side.topicTaken[i]) {
                return false;
            }
            topics.push_back(i);
        }
        return true;
    }

    // ---- topics ----

    void AddTopicMove(uint32_t o, uint32_t n, uint32_t common, uint32_t total) {
        m_old.topicTaken[o] = 1;
        m_new.topicTaken[n] = 1;
        m_moves.Add(CTopicMove(m_old.topics[o], m_new.topics[n], common, total,
                               m_oldOrder->PathOf(m_old.topics[o]),
                               m_newOrder->PathOf(m_new.topics[n])));
    }

    // Equal topics pair in file order: the first removed one with the first
    // added one of the same content, and so on.
    void PairEqualTopics() {
        const CPrintFilter newPrints = ExactFilter(m_new, true);
        CPrintIndex<uint64_t> newExact = ExactIndex(m_new, true, ExactFilter(m_old, true));
        for (uint32_t o = 0; o < m_old.topics.size(); ++o) {
            uint32_t n = 0;
            if (m_old.topicTaken[o] || !newPrints.MayHold(m_old.exact[o]) ||
                !newExact.TakeFirst(m_old.exact[o], n)) {
                continue;
            }
            const Topic& x = *m_old.topics[o];
            // Prints of different texts meet by a rare chance; such a pair is left alone.
            if (Equal(x, *m_new.topics[n])) {
                AddTopicMove(o, n, Size(x), 2 * Size(x));
            }
        }
    }

    // Whether two sizes allow the least similarity at all: the common bytes
    // are at most the smaller size.
    static bool SizesFit(uint32_t a, uint32_t b) {
        return 100 * uint64_t(std::min(a, b)) * 2 >= kMoveSimilarityPercent * (uint64_t(a) + b);
    }

    // The candidates at least as similar as a move needs. The diffs, nearly
    // all of the work, run on a few threads a batch at a time, so that a
    // search watched by a progress still stops soon when cancelled; the pairs
    // come in the candidates' order whatever the threads do.
    std::vector<CPairing> SimilarPairs(
        const std::vector<std::pair<uint32_t, uint32_t>>& candidates) {
        constexpr std::size_t kBatch = 256;
        constexpr std::size_t kDiffsWorthAThread = 32;
        constexpr uint32_t kUnfit = UINT32_MAX;
        std::vector<uint32_t> commons(candidates.size(), kUnfit);
        std::vector<std::exception_ptr> failures(std::min(kBatch, candidates.size()));
        for (std::size_t from = 0; from < candidates.size(); from += kBatch) {
            IOLib::CheckCancelled();
            const std::size_t count = std::min(kBatch, candidates.size() - from);
            ParallelFor(
                count,
                [&](std::size_t k) {
                    const auto [o, n] = candidates[from + k];
                    const Topic& x = *m_old.topics[o];
                    const Topic& y = *m_new.topics[n];
                    if (!SizesFit(Size(x), Size(y))) {
                        return;
                    }
                    try {
                        if (MayBeSimilar(x, y)) {
                            commons[from + k] = CommonBytes(x, y);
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
        std::vector<CPairing> pairs;
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const auto [o, n] = candidates[k];
            const uint32_t common = commons[k];
            const uint32_t total = Size(*m_old.topics[o]) + Size(*m_new.topics[n]);
            if (common != kUnfit &&
                100 * uint64_t(common) * 2 >= uint64_t(kMoveSimilarityPercent) * total) {
                pairs.push_back({o, n, common, total});
            }
        }
        return pairs;
    }

    void PairSimilarTopics() {
        // Equal topics are paired: what the search holds from here on is the
        // most it holds at once, so the exact prints go first.
        m_old.exact.reset();
        m_new.exact.reset();
        const std::vector<uint32_t> olds = m_old.Untaken();
        const std::vector<uint32_t> news = m_new.Untaken();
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
            candidates = SketchCandidates(olds, news);
        }
        std::vector<CPairing> pairs = SimilarPairs(candidates);
        std::sort(pairs.begin(), pairs.end(), HigherShare);
        for (const CPairing& p : pairs) {
            if (!m_old.topicTaken[p.oldIndex] && !m_new.topicTaken[p.newIndex]) {
                AddTopicMove(p.oldIndex, p.newIndex, p.common, p.total);
            }
        }
    }

    // The sketch values of one side: (value << 32 | position in the list of
    // topics) of each, bucket by bucket (a value's low bits name its bucket),
    // where `starts` says where each bucket begins.
    struct CSketchValues {
        std::unique_ptr<uint64_t[]> keys;
        std::vector<std::size_t> starts;
        std::vector<std::size_t> next;  // per part and bucket: its count, then where its values go
        std::vector<uint8_t> counts;    // per topic: its number of values, close at hand
    };

    static std::size_t BucketOf(uint32_t value) { return value & (kValueBuckets - 1); }
    // What the values of a bucket are sorted by: equal values stay together,
    // and the high bits, which a least value mostly leaves clear, become as
    // varied as the rest, so that one counting pass by them nearly sorts.
    static uint32_t SortOrder(uint32_t value) { return value * 0x9E3779B1u; }
    // The topics of a side are counted and placed in parts, a thread each.
    static constexpr std::size_t kValueParts = 8;
    static std::size_t PartStart(std::size_t topics, std::size_t part) {
        return topics * part / kValueParts;
    }

    // Counts the values of a part of the topics per bucket, into `next`.
    static void CountPart(const CSide& side, const std::vector<uint32_t>& topics, std::size_t part,
                          CSketchValues& values) {
        std::size_t* counts = &values.next[part * kValueBuckets];
        for (std::size_t k = PartStart(topics.size(), part); k < PartStart(topics.size(), part + 1);
             ++k) {
            const CTopicSketch& sketch = side.sketches[topics[k]];
            values.counts[k] = sketch.m_nCount;
            for (int v = 0; v < sketch.m_nCount; ++v) {
                ++counts[BucketOf(sketch.m_aValues[v])];
            }
        }
    }

    // Turns the counts into where each bucket, and each part's values in it,
    // begin, and makes room for the values.
    static void SizeValues(CSketchValues& values) {
        std::size_t at = 0;
        for (std::size_t bucket = 0; bucket < kValueBuckets; ++bucket) {
            values.starts[bucket] = at;
            for (std::size_t part = 0; part < kValueParts; ++part) {
                std::size_t& next = values.next[part * kValueBuckets + bucket];
                const std::size_t count = next;
                next = at;
                at += count;
            }
        }
        values.starts[kValueBuckets] = at;
        // Left unset: they are written before they are read, by threads.
        values.keys = std::make_unique_for_overwrite<uint64_t[]>(at);
    }

    static void FillPart(const CSide& side, const std::vector<uint32_t>& topics, std::size_t part,
                         CSketchValues& values) {
        std::size_t* next = &values.next[part * kValueBuckets];
        for (auto k = uint32_t(PartStart(topics.size(), part));
             k < PartStart(topics.size(), part + 1); ++k) {
            const CTopicSketch& sketch = side.sketches[topics[k]];
            for (int v = 0; v < sketch.m_nCount; ++v) {
                const uint32_t value = sketch.m_aValues[v];
                values.keys[next[BucketOf(value)]++] = (uint64_t(SortOrder(value)) << 32) | k;
            }
        }
    }

    // Puts the keys of one bucket in order of their values, equal values
    // together in any order of positions (the meetings come out the same),
    // in place and in the cache: the keys are first dealt by the kTopBits
    // high bits of their values, swapped along the cycles of the deal, and
    // then insertion finishes, moving a key only past other values that
    // share those bits, which are few. Should insertion move too much (the
    // values were made alike on purpose), a sort in place takes over.
    // Throws nothing and takes no memory but a little of the stack.
    static constexpr int kTopBits = 10;
    static void SortBucket(CSketchValues& values, std::size_t bucket) {
        uint64_t* keys = values.keys.get() + values.starts[bucket];
        const std::size_t n = values.starts[bucket + 1] - values.starts[bucket];
        auto valueOf = [](uint64_t key) { return uint32_t(key >> 32); };
        auto byValue = [&](uint64_t x, uint64_t y) { return valueOf(x) < valueOf(y); };
        if (n > UINT32_MAX) {
            std::sort(keys, keys + n, byValue);
            return;
        }
        constexpr int kDigits = 1 << kTopBits;
        constexpr int kShift = 64 - kTopBits;
        uint32_t ends[kDigits] = {};
        for (std::size_t i = 0; i < n; ++i) {
            ++ends[keys[i] >> kShift];
        }
        uint32_t next[kDigits];  // where the next key of each digit goes
        uint32_t at = 0;
        for (int d = 0; d < kDigits; ++d) {
            next[d] = at;
            at += ends[d];
            ends[d] = at;
        }
        for (int d = 0; d < kDigits; ++d) {
            while (next[d] < ends[d]) {
                uint64_t key = keys[next[d]];
                for (auto digit = std::size_t(key >> kShift); digit != std::size_t(d);
                     digit = std::size_t(key >> kShift)) {
                    std::swap(key, keys[next[digit]++]);
                }
                keys[next[d]++] = key;
            }
        }
        std::size_t moves = 0;
        for (std::size_t i = 1; i < n && moves <= 4 * n; ++i) {
            const uint64_t key = keys[i];
            std::size_t j = i;
            for (; j > 0 && byValue(key, keys[j - 1]); --j) {
                keys[j] = keys[j - 1];
            }
            keys[j] = key;
            moves += i - j;
        }
        if (moves > 4 * n) {
            std::sort(keys, keys + n, byValue);
        }
    }

    // Calls meet(old position, new position) once per value a sorted old and
    // new bucket share, unless either side has it more often than a common
    // phrase.
    template <class Meet>
    static void MergeBucket(const CSketchValues& olds, const CSketchValues& news,
                            std::size_t bucket, Meet meet) {
        const uint64_t* a = olds.keys.get() + olds.starts[bucket];
        const std::size_t aSize = olds.starts[bucket + 1] - olds.starts[bucket];
        const uint64_t* b = news.keys.get() + news.starts[bucket];
        const std::size_t bSize = news.starts[bucket + 1] - news.starts[bucket];
        std::size_t i = 0;
        std::size_t j = 0;
        while (i < aSize && j < bSize) {
            const uint32_t va = uint32_t(a[i] >> 32);
            const uint32_t vb = uint32_t(b[j] >> 32);
            if (va != vb) {
                va < vb ? ++i : ++j;
                continue;
            }
            std::size_t iEnd = i;
            while (iEnd < aSize && uint32_t(a[iEnd] >> 32) == va) {
                ++iEnd;
            }
            std::size_t jEnd = j;
            while (jEnd < bSize && uint32_t(b[jEnd] >> 32) == va) {
                ++jEnd;
            }
            if (jEnd - j <= kCommonSketchValue && iEnd - i <= kCommonSketchValue) {
                for (std::size_t x = i; x < iEnd; ++x) {
                    for (std::size_t y = j; y < jEnd; ++y) {
                        meet(uint32_t(a[x]), uint32_t(b[y]));
                    }
                }
            }
            i = iEnd;
            j = jEnd;
        }
    }

    // Pairs whose sketches share values that few topics hold: at most
    // kCandidatesPerTopic per removed topic, those sharing most first. The
    // values of both sides are bucketed, then each pair of buckets is sorted
    // and merged on its own, a few at a time on threads: sorted runs keep the
    // memory in order, which matters more here than the number of steps.
    std::vector<std::pair<uint32_t, uint32_t>> SketchCandidates(const std::vector<uint32_t>& olds,
                                                                const std::vector<uint32_t>& news) {
        CSketchValues a;
        CSketchValues b;
        for (CSketchValues* values : {&a, &b}) {
            values->starts.assign(kValueBuckets + 1, 0);
            values->next.assign(kValueParts * kValueBuckets, 0);
        }
        a.counts.resize(olds.size());
        b.counts.resize(news.size());
        // The parts of both sides on threads, when there are many topics.
        constexpr std::size_t kWorthThreads = 16384;
        const std::size_t partsWorthAThread =
            olds.size() + news.size() >= kWorthThreads ? 1 : 2 * kValueParts;
        auto inParts = [&](auto work) {
            ParallelFor(
                2 * kValueParts,
                [&](std::size_t item) {
                    const std::size_t part = item % kValueParts;
                    if (item < kValueParts) {
                        work(m_old, olds, part, a);
                    } else {
                        work(m_new, news, part, b);
                    }
                },
                partsWorthAThread);
        };
        inParts(CountPart);
        SizeValues(a);
        SizeValues(b);
        // One side after the other, each side's sketches given back once its
        // values are placed: the values take more room than the sketches.
        ParallelFor(
            kValueParts, [&](std::size_t part) { FillPart(m_old, olds, part, a); },
            partsWorthAThread);
        m_old.sketches.reset();
        ParallelFor(
            kValueParts, [&](std::size_t part) { FillPart(m_new, news, part, b); },
            partsWorthAThread);
        m_new.sketches.reset();

        // Each bucket pair sorted and its meetings counted, then the meetings
        // (old position, new position) written where their bucket's go.
        // Threads only for many values: waking one costs more than sorting
        // a few thousand.
        constexpr std::size_t kValuesWorthThreads = std::size_t(1) << 16;
        const bool wide = a.starts.back() + b.starts.back() >= kValuesWorthThreads;
        const std::size_t bucketsWorthAThread = wide ? kValueBuckets / 16 : kValueBuckets + 1;
        std::vector<std::size_t> firstMeeting(kValueBuckets + 1, 0);
        ParallelFor(
            kValueBuckets,
            [&](std::size_t bucket) {
                SortBucket(a, bucket);
                SortBucket(b, bucket);
                std::size_t count = 0;
                MergeBucket(a, b, bucket, [&count](uint32_t, uint32_t) { ++count; });
                firstMeeting[bucket + 1] = count;
            },
            bucketsWorthAThread);
        for (std::size_t bucket = 0; bucket < kValueBuckets; ++bucket) {
            firstMeeting[bucket + 1] += firstMeeting[bucket];
        }
        std::vector<std::pair<uint32_t, uint32_t>> meetings(firstMeeting.back());
        ParallelFor(
            kValueBuckets,
            [&](std::size_t bucket) {
                std::size_t next = firstMeeting[bucket];
                MergeBucket(a, b, bucket, [&](uint32_t o, uint32_t n) {
                    meetings[next++] = {o, n};
                });
            },
            bucketsWorthAThread);
        a.keys.reset();
        b.keys.reset();
        // The fewer values of the sketches of two listed topics.
        auto fewestValues = [&](uint32_t o, uint32_t n) {
            return std::min<int>(a.counts[o], b.counts[n]);
        };

        // The new positions each old topic met, old topic by old topic.
        std::vector<uint32_t> metFrom(olds.size() + 1, 0);
        for (const auto& meeting : meetings) {
            ++metFrom[meeting.first + 1];
        }
        for (std::size_t o = 0; o < olds.size(); ++o) {
            metFrom[o + 1] += metFrom[o];
        }
        std::vector<uint32_t> met(meetings.size());
        {
            std::vector<uint32_t> next(metFrom.begin(), metFrom.end() - 1);
            for (const auto& [o, n] : meetings) {
                met[next[o]++] = n;
            }
        }
        meetings = {};

        // The new positions an old topic keeps as candidates, into `kept`;
        // returns how many.
        auto select = [&](uint32_t o, uint32_t* kept) -> std::size_t {
            const uint32_t from = metFrom[o];
            const uint32_t to = metFrom[o + 1];
            // Most topics meet none, or one other by one value: a candidate
            // only when a sketch holds no more than that value.
            if (to - from <= 1) {
                if (from < to && fewestValues(o, met[from]) <= 1) {
                    kept[0] = met[from];
                    return 1;
                }
                return 0;
            }
            // Each value of a sketch meets at most so many topics.
            constexpr std::size_t kMostMet = kSketchSize * kCommonSketchValue;
            std::pair<int, uint32_t> shared[kMostMet];  // (-shared values, new position)
            std::size_t count = 0;
            for (uint32_t m = from; m < to; ++m) {
                const uint32_t k = met[m];
                auto entry = std::find_if(shared, shared + count,
                                          [k](const auto& e) { return e.second == k; });
                if (entry == shared + count) {
                    shared[count++] = {-1, k};
                } else {
                    --entry->first;
                }
            }
            // A sketch of a text with few windows holds few values; one shared
            // value is then as telling as two of a full sketch.
            std::size_t telling = 0;
            for (std::size_t e = 0; e < count; ++e) {
                if (-shared[e].first >= std::min(2, fewestValues(o, shared[e].second))) {
                    shared[telling++] = shared[e];
                }
            }
            const std::size_t keep = std::min(telling, kCandidatesPerTopic);
            std::partial_sort(shared, shared + keep, shared + telling);
            for (std::size_t e = 0; e < keep; ++e) {
                kept[e] = shared[e].second;
            }
            return keep;
        };
        // In parts on threads: counted first, so that each part then writes
        // its candidates in place, in the order of the old topics.
        constexpr std::size_t kSelectParts = 64;
        constexpr std::size_t kTopicsWorthThreads = 16384;
        const std::size_t selectWorthAThread =
            olds.size() >= kTopicsWorthThreads ? 1 : kSelectParts + 1;
        auto partFrom = [&](std::size_t part) {
            return uint32_t(olds.size() * part / kSelectParts);
        };
        std::vector<std::size_t> partStart(kSelectParts + 1, 0);
        ParallelFor(
            kSelectParts,
            [&](std::size_t part) {
                uint32_t kept[kCandidatesPerTopic];
                std::size_t count = 0;
                for (uint32_t o = partFrom(part); o < partFrom(part + 1); ++o) {
                    count += select(o, kept);
                }
                partStart[part + 1] = count;
            },
            selectWorthAThread);
        for (std::size_t part = 0; part < kSelectParts; ++part) {
            partStart[part + 1] += partStart[part];
        }
        std::vector<std::pair<uint32_t, uint32_t>> candidates(partStart.back());
        ParallelFor(
            kSelectParts,
            [&](std::size_t part) {
                std::size_t next = partStart[part];
                uint32_t kept[kCandidatesPerTopic];
                for (uint32_t o = partFrom(part); o < partFrom(part + 1); ++o) {
                    const std::size_t count = select(o, kept);
                    for (std::size_t k = 0; k < count; ++k) {
                        candidates[next++] = {olds[o], news[kept[k]]};
                    }
                }
            },
            selectWorthAThread);
        return candidates;
    }

    CMoves& m_moves;
    CSide m_old;
    CSide m_new;
    std::unique_ptr<CFileOrder> m_oldOrder;
    std::unique_ptr<CFileOrder> m_newOrder;
    bool m_ready = false;
};

}  // namespace

void DetectMoves(const Help& oldHelp, const Help& newHelp, const CFolderDiff& root, CMoves& moves) {
    moves.Clear();
    CDetector detector(oldHelp, newHelp, root, moves);
    detector.Run();
}
