// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TreeSearch.h"

#include <algorithm>
#include <array>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "compare/MoveWalk.h"
#include "iolib/Cp1251.h"

namespace {

// Unicode's simple case folding of the characters that Windows-1251 bytes
// stand for; every other one of them folds to itself.
char32_t Folded(char32_t c) {
    // The 32 capitals А to Я, whose small letters follow them, and the 16
    // capitals Ѐ to Џ, whose small letters come after those.
    constexpr char32_t kCapitals = U'\u0410', kCapitalCount = 32, kToSmall = 0x20;
    constexpr char32_t kOtherCapitals = U'\u0400', kOtherCount = 16, kOtherToSmall = 0x50;
    if (c >= U'A' && c <= U'Z') {
        return c + (U'a' - U'A');
    }
    if (c >= kCapitals && c < kCapitals + kCapitalCount) {
        return c + kToSmall;
    }
    if (c >= kOtherCapitals && c < kOtherCapitals + kOtherCount) {
        return c + kOtherToSmall;
    }
    switch (c) {
        case U'\u0490':  // Ґ
            return U'\u0491';
        case U'\u00B5':  // the micro sign folds to the Greek small mu
            return U'\u03BC';
        default:
            return c;
    }
}

struct CaseClasses {
    std::array<unsigned char, 256> classOf{};

    CaseClasses() {
        std::array<char32_t, 256> folded{};
        for (int b = 0; b < 256; ++b) {
            folded[b] = Folded(IOLib::Cp1251ToUnicode(static_cast<unsigned char>(b)));
            classOf[b] = static_cast<unsigned char>(b);
            for (int earlier = 0; earlier < b; ++earlier) {
                if (folded[earlier] == folded[b]) {
                    classOf[b] = static_cast<unsigned char>(earlier);
                    break;
                }
            }
        }
    }
};

const std::array<unsigned char, 256>& Classes() {
    static const CaseClasses classes;
    return classes.classOf;
}

}  // namespace

unsigned char CaseClassOf(unsigned char byte) {
    return Classes()[byte];
}

std::uint8_t CSearchResult::Flags(const void* object) const {
    const auto found =
        std::lower_bound(m_items.begin(), m_items.end(), object,
                         [](const std::pair<const void*, std::uint8_t>& item, const void* key) {
                             return std::less<const void*>()(item.first, key);
                         });
    return found != m_items.end() && found->first == object ? found->second : 0;
}

CTreeSearcher::CTreeSearcher(const CSearchQuery& query) : m_scope(query.scope) {
    const auto& classOf = Classes();
    m_bCanMatch = query.canMatch && !query.needle.empty();
    if (!m_bCanMatch) {
        return;
    }
    for (const char byte : query.needle) {
        m_needle.push_back(classOf[static_cast<unsigned char>(byte)]);
    }
    const std::size_t length = m_needle.size();
    std::fill(std::begin(m_skip), std::end(m_skip), length);
    for (std::size_t i = 0; i + 1 < length; ++i) {
        for (int b = 0; b < 256; ++b) {
            if (classOf[b] == m_needle[i]) {
                m_skip[b] = length - 1 - i;
            }
        }
    }
}

std::size_t CTreeSearcher::Find(std::string_view bytes, std::size_t from) const {
    const std::size_t length = m_needle.size();
    if (!m_bCanMatch || from > bytes.size() || bytes.size() - from < length) {
        return std::string_view::npos;
    }
    const auto& classOf = Classes();
    const auto* text = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t last = length - 1;
    for (std::size_t at = from; at + length <= bytes.size();) {
        std::size_t i = last;
        while (classOf[text[at + i]] == m_needle[i]) {
            if (i == 0) {
                return at;
            }
            --i;
        }
        at += m_skip[text[at + last]];
    }
    return std::string_view::npos;
}

bool CTreeSearcher::Contains(std::string_view bytes) const {
    return Find(bytes) != std::string_view::npos;
}

bool CTreeSearcher::Matches(const CDiffItem& item, const IOLib::Topic* otherEnd) const {
    if (const IOLib::HelpFolder* folder = item.GetFolder()) {
        return Contains(folder->name.View());
    }
    const IOLib::Topic* topic = item.GetTopic();
    if (!topic) {
        return false;
    }
    if (m_scope == SearchScope::Labels) {
        return Contains(FirstWordOf(topic->title));
    }
    if (Contains(topic->title.View()) || Contains(topic->text.View())) {
        return true;
    }
    // A changed topic, or either end of a moved one, shows both sides' texts.
    const CTopicDiff* record = item.GetTopicRecord();
    const IOLib::Topic* other = record ? record->m_newElement : otherEnd;
    return other && (Contains(other->title.View()) || Contains(other->text.View()));
}

std::shared_ptr<const CSearchResult> CTreeSearcher::Search(const CFolderDiff& root,
                                                           bool onlyDifferences,
                                                           const CMoves* moves) const {
    auto result = std::make_shared<CSearchResult>();
    if (!m_bCanMatch) {
        return result;
    }
    // The items on the way from the root, and whether each is marked yet as
    // holding a match.
    std::vector<std::pair<const void*, bool>> path;
    const auto visit = [&](const CDiffItem& item, int depth, const IOLib::Topic* otherEnd) {
        path.resize(static_cast<std::size_t>(depth));
        const bool hidden = onlyDifferences && depth > 0 && item.GetState() == DiffState::Same;
        if (hidden) {
            return false;  // an unchanged folder holds nothing but unchanged items
        }
        const bool match = Matches(item, otherEnd);
        path.emplace_back(item.GetObject(), false);
        if (match) {
            result->m_items.emplace_back(item.GetObject(), CSearchResult::kMatch);
            ++result->m_nMatches;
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
            merged.back().second |= item.second;
        } else {
            merged.push_back(item);
        }
    }
    result->m_items = std::move(merged);
    return result;
}
