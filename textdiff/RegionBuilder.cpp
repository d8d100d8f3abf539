#include "textdiff/RegionBuilder.h"

#include <algorithm>
#include <utility>

namespace {

// Room reserved up front, enough for the common small edit without regrowing.
constexpr std::size_t kFirstInsertionRoom = 16;
constexpr std::size_t kFirstRegionRoom = 4;

}  // namespace

CRegionBuilder::CRegionBuilder(std::string oldText) {
    Reset(std::move(oldText));
}

void CRegionBuilder::Reset(std::string oldText) {
    m_strOld = std::move(oldText);
    m_nOldLength = static_cast<int>(m_strOld.size());
    m_aInsertions.clear();
    m_aDeleted.assign(m_strOld.size(), 0);
}

void CRegionBuilder::AddInsertion(std::string text, int position) {
    if (text.empty()) {
        return;  // would split a run of the old text without adding anything
    }
    // Keep every insertion inside the old text, so that Build never reads past it.
    if (position < 0) {
        position = 0;
    } else if (position > m_nOldLength) {
        position = m_nOldLength;
    }
    if (m_aInsertions.empty()) {
        m_aInsertions.reserve(kFirstInsertionRoom);
    }
    m_aInsertions.emplace_back(std::move(text), position);
}

void CRegionBuilder::Build(CRegions& regions) {
    regions.m_aRegions.clear();
    // Each insertion may split a run of the old text; deletions add their own.
    regions.m_aRegions.reserve(2 * m_aInsertions.size() + kFirstRegionRoom);
    const int length = m_nOldLength;
    const std::size_t count = m_aInsertions.size();
    int a = 0;          // first old character not yet placed
    std::size_t i = 0;  // next insertion
    while (a < length || i < count) {
        if (i == count) {
            AddOldRegions(a, length - a, regions);
            a = length;
        } else if (a < length && a < m_aInsertions[i].m_nPosition) {
            const int position = m_aInsertions[i].m_nPosition;
            AddOldRegions(a, position - a, regions);
            a = position;
        } else {
            // All insertions at one position form one region, in front of old character p.
            const int position = m_aInsertions[i].m_nPosition;
            std::string text = m_aInsertions[i].m_strText;
            for (++i; i < count && m_aInsertions[i].m_nPosition == position; ++i) {
                text += m_aInsertions[i].m_strText;
            }
            regions.m_aRegions.emplace_back(REGION_INSERTION, std::move(text), position);
        }
    }
}

void CRegionBuilder::AddOldRegions(int start, int count, CRegions& regions) {
    const int end = start + count;
    for (int run = start; run < end;) {
        const int flag = m_aDeleted[static_cast<std::size_t>(run)];
        const auto last = m_aDeleted.begin() + end;
        const int next = static_cast<int>(std::find(m_aDeleted.begin() + run + 1, last, !flag) -
                                          m_aDeleted.begin());
        regions.m_aRegions.emplace_back(
            flag ? REGION_DELETION : REGION_COPY,
            m_strOld.substr(static_cast<std::size_t>(run), static_cast<std::size_t>(next - run)),
            run);
        run = next;
    }
}
