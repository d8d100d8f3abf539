// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ComparisonSession.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "session/ItemKeys.h"

CChangedText ChangedTextOf(const CEditScript& script, const CChangePlace& place) {
    CChangedText text;
    const std::vector<CEditRun>& runs = script.Runs();
    for (std::size_t run = place.firstRun; run < place.endRun && run < runs.size(); ++run) {
        if (runs[run].kind == EditKind::Deletion) {
            text.deleted += script.Text(runs[run]);
        } else if (runs[run].kind == EditKind::Insertion) {
            text.inserted += script.Text(runs[run]);
        }
    }
    return text;
}

CComparisonSession::CComparisonSession(std::shared_ptr<const CHelpComparison> comparison,
                                       PostTask post, CMovesSearch::Search search)
    : m_comparison(std::move(comparison)),
      m_options(m_comparison->options),
      m_mailbox(std::move(post)),
      m_searchMoves(std::move(search)),
      m_tree(std::make_unique<CItemTree>(m_comparison->rootDiff, nullptr)),
      m_stops(std::make_unique<CChangeStops>(nullptr)),
      m_counts(m_comparison->rootDiff) {}

CComparisonSession::~CComparisonSession() {
    m_mailbox.Close();  // a search that ends from now on tells nobody
    m_search.reset();   // stops it; it ends on its own
}

void CComparisonSession::AddObserver(CSessionObserver& observer) {
    m_observers.push_back(&observer);
}

void CComparisonSession::RemoveObserver(CSessionObserver& observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), &observer),
                      m_observers.end());
}

// Observers may come and go while they are told.
template <class Call>
void CComparisonSession::Announce(Call call) {
    const std::vector<CSessionObserver*> observers = m_observers;
    for (CSessionObserver* observer : observers) {
        if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) {
            call(*observer);
        }
    }
}

void CComparisonSession::SetGranularity(DiffGranularity granularity) {
    if (m_options.granularity == granularity) {
        return;
    }
    m_options.granularity = granularity;
    const TopicMode mode = m_mode;
    const std::exception_ptr failure = ShowCurrent();
    m_mode = mode;  // the same topic, only diffed otherwise
    FindShownHits();
    Announce([](CSessionObserver& observer) { observer.OnScriptsChanged(); });
    if (failure) {
        Announce([&failure](CSessionObserver& observer) { observer.OnFailure(failure); });
    }
}

// The moves.

void CComparisonSession::SetShowMoves(bool show) {
    if (show == m_bWantsMoves) {
        return;
    }
    m_bWantsMoves = show;
    if (!show) {
        if (m_search) {
            m_search.reset();  // what it finds is of no use now
            Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
        }
        if (IsShowingMoves()) {
            Relay(nullptr);
        }
        return;
    }
    if (m_moves) {
        Relay(m_moves.get());
        return;
    }
    StartMovesSearch();
}

void CComparisonSession::StartMovesSearch() {
    try {
        m_search = std::make_unique<CMovesSearch>(
            m_comparison, m_searchMoves, m_mailbox,
            [this](std::unique_ptr<CMoves> found, std::exception_ptr failure) {
                OnMovesSearchDone(std::move(found), failure);
            });
    } catch (const std::system_error&) {
        m_bWantsMoves = false;
        const std::exception_ptr failure = std::current_exception();
        Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
        Announce([&failure](CSessionObserver& observer) { observer.OnFailure(failure); });
        return;
    }
    Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
}

void CComparisonSession::OnMovesSearchDone(std::unique_ptr<CMoves> found,
                                           std::exception_ptr failure) {
    m_search.reset();
    if (failure || !found) {
        m_bWantsMoves = false;
        Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
        if (failure) {
            Announce([&failure](CSessionObserver& observer) { observer.OnFailure(failure); });
        }
        return;
    }
    m_moves = std::move(found);
    if (m_bWantsMoves) {
        Relay(m_moves.get());
    }
    Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
}

void CComparisonSession::Relay(const CMoves* moves) {
    Announce([](CSessionObserver& observer) { observer.OnRelaying(); });
    // Known by its labels: an item inside a folder that moves is the folder
    // comparison's in the tree with the moves, and the one file's without.
    const std::optional<ItemKeyPath> current = CItemKeys(*m_tree).PathOf(m_current);
    // The nodes of before stay readable until everyone has been told.
    const std::unique_ptr<CItemTree> before = std::move(m_tree);
    m_tree = std::make_unique<CItemTree>(GetRootDiff(), moves);
    m_stops = std::make_unique<CChangeStops>(moves);
    if (moves && (!m_pMoveCounts || &m_pMoveCounts->GetMoves() != moves)) {
        m_pMoveCounts = std::make_unique<CMoveCounts>(GetRootDiff(), *moves);
    }
    m_wanted = kNoNode;
    if (m_filter.GetSearchResult()) {
        // The search looks again at the tree as it is laid out now.
        m_filter = CTreeFilter(m_filter.IsOnlyDifferences(), Search(m_filter.IsOnlyDifferences()),
                               m_filter.GetChecked());
    }
    // The item the user had chosen, or the deepest item on its way that is
    // still there and shown.
    bool whole = false;
    m_current = NearestShown(CItemKeys(*m_tree).Locate(current, whole));
    const std::exception_ptr failure = ShowCurrent();
    Announce([](CSessionObserver& observer) { observer.OnRelaid(); });
    AnnounceCurrent(failure);
}

