// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include "GuiTestSupport.h"
#include "iolib/Topic.h"
#include "tests/support/MadeScript.h"
#include "viewer/TopicFormView.h"

namespace {

using guitest::FormatsOf;
using guitest::TextOf;

using CMadeTopic = CMadeFields<CTopicDiff::Fields>;

std::pair<EditKind, std::string> Copy(std::string text) {
    return {EditKind::Copy, std::move(text)};
}
std::pair<EditKind, std::string> Del(std::string text) {
    return {EditKind::Deletion, std::move(text)};
}
std::pair<EditKind, std::string> Ins(std::string text) {
    return {EditKind::Insertion, std::move(text)};
}

struct ModeCase {
    const char* name;
    ScriptRuns regions;
    // The text shown and its formats, in merge, old-text and new-text mode.
    QString merged;
    std::string mergedFormats;
    QString oldText;
    QString newText;
};

void PrintTo(const ModeCase& c, std::ostream* out) {
    *out << c.name;
}

class TopicModes : public testing::TestWithParam<ModeCase> {
protected:
    void SetUp() override {
        m_diff = std::make_unique<CMadeTopic>(ScriptRuns{Copy("T")}, GetParam().regions);
        m_view.resize(600, 400);
        m_view.ShowTopic(&m_diff->m_fields, nullptr);
    }
    void Click(int id) { m_view.GetModeButton(id)->click(); }
    QTextEdit& Text() { return *m_view.GetField(IDC_TOPIC_TEXT); }

    std::unique_ptr<CMadeTopic> m_diff;
    CTopicFormView m_view;
};

TEST_P(TopicModes, MergeFormatsExactlyTheRegionsAndOtherModesArePlain) {
    const ModeCase& c = GetParam();
    EXPECT_EQ(TextOf(Text()), c.merged);
    EXPECT_EQ(FormatsOf(Text()), c.mergedFormats);

    Click(IDC_MODE_OLD_TEXT);
    EXPECT_EQ(TextOf(Text()), c.oldText);
    EXPECT_EQ(FormatsOf(Text()).find_first_not_of("c/"), std::string::npos) << FormatsOf(Text());

    Click(IDC_MODE_MERGE);
    EXPECT_EQ(FormatsOf(Text()), c.mergedFormats);

    Click(IDC_MODE_NEW_TEXT);
    EXPECT_EQ(TextOf(Text()), c.newText);
    EXPECT_EQ(FormatsOf(Text()).find_first_not_of("c/"), std::string::npos) << FormatsOf(Text());
}

INSTANTIATE_TEST_SUITE_P(
    Regions, TopicModes,
    testing::Values(ModeCase{"Replacement",
                             {Copy("ab"), Del("cd"), Ins("XY"), Copy("e")},
                             "abcdXYe",
                             "ccddiic",
                             "abcde",
                             "abXYe"},
                    ModeCase{"BreaksInsideRegions",
                             {Copy("a\r\nb"), Del("c\r\n"), Ins("d"), Copy("\r\ne")},
                             QString::fromUtf8("a\nbc↵\nd\ne"),  // the deleted break shows
                             "c/cdd/i/c",
                             "a\nbc\n\ne",
                             "a\nbd\ne"},
                    ModeCase{"BreakSplitBetweenRegions",
                             {Del("ab\r"), Copy("\nc"), Ins("\r"), Copy("\nz")},
                             QString::fromUtf8("ab←\nc←\nz"),  // each "\r" of its own kind
                             "ddd/ci/c",
                             "ab\nc\nz",
                             "\nc\nz"},
                    ModeCase{"ManyBreaksBefore",
                             {Copy("\r\n\r\n\r\n\r\nx"), Ins("y"), Copy("\r\n"), Del("z")},
                             "\n\n\n\nxy\nz",
                             "////ci/d",
                             "\n\n\n\nx\nz",
                             "\n\n\n\nxy\n"},
                    ModeCase{"Cyrillic",
                             {Copy("\xCF\xF0\xE8"), Del("\xE2"), Ins("\xE5\xF2")},
                             QString::fromUtf8("Привет"),
                             "cccdii",
                             QString::fromUtf8("Прив"),
                             QString::fromUtf8("Приет")},
                    ModeCase{"OnlyInserted", {Ins("new")}, "new", "iii", "", "new"},
                    // Every byte counts and shows: a zero byte as the symbol for null.
                    ModeCase{"ZeroBytes",
                             {Copy(std::string("same\0", 5)), Del("old"), Ins("new")},
                             QString::fromUtf8("same\u2400oldnew"),
                             "cccccdddiii",
                             QString::fromUtf8("same\u2400old"),
                             QString::fromUtf8("same\u2400new")},
                    ModeCase{"Empty", {}, "", "", "", ""}),
    [](const testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

TEST(TopicFormView, ChangedTopicStartsMergedWithModesEnabled) {
    const CMadeTopic diff({Copy("Same title")}, {Del("a"), Ins("b")});
    CTopicFormView view;
    view.ShowTopic(&diff.m_fields, nullptr);
    EXPECT_EQ(view.GetMode(), IDC_MODE_MERGE);
    EXPECT_TRUE(view.GetModeGroup()->isEnabled());
    for (const int id : {IDC_MODE_MERGE, IDC_MODE_OLD_TEXT, IDC_MODE_NEW_TEXT}) {
        EXPECT_TRUE(view.GetModeButton(id)->isEnabled()) << id;
    }
    // An unchanged title is one copy region: plain in every mode.
    for (const int id : {IDC_MODE_OLD_TEXT, IDC_MODE_NEW_TEXT, IDC_MODE_MERGE}) {
        view.GetModeButton(id)->click();
        EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TITLE)), "Same title") << id;
        EXPECT_EQ(FormatsOf(*view.GetField(IDC_TOPIC_TITLE)), "cccccccccc") << id;
    }
}

