// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "tools/report/ComparisonWalk.h"

// The line under one end of a move that names the other end: "from: " and the
// old place at the new end, "to: " and the new place at the old end; a place
// is the path of folder names and the item's label ("NAME/" for a folder), all
// printable. False, with nothing appended, for an item that is no end of a move.
bool AppendMovePlace(std::string& out, const ReportItem& item);
