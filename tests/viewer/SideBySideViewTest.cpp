// SPDX-License-Identifier: GPL-3.0-or-later
// "Рядом": the old and the new text side by side, their rows lined up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QWheelEvent>

#include "GuiTestSupport.h"
#include "tests/support/MadeScript.h"
#include "textdiff/CharDiff.h"
#include "viewer/HelpTextEdit.h"
#include "viewer/SideBySideView.h"

namespace {

// Prose of `lines` lines of 1 to 40 words, from a seed.
std::string Prose(unsigned seed, int lines) {
    static const char* const kWords[] = {"окно",  "файл",  "справка", "раздел", "Windows",
                                         "найти", "текст", "и",       "строка", "параметр"};
    std::string text;
    unsigned state = seed;
    for (int line = 0; line < lines; ++line) {
        state = state * 1103515245u + 12345u;
        for (unsigned words = 1 + (state >> 16) % 40; words-- > 0;) {
            state = state * 1103515245u + 12345u;
            text += kWords[(state >> 16) % 10];
            text += ' ';
        }
        text += "\r\n";
    }
    return text;
}

struct CFields {
    CFields(const std::string& oldText, const std::string& newText)
        : oldTitle("Title"), newTitle("Title"), oldText(oldText), newText(newText) {
        fields[TOPIC_FIELD_TITLE] = DiffCharacters(this->oldTitle, this->newTitle);
        fields[TOPIC_FIELD_TEXT] = DiffCharacters(this->oldText, this->newText);
    }
    std::string oldTitle, newTitle, oldText, newText;
    CTopicDiff::Fields fields;
};

qreal TopOf(const QTextEdit& edit, int block) {
    QTextDocument* document = edit.document();
    return document->documentLayout()->blockBoundingRect(document->findBlockByNumber(block)).top();
}

TEST(SideBySideView, TheRowsOfBothSidesLineUpAtEveryWidth) {
    const CFields fields(Prose(1, 60), Prose(2, 50));
    CSideBySideView view;
    view.resize(900, 500);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowScripts(fields.fields);
    for (const int width : {900, 500, 1400}) {
        view.resize(width, 500);
        // Lined up anew once the fields have their new width.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QTextEdit& left = *view.GetText(TEXT_OLD);
        const QTextEdit& right = *view.GetText(TEXT_NEW);
        const std::size_t rows = view.GetRows().rows.size();
        ASSERT_EQ(left.document()->blockCount(), static_cast<int>(rows));
        ASSERT_EQ(right.document()->blockCount(), static_cast<int>(rows));
        for (std::size_t row = 0; row < rows; ++row) {
            ASSERT_EQ(TopOf(left, static_cast<int>(row)), TopOf(right, static_cast<int>(row)))
                << "row " << row << " at " << width;
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(left.document()->documentLayout()->documentSize().height(),
                  right.document()->documentLayout()->documentSize().height());
        EXPECT_EQ(left.verticalScrollBar()->maximum(), right.verticalScrollBar()->maximum());
    }
}

}  // namespace

namespace {

using CMadeTopic = CMadeFields<CTopicDiff::Fields>;

// Each side shows its own text: deletions struck through in red on the left,
// insertions underlined in blue on the right, a changed break as its sign, a
// line of one side facing a band on the other.
TEST(SideBySideView, EachSideShowsItsOwnTextWithItsChanges) {
    const CMadeTopic topic(
        {{EditKind::Copy, "T "}, {EditKind::Deletion, "old"}, {EditKind::Insertion, "new"}},
        {{EditKind::Copy, "same\r\nab"},
         {EditKind::Deletion, "cd"},
         {EditKind::Insertion, "XY"},
         {EditKind::Copy, "\r\n"},
         {EditKind::Deletion, "gone\r\n"},
         {EditKind::Copy, "end"},
         {EditKind::Insertion, "\r\nmore"}});
    CSideBySideView view;
    view.resize(700, 300);
    view.show();
    view.ShowScripts(topic.m_fields);
    const QTextEdit& left = *view.GetText(TEXT_OLD);
    const QTextEdit& right = *view.GetText(TEXT_NEW);
    EXPECT_EQ(guitest::TextOf(left), QString::fromUtf8("same\nabcd\ngone\u21B5\nend\n"));
    EXPECT_EQ(guitest::FormatsOf(left), "cccc/ccdd/ddddd/ccc/");
    EXPECT_EQ(guitest::TextOf(right), QString::fromUtf8("same\nabXY\n\nend\u21B5\nmore"));
    EXPECT_EQ(guitest::FormatsOf(right), "cccc/ccii//ccci/iiii");
    // The deleted line faces a band, and so does the inserted one.
    EXPECT_EQ(view.GetText(TEXT_OLD)->GetBands(), std::vector<int>{4});
    EXPECT_EQ(view.GetText(TEXT_NEW)->GetBands(), std::vector<int>{2});
    EXPECT_EQ(guitest::FormatsOf(*view.GetTitle(TEXT_OLD)), "ccddd");
    EXPECT_EQ(guitest::FormatsOf(*view.GetTitle(TEXT_NEW)), "cciii");
    for (const TextSide side : {TEXT_OLD, TEXT_NEW}) {
        EXPECT_FALSE(view.GetText(side)->accessibleName().isEmpty());
        EXPECT_FALSE(view.GetTitle(side)->accessibleName().isEmpty());
        EXPECT_EQ(view.GetText(side)->lineWrapMode(), QTextEdit::WidgetWidth);
        EXPECT_EQ(view.GetText(side)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }
}

// Both sides scroll together by the scroll bar, the wheel and the keys.
TEST(SideBySideView, BothSidesScrollTogether) {
    const CFields fields(Prose(3, 200), Prose(4, 180));
    CSideBySideView view;
    view.resize(800, 300);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.ShowScripts(fields.fields);
    QCoreApplication::processEvents();
    QScrollBar& left = *view.GetText(TEXT_OLD)->verticalScrollBar();
    QScrollBar& right = *view.GetText(TEXT_NEW)->verticalScrollBar();
    ASSERT_GT(right.maximum(), 0);
    right.setValue(right.maximum() / 2);
    EXPECT_EQ(left.value(), right.value());

    QWidget* leftView = view.GetText(TEXT_OLD)->viewport();
    QWheelEvent wheel(QPointF(10, 10), leftView->mapToGlobal(QPointF(10, 10)), QPoint(),
                      QPoint(0, -3 * QWheelEvent::DefaultDeltasPerStep), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const int before = left.value();
    QApplication::sendEvent(leftView, &wheel);
    EXPECT_GT(left.value(), before);
    EXPECT_EQ(right.value(), left.value());

    view.GetText(TEXT_NEW)->setFocus();
    const int middle = right.value();
    QTest::keyClick(view.GetText(TEXT_NEW), Qt::Key_End, Qt::ControlModifier);
    EXPECT_GT(right.value(), middle);
    EXPECT_EQ(left.value(), right.value());
}

}  // namespace
