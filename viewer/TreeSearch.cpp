/*
 * Searches help-file bytes without decoding them, by reducing needle and text to classes of bytes
 * that are equal when case is ignored. The constructor turns the needle into classes and builds a
 * shift table, which `Contains` then uses on raw bytes. `Search` walks the tree, with or without
 * moves, tests each shown item and flags both the matches and the items above them. It collects
 * these entries unsorted, then sorts and merges them, because the lookup in the result is a binary
 * search by pointer.
 */
#include "viewer/TreeSearch.h"

#include <algorithm>
#include <array>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "compare/MoveWalk.h"
#include "iolib/Cp1251.h"

namespace {

// The character a byte shows, as the tree and the topic view decode it.
char16_t ShownCharacter(unsigned char byte) {
    // A zero byte is compared as the visible symbol U+2400, so typing that symbol finds it.
    if (byte == 0) {
        return u'\u2400';
    }
    return static_cast<char16_t>(IOLib::Cp1251ToUnicode(byte));
}

char16_t Folded(char16_t c) {
    return QChar(c).toCaseFolded().unicode();
}

// Every byte's class: the smallest byte whose character folds to the same
// character, so that two bytes are equal ignoring case exactly when their
// decoded characters are.
struct FoldClasses {
    std::array<unsigned char, 256> classOf{};
    std::array<char16_t, 256> folded{};

    FoldClasses() {
        for (int b = 0; b < 256; ++b) {
            folded[b] = Folded(ShownCharacter(static_cast<unsigned char>(b)));
            classOf[b] = static_cast<unsigned char>(b);
            // The entries below `b` are already filled in, and the first equal one is the
            // smallest. For example, 'a' (97) folds like 'A' (65), so both get class 65.
            for (int earlier = 0; earlier < b; ++earlier) {
                if (folded[earlier] == folded[b]) {
                    classOf[b] = static_cast<unsigned char>(earlier);
                    break;
                }
            }
        }
    }
    // The class of a character, or -1 when no byte shows it.
    int ClassOf(QChar c) const {
        const char16_t f = Folded(c.unicode());
        for (int b = 0; b < 256; ++b) {
            if (folded[b] == f) {
                return classOf[b];
            }
        }
        return -1;
    }
};

const FoldClasses& Classes() {
    // Built on first use and shared from then on, so the 256 by 256 comparison runs once.
    static const FoldClasses classes;
    return classes;
}

}  // namespace

std::uint8_t CSearchResult::Flags(const void* object) const {
    // Relies on `m_items` being sorted with one entry per pointer. `std::less` is used because it
    // orders unrelated pointers, which a plain `<` does not guarantee.
    const auto found =
        std::lower_bound(m_items.begin(), m_items.end(), object,
                         [](const std::pair<const void*, std::uint8_t>& item, const void* key) {
                             return std::less<const void*>()(item.first, key);
                         });
    return found != m_items.end() && found->first == object ? found->second : 0;
}

CTreeSearcher::CTreeSearcher(const QString& needle) {
    const FoldClasses& classes = Classes();
    m_bCanMatch = !needle.isEmpty();
    for (const QChar c : needle) {
        const int byteClass = classes.ClassOf(c);
        if (byteClass < 0) {
            // One character that no byte shows rules out the whole needle, so the classes gathered
            // so far are dropped below.
            m_bCanMatch = false;
            break;
        }
        m_needle.push_back(static_cast<unsigned char>(byteClass));
    }
    if (!m_bCanMatch) {
        m_needle.clear();
        return;
    }
    const std::size_t length = m_needle.size();
    std::fill(std::begin(m_skip), std::end(m_skip), length);
    // The last needle character is left out, so a shift is at least 1 and the scan always
    // advances. Later positions overwrite earlier ones, keeping the smallest shift: for "abca" the
    // shifts are a 3, b 2, c 1 and 4 for the rest. Every byte of a class gets the shift, so the
    // table can be indexed by the raw byte.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        for (int b = 0; b < 256; ++b) {
            if (classes.classOf[b] == m_needle[i]) {
                m_skip[b] = length - 1 - i;
            }
        }
    }
}

