// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iterator>
#include <string_view>

#include "compare/MoveWalk.h"
#include "tools/report/ComparisonWalk.h"

// How the reports name the states of an item, indexed by ItemState (and so by
// MoveItemState, whose values are the same): the text report's marks and the
// JSON document's names. "≈": changed only in the ways the options set aside.
inline constexpr std::string_view kStateMarks[] = {"=", "-", "+", "~", "\u2248", "<", ">"};
inline constexpr std::string_view kStateNames[] = {
    "same", "removed", "added", "changed", "changed-ignored", "moved-away", "moved-here"};
static_assert(std::size(kStateMarks) == kItemStateCount);
static_assert(std::size(kStateNames) == kItemStateCount);
static_assert(static_cast<int>(MoveItemState::MovedHere) + 1 == kItemStateCount);
static_assert(static_cast<int>(ItemState::MovedHere) == static_cast<int>(MoveItemState::MovedHere));
