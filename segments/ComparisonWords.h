// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The word counts of a comparison (WordBands.h): of the whole, of each folder
// at the top of the merged tree, and of any one folder or topic, as the tree
// with or without moves shows them. With moves, a topic moved here is aligned
// with the topic it came from, and counts nothing where it moved away.

#include <vector>

#include "compare/MoveWalk.h"
#include "segments/WordBands.h"

// The old and new form of a topic of the merged tree (null where a file has
// none); both null for the old end of a move, which counts at its new end.
struct CTopicSides {
    const IOLib::Topic* oldTopic = nullptr;
    const IOLib::Topic* newTopic = nullptr;
};
CTopicSides SidesOf(const CMoveItem& topic);

// Everything an item holds: a topic's own words, a folder's all below it,
// segments compared as `options` compare texts.
CWordCounts CountItemWords(const CMoveItem& item, const CDiffOptions& options);

struct CFolderWords {
    CMoveItem folder;
    CWordCounts counts;
};

struct CComparisonWords {
    CWordCounts total;
    // The root's folders in tree order, and the topics of the root itself.
    std::vector<CFolderWords> folders;
    CWordCounts rootTopics;
    bool hasRootTopics = false;
};

// One pass over the whole comparison. Throws std::bad_alloc.
CComparisonWords CountComparisonWords(const CFolderDiff& root, const CMoves& moves,
                                      const CDiffOptions& options);
