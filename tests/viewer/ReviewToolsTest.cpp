// SPDX-License-Identifier: GPL-3.0-or-later
// The reviewer's tools of a comparison window, on the real widgets: marks in
// the tree (a click on the check, Space, the menu), notes, the count, what the
// store keeps between windows, the export and the word counts.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "GuiTestSupport.h"
#include "compare/Matching.h"
#include "segments/ComparisonWords.h"
#include "tests/support/TempFile.h"
#include "viewer/DiffFilterProxy.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/FrameTools.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/ReviewTools.h"
#include "viewer/StatsDialog.h"

namespace {

using guitest::HelpFrom;

// Differing topics: Gone (removed), Edited and Fresh (in Folder), New (added).
const char* const kOldHelp = R"(folder Folder
  topic Edited old words
    | Первый абзац.
  topic Kept same
topic Gone removed
  | Удалённый текст.
)";
const char* const kNewHelp = R"(folder Folder
  topic Edited new words
    | Первый абзац!
  topic Kept same
  topic Fresh new
    | Новый текст.
topic New added
  | Добавленный раздел.
)";

class ReviewToolsTest : public ::testing::Test {
protected:
    std::unique_ptr<CHelpDiffFrame> Open(bool withStore = true) {
        auto frame = std::make_unique<CHelpDiffFrame>(HelpFrom(kOldHelp), HelpFrom(kNewHelp));
        frame->Create("review");
        frame->resize(CHelpDiffFrame::kFrameWidth, 500);
        if (withStore) {
            frame->OpenReview(m_dir.File("review"), "/x/old.zhp", "/x/new.zhp");
        }
        frame->show();
        QApplication::setActiveWindow(frame.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        frame->GetTreeView()->setFocus();
        return frame;
    }

    static CDiffTreeModel& Model(CHelpDiffFrame& frame) {
        return *frame.GetTreeView()->GetDiffModel();
    }
    static QModelIndex At(CHelpDiffFrame& frame, std::vector<QString> path) {
        return guitest::IndexAtPath(Model(frame), path);
    }
    static Qt::CheckState Check(CHelpDiffFrame& frame, std::vector<QString> path) {
        return static_cast<Qt::CheckState>(At(frame, path).data(Qt::CheckStateRole).toInt());
    }
    // Makes an item current as a click on it does.
    static void Select(CHelpDiffFrame& frame, std::vector<QString> path) {
        const ItemNode node = Model(frame).NodeOf(At(frame, path));
        frame.GetSession().Select(node);
    }
    static QString Progress(CHelpDiffFrame& frame) {
        return frame.GetReviewTools()->GetProgressLabel()->text();
    }

    TestSupport::TempDir m_dir;
};

TEST_F(ReviewToolsTest, MarksItemsByTheirCheckBySpaceAndByTheMenu) {
    auto frame = Open();
    CReviewTools& review = *frame->GetReviewTools();
    EXPECT_EQ(Progress(*frame), "проверено 0 из 4");
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Unchecked);
    EXPECT_TRUE(Model(*frame).flags(At(*frame, {"Gone"})) & Qt::ItemIsUserCheckable);

