// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks that the merged tree of a comparison with its moves shows every folder
// and topic of both files exactly once per file: unchanged, changed, removed,
// added, or as one end of a move (a moved folder's old end shows nothing below
// it; its contents are shown in the move's comparison at the new place). For
// the unit tests and the fuzzer; `report(const std::string&)` gets each fault.

#include <string>
#include <unordered_map>

#include "compare/Matching.h"
#include "compare/MoveRecords.h"
#include "iolib/Help.h"
#include "tests/support/KeyPartners.h"

namespace shownonce {

using IOLib::HelpFolder;
using IOLib::Topic;

// How often each folder and topic of one file is shown in the merged tree with moves.
using Tally = std::unordered_map<const void*, int>;

using keypartners::CByKey;

class CShownItems {
public:
    explicit CShownItems(const CMoves& moves) : m_moves(moves) {}

    // A folder of both files: the record, and the new file's folder it stands for.
    void Record(const CFolderDiff& record, const HelpFolder& newFolder) {
        const HelpFolder& oldFolder = *record.m_group;
        ++oldItems[&oldFolder];
        ++newItems[&newFolder];
        const CByKey<HelpFolder> oldFolders(oldFolder.subfolders);
        const CByKey<HelpFolder> newFolders(newFolder.subfolders);
        const CByKey<Topic> oldTopics(oldFolder.topics);
        const CByKey<Topic> newTopics(newFolder.topics);
        for (const HelpFolder* f : record.m_sameGroups) {
            Whole(*f, newItems);
            Whole(*oldFolders.PartnerOf(newFolders, f), oldItems);
        }
        for (const HelpFolder* f : record.m_removedGroups) {
            OldOnly(*f);
        }
        for (const HelpFolder* f : record.m_addedGroups) {
            NewOnly(*f);
        }
        for (const CFolderDiff& sub : record.m_changedGroups) {
            Record(sub, *newFolders.PartnerOf(oldFolders, sub.m_group));
        }
        for (const Topic* t : record.m_sameElements) {
            ++newItems[t];
            ++oldItems[oldTopics.PartnerOf(newTopics, t)];
        }
        for (const Topic* t : record.m_removedElements) {
            ++oldItems[t];  // as removed, or as the old end of its move
        }
        for (const Topic* t : record.m_addedElements) {
            ++newItems[t];
        }
        for (const CTopicDiff& e : record.m_changedElements) {
            ++oldItems[e.m_element];
            ++newItems[e.m_newElement];
        }
    }

    Tally oldItems;
    Tally newItems;

private:
    static void Whole(const HelpFolder& folder, Tally& tally) {
        ++tally[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            Whole(*folder.subfolders.GetAt(i), tally);
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++tally[folder.topics.GetAt(i)];
        }
    }

    // A moved folder's old place shows nothing below it: its contents are
    // shown at the new place, in the move's comparison, folder included.
    void OldOnly(const HelpFolder& folder) {
        if (m_moves.FindFrom(&folder)) {
            return;
        }
        ++oldItems[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            OldOnly(*folder.subfolders.GetAt(i));
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++oldItems[folder.topics.GetAt(i)];
        }
    }

    void NewOnly(const HelpFolder& folder) {
        if (const CFolderMove* move = m_moves.FindTo(&folder)) {
            Record(move->GetDiff(), folder);
            return;
        }
        ++newItems[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            NewOnly(*folder.subfolders.GetAt(i));
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++newItems[folder.topics.GetAt(i)];
        }
    }

    const CMoves& m_moves;
};

template <class Report>
void ExpectEachOnce(const HelpFolder& folder, const Tally& tally, const char* file,
                    Report& report) {
    const auto count = [&](const void* item) {
        const auto found = tally.find(item);
        return found == tally.end() ? 0 : found->second;
    };
    if (count(&folder) != 1) {
        report(std::string(file) + " folder " + std::string(folder.name.View()) + " shown " +
               std::to_string(count(&folder)) + " times");
    }
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        ExpectEachOnce(*folder.subfolders.GetAt(i), tally, file, report);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const Topic* topic = folder.topics.GetAt(i);
        if (count(topic) != 1) {
            report(std::string(file) + " topic " + std::string(topic->title.View()) + " shown " +
                   std::to_string(count(topic)) + " times");
        }
    }
}

template <class Report>
void CheckEachShownOnce(const IOLib::Help& oldHelp, const IOLib::Help& newHelp,
                        const CFolderDiff& root, const CMoves& moves, Report report) {
    CShownItems shown(moves);
    shown.Record(root, newHelp.root);
    ExpectEachOnce(oldHelp.root, shown.oldItems, "old", report);
    ExpectEachOnce(newHelp.root, shown.newItems, "new", report);
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        if (moves.FindFrom(move.GetOld()) != &move || moves.FindTo(move.GetNew()) != &move) {
            report("a topic move is not found by its ends");
        }
    }
}

}  // namespace shownonce
