#pragma once

#include <string>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"

// Writes every list of a comparison record, recursively, one entry a line:
//   "= name/" unchanged, "- name/" removed, "+ name/" added, "~ name/" changed
// folders (the nested record indented below), then the same marks for topics
// with their whole title; a changed topic is followed by its merged title and
// text, deletions as [-…-] and insertions as {+…+}, line breaks as \r and \n.
// Lists appear in field order: same, removed, added, changed.
//
// Also checks that each pointer comes from the file its list promises (the
// old file for the record's own folder, removed children and changed topics;
// the new file for unchanged and added children) and reports a failure if not.
std::string DumpRecord(const CFolderDiff& root, const IOLib::Help& oldHelp,
                       const IOLib::Help& newHelp);

// The merged text of one region list in the notation above.
std::string DumpRegions(const CRegions& regions);
