// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "session/ItemTree.h"

class CComparisonSession;

// Steps a session from one difference to the next or the previous one. In the
// tree the stops are those of CChangeStops (with the moves, if the tree shows
// them), in tree order, among the items the filters show. While the shown
// topic's places are stepped through (CComparisonSession::ShowsPlaces), the
// changed places of its title and then of its text are stops too, before the
// step goes on to the next item; a step back arrives at a topic's last place.
// The old place of a moved topic is one stop: its changes are walked at the
// new place.
class CChangeNavigator {
public:
    explicit CChangeNavigator(CComparisonSession& session) : m_session(session) {}

    // False, changing nothing, when there is no further stop that way.
    bool Next() { return Step(true); }
    bool Previous() { return Step(false); }

    // The tree's next stop after (or before) a node, kNoNode for none; from
    // kNoNode the first (or the last) stop.
    ItemNode FindStop(ItemNode from, bool forward) const;

private:
    bool Step(bool forward);
    bool StepInTopic(bool forward);

    CComparisonSession& m_session;
};
