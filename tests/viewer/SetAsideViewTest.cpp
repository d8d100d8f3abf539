// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of differences set aside: pale pictures, words of
// their own, grey runs, counts apart, and no place in "only differences".
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GuiTestSupport.h"
#include "compare/DiffCounts.h"
#include "compare/Matching.h"
#include "session/TreeFilter.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/ItemText.h"
#include "viewer/StateImages.h"
#include "viewer/TopicFormView.h"

namespace {

struct Compared {
    Compared(const std::string& oldDesc, const std::string& newDesc, unsigned ignore)
        : oldHelp(guitest::HelpFrom(oldDesc)), newHelp(guitest::HelpFrom(newDesc)) {
        options.ignore = ignore;
        differs = CompareHelp(oldHelp.get(), newHelp.get(), root, options);
    }
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    CDiffOptions options;
    CFolderDiff root;
    bool differs = false;
};

const char* const kOld = "folder Quiet\n  topic q\n    | Hello\ntopic loud\n  | cat\n";
const char* const kNew = "folder Quiet\n  topic q\n    | HELLO\ntopic loud\n  | dog\n";

TEST(SetAsideView, ItemsHaveThePalePicturesAndSayWhy) {
    Compared c(kOld, kNew, IGNORE_CASE);
    ASSERT_TRUE(c.differs);
    CDiffTreeModel model(c.root);
    const QModelIndex folder = guitest::FindLabel(model, "Quiet");
    const QModelIndex topic = guitest::FindLabel(model, "q");
    ASSERT_TRUE(folder.isValid() && topic.isValid());
    EXPECT_EQ(model.GetImage(folder), IMAGE_IGNORED_FOLDER);
    EXPECT_EQ(model.GetSelectedImage(folder), IMAGE_IGNORED_FOLDER_SELECTED);
    EXPECT_EQ(model.GetImage(topic), IMAGE_IGNORED_TOPIC);
    // The tooltip ends with the state, the description starts with it.
    const QString state = QString::fromUtf8("Тема изменена только в том, что не учитывается");
    EXPECT_EQ(topic.data(Qt::ToolTipRole).toString().split('\n').last(), state);
    EXPECT_TRUE(topic.data(Qt::AccessibleDescriptionRole).toString().startsWith(state + "; "));
    // Without the option the same pair is an ordinary change.
    Compared plain(kOld, kNew, IGNORE_NONE);
    CDiffTreeModel plainModel(plain.root);
    EXPECT_EQ(plainModel.GetImage(guitest::FindLabel(plainModel, "q")), IMAGE_CHANGED_TOPIC);
}

TEST(SetAsideView, OnlyDifferencesPassesOverThem) {
    Compared c(kOld, kNew, IGNORE_CASE);
    const CTreeFilter only(true, nullptr);
    std::vector<std::string> kept;
    WalkComparison(c.root, [&](const CDiffItem& item, int depth) {
        if (only.Keeps(item, depth == 0) && depth > 0) {
            kept.push_back(LabelOf(item).toStdString());
        }
        return only.MayHoldKept(CMoveItem(item, CMoves()), item.GetChildCount() > 0);
    });
    EXPECT_EQ(kept, std::vector<std::string>{"loud"});
}

TEST(SetAsideView, TheTopicShowsTheSetAsideRunsGrey) {
    Compared c("topic t\n  | Hello cat\n", "topic t\n  | HELLO dog\n", IGNORE_CASE);
    ASSERT_EQ(c.root.m_changedElements.size(), 1u);
    CTopicFormView view;
    view.ShowTopic(&c.root.m_changedElements[0].GetScripts(c.options), nullptr);
    EXPECT_EQ(guitest::TextOf(*view.GetField(IDC_TOPIC_TEXT)), QString("HelloELLO catdog"));
    EXPECT_EQ(guitest::FormatsOf(*view.GetField(IDC_TOPIC_TEXT)), "cDDDDIIIIcdddiii");
}

TEST(SetAsideView, TheCountsListThemApart) {
    Compared c(kOld, kNew, IGNORE_CASE);
    const CComparisonCounts counts(c.root);
    EXPECT_EQ(CDiffStatusBar::TotalsText(counts.GetTotals(), c.differs),
              QString::fromUtf8("Изменено тем: 1, удалено: 0, добавлено: 0; папок удалено: 0, "
                                "добавлено: 0; изменено только в том, что не учитывается, "
                                "тем: 1, папок: 1"));
    Compared quiet("topic q\n  | Hello\n", "topic q\n  | HELLO\n", IGNORE_CASE);
    EXPECT_FALSE(quiet.differs);
    const CComparisonCounts quietCounts(quiet.root);
    EXPECT_NE(CDiffStatusBar::TotalsText(quietCounts.GetTotals(), quiet.differs),
              QString::fromUtf8("Файлы совпадают"));  // they differ, if only in that
    Compared same("topic q\n  | Hello\n", "topic q\n  | Hello\n", IGNORE_CASE);
    EXPECT_EQ(CDiffStatusBar::TotalsText(CComparisonCounts(same.root).GetTotals(), same.differs),
              QString::fromUtf8("Файлы совпадают"));
}

}  // namespace