ItemNode CComparisonSession::NearestShown(ItemNode node) const {
    while (node != kNoNode && !KeepsWithAncestors(node)) {
        node = m_tree->GetParent(node);
    }
    return node;
}

void CComparisonSession::Replace(std::shared_ptr<const CHelpComparison> comparison) {
    Announce([](CSessionObserver& observer) { observer.OnRelaying(); });
    const std::optional<ItemKeyPath> current = CItemKeys(*m_tree).PathOf(m_current);
    const TopicMode mode = m_mode;
    // What the observers were shown stays readable until everyone has been
    // told; a search that runs shares the comparison it reads and ends on its own.
    const std::shared_ptr<const CHelpComparison> before =
        std::exchange(m_comparison, std::move(comparison));
    const std::unique_ptr<CItemTree> beforeTree = std::move(m_tree);
    const std::shared_ptr<const CMoves> beforeMoves = std::move(m_moves);
    const std::unique_ptr<CMoveCounts> beforeMoveCounts = std::move(m_pMoveCounts);
    const bool wasSearching = m_search != nullptr;
    m_search.reset();

    m_options = m_comparison->options;
    m_tree = std::make_unique<CItemTree>(GetRootDiff(), nullptr);
    m_stops = std::make_unique<CChangeStops>(nullptr);
    m_counts = CComparisonCounts(GetRootDiff());
    m_wanted = kNoNode;
    // The checked items were of the comparison before: whoever left them out
    // gives them again once the tree is relaid.
    m_filter =
        CTreeFilter(m_filter.IsOnlyDifferences(),
                    m_filter.GetSearchResult() ? Search(m_filter.IsOnlyDifferences()) : nullptr);
    bool whole = false;
    m_current = NearestShown(CItemKeys(*m_tree).Locate(current, whole));
    const std::exception_ptr failure = ShowCurrent();
    if (whole && m_shown.diff) {
        m_mode = mode;  // the same topic, with its texts as they are now
        FindShownHits();
    }
    Announce([](CSessionObserver& observer) { observer.OnRelaid(); });
    AnnounceCurrent(failure);
    if (m_bWantsMoves) {
        StartMovesSearch();  // tells that a search runs, or that none could start
    } else if (wasSearching) {
        Announce([](CSessionObserver& observer) { observer.OnMovesSearchChanged(); });
    }
}

CComparisonSession::Counterpart CComparisonSession::GoToCounterpart(ItemNode node) {
    const ItemNode other = m_tree->FindCounterpart(node);
    if (other == kNoNode) {
        return Counterpart::None;
    }
    // Only a search hides an end of a move (the other one is a difference
    // too): the way there goes through the whole tree again.
    const bool closing = !KeepsWithAncestors(other);
    if (closing) {
        SetSearch(CSearchQuery());
    }
    if (!KeepsWithAncestors(other)) {
        return Counterpart::None;
    }
    Select(other);
    return closing ? Counterpart::SelectedClosingSearch : Counterpart::Selected;
}

// The counts.

CMoveCountsOf CComparisonSession::GetTotals() const {
    if (IsShowingMoves()) {
        return m_pMoveCounts->GetTotals();
    }
    return CMoveCountsOf{m_counts.GetTotals()};
}

CMoveCountsOf CComparisonSession::GetBelow(ItemNode folder) const {
    const CDiffItem item = m_tree->GetItem(folder);
    if (IsShowingMoves()) {
        return m_pMoveCounts->GetBelow(item);
    }
    return CMoveCountsOf{m_counts.GetBelow(item)};
}

// The filters.

std::shared_ptr<const CSearchResult> CComparisonSession::Search(bool onlyDifferences) const {
    return CTreeSearcher(m_query).Search(GetRootDiff(), onlyDifferences, m_tree->GetMoves());
}

void CComparisonSession::SetOnlyDifferences(bool only) {
    if (m_filter.IsOnlyDifferences() == only) {
        return;
    }
    ApplyFilter(
        CTreeFilter(only, m_query.IsNone() ? nullptr : Search(only), m_filter.GetChecked()));
}