bool CTreeSearcher::Contains(std::string_view bytes) const {
    const std::size_t length = m_needle.size();
    // An empty needle leaves `m_bCanMatch` false, so `length - 1` below cannot wrap around.
    if (!m_bCanMatch || bytes.size() < length) {
        return false;
    }
    const auto& classOf = Classes().classOf;
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t last = length - 1;
    for (std::size_t at = 0; at + length <= bytes.size();) {
        std::size_t i = last;
        // Compares from the last character backwards. `i` is unsigned, so reaching 0 has to return
        // before the decrement.
        while (classOf[text[at + i]] == m_needle[i]) {
            if (i == 0) {
                return true;
            }
            --i;
        }
        // The shift depends on the byte under the needle's last position, wherever the mismatch
        // was.
        at += m_skip[text[at + last]];
    }
    return false;
}

bool CTreeSearcher::Matches(const CDiffItem& item, SearchScope scope,
                            const IOLib::Topic* otherEnd) const {
    // A folder has only its name to search, so the scope makes no difference to it.
    if (const IOLib::HelpFolder* folder = item.GetFolder()) {
        return Contains(folder->name.View());
    }
    const IOLib::Topic* topic = item.GetTopic();
    if (!topic) {
        return false;
    }
    if (scope == SearchScope::Labels) {
        return Contains(FirstWordOf(topic->title));
    }
    if (Contains(topic->title.View()) || Contains(topic->text.View())) {
        return true;
    }
    // A changed topic, or either end of a moved one, shows both sides' texts.
    const CTopicDiff* record = item.GetTopicRecord();
    // A change record takes precedence over `otherEnd`, which is used only when the item has no
    // record.
    const IOLib::Topic* other = record ? record->m_newElement : otherEnd;
    return other && (Contains(other->title.View()) || Contains(other->text.View()));
}

std::shared_ptr<const CSearchResult> CTreeSearcher::Search(const CFolderDiff& root,
                                                           SearchScope scope, bool onlyDifferences,
                                                           const CMoves* moves) const {
    auto result = std::make_shared<CSearchResult>();
    if (!m_bCanMatch) {
        return result;
    }
    // The items on the way from the root, and whether each is marked yet as
    // holding a match.
    std::vector<std::pair<const void*, bool>> path;
    const auto visit = [&](const CDiffItem& item, int depth, const IOLib::Topic* otherEnd) {
        // The depth equals the number of ancestors, so this drops what is left of earlier siblings
        // and their subtrees. It depends on the walk visiting a parent before its children.
        path.resize(static_cast<std::size_t>(depth));
        // The root, at depth 0, is visited even when nothing differs.
        const bool hidden = onlyDifferences && depth > 0 && item.GetState() == DiffState::Same;
        if (hidden) {
            return false;  // an unchanged folder holds nothing but unchanged items
        }
        const bool match = Matches(item, scope, otherEnd);
        path.emplace_back(item.GetObject(), false);
        if (match) {
            result->m_items.emplace_back(item.GetObject(), CSearchResult::kMatch);
            ++result->m_nMatches;
            // Starts at the parent, as the item itself is last in the path. An ancestor already
            // marked ends the climb, since those above it were marked along with it. A second
            // match in the same folder therefore adds no more `kHolds` entries.
            for (std::size_t up = path.size() - 1; up-- > 0 && !path[up].second;) {
                path[up].second = true;
                result->m_items.emplace_back(path[up].first, CSearchResult::kHolds);
            }
        }
        return true;
    };
    if (moves) {
        WalkComparisonWithMoves(root, *moves, [&](const CMoveItem& item, int depth) {
            const CTopicMove* move = item.GetTopicMove();
            const IOLib::Topic* other = nullptr;
            if (move) {
                // An item shown at its new place gets the old topic as its other end, and
                // otherwise the new one, so either place can match on both texts.
                other =
                    item.GetState() == MoveItemState::MovedHere ? move->GetOld() : move->GetNew();
            }
            return visit(item.GetItem(), depth, other);
        });
    } else {
        WalkComparison(
            root, [&](const CDiffItem& item, int depth) { return visit(item, depth, nullptr); });
    }
    // An item both matched and holds a match: one entry with both flags.
    std::sort(result->m_items.begin(), result->m_items.end());
    std::vector<std::pair<const void*, std::uint8_t>> merged;
    merged.reserve(result->m_items.size());
    for (const auto& item : result->m_items) {
        if (!merged.empty() && merged.back().first == item.first) {
            // Sorting has put equal pointers side by side, so comparing with the last entry is
            // enough. Flags 1 and 2 combine to 3.
            merged.back().second |= item.second;
        } else {
            merged.push_back(item);
        }
    }
    result->m_items = std::move(merged);
    return result;
}
