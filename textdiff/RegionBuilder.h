#pragma once

#include <string>
#include <vector>

#include "textdiff/Region.h"

// One recorded insertion: characters that go in front of old character m_nPosition.
class CInsertion {
public:
    CInsertion() = default;
    CInsertion(std::string text, int position)
        : m_strText(std::move(text)), m_nPosition(position) {}
    CInsertion(const CInsertion&) = default;
    CInsertion(CInsertion&&) noexcept = default;
    CInsertion& operator=(const CInsertion&) = default;
    CInsertion& operator=(CInsertion&&) noexcept = default;
    virtual ~CInsertion() = default;

    std::string GetText() const { return m_strText; }

    std::string m_strText;
    int m_nPosition = 0;
};

// Turns single-character insertions and deletions against an old text into the
// regions of the merged text.
class CRegionBuilder {
public:
    explicit CRegionBuilder(std::string oldText);
    virtual ~CRegionBuilder() = default;

    void Reset(std::string oldText);
    // Insertion positions must never fall from one call to the next.
    void AddInsertion(std::string text, int position);
    // 0 <= position < old length; called for every deleted character, so
    // kept inline.
    void AddDeletion(int position) {
        if (position >= 0 && position < m_nOldLength) {
            m_aDeleted[static_cast<std::size_t>(position)] = 1;
        }
    }
    void Build(CRegions& regions);

private:
    void AddOldRegions(int start, int count, CRegions& regions);

    std::string m_strOld;
    int m_nOldLength = 0;
    std::vector<CInsertion> m_aInsertions;
    std::vector<int> m_aDeleted;  // one flag per old character: 0 stays, 1 deleted
};
