// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compare/DiffWalk.h"

class CMoves;

// Where a search looks: the labels of the tree, or also the titles and texts
// of the topics on either side.
enum class SearchScope { Labels, Texts };

// What to find: Windows-1251 bytes compared ignoring case, as the characters
// they stand for. A text that holds a character no byte shows can match
// nothing; an empty text that can match asks for no search at all.
struct CSearchQuery {
    std::string needle;
    bool canMatch = true;
    SearchScope scope = SearchScope::Labels;

    bool IsNone() const { return canMatch && needle.empty(); }
    friend bool operator==(const CSearchQuery&, const CSearchQuery&) = default;
};

// The smallest byte whose character equals this byte's ignoring case (Unicode's
// simple case folding), so that two bytes are equal ignoring case exactly when
// their classes are. A zero byte is its own class.
unsigned char CaseClassOf(unsigned char byte);

// What a search of the merged tree found: its matches and every folder on the
// way to one, by the pointer their item stands on (CDiffItem::GetObject).
class CSearchResult {
public:
    bool IsKept(const void* object) const { return Flags(object) != 0; }
    bool IsMatch(const void* object) const { return (Flags(object) & kMatch) != 0; }
    // Whether something below the item is kept.
    bool HoldsKept(const void* object) const { return (Flags(object) & kHolds) != 0; }
    std::size_t GetMatchCount() const { return m_nMatches; }

private:
    friend class CTreeSearcher;
    static constexpr std::uint8_t kMatch = 1;
    static constexpr std::uint8_t kHolds = 2;

    std::uint8_t Flags(const void* object) const;

    std::vector<std::pair<const void*, std::uint8_t>> m_items;  // sorted by pointer
    std::size_t m_nMatches = 0;
};

// Finds a string in the merged tree, ignoring case as Unicode does (Cyrillic
// included): help-file bytes are compared as the Windows-1251 characters they
// stand for. With `onlyDifferences` unchanged items are not searched.
class CTreeSearcher {
public:
    explicit CTreeSearcher(const CSearchQuery& query);

    // Whether the needle can match at all: empty, or holding a character that
    // no Windows-1251 byte shows, it cannot.
    bool CanMatch() const { return m_bCanMatch; }
    bool Contains(std::string_view bytes) const;
    // Where the needle starts in `bytes` at or after `from`; npos for nowhere.
    std::size_t Find(std::string_view bytes, std::size_t from = 0) const;
    std::size_t GetLength() const { return m_needle.size(); }
    SearchScope GetScope() const { return m_scope; }

    // Over the tree as it is shown: with `moves`, the tree laid out with them.
    std::shared_ptr<const CSearchResult> Search(const CFolderDiff& root, bool onlyDifferences,
                                                const CMoves* moves = nullptr) const;

private:
    // `otherEnd`: the other side of a moved topic, whose texts it shows as well.
    bool Matches(const CDiffItem& item, const IOLib::Topic* otherEnd) const;

    std::vector<unsigned char> m_needle;  // as byte classes (see FoldClass)
    std::size_t m_skip[256] = {};         // Horspool's shifts by haystack byte
    bool m_bCanMatch = false;
    SearchScope m_scope = SearchScope::Labels;
};