    // A click on the check sets the model's check state.
    ASSERT_TRUE(Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole));
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Checked);
    EXPECT_EQ(Progress(*frame), "проверено 1 из 4");

    // Space in the tree marks the current item; the menu's entry shows it.
    Select(*frame, {"New"});
    EXPECT_FALSE(review.GetCheckAction()->isChecked());
    QTest::keyClick(frame->GetTreeView(), Qt::Key_Space);
    EXPECT_EQ(Check(*frame, {"New"}), Qt::Checked);
    EXPECT_TRUE(review.GetCheckAction()->isChecked());
    EXPECT_TRUE(frame->GetTreeView()->actions().contains(review.GetCheckAction()));
    EXPECT_EQ(Progress(*frame), "проверено 2 из 4");

    // A folder with all of it; unmarking one topic unmarks the folder.
    Select(*frame, {"Folder"});
    review.GetCheckAction()->trigger();
    for (const char* topic : {"Edited", "Kept", "Fresh"}) {
        EXPECT_EQ(Check(*frame, {"Folder", topic}), Qt::Checked) << topic;
    }
    EXPECT_EQ(Progress(*frame), "проверено 4 из 4");
    Model(*frame).setData(At(*frame, {"Folder", "Fresh"}), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_EQ(Check(*frame, {"Folder"}), Qt::Unchecked);
    EXPECT_EQ(Check(*frame, {"Folder", "Edited"}), Qt::Checked);
    EXPECT_EQ(Progress(*frame), "проверено 3 из 4");
    EXPECT_FALSE(review.GetCheckAction()->isChecked());
}

TEST_F(ReviewToolsTest, ShowsOnlyWhatIsNotCheckedYet) {
    auto frame = Open();
    CReviewTools& review = *frame->GetReviewTools();
    Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
    Model(*frame).setData(At(*frame, {"Folder", "Kept"}), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(frame->GetTreeView()->actions().contains(review.GetOnlyUncheckedAction()));
    review.GetOnlyUncheckedAction()->trigger();
    auto shown = [&] {
        QStringList labels;
        QTreeView& view = *frame->GetTreeView();
        view.expandAll();
        for (QModelIndex at = view.model()->index(0, 0); at.isValid(); at = view.indexBelow(at)) {
            labels << at.data().toString();
        }
        return labels;
    };
    EXPECT_EQ(shown(), (QStringList{"", "Folder", "Fresh", "Edited", "New"}));
    // Checking more hides it at once; a checked folder goes with all of it.
    Select(*frame, {"New"});
    QTest::keyClick(frame->GetTreeView(), Qt::Key_Space);
    EXPECT_EQ(shown(), (QStringList{"", "Folder", "Fresh", "Edited"}));
    Model(*frame).setData(At(*frame, {"Folder"}), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(shown(), (QStringList{""}));
    // Off, everything again.
    review.GetOnlyUncheckedAction()->trigger();
    EXPECT_EQ(shown().size(), 7);
}

// Laying the tree out with the moves and back makes every node anew: the
// checks and the note stay with their items.
TEST_F(ReviewToolsTest, MarksStayThroughTheTreeLaidOutAnew) {
    auto frame = Open();
    Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
    Select(*frame, {"New"});
    frame->GetReviewTools()->GetNoteField()->setText("a note");
    CComparisonSession& session = frame->GetSession();
    for (const bool moves : {true, false}) {
        session.SetShowMoves(moves);
        ASSERT_TRUE(guitest::WaitUntil([&] { return !session.IsSearchingMoves(); }));
        EXPECT_EQ(session.IsShowingMoves(), moves);
        EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Checked) << moves;
        EXPECT_EQ(Check(*frame, {"New"}), Qt::Unchecked) << moves;
        EXPECT_EQ(Progress(*frame), "проверено 1 из 4") << moves;
        Select(*frame, {"New"});
        EXPECT_EQ(frame->GetReviewTools()->GetNoteField()->text(), "a note") << moves;
    }
}

std::shared_ptr<const CHelpComparison> Compared(const char* oldDesc, const char* newDesc) {
    auto comparison = std::make_shared<CHelpComparison>();
    comparison->oldHelp = HelpFrom(oldDesc);
    comparison->newHelp = HelpFrom(newDesc);
    comparison->differs =
        CompareHelp(comparison->oldHelp.get(), comparison->newHelp.get(), comparison->rootDiff);
    return comparison;
}

// The window reads its files again: the same contents keep their review, new
// contents offer to take the marks over.
TEST_F(ReviewToolsTest, AComparisonReadAgainFindsItsReview) {
    auto frame = Open();
    CReviewTools& review = *frame->GetReviewTools();
    Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
    review.GetOnlyUncheckedAction()->trigger();

    frame->GetSession().Replace(Compared(kOldHelp, kNewHelp));
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Checked);
    EXPECT_EQ(Progress(*frame), "проверено 1 из 4");
    EXPECT_FALSE(review.GetCarryOverAction()->isVisible());
    EXPECT_FALSE(guitest::IndexAtPath(Model(*frame), {"Gone"}).isValid() &&
                 frame->GetTreeView()->GetFilter()->mapFromSource(At(*frame, {"Gone"})).isValid());

    const std::string edited = std::string(kNewHelp) + "topic Later added\n";
    frame->GetSession().Replace(Compared(kOldHelp, edited.c_str()));
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Unchecked);
    EXPECT_EQ(Progress(*frame), "проверено 0 из 5");
    EXPECT_TRUE(review.GetStoreMessage().contains("другой их версии"));
    ASSERT_TRUE(review.GetCarryOverAction()->isVisible());
    review.GetCarryOverAction()->trigger();
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Checked);
    EXPECT_EQ(Progress(*frame), "проверено 1 из 5");
}

