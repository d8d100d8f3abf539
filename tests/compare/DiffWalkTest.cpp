// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "tests/support/TreeItems.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

const char* const kOld =
    "folder Gone\n  folder Inner\n    topic deep\n  topic g1\n"
    "folder Kept\n  topic k\n"
    "folder Changed\n  topic c\n    | 1\n"
    "topic gone\ntopic same\ntopic changed\n  | x\n";
const char* const kNew =
    "folder Kept\n  topic k\n"
    "folder Changed\n  topic c\n    | 2\n"
    "folder Added\n  topic a1\n"
    "topic same\ntopic added\ntopic changed\n  | y\n";

std::string Describe(const CDiffItem& item, int depth) {
    static const char* const kStates[] = {"=", "-", "+", "~"};
    static const char* const kKinds[] = {"record", "folder", "topic record", "topic"};
    std::string line(static_cast<std::size_t>(depth) * 2, ' ');
    line += kStates[static_cast<int>(item.GetState())];
    line += ' ';
    line += item.IsFolder() ? std::string(item.GetFolder()->name.View()) + "/"
                            : GetFirstWord(item.GetTopic()->title);
    line += std::string(" (") + kKinds[static_cast<int>(item.GetKind())] + ")";
    return line;
}

struct Compared {
    Compared(const char* oldDesc, const char* newDesc)
        : oldHelp(ParseHelpDescription(oldDesc)), newHelp(ParseHelpDescription(newDesc)) {
        CompareHelp(oldHelp.get(), newHelp.get(), root);
    }
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    CFolderDiff root;
};

TEST(DiffWalkTest, YieldsEveryItemInTreeOrderWithItsStateAndDepth) {
    Compared c(kOld, kNew);
    std::vector<std::string> lines;
    WalkComparison(
        c.root, [&](const CDiffItem& item, int depth) { lines.push_back(Describe(item, depth)); });
    const std::vector<std::string> expected = {
        "~ / (record)",  // the root, named after the old root folder
        "  - Gone/ (folder)",     "    - Inner/ (folder)",      "      - deep (topic)",
        "    - g1 (topic)",       "  = Kept/ (folder)",         "    = k (topic)",
        "  + Added/ (folder)",    "    + a1 (topic)",           "  ~ Changed/ (record)",
        "    ~ c (topic record)", "  - gone (topic)",           "  = same (topic)",
        "  + added (topic)",      "  ~ changed (topic record)",
    };
    EXPECT_EQ(lines, expected);
}

TEST(DiffWalkTest, PointsIntoTheFileEachStatePromisesAndCountsTheChildren) {
    Compared c(kOld, kNew);
    std::unordered_set<const void*> oldItems;
    std::unordered_set<const void*> newItems;
    CollectTreeItems(c.oldHelp->root, oldItems);
    CollectTreeItems(c.newHelp->root, newItems);
    WalkComparison(c.root, [&](const CDiffItem& item, int depth) {
        const void* shown = item.IsFolder() ? static_cast<const void*>(item.GetFolder())
                                            : static_cast<const void*>(item.GetTopic());
        const bool old =
            item.GetState() == DiffState::Removed || item.GetState() == DiffState::Changed;
        EXPECT_TRUE((old ? oldItems : newItems).count(shown)) << Describe(item, depth);
        std::size_t children = 0;
        item.ForEachChild([&](const CDiffItem&) { ++children; });
        EXPECT_EQ(item.GetChildCount(), children) << Describe(item, depth);
    });
}

TEST(DiffWalkTest, AVisitorThatSaysNoSkipsWhatLiesBelow) {
    Compared c(kOld, kNew);
    std::vector<std::string> lines;
    WalkComparison(c.root, [&](const CDiffItem& item, int depth) {
        lines.push_back(Describe(item, depth));
        return item.GetKind() == DiffItemKind::FolderRecord;  // only into records
    });
    EXPECT_EQ(lines.size(), 10u);  // all but the insides of Gone, Kept and Added
    EXPECT_EQ(lines[1], "  - Gone/ (folder)");
    EXPECT_EQ(lines[2], "  = Kept/ (folder)");
}

TEST(DiffWalkTest, TheRootOfEqualFilesIsUnchanged) {
    Compared c(kNew, kNew);
    int items = 0;
    WalkComparison(c.root, [&](const CDiffItem& item, int depth) {
        EXPECT_EQ(item.GetState(), DiffState::Same) << Describe(item, depth);
        ++items;
    });
    EXPECT_EQ(items, 10);  // the root and every folder and topic of the file
    EXPECT_EQ(CDiffItem::Root(c.root).GetChildCount(), 6u);
}

}  // namespace
