// SPDX-License-Identifier: GPL-3.0-or-later
// The steps of an item's key: its kind, its label, and its occurrence among
// the siblings of the same kind and label before it.

#include "compare/ItemKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/tools/HelpTree.h"

namespace {

struct ExpectedStep {
    bool folder;
    std::string label;
    std::uint32_t occurrence;
    friend bool operator==(const ExpectedStep&, const ExpectedStep&) = default;
};

void PrintTo(const ExpectedStep& step, std::ostream* os) {
    *os << (step.folder ? "F" : "T") << step.occurrence << ":" << step.label;
}

TEST(ItemKey, CountsTheSiblingsOfOneKindAndLabel) {
    const auto help = TestTrees::BuildHelp(
        {"",
         {{"a", {}, {}}, {"b", {}, {}}, {"a", {}, {}}, {"a/b", {}, {}}},
         {{"a one", ""}, {"a two", ""}, {"b", ""}, {"", ""}, {"a three", ""}, {" blank", ""}}});
    const std::vector<ExpectedStep> expected = {
        {true, "a", 0},   {true, "b", 0},  {true, "a", 1},  // the second folder "a"
        {true, "a/b", 0},                                   // a label as it is, "/" and all
        {false, "a", 0},  // a topic counts apart from the folders of its label
        {false, "a", 1},  {false, "b", 0}, {false, "", 0},  // an empty title: an empty key
        {false, "a", 2},  // not next to the others, counted all the same
        {false, "", 1},   // a title that starts with a blank has an empty key too
    };
    const CDiffItem root = CDiffItem::Of(help->root, DiffState::Same);
    CSiblingSteps steps;
    std::vector<ExpectedStep> walked;
    std::vector<ExpectedStep> alone;
    root.ForEachChild([&](const CDiffItem& child) {
        const CItemStep peeked = steps.Peek(child);
        EXPECT_EQ(steps.Peek(child), peeked);  // looking counts nothing
        const CItemStep step = steps.Next(child);
        EXPECT_EQ(step, peeked);
        EXPECT_EQ(step.label, ItemLabel(child));
        walked.push_back({step.folder, std::string(step.label), step.occurrence});
        const CItemStep of = StepOf(root, child);
        alone.push_back({of.folder, std::string(of.label), of.occurrence});
        // The key that holds its label gives the same step back.
        EXPECT_EQ(CItemKey::Of(step).Step(), step);
    });
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(alone, expected);
    EXPECT_EQ(ItemLabel(CDiffItem()), "");
}

}  // namespace