TEST_F(ReviewToolsTest, KeepsMarksAndNotesForTheSameFilesInAnotherWindow) {
    {
        auto frame = Open();
        Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
        Select(*frame, {"Folder", "Edited"});
        QLineEdit& note = *frame->GetReviewTools()->GetNoteField();
        EXPECT_TRUE(note.isEnabled());
        EXPECT_EQ(note.accessibleName(), "Заметка");
        note.setFocus();
        note.setText("уточнить термин");         // as typed
        QTest::keyClick(&note, Qt::Key_Return);  // the note is kept as it is finished
        // Another item shows its own note, the first one comes back with its own.
        Select(*frame, {"New"});
        EXPECT_EQ(note.text(), "");
        Select(*frame, {"Folder", "Edited"});
        EXPECT_EQ(note.text(), "уточнить термин");
    }
    auto again = Open();
    EXPECT_EQ(Check(*again, {"Gone"}), Qt::Checked);
    EXPECT_EQ(Check(*again, {"New"}), Qt::Unchecked);
    EXPECT_EQ(Progress(*again), "проверено 1 из 4");
    Select(*again, {"Folder", "Edited"});
    EXPECT_EQ(again->GetReviewTools()->GetNoteField()->text(), "уточнить термин");
    EXPECT_TRUE(again->GetReviewTools()->GetStoreMessage().isEmpty());
}

TEST_F(ReviewToolsTest, SaysWhenTheStoreIsDamagedAndLeavesIt) {
    {
        auto frame = Open();
        Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
    }
    // Whatever the one file of the folder is, it is this pair's review.
    std::string file;
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.File("review"))) {
        file = entry.path().string();
    }
    ASSERT_FALSE(file.empty());
    { std::ofstream(file, std::ios::trunc) << "damaged"; }
    auto frame = Open();
    const QString message = frame->GetReviewTools()->GetStoreMessage();
    EXPECT_TRUE(message.contains("повреждён")) << message.toStdString();
    // It stays in sight beside the note, whatever is selected.
    Select(*frame, {"New"});
    EXPECT_EQ(frame->GetReviewTools()->GetStoreLabel()->toolTip(), message);
    EXPECT_TRUE(frame->GetReviewTools()->GetStoreLabel()->isVisible());
    EXPECT_EQ(Check(*frame, {"Gone"}), Qt::Unchecked);
    // Marking still works in the window, but the file stays as it is.
    Model(*frame).setData(At(*frame, {"New"}), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(TestSupport::ReadFileBytes(file), "damaged");
    EXPECT_TRUE(frame->GetReviewTools()->GetStoreMessage().contains("не перезаписывается"));
}

