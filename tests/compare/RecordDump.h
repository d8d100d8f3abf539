// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"

// Writes a comparison in the tree's order, one entry a line, the root's
// children unindented: "- name/" removed, "= name/" unchanged, "+ name/" added,
// "~ name/" changed folders, "% name/" those changed only in ways set aside (a
// changed one's entries indented below it), then
// the same marks for topics with their whole title; a changed topic is followed
// by its merged title and text, deletions as [-…-] and insertions as {+…+},
// line breaks as \r and \n, zero bytes as \0. What lies inside an unchanged,
// removed or added folder is not written.
//
// Also checks the comparison against both files (tests/support/RecordChecker.h)
// and reports each fault as a test failure.
std::string DumpRecord(const CFolderDiff& root, const IOLib::Help& oldHelp,
                       const IOLib::Help& newHelp);

// The merged text of one region list in the notation above.
std::string DumpRegions(const CRegions& regions);
std::string DumpRegions(const CEditScript& script);
