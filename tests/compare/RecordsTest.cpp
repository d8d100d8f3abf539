// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "compare/Matching.h"
#include "tests/compare/RecordDump.h"
#include "textdiff/CharDiff.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "xdiff/xdiff.h"

namespace {

TEST(ElementDiffTest, StartsWithOneEmptyScriptPerField) {
    CTopicDiff diff;
    EXPECT_EQ(diff.m_element, nullptr);
    for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
        EXPECT_TRUE(diff.GetScript(field, {}).Runs().empty());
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

// A changed topic's merged texts are made on first use, from the two topics
// the record names, and kept; a copy carries what was made.
TEST(ElementDiffTest, MakesItsMergedTextsWhenFirstAskedAndKeepsThem) {
    IOLib::Topic oldTopic;
    IOLib::Topic newTopic;
    oldTopic.title.Assign("T");
    newTopic.title.Assign("T");
    oldTopic.text.Assign("abc");
    newTopic.text.Assign("aXc");
    CTopicDiff diff(&oldTopic, &newTopic);
    const CTopicDiff early(diff);
    EXPECT_FALSE(diff.HasScripts());
    const CEditScript& text = diff.GetScript(TOPIC_FIELD_TEXT, {});
    EXPECT_TRUE(diff.HasScripts());
    EXPECT_EQ(DumpRegions(text), "a[-b-]{+X+}c");
    EXPECT_EQ(&diff.GetScript(TOPIC_FIELD_TEXT, {}), &text);  // kept, not made again
    EXPECT_EQ(DumpRegions(diff.GetScript(TOPIC_FIELD_TITLE, {})), "T");

    const CTopicDiff copy(diff);
    EXPECT_TRUE(copy.HasScripts());
    EXPECT_NE(&copy.GetScript(TOPIC_FIELD_TEXT, {}), &text);
    EXPECT_EQ(DumpRegions(copy.GetScript(TOPIC_FIELD_TEXT, {})), "a[-b-]{+X+}c");
    EXPECT_FALSE(early.HasScripts());
    EXPECT_EQ(DumpRegions(early.GetScript(TOPIC_FIELD_TEXT, {})), "a[-b-]{+X+}c");
}

// A diff that fails when the scripts are first needed reaches the caller, who
// shows it; nothing half-made is kept and the next call tries again.
TEST(ElementDiffTest, AFailingDiffReachesTheCallerAndKeepsNothing) {
    IOLib::Topic oldTopic;
    IOLib::Topic newTopic;
    oldTopic.text.Assign("old");
    newTopic.text.Assign("new");
    CTopicDiff diff(&oldTopic, &newTopic);
    xdl_set_allocator(nullptr);  // every allocation of the engine fails
    EXPECT_THROW(diff.GetScript(TOPIC_FIELD_TEXT, {}), std::bad_alloc);
    InstallDiffAllocator();
    EXPECT_FALSE(diff.HasScripts());
    EXPECT_EQ(DumpRegions(diff.GetScript(TOPIC_FIELD_TEXT, {})), "[-old-]{+new+}");
}

// Many threads filling many records, and all of them the same record at once,
// give what one thread gives.
TEST(ElementDiffTest, RecordsFillFromManyThreadsAtOnce) {
    constexpr int kRecords = 64;
    constexpr int kThreads = 8;
    std::vector<IOLib::Topic> oldTopics(kRecords);
    std::vector<IOLib::Topic> newTopics(kRecords);
    std::vector<CTopicDiff> records;
    std::vector<CTopicDiff> expected;
    for (int i = 0; i < kRecords; ++i) {
        const std::string text(static_cast<std::size_t>(200 + i), static_cast<char>('a' + i % 7));
        oldTopics[i].text.Assign(text + "tail" + std::to_string(i));
        newTopics[i].text.Assign(std::to_string(i) + text.substr(3) + "end");
        records.emplace_back(&oldTopics[i], &newTopics[i]);
        expected.emplace_back(&oldTopics[i], &newTopics[i]);
    }
    CTopicDiff shared(&oldTopics[1], &newTopics[1]);
    std::vector<const CEditScript*> sharedSeen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            sharedSeen[t] = &shared.GetScript(TOPIC_FIELD_TEXT, {});
            for (int i = t; i < kRecords; i += kThreads) {
                records[i].GetScript(TOPIC_FIELD_TEXT, {});
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int i = 0; i < kRecords; ++i) {
        EXPECT_EQ(DumpRegions(records[i].GetScript(TOPIC_FIELD_TEXT, {})),
                  DumpRegions(expected[i].GetScript(TOPIC_FIELD_TEXT, {})))
            << i;
    }
    for (const CEditScript* seen : sharedSeen) {
        EXPECT_EQ(seen, &shared.GetScript(TOPIC_FIELD_TEXT, {}));  // one result, kept
    }
}

}  // namespace
