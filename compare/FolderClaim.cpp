// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/FolderClaim.h"

#include <algorithm>

CFolderClaim::CFolderClaim(CMoveSide& side, const CFileOrder& order, EOnly only)
    : m_side(side),
      m_order(order),
      m_only(only),
      m_leftFolders(side.FolderCount(), 0),
      m_leftTopics(side.TopicCount(), 0) {}

void CFolderClaim::MarkLeftOver(const CFolderDiff& record) {
    for (const IOLib::HelpFolder* folder :
         m_only == EOnly::Removed ? record.m_removedGroups : record.m_addedGroups) {
        const int32_t f = m_side.FolderAt(folder);
        if (f != CMoveSide::kNone) {
            std::fill(m_leftFolders.begin() + f, m_leftFolders.begin() + m_side.folderEnd[f], 1);
            std::fill(m_leftTopics.begin() + m_side.topicBegin[f],
                      m_leftTopics.begin() + m_side.topicEnd[f], 1);
        }
    }
    const auto& list = m_only == EOnly::Removed ? record.m_removedElements : record.m_addedElements;
    const int32_t f =
        list.empty() ? CMoveSide::kNone : m_side.FolderAt(m_order.Holder(list.front()));
    for (const IOLib::Topic* topic : list) {
        if (f != CMoveSide::kNone) {
            m_leftTopics[m_side.TopicOf(uint32_t(f), topic)] = 1;
        }
    }
    for (const CFolderDiff& sub : record.m_changedGroups) {
        MarkLeftOver(sub);
    }
}

bool CFolderClaim::IsFree(uint32_t top, const CFolderDiff& diff) {
    MarkLeftOver(diff);
    for (uint32_t f = top; f < m_side.folderEnd[top]; ++f) {
        if (!m_leftFolders[f] && m_side.folderTaken[f]) {
            return false;
        }
    }
    for (uint32_t t = m_side.topicBegin[top]; t < m_side.topicEnd[top]; ++t) {
        if (!m_leftTopics[t] && m_side.topicTaken[t]) {
            return false;
        }
    }
    return true;
}

void CFolderClaim::Settle(uint32_t top, bool take) {
    for (uint32_t f = top; f < m_side.folderEnd[top]; ++f) {
        m_side.folderTaken[f] |= char(take && !m_leftFolders[f]);
        m_leftFolders[f] = 0;
    }
    for (uint32_t t = m_side.topicBegin[top]; t < m_side.topicEnd[top]; ++t) {
        m_side.topicTaken[t] |= char(take && !m_leftTopics[t]);
        m_leftTopics[t] = 0;
    }
}
