#pragma once

#include <ostream>

#include "compare/HelpDiff.h"
#include "tools/report/MergedField.h"

struct ReportStyle {
    bool showAll = false;  // also the unchanged folders and topics
    FieldMarkup markup = FieldMarkup::Brackets;
};

// Writes the merged tree of a comparison, one item a line, in the order of the
// comparison window's tree: the root first ("~" when the files differ, "=" when
// not), then under each changed folder its removed, unchanged, added and changed
// subfolders, then its topics in the same order. A folder on one side only is
// written with all of its contents under its own mark. Each changed topic is
// followed by its merged title and text. Labels and texts are decoded to UTF-8.
void WriteReport(std::ostream& out, const CFolderDiff& root, bool differs,
                 const ReportStyle& style);
