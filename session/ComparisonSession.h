// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "compare/DiffCounts.h"
#include "compare/HelpComparison.h"
#include "compare/HelpDiff.h"
#include "session/ChangeStops.h"
#include "session/ItemTree.h"
#include "session/Mailbox.h"
#include "session/MoveCounts.h"
#include "session/MovesSearch.h"
#include "session/TextHits.h"
#include "session/TreeFilter.h"
#include "session/TreeSearch.h"
#include "textdiff/ChangePlaces.h"

// How a changed topic shows: merged, as the old text, as the new text, or the
// old and the new text side by side.
enum class TopicMode : std::uint8_t { Merge, OldText, NewText, SideBySide };

// What the topic pane shows for the current item: a changed topic's record
// with its scripts, or another topic, or nothing (a folder, no item).
struct CShownTopic {
    const CTopicDiff* diff = nullptr;
    const CTopicDiff::Fields* scripts = nullptr;  // the diff's, in the session's granularity
    const IOLib::Topic* topic = nullptr;          // only without a diff

    bool IsNone() const { return !diff && !topic; }
};

// A changed place of the shown topic: the `index`-th of its field (the title
// or the text, TOPIC_FIELD_*), which the places of the title come before.
struct CTopicPlace {
    int field = TOPIC_FIELD_TITLE;
    std::size_t index = 0;
    CChangePlace place;
};

// What a changed place deleted and inserted, each part of it one after
// another (the line break it keeps between them left out).
struct CChangedText {
    std::string deleted;
    std::string inserted;
};
CChangedText ChangedTextOf(const CEditScript& script, const CChangePlace& place);

// Told of what a session does, on the session's thread. Every call comes
// after the change it tells of.
class CSessionObserver {
public:
    // Another item is current (and with it what the topic pane shows, its mode
    // and its place). Also after a relayout that moved it.
    virtual void OnCurrentChanged() {}
    // Only the place inside the shown topic.
    virtual void OnPlaceChanged() {}
    // Only the search's hit inside the shown topic.
    virtual void OnHitChanged() {}
    virtual void OnModeChanged() {}
    // The tree is about to be laid out anew: its nodes still hold.
    virtual void OnRelaying() {}
    // It was laid out anew, with the moves or without; every node number of
    // before is void. The current item, relocated, follows in OnCurrentChanged.
    virtual void OnRelaid() {}
    // The filters (only the differences, the search) changed.
    virtual void OnFiltersChanged() {}
    // A search for the moves started or ended (found, failed or stopped).
    virtual void OnMovesSearchChanged() {}
    // The scripts of the topics changed (another granularity): show them anew.
    virtual void OnScriptsChanged() {}
    // Something failed that the user should be told of: a diff made to show a
    // topic, the search for the moves. What the failure stopped is undone.
    virtual void OnFailure(std::exception_ptr) {}

protected:
    ~CSessionObserver() = default;
};

// One comparison as a window works with it, free of any widget: the two files
// and their comparison with its options, the tree laid out with or without
// the moves and the search for them, the counts, the stops of "next change",
// the filters, the current item and the current place inside its topic. The
// views observe it and ask it to act; everything runs on one thread (the
// owner's), except the search for the moves, which runs on a thread of its
// own and hands its end back through `post`.
class CComparisonSession {
public:
    // `post` runs a task on the session's thread later; it may be called
    // from any thread while the session lives. `search` finds the moves
    // (DetectMoves by default).
    CComparisonSession(std::shared_ptr<const CHelpComparison> comparison, PostTask post,
                       CMovesSearch::Search search = {});
    // Stops a search for the moves without waiting for it: the search shares
    // what it reads and ends on its own.
    ~CComparisonSession();
    CComparisonSession(const CComparisonSession&) = delete;
    CComparisonSession& operator=(const CComparisonSession&) = delete;

    void AddObserver(CSessionObserver& observer);
    void RemoveObserver(CSessionObserver& observer);

    // The comparison, and the options its topics show with: those it was made
    // for, in the granularity chosen.
    const CHelpComparison& GetComparison() const { return *m_comparison; }
    const CFolderDiff& GetRootDiff() const { return m_comparison->rootDiff; }
    bool Differs() const { return m_comparison->differs; }
    const CDiffOptions& GetOptions() const { return m_options; }
    // Words or characters: the shown topic's scripts and places follow at once.
    void SetGranularity(DiffGranularity granularity);

    // Goes on with another comparison of the same files (read again, or
    // compared under other options), whose options are the session's from now
    // on: the tree is laid out anew (relaying, relaid), the filters are kept
    // and a search runs again, and the current item, known by its path of
    // labels (session/ItemKeys.h), stays current where the new comparison has
    // it, in the same mode, else the nearest folder above it that is still
    // there and shown (current changed). Moves found before are dropped, and
    // a search for them that runs is stopped; when the moves are wanted, a
    // search of the new comparison starts.
    void Replace(std::shared_ptr<const CHelpComparison> comparison);

    // The tree as it is laid out now.
    const CItemTree& GetTree() const { return *m_tree; }

    // The moves: shown (searched for first, if need be) or not. Hiding them
    // while the search runs stops it, which ends on its own; asked for again,
    // a search starts anew.
    void SetShowMoves(bool show);
    bool WantsMoves() const { return m_bWantsMoves; }
    bool IsShowingMoves() const { return m_tree->GetMoves() != nullptr; }
    bool IsSearchingMoves() const { return m_search != nullptr; }
    // The moves found; null before a search has ended.
    const CMoves* GetMoves() const { return m_moves.get(); }
    // The comparison and the moves found, shared with work that reads them on
    // a thread of its own (a report written) and may outlive them here.
    std::shared_ptr<const CHelpComparison> ShareComparison() const { return m_comparison; }
    std::shared_ptr<const CMoves> ShareMoves() const { return m_moves; }
    // Selects the other end of the move whose end `node` is, closing the
    // search when it hides that end; false, changing nothing, when the node is
    // no end of a move.
    enum class Counterpart { None, Selected, SelectedClosingSearch };
    Counterpart GoToCounterpart(ItemNode node);