void CComparisonSession::SetLeftOut(std::shared_ptr<const CItemSet> checked) {
    if (!checked && !m_filter.GetChecked()) {
        return;
    }
    const bool only = m_filter.IsOnlyDifferences();
    ApplyFilter(CTreeFilter(only, m_filter.GetSharedSearch(), std::move(checked)));
}

void CComparisonSession::SetSearch(const CSearchQuery& query) {
    m_query = query;
    const bool only = m_filter.IsOnlyDifferences();
    ApplyFilter(CTreeFilter(only, query.IsNone() ? nullptr : Search(only), m_filter.GetChecked()));
    FindShownHits();
}

void CComparisonSession::FindShownHits() {
    m_hits.clear();
    m_nHit = -1;
    if (!m_filter.GetSearchResult() || m_query.scope != SearchScope::Texts) {
        return;
    }
    const CTreeSearcher searcher(m_query);
    if (m_shown.scripts) {
        const HitsOf shown = m_mode == TopicMode::OldText   ? HitsOf::OldText
                             : m_mode == TopicMode::NewText ? HitsOf::NewText
                                                            : HitsOf::BothTexts;
        m_hits = FindHits(searcher, *m_shown.scripts, shown);
    } else if (m_shown.topic) {
        m_hits = FindHits(searcher, *m_shown.topic);
    }
}

bool CComparisonSession::StepThroughHits(bool forward) {
    const int count = static_cast<int>(m_hits.size());
    const int next = m_nHit < 0 ? (forward ? 0 : count - 1) : m_nHit + (forward ? 1 : -1);
    if (next < 0 || next >= count) {
        return false;
    }
    m_nHit = next;
    Announce([](CSessionObserver& observer) { observer.OnHitChanged(); });
    return true;
}

// The current item moves up to the nearest item that stays before the filter
// hides anything, so that a view never picks another item of its own; the
// item the user chose comes back when it shows again.
void CComparisonSession::ApplyFilter(CTreeFilter filter) {
    ItemNode staying = m_current;
    while (staying != kNoNode && !WouldKeepWithAncestors(staying, filter)) {
        staying = m_tree->GetParent(staying);
    }
    if (staying != m_current && staying != kNoNode) {
        if (m_wanted == kNoNode) {
            m_wanted = m_current;
        }
        MoveCurrent(staying);
    }
    m_filter = std::move(filter);
    Announce([](CSessionObserver& observer) { observer.OnFiltersChanged(); });
    if (m_wanted != kNoNode && KeepsWithAncestors(m_wanted)) {
        MoveCurrent(std::exchange(m_wanted, kNoNode));
    }
}

bool CComparisonSession::WouldKeepWithAncestors(ItemNode node, const CTreeFilter& filter) const {
    if (!m_tree->IsNode(node)) {
        return false;
    }
    for (ItemNode at = node; at != kNoNode; at = m_tree->GetParent(at)) {
        if (!filter.Keeps(m_tree->GetItem(at), at == CItemTree::kRoot)) {
            return false;
        }
    }
    return true;
}

bool CComparisonSession::Keeps(ItemNode node) const {
    return m_tree->IsNode(node) && m_filter.Keeps(m_tree->GetItem(node), node == CItemTree::kRoot);
}

bool CComparisonSession::KeepsWithAncestors(ItemNode node) const {
    return WouldKeepWithAncestors(node, m_filter);
}

bool CComparisonSession::MayHoldKept(ItemNode node) const {
    return m_tree->IsNode(node) &&
           m_filter.MayHoldKept(m_tree->GetMoveItem(node), m_tree->GetChildCount(node) > 0);
}

bool CComparisonSession::SelectMatch(bool forward, bool& wrapped) {
    wrapped = false;
    const CSearchResult* result = m_filter.GetSearchResult();
    if (!result || result->GetMatchCount() == 0) {
        return false;
    }
    if (StepThroughHits(forward)) {
        return true;
    }
    // A node the filters hide hides what lies below it.
    const auto enter = [this](ItemNode node) { return Keeps(node); };
    const auto found = [this, result](ItemNode node) {
        return Keeps(node) && result->IsMatch(m_tree->GetItem(node).GetObject());
    };
    const auto find = [&](ItemNode from) {
        return forward ? m_tree->FindAfter(from, enter, found)
                       : m_tree->FindBefore(from, enter, found);
    };
    ItemNode match = find(m_current);
    if (match == kNoNode) {
        match = find(kNoNode);
        wrapped = match != kNoNode && match != m_current;
    }
    if (match == kNoNode) {
        return false;
    }
    m_wanted = kNoNode;
    if (match != m_current) {
        MoveCurrent(match);
    } else if (!m_hits.empty()) {
        m_nHit = -1;  // the only match: round its hits again
        wrapped = true;
    }
    StepThroughHits(forward);  // a match shows its first (or last) hit at once
    return true;
}

