// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"
#include "textdiff/DiffOptions.h"

// Two help files and their complete comparison, owned together: the records
// point into both files, so they travel as one, from the thread that compared
// them to the window that shows them. The files may be shared with another
// comparison of them (made anew under other options); nothing changes them
// once loaded, so that both may read them on threads of their own. The options
// are those the comparison was made for; every script of its records is made
// for them.
struct CHelpComparison {
    std::shared_ptr<IOLib::Help> oldHelp;
    std::shared_ptr<IOLib::Help> newHelp;
    CFolderDiff rootDiff;
    bool differs = false;
    CDiffOptions options;
};
