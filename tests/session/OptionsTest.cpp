// SPDX-License-Identifier: GPL-3.0-or-later
// A session given its files compared anew with other options: the current
// item stays, the counts and the steps follow the new comparison.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SessionFixture.h"

namespace {

using sessiontest::Act;
using sessiontest::Compare;
using sessiontest::CRecorder;
using sessiontest::CSessionOf;
using sessiontest::Shown;

const char* const kOld = R"(root Root
folder Quiet
  topic Q one
    | Hello
topic Loud
  | cat
topic Case
  | ABC
)";

const char* const kNew = R"(root Root
folder Quiet
  topic Q one
    | HELLO
topic Loud
  | dog
topic Case
  | abc
)";

TEST(SessionOptions, ANewComparisonKeepsTheCurrentItemAndTakesItsOptions) {
    CSessionOf s(kOld, kNew);
    s.session.SetGranularity(DiffGranularity::Word);
    EXPECT_EQ(Act(s.session, "select Case"), "Case");
    EXPECT_EQ(s.session.GetTotals().items.changedTopics, 3u);
    CRecorder told(s.session);

    CDiffOptions options = s.session.GetOptions();  // in the granularity chosen
    options.ignore = IGNORE_CASE;
    s.session.Replace(Compare(kOld, kNew, nullptr, options));
    EXPECT_EQ(told.Take(), (std::vector<std::string>{"relaying", "relaid", "current"}));
    EXPECT_EQ(sessiontest::Position(s.session), "Case");  // found again by its label
    EXPECT_EQ(s.session.GetOptions().ignore, unsigned{IGNORE_CASE});
    EXPECT_EQ(s.session.GetOptions().granularity, DiffGranularity::Word);
    EXPECT_EQ(s.session.GetTotals().items.changedTopics, 1u);
    EXPECT_EQ(s.session.GetTotals().items.ignoredTopics, 2u);
    EXPECT_TRUE(s.session.Differs());
    // The steps and "only the differences" pass over what is set aside.
    EXPECT_EQ(Act(s.session, "next"), "Loud [catdog]");
    EXPECT_EQ(Act(s.session, "next"), "Loud [catdog] !");
    EXPECT_EQ(Act(s.session, "only on"), "Loud [catdog]");
    EXPECT_EQ(Shown(s.session), (std::vector<std::string>{"Root", "  Loud"}));
    // The shown topic's scripts are made for the options: the case is minor.
    EXPECT_EQ(Act(s.session, "select Case"), "Case");
    ASSERT_NE(s.session.GetShown().scripts, nullptr);
    EXPECT_FALSE((*s.session.GetShown().scripts)[TOPIC_FIELD_TEXT].HasMajorChange());
    EXPECT_TRUE((*s.session.GetShown().scripts)[TOPIC_FIELD_TEXT].HasChange());
}

}  // namespace
