// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A reviewer's marks on one comparison: which folders and topics are checked
// ("Проверено") and the notes on them, by item key (ItemKey.h).

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "compare/HelpDiff.h"

struct CReviewEntry {
    bool checked = false;
    std::string note;  // UTF-8, as the reviewer typed it
    friend bool operator==(const CReviewEntry&, const CReviewEntry&) = default;
};

class CReviewMarks {
public:
    bool IsChecked(std::string_view key) const;
    std::string_view GetNote(std::string_view key) const;
    void SetChecked(std::string_view key, bool checked);
    void SetNote(std::string_view key, std::string_view note);

    // Every item with a mark or a note, in key order.
    const std::map<std::string, CReviewEntry, std::less<>>& GetEntries() const { return m_entries; }
    bool IsEmpty() const { return m_entries.empty(); }
    friend bool operator==(const CReviewMarks&, const CReviewMarks&) = default;

private:
    void Forget(std::string_view key);  // when it holds neither mark nor note

    std::map<std::string, CReviewEntry, std::less<>> m_entries;
};

// How far a review has come: the topics that differ (removed, added, changed,
// those inside removed and added folders too) and how many of them are
// checked. Checking a folder checks what lies below it one by one, so a
// folder's own mark counts nothing.
struct CReviewProgress {
    std::size_t checked = 0;
    std::size_t differences = 0;
    friend bool operator==(const CReviewProgress&, const CReviewProgress&) = default;
};
CReviewProgress CountReviewed(const CFolderDiff& root, const CReviewMarks& marks);
