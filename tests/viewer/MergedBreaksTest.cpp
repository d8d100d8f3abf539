// SPDX-License-Identifier: GPL-3.0-or-later
// Line breaks in the merge mode: a deleted or inserted break, whole or half of
// a "\r\n", always shows, and a lone "\r" or "\n" is told from a "\r\n".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QRadioButton>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "textdiff/CharDiff.h"
#include "viewer/MergedText.h"
#include "viewer/TopicFormView.h"

namespace {

using guitest::FormatsOf;
using guitest::TextOf;

struct BreakCase {
    const char* name;
    std::string oldText;
    std::string newText;
    // The merged text as shown (← a lone "\r", ↓ a lone "\n", ↵ a whole "\r\n"
    // changed) and each character's format ('/' a line break).
    const char* shown;
    std::string formats;
};

void PrintTo(const BreakCase& c, std::ostream* out) {
    *out << c.name;
}

class MergedBreaks : public testing::TestWithParam<BreakCase> {};

TEST_P(MergedBreaks, EveryChangedBreakIsVisible) {
    const BreakCase& c = GetParam();
    CTopicDiff::Fields fields;
    fields[TOPIC_FIELD_TITLE] = CEditScript::Unchanged("T", "T");
    fields[TOPIC_FIELD_TEXT] = DiffCharacters(c.oldText, c.newText);
    CTopicFormView view;
    view.ShowTopic(&fields, nullptr);
    const QTextEdit& text = *view.GetField(IDC_TOPIC_TEXT);
    EXPECT_EQ(TextOf(text), QString::fromUtf8(c.shown));
    EXPECT_EQ(FormatsOf(text), c.formats);

    // Whatever the runs, each deleted or inserted one marks a character.
    std::vector<int> positions;
    const CEditScript& script = fields[TOPIC_FIELD_TEXT];
    DecodeMergedText(script, positions);
    std::size_t start = 0;
    for (const CEditRun& run : script.Runs()) {
        const std::size_t end = start + run.length;
        if (run.IsChange()) {
            EXPECT_LT(positions[start], positions[end]) << "run at byte " << start;
        }
        start = end;
    }
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, MergedBreaks,
    testing::Values(
        // A "\r" inserted before a kept "\n", and deleted from before one.
        BreakCase{"CrInserted", "a\nb", "a\r\nb", "a←\nb", "ci/c"},
        BreakCase{"CrDeleted", "a\r\nb", "a\nb", "a←\nb", "cd/c"},
        BreakCase{"CrOfCrCrLfDeleted", "a\r\r\nb", "a\r\nb", "a←\n←\nb", "cc/d/c"},
        // A lone "\r" replaced by a lone "\n": both show, in their formats.
        BreakCase{"CrReplacedByLf", "a\rb", "a\nb", "a←↓\nb", "cdi/c"},
        BreakCase{"CrLfDeleted", "a\r\nb", "ab", "a↵\nb", "cd/c"},
        BreakCase{"CrLfInserted", "ab", "a\r\nb", "a↵\nb", "ci/c"},
        // Kept breaks: a "\r\n" is a plain break, a lone one shows its sign.
        BreakCase{"KeptCrLf", "a\r\nb", "a\r\nc", "a\nbc", "c/di"},
        BreakCase{"KeptLoneBreaks", "a\rb\nc", "a\rb\nd", "a←\nb↓\ncd", "cc/cc/di"}),
    [](const testing::TestParamInfo<BreakCase>& info) { return info.param.name; });

TEST(MergedBreaks, OtherModesShowTheTextsPlain) {
    const std::string oldText = "a\rb";
    const std::string newText = "a\r\nb";
    CTopicDiff::Fields fields;
    fields[TOPIC_FIELD_TEXT] = DiffCharacters(oldText, newText);
    CTopicFormView view;
    view.ShowTopic(&fields, nullptr);
    view.GetModeButton(IDC_MODE_OLD_TEXT)->click();
    EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TEXT)), "a\nb");
    view.GetModeButton(IDC_MODE_NEW_TEXT)->click();
    EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TEXT)), "a\nb");
}

}  // namespace