TEST(TopicFormView, OtherTopicIsPlainWithModesDisabled) {
    IOLib::Topic topic;
    topic.title.Assign("Intro \xC2\xE2\xE5\xE4\xE5\xED\xE8\xE5");
    topic.text.Assign("line 1\r\nline 2");
    CTopicFormView view;
    view.ShowTopic(nullptr, &topic);
    EXPECT_EQ(view.GetMode(), IDC_MODE_OLD_TEXT);
    EXPECT_FALSE(view.GetModeGroup()->isEnabled());
    for (const int id : {IDC_MODE_MERGE, IDC_MODE_OLD_TEXT, IDC_MODE_NEW_TEXT}) {
        EXPECT_FALSE(view.GetModeButton(id)->isEnabled()) << id;
    }
    EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TITLE)), QString::fromUtf8("Intro Введение"));
    EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TEXT)), "line 1\nline 2");
    EXPECT_EQ(FormatsOf(*view.GetField(IDC_TOPIC_TEXT)), "cccccc/cccccc");
}

TEST(TopicFormView, FieldsAreReadOnlyInAFixedPitchFontOfTwelvePixels) {
    CTopicFormView view;
    for (const int id : {IDC_TOPIC_TITLE, IDC_TOPIC_TEXT}) {
        const QTextEdit* field = view.GetField(id);
        EXPECT_TRUE(field->isReadOnly()) << id;
        const QFontInfo font(field->font());
        EXPECT_EQ(font.family(), "Liberation Mono") << id;
        EXPECT_TRUE(font.fixedPitch()) << id;
        EXPECT_EQ(font.pixelSize(), CTopicFormView::kFieldFontPixels) << id;
    }
}

// Resizes the view and lets it lay out its scroll bars, which it does through
// posted events.
void ResizeView(CTopicFormView& view, int width, int height) {
    view.resize(width, height);
    QCoreApplication::processEvents();
}

TEST(TopicFormView, TextFieldFollowsTheHeightWithItsMargin) {
    CTopicFormView view;
    view.show();  // a hidden widget gets its size changes only when shown
    QTextEdit* text = view.GetField(IDC_TOPIC_TEXT);
    QTextEdit* title = view.GetField(IDC_TOPIC_TITLE);
    const QRect titleBefore = title->geometry();
    const QRect textBefore = text->geometry();

    ResizeView(view, 700, 500);
    EXPECT_EQ(text->geometry().top(), textBefore.top());
    EXPECT_EQ(text->geometry().width(), textBefore.width());
    EXPECT_EQ(text->geometry().top() + text->geometry().height(),
              500 - CTopicFormView::kTextFieldMargin);
    EXPECT_EQ(title->geometry(), titleBefore);

    // Too low for the margin: the field keeps the height it had.
    const int height = text->height();
    ResizeView(view, 700, textBefore.top() + CTopicFormView::kTextFieldMargin - 1);
    EXPECT_EQ(text->height(), height);
}