namespace {

// The folders, from the root down, that `opens` takes, looking below each
// only into the children that `enters` takes.
template <class Opens, class Enters>
std::vector<ItemNode> FoldersToOpen(const CItemTree& tree, Opens opens, Enters enters) {
    std::vector<ItemNode> folders;
    std::vector<ItemNode> pending{CItemTree::kRoot};
    while (!pending.empty()) {
        const ItemNode at = pending.back();
        pending.pop_back();
        if (!opens(at)) {
            continue;
        }
        folders.push_back(at);
        for (std::size_t row = tree.GetChildCount(at); row-- > 0;) {
            if (const ItemNode child = tree.GetChild(at, row); enters(child)) {
                pending.push_back(child);
            }
        }
    }
    return folders;
}

}  // namespace

std::vector<ItemNode> CComparisonSession::FoldersOnTheWayToChanges() const {
    // Only the folders that the steps from change to change look into lie on
    // the way to one: every other folder is a difference itself or holds none.
    return FoldersToOpen(
        *m_tree, [&](ItemNode at) { return Keeps(at) && MayHoldKept(at); },
        [&](ItemNode child) { return m_stops->Enters(m_tree->GetMoveItem(child)); });
}

std::vector<ItemNode> CComparisonSession::FoldersOnTheWayToMatches() const {
    return FoldersToOpen(
        *m_tree, [&](ItemNode at) { return MayHoldKept(at); },
        [&](ItemNode child) { return Keeps(child); });
}

// The current item.

void CComparisonSession::Select(ItemNode node) {
    if (!m_tree->IsNode(node)) {
        node = kNoNode;
    }
    if (node == m_current) {
        return;
    }
    m_wanted = kNoNode;
    MoveCurrent(node);
}

void CComparisonSession::MoveCurrent(ItemNode node) {
    m_current = node;
    AnnounceCurrent(ShowCurrent());
}

void CComparisonSession::AnnounceCurrent(std::exception_ptr failure) {
    Announce([](CSessionObserver& observer) { observer.OnCurrentChanged(); });
    if (failure) {
        Announce([&failure](CSessionObserver& observer) { observer.OnFailure(failure); });
    }
}

std::exception_ptr CComparisonSession::ShowCurrent() {
    m_shown = CShownTopic();
    m_places.clear();
    m_nPlace = -1;
    m_hits.clear();
    m_nHit = -1;
    if (m_mode != TopicMode::SideBySide) {
        m_mode = TopicMode::Merge;
    }
    const CMoveItem item = m_tree->GetMoveItem(m_current);
    const CTopicDiff* diff = nullptr;
    if (const CTopicMove* move = item.GetTopicMove()) {
        // Either end shows the topic as it was and as it is.
        diff = move->TextsDiffer() ? &move->GetDiff() : nullptr;
    } else {
        diff = item.GetItem().GetTopicRecord();
    }
    if (!diff) {
        m_shown.topic = item.GetItem().GetTopic();
        FindShownHits();
        return nullptr;
    }
    try {
        m_shown.scripts = &diff->GetScripts(m_options);  // made here when first shown
    } catch (...) {
        return std::current_exception();
    }
    m_shown.diff = diff;
    for (const int field : {TOPIC_FIELD_TITLE, TOPIC_FIELD_TEXT}) {
        std::size_t index = 0;
        for (const CChangePlace& place : ChangePlaces((*m_shown.scripts)[field])) {
            m_places.push_back(CTopicPlace{field, index++, place});
        }
    }
    FindShownHits();
    return nullptr;
}

void CComparisonSession::SetMode(TopicMode mode) {
    if (m_mode == mode) {
        return;
    }
    m_mode = mode;
    FindShownHits();  // each mode shows its own texts' hits
    Announce([](CSessionObserver& observer) { observer.OnModeChanged(); });
}

bool CComparisonSession::ShowsPlaces() const {
    return m_shown.diff && (m_mode == TopicMode::Merge || m_mode == TopicMode::SideBySide) &&
           m_tree->GetMoveItem(m_current).GetState() != MoveItemState::MovedAway;
}

void CComparisonSession::SetPlace(int place) {
    place = std::clamp(place, -1, static_cast<int>(m_places.size()) - 1);
    if (place == m_nPlace) {
        return;
    }
    m_nPlace = place;
    Announce([](CSessionObserver& observer) { observer.OnPlaceChanged(); });
}