TEST_F(ReviewToolsTest, ExportsTheChangeListWithTheMarks) {
    auto frame = Open(false);
    Model(*frame).setData(At(*frame, {"Gone"}), Qt::Checked, Qt::CheckStateRole);
    Select(*frame, {"New"});
    frame->GetReviewTools()->GetNoteField()->setText("спросить автора, \"срочно\"");
    Select(*frame, {"Gone"});  // the note is kept when another item is chosen
    QString error;
    const std::string path = m_dir.File("changes.csv");
    ASSERT_TRUE(frame->GetReviewTools()->ExportCsv(QString::fromStdString(path), error))
        << error.toStdString();
    const std::string csv = TestSupport::ReadFileBytes(path);
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBFpath,field,segment,state,similarity,old_text,new_text,"
                        "old_words,new_words,changed_words,reviewed,note\r\n",
                        0),
              0u)
        << csv;
    EXPECT_NE(csv.find("Gone,title,0,deleted,,Gone removed,,2,0,2,1,\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(
        csv.find("New,title,0,new,,,New added,0,2,2,0,\"спросить автора, \"\"срочно\"\"\"\r\n"),
        std::string::npos)
        << csv;
    EXPECT_NE(csv.find("Folder/Edited,text,1,changed,92,Первый абзац.,Первый абзац!"),
              std::string::npos)
        << csv;
    EXPECT_EQ(csv.find("Kept"), std::string::npos);  // unchanged topics are no changes
    EXPECT_FALSE(frame->GetReviewTools()->ExportCsv(
        QString::fromStdString(m_dir.File("no/such/dir/x.csv")), error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(ReviewToolsTest, CountsTheWordsOfTheComparisonOrOfTheCurrentFolder) {
    auto frame = Open(false);
    const CComparisonSession& session = frame->GetSession();
    Select(*frame, {"Folder"});
    std::unique_ptr<CStatsDialog> dialog(CStatsDialog::ForSession(session, nullptr));
    EXPECT_EQ(dialog->windowTitle(), "Статистика");
    EXPECT_EQ(dialog->GetScopeLabel()->text(), "Папка «Folder»");
    const CWordCounts folder =
        CountItemWords(session.GetTree().GetMoveItem(session.GetCurrent()), CDiffOptions());
    QTableWidget& table = *dialog->GetTable();
    EXPECT_FALSE(table.accessibleName().isEmpty());
    for (std::size_t band = 0; band < kWordBandCount; ++band) {
        EXPECT_EQ(table.item(static_cast<int>(band), CStatsDialog::kWordsColumn)->text(),
                  QString::number(folder.words[band]));
        EXPECT_EQ(table.verticalHeaderItem(static_cast<int>(band))->text().toStdString(),
                  std::string(BandCaption(band)));
    }
    EXPECT_EQ(table.item(CStatsDialog::kTotalRow, CStatsDialog::kWordsColumn)->text(),
              QString::number(folder.NewReleaseWords()));
    EXPECT_EQ(folder.words[static_cast<std::size_t>(WordBand::Unchanged)], 2u);  // "Kept same"

    // Anything but a folder: the whole comparison.
    Select(*frame, {"Gone"});
    dialog.reset(CStatsDialog::ForSession(session, nullptr));
    EXPECT_EQ(dialog->GetScopeLabel()->text(), "Всё сравнение");
    EXPECT_EQ(
        dialog->GetTable()->item(CStatsDialog::kDeletedRow, CStatsDialog::kWordsColumn)->text(),
        QString::number(CountComparisonWords(session.GetRootDiff(), CMoves(), CDiffOptions())
                            .total.deletedWords));
    // The toolbar's action opens it over the window.
    frame->GetReviewTools()->GetStatsAction()->trigger();
    ASSERT_TRUE(guitest::WaitUntil([&] { return frame->findChild<CStatsDialog*>() != nullptr; }));
    CStatsDialog* shown = frame->findChild<CStatsDialog*>();
    EXPECT_TRUE(shown->isVisible());
    shown->close();
}

}  // namespace
