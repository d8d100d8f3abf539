// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ChangeNavigator.h"

#include "session/ComparisonSession.h"

ItemNode CChangeNavigator::FindStop(ItemNode from, bool forward) const {
    const CItemTree& tree = m_session.GetTree();
    const CChangeStops& stops = m_session.GetStops();
    const auto enter = [&](ItemNode at) {
        return stops.Enters(tree.GetMoveItem(at)) && m_session.Keeps(at);
    };
    const auto found = [&](ItemNode at) {
        return stops.IsStop(tree.GetMoveItem(at), tree.GetMoveItem(tree.GetParent(at))) &&
               m_session.Keeps(at);
    };
    return forward ? tree.FindAfter(from, enter, found) : tree.FindBefore(from, enter, found);
}

bool CChangeNavigator::Step(bool forward) {
    if (StepInTopic(forward)) {
        return true;
    }
    const ItemNode stop = FindStop(m_session.GetCurrent(), forward);
    if (stop == kNoNode) {
        return false;
    }
    m_session.Select(stop);
    StepInTopic(forward);  // a topic whose places are walked shows its first (or last) at once
    return true;
}

bool CChangeNavigator::StepInTopic(bool forward) {
    if (!m_session.ShowsPlaces()) {
        return false;
    }
    const int count = static_cast<int>(m_session.GetPlaces().size());
    const int place = m_session.GetPlace();
    // Not yet in the topic: forward from before the first, back from after the last.
    const int next = place < 0 ? (forward ? 0 : count - 1) : place + (forward ? 1 : -1);
    if (next < 0 || next >= count) {
        return false;
    }
    m_session.SetPlace(next);
    return true;
}
