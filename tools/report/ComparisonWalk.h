// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"

#include <vector>

// What a report says about one folder or topic of the merged tree, in the
// order of MoveItemState. The two ends of a move (MoveReportWalk.h) come only
// from a walk with moves; ChangedIgnored only from a comparison whose options
// set differences aside.
enum class ItemState { Same, Removed, Added, Changed, ChangedIgnored, MovedAway, MovedHere };
enum class ItemKind { Folder, Topic };
inline constexpr int kItemStateCount = 7;
// The states a report lists, in the order its counts name them: unchanged,
// removed, added, changed; then changed only in ignored ways when `ignored`;
// then moved away and moved here when `moves`.
std::vector<ItemState> ReportedStates(bool moves, bool ignored);

struct ReportItem {
    ItemKind kind = ItemKind::Folder;
    ItemState state = ItemState::Same;
    int depth = 0;  // the root is 0
    // The folder or topic the comparison names: the old file's for a removed or
    // changed item, the new file's for an added or unchanged one.
    const IOLib::HelpFolder* folder = nullptr;
    const IOLib::Topic* topic = nullptr;
    const CTopicDiff* diff = nullptr;  // a changed topic's record
    // A changed topic's merged title and text, valid during the sink's call;
    // from a walk in both granularities also those of the other one.
    const CEditScript* title = nullptr;
    const CEditScript* text = nullptr;
    const CEditScript* otherTitle = nullptr;
    const CEditScript* otherText = nullptr;
    // The move of which a moved-away or moved-here item is an end.
    const CTopicMove* topicMove = nullptr;
    const CFolderMove* folderMove = nullptr;
};

// Receives the items of a comparison in the order of the comparison window's
// tree. A folder's children come between its Enter and its Leave.
class CReportSink {
public:
    virtual ~CReportSink() = default;
    virtual void EnterFolder(const ReportItem& folder) = 0;
    virtual void LeaveFolder(const ReportItem& folder) = 0;
    virtual void Topic(const ReportItem& topic) = 0;
};

// Walks the merged tree: the root first (changed when the files differ), then
// under each changed folder its removed, unchanged (with `showAll` only), added
// and changed subfolders, then its topics in the same order. A folder on one
// side only, or an unchanged one, comes with all of its contents in its state.
// The changed topics' merged texts are made as `options` ask (with
// `bothGranularities` also in the other granularity) on `diffThreads` workers
// ahead of the sink (with none, one at a time as the sink gets there) and
// dropped after the sink's call, unless the record already holds them. Lets a
// diff's failure through (std::bad_alloc).
void WalkComparison(const CFolderDiff& root, bool differs, bool showAll, CReportSink& sink,
                    unsigned diffThreads, const CDiffOptions& options,
                    bool bothGranularities = false);

// The record whose merged title and text a topic shows: a changed topic's own
// (changed only in ignored ways too), or the move's of a topic moved here whose
// title or text changed on the way; null for any other item.
const CTopicDiff* MergedRecordOf(const ReportItem& topic);

// A merged field (TOPIC_FIELD_TITLE or _TEXT) of a topic that has a merged
// record, as the walk brought it with the item.
const CEditScript& MergedFieldOf(const ReportItem& topic, int field);
// The same field in the other granularity, from a walk in both; else null.
const CEditScript* OtherMergedFieldOf(const ReportItem& topic, int field);

class CRegionsAhead;

// Hands each topic with merged texts to `sink` with its texts from `texts`,
// which makes them ahead in the order of the walk, and lets them go once
// written; everything else passes through as it is.
class CWithMergedTexts : public CReportSink {
public:
    CWithMergedTexts(CReportSink& sink, CRegionsAhead& texts) : m_sink(sink), m_texts(texts) {}
    void EnterFolder(const ReportItem& folder) override { m_sink.EnterFolder(folder); }
    void LeaveFolder(const ReportItem& folder) override { m_sink.LeaveFolder(folder); }
    void Topic(const ReportItem& topic) override;

private:
    CReportSink& m_sink;
    CRegionsAhead& m_texts;
    std::size_t m_next = 0;  // topics with merged texts written so far
};

// How many folders and topics of each state the whole comparison holds,
// counting the contents of one-sided and unchanged folders.
struct ReportCounts {
    long folders[kItemStateCount] = {};  // by ItemState
    long topics[kItemStateCount] = {};
};
ReportCounts CountItems(const CFolderDiff& root);
