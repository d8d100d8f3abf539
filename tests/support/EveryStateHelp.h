// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A pair of help files (descriptions as tools/zhpdesc reads them) with an item
// in every state: under the changed root a removed, an unchanged and an added
// folder, a changed folder, then a removed, an unchanged, an added and a
// changed topic whose text lost characters in one place and gained some in
// another.
inline constexpr const char* kEveryStateOld = R"(root Root
folder Gone
  topic InGone one
folder Kept
  topic K same
folder Changed
  topic C1 first
    | old
  topic C2 same
topic TR removed topic
topic TS same
topic TC title
  | 1234567
)";

inline constexpr const char* kEveryStateNew = R"(root Root
folder Kept
  topic K same
folder Changed
  topic C1 first
    | new
  topic C2 same
folder Added
  topic A1
topic TS same
topic TA added
topic TC title
  | 12567890
)";
