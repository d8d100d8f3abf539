// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewMarks.h"

#include "review/ItemKeyText.h"

bool CReviewMarks::IsChecked(std::string_view key) const {
    const auto it = m_entries.find(key);
    return it != m_entries.end() && it->second.checked;
}

std::string_view CReviewMarks::GetNote(std::string_view key) const {
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? std::string_view() : std::string_view(it->second.note);
}

void CReviewMarks::SetChecked(std::string_view key, bool checked) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.emplace(std::string(key), CReviewEntry{}).first;
    }
    it->second.checked = checked;
    Forget(key);
}

void CReviewMarks::SetNote(std::string_view key, std::string_view note) {
    auto it = m_entries.find(key);
    if (it == m_entries.end()) {
        it = m_entries.emplace(std::string(key), CReviewEntry{}).first;
    }
    it->second.note = note;
    Forget(key);
}

void CReviewMarks::Forget(std::string_view key) {
    const auto it = m_entries.find(key);
    if (it != m_entries.end() && !it->second.checked && it->second.note.empty()) {
        m_entries.erase(it);
    }
}

CReviewProgress CountReviewed(const CFolderDiff& root, const CReviewMarks& marks) {
    CReviewProgress progress;
    ForEachItemKey(root, [&](const CDiffItem& item, const CItemKeyWalk& at) {
        if (at.difference && !item.IsFolder()) {
            ++progress.differences;
            progress.checked += marks.IsChecked(at.key);
        }
    });
    return progress;
}