TEST(TopicFormView, ScrollsWhenThePaneIsSmallerThanTheForm) {
    CTopicFormView view;
    view.show();
    ResizeView(view, 700, 500);
    EXPECT_FALSE(view.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());

    // Narrower and lower than the form: both bars, and every control can be
    // scrolled to, the right end of the fields included.
    ResizeView(view, 300, 120);
    EXPECT_TRUE(view.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    const QRect text = view.GetField(IDC_TOPIC_TEXT)->geometry();
    EXPECT_GE(view.widget()->width(), text.right() + 1);
    EXPECT_GE(view.widget()->height(), text.bottom() + 1);
}

// A long text is laid out from the event loop after the field is filled. Each
// refill, from a field scrolled to its end with the cursor there, starts at the
// top with the cursor at the start, keeps a page as wide as the field, and ends with
// every line laid out where the text's end is asked for.
TEST(TopicFormView, RefilledLongTextStartsAtTheTopAndIsLaidOutToTheEnd) {
    ScriptRuns regions;
    for (int line = 0; line < 2000; ++line) {
        regions.push_back(Copy("line "));
        regions.push_back(Del("old"));
        regions.push_back(Ins("new\r\n"));
    }
    const CMadeTopic diff({Copy("T")}, regions);
    IOLib::Topic topic;
    topic.title.Assign("Other");
    std::string lines;
    for (int line = 0; line < 2000; ++line) {
        lines += "plain line\r\n";
    }
    topic.text.Assign(lines.c_str());
    CTopicFormView view;
    view.show();
    ResizeView(view, 700, 500);
    QTextEdit& text = *view.GetField(IDC_TOPIC_TEXT);
    const auto refills = {
        std::function<void()>([&] { view.ShowTopic(&diff.m_fields, nullptr); }),
        std::function<void()>([&] { view.GetModeButton(IDC_MODE_NEW_TEXT)->click(); }),
        std::function<void()>([&] { view.GetModeButton(IDC_MODE_MERGE)->click(); }),
        std::function<void()>([&] { view.ShowTopic(nullptr, &topic); }),
    };
    int step = 0;
    for (const auto& refill : refills) {
        refill();
        QCoreApplication::processEvents();
        EXPECT_EQ(text.textCursor().position(), 0) << step;
        EXPECT_FALSE(text.textCursor().hasSelection()) << step;
        EXPECT_EQ(text.verticalScrollBar()->value(), 0) << step;
        // The page is as wide as the field's inside, whether a scroll bar shows.
        EXPECT_EQ(text.document()->pageSize().width(), text.viewport()->width()) << step;
        // The end of the text: all of it laid out, a line per line of text.
        text.moveCursor(QTextCursor::End);
        const QTextBlock last = text.document()->lastBlock();
        EXPECT_EQ(text.document()->blockCount(), 2001) << step;
        ASSERT_NE(last.layout(), nullptr);
        EXPECT_EQ(last.layout()->lineCount(), 1) << step;
        EXPECT_GT(text.verticalScrollBar()->value(), 0) << step;
        EXPECT_GE(text.cursorRect().bottom(), 0) << step;
        EXPECT_LE(text.cursorRect().bottom(), text.viewport()->height()) << step;
        // Back to the top: a change of mode keeps the line at the top where it is.
        text.moveCursor(QTextCursor::Start);
        ++step;
    }
}

// The places that "next change" selects come from the script: neighbouring
// deleted and inserted runs are one place, also across one kept line break,
// and the positions are those of the merged field as shown.
TEST(TopicFormView, PlacesOfAMergedFieldComeFromItsScript) {
    const CMadeTopic diff({Copy("T")},
                          {Copy("ab"), Del("cd"), Ins("ef"), Copy("gh"), Del("ij"), Ins("kl"),
                           Copy("\r\n"), Ins("q"), Copy("mn\r\nop"), Ins("r")});
    CTopicFormView view;
    view.ShowTopic(&diff.m_fields, nullptr);
    EXPECT_EQ(TextOf(*view.GetField(IDC_TOPIC_TEXT)), "abcdefghijkl\nqmn\nopr");
    const std::vector<CTextPlace> expected = {{2, 6}, {8, 14}, {19, 20}};
    EXPECT_EQ(view.GetPlaces(IDC_TOPIC_TEXT), expected);
    EXPECT_TRUE(view.GetPlaces(IDC_TOPIC_TITLE).empty());
    // The old and new texts have no places to step through.
    view.GetModeButton(IDC_MODE_NEW_TEXT)->click();
    EXPECT_TRUE(view.GetPlaces(IDC_TOPIC_TEXT).empty());
    view.GetModeButton(IDC_MODE_MERGE)->click();
    EXPECT_EQ(view.GetPlaces(IDC_TOPIC_TEXT), expected);
}

}  // namespace
