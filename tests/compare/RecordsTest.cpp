#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "compare/Matching.h"
#include "tests/compare/RecordDump.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

TEST(ElementDiffTest, StartsWithOneEmptyRegionListPerField) {
    CTopicDiff diff;
    EXPECT_EQ(diff.m_element, nullptr);
    for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
        EXPECT_TRUE(diff.GetRegions(field).m_aRegions.empty());
    }
}

// A copy of a record is independent of its source at every level: the program
// may keep copies while the source goes, and lists move records as they grow.
TEST(GroupDiffTest, CopiesDeeplyAndOutlivesItsSource) {
    auto oldHelp = ParseHelpDescription(
        "folder A\n  folder B\n    folder C\n      topic t\n        | abc\n"
        "  topic u\n    | 1\n");
    auto newHelp = ParseHelpDescription(
        "folder A\n  folder B\n    folder C\n      topic t\n        | aXc\n"
        "  topic u\n    | 2\n");
    auto source = std::make_unique<CFolderDiff>();
    ASSERT_TRUE(CompareHelp(oldHelp.get(), newHelp.get(), *source));
    const std::string expected = DumpRecord(*source, *oldHelp, *newHelp);

    CFolderDiff assigned;
    assigned = *source;
    std::vector<CFolderDiff> grown;
    for (int i = 0; i < 100; ++i) {
        grown.push_back(*source);
    }
    source.reset();

    EXPECT_EQ(DumpRecord(assigned, *oldHelp, *newHelp), expected);
    for (const CFolderDiff& copy : grown) {
        EXPECT_EQ(DumpRecord(copy, *oldHelp, *newHelp), expected);
    }
    // Destroying records leaves the help files alone.
    grown.clear();
    EXPECT_EQ(oldHelp->root.subfolders.count, 1u);
    EXPECT_STREQ(oldHelp->root.subfolders.GetAt(0)->name.GetData(), "A");
}

}  // namespace