    // The counts of the tree as it is laid out: with the moves, a move counts
    // once, as moved. What lies below a folder; zero for a topic.
    CMoveCountsOf GetTotals() const;
    CMoveCountsOf GetBelow(ItemNode folder) const;
    const CChangeStops& GetStops() const { return *m_stops; }

    // The filters.
    const CTreeFilter& GetFilter() const { return m_filter; }
    void SetOnlyDifferences(bool only);
    // Leaves out the items of a review that are checked ("Только
    // непроверенные"; see CTreeFilter), or none with null. Called again
    // whenever the checks change.
    void SetLeftOut(std::shared_ptr<const CItemSet> checked);
    // Searches the tree as it is laid out; a query of none ends the search.
    void SetSearch(const CSearchQuery& query);
    const CSearchQuery& GetSearchQuery() const { return m_query; }
    // Whether the filters keep a node, what lies above it not asked; and with
    // everything above it.
    bool Keeps(ItemNode node) const;
    bool KeepsWithAncestors(ItemNode node) const;
    // Whether something below a kept node may be kept (see CTreeFilter).
    bool MayHoldKept(ItemNode node) const;
    // Selects the next (or previous) hit of a search of the titles and texts
    // in the shown topic, else the next (or previous) match of the search
    // among what the filters keep, going round from the other end, at its
    // first (or last) hit; false when there is none. `wrapped` tells whether
    // it went round to another item.
    bool SelectMatch(bool forward, bool& wrapped);
    // The hits of a search of the titles and texts in the shown topic, as its
    // mode shows it (see FindHits); the current one, -1 before the first.
    const std::vector<CTextHit>& GetHits() const { return m_hits; }
    int GetHit() const { return m_nHit; }
    // The folders the steps from change to change look into that hold
    // something shown ("Развернуть изменения"), and every folder kept for what
    // it holds by the search, in tree order.
    std::vector<ItemNode> FoldersOnTheWayToChanges() const;
    std::vector<ItemNode> FoldersOnTheWayToMatches() const;

    // The current item (kNoNode for none), as the user chose it: another
    // than the current one starts afresh (the topic pane in its first mode,
    // no place). Making a changed topic's scripts may fail: the pane then
    // shows nothing, and the failure is told.
    ItemNode GetCurrent() const { return m_current; }
    void Select(ItemNode node);
    const CShownTopic& GetShown() const { return m_shown; }

    // The mode of the topic pane; a new item shows merged, unless side by
    // side was chosen, which stays.
    TopicMode GetMode() const { return m_mode; }
    void SetMode(TopicMode mode);
    // Whether the steps go through the shown topic's changed places: in the
    // merged and side-by-side modes, but not at the old place of a moved topic.
    bool ShowsPlaces() const;
    // The shown topic's changed places, of its title and then of its text.
    const std::vector<CTopicPlace>& GetPlaces() const { return m_places; }
    // The current place, an index into GetPlaces(); -1 before the first.
    int GetPlace() const { return m_nPlace; }
    void SetPlace(int place);

private:
    // Makes `node` current without it being the user's choice.
    void MoveCurrent(ItemNode node);
    // Finds the hits of the search in the shown topic, none selected.
    void FindShownHits();
    bool StepThroughHits(bool forward);
    // Finds what the current item shows, with its places; a failure to make
    // its scripts leaves nothing shown and is given back.
    std::exception_ptr ShowCurrent();
    void AnnounceCurrent(std::exception_ptr failure);
    void Relay(const CMoves* moves);
    // The item at `node`'s place in the tree, or the nearest one above it that
    // the filters show.
    ItemNode NearestShown(ItemNode node) const;
    void StartMovesSearch();
    void OnMovesSearchDone(std::unique_ptr<CMoves> found, std::exception_ptr failure);
    void ApplyFilter(CTreeFilter filter);
    bool WouldKeepWithAncestors(ItemNode node, const CTreeFilter& filter) const;
    std::shared_ptr<const CSearchResult> Search(bool onlyDifferences) const;
    template <class Call>
    void Announce(Call call);

    // Shared with a search for the moves, which reads it on its thread.
    std::shared_ptr<const CHelpComparison> m_comparison;
    CDiffOptions m_options;
    CMailbox m_mailbox;
    CMovesSearch::Search m_searchMoves;
    std::vector<CSessionObserver*> m_observers;

    std::unique_ptr<CItemTree> m_tree;
    std::unique_ptr<CChangeStops> m_stops;
    CComparisonCounts m_counts;
    std::unique_ptr<CMoveCounts> m_pMoveCounts;  // made when the moves are first shown

    bool m_bWantsMoves = false;
    std::shared_ptr<const CMoves> m_moves;   // shared with work that reads them
    std::unique_ptr<CMovesSearch> m_search;  // while one runs

    CTreeFilter m_filter;
    CSearchQuery m_query;

    ItemNode m_current = kNoNode;
    // The item the user chose before a filter hid it, to make current again
    // when it shows again; kNoNode once the user chooses another.
    ItemNode m_wanted = kNoNode;
    CShownTopic m_shown;
    TopicMode m_mode = TopicMode::Merge;
    std::vector<CTopicPlace> m_places;
    int m_nPlace = -1;
    std::vector<CTextHit> m_hits;
    int m_nHit = -1;
};
