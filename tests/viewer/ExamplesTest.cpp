// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison window on the example pair in examples/, loaded from disk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <QRadioButton>
#include <QSettings>
#include <QTextEdit>

#include "GuiTestSupport.h"
#include "loading/HelpLoading.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/HelpText.h"
#include "viewer/MoveToggle.h"
#include "viewer/TopicFormView.h"

namespace {

std::unique_ptr<IOLib::Help> LoadExample(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name, length, error);
    EXPECT_NE(block, nullptr) << error;
    auto help = block ? LoadHelp(block.get(), length, error) : nullptr;
    EXPECT_NE(help, nullptr) << error;
    return help;
}

class Examples : public testing::Test {
protected:
    // Every window here opens without the moves, whatever an earlier run left.
    void SetUp() override {
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
        auto oldHelp = LoadExample("old.zhp");
        auto newHelp = LoadExample("new.zhp");
        ASSERT_TRUE(oldHelp && newHelp);
        m_frame = std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp));
        m_frame->Create("examples");
        m_frame->show();
    }
    void TearDown() override {
        m_frame.reset();
        QSettings().remove(QString::fromUtf8(CMoveToggle::kSettingKey));
    }
    const CDiffTreeModel& Model() const { return *m_frame->GetTreeView()->GetDiffModel(); }

    std::unique_ptr<CHelpDiffFrame> m_frame;
};

TEST_F(Examples, TreeMergesBothFiles) {
    const std::vector<std::string> expected = {
        "Справка 9/13 -",
        "  Устаревшее 14/18 -",
        "    Печать 16/16 topic",
        "  Правка 14/18 -",
        "    Отмена 16/16 topic",
        "    Копирование 16/16 topic",
        "  Общие сведения 2/6 -",
        "    О 5/5 topic",
        "    Установка 5/5 topic",
        "  Настройки 15/19 -",
        "    Шрифт 17/17 topic",
        "    Язык 17/17 topic",
        "  Редактирование 15/19 -",
        "    Отмена 17/17 topic",
        "    Копирование 17/17 topic",
        "    Поиск 17/17 topic",
        "  Работа с файлами 9/13 -",
        "    Форматы 9/13 -",
        "      Графические 15/19 -",
        "        PNG 17/17 topic",
        "      Текстовые 9/13 -",
        "        CSV 16/16 topic",
        "        TXT 12/12 diff",
        "      Обзор 5/5 topic",
        "    Поиск 16/16 topic",
        "    Сохранение 5/5 topic",
        "    Экспорт 17/17 topic",
        "    Открытие 12/12 diff",
        "  Язык 16/16 topic",
        "  Контакты 5/5 topic",
        "  Лицензия 12/12 diff",
    };
    EXPECT_EQ(guitest::DescribeTree(Model()), expected);
    const QModelIndex root = Model().GetRootIndex();
    const CDudadivTreeView& tree = *m_frame->GetTreeView();
    EXPECT_TRUE(tree.isExpanded(tree.ViewIndex(root)));
    EXPECT_FALSE(tree.isExpanded(tree.ViewIndex(Model().index(3, 0, root))));
}

// With the moves shown, the renamed folder is one item holding the comparison
// of both, and each moved topic is at both of its places; the rest is as before.
TEST_F(Examples, MovesShowTheRenamedFolderAndTheMovedTopics) {
    CMoveToggle& toggle = *m_frame->GetMoveToggle();
    toggle.SetShowMoves(true);
    ASSERT_TRUE(guitest::WaitUntil([&] { return !toggle.IsSearching(); }, 10000));
    ASSERT_TRUE(toggle.IsShowingMoves());
    const std::vector<std::string> expected = {
        "Справка 9/13 -",
        "  Устаревшее 14/18 -",
        "    Печать 16/16 topic",
        "  Правка 21/21 -",  // moved away: nothing below
        "  Общие сведения 2/6 -",
        "    О 5/5 topic",
        "    Установка 5/5 topic",
        "  Настройки 15/19 -",
        "    Шрифт 17/17 topic",
        "    Язык 22/22 topic",
        "  Редактирование 20/20 -",  // moved here: the comparison of both folders
        "    Отмена 5/5 topic",
        "    Копирование 5/5 topic",
        "    Поиск 22/22 topic",  // moved here and edited
        "  Работа с файлами 9/13 -",
        "    Форматы 9/13 -",
        "      Графические 15/19 -",
        "        PNG 17/17 topic",
        "      Текстовые 9/13 -",
        "        CSV 16/16 topic",
        "        TXT 12/12 diff",
        "      Обзор 5/5 topic",
        "    Поиск 23/23 topic",
        "    Сохранение 5/5 topic",
        "    Экспорт 17/17 topic",
        "    Открытие 12/12 diff",
        "  Язык 23/23 topic",
        "  Контакты 5/5 topic",
        "  Лицензия 12/12 diff",
    };
    EXPECT_EQ(guitest::DescribeTree(Model()), expected);
}

std::string Without(const QString& text, const std::string& formats, char dropped) {
    // `formats` has one letter per character of `text`, '/' for its line breaks.
    std::string kept;
    for (int i = 0; i < text.size(); ++i) {
        if (formats[static_cast<std::size_t>(i)] != dropped) {
            kept += QString(text[i]).toStdString();
        }
    }
    return kept;
}

void CollectChanged(const CDiffTreeModel& model, const QModelIndex& index,
                    std::vector<QModelIndex>& changed) {
    if (model.GetItem(index).GetTopicRecord()) {
        changed.push_back(index);
    }
    for (int row = 0; row < model.rowCount(index); ++row) {
        CollectChanged(model, model.index(row, 0, index), changed);
    }
}

// The merged text without its insertions is the old text and without its
// deletions the new text, for both fields of every changed topic.
TEST_F(Examples, MergedTextsHoldTheOldAndTheNewText) {
    std::vector<QModelIndex> changed;
    CollectChanged(Model(), Model().GetRootIndex(), changed);
    ASSERT_EQ(changed.size(), 3u);
    for (const QModelIndex& item : changed) {
        m_frame->GetTreeView()->setCurrentIndex(m_frame->GetTreeView()->ViewIndex(item));
        auto* view = dynamic_cast<CTopicFormView*>(m_frame->GetRightView());
        ASSERT_NE(view, nullptr);
        const IOLib::Topic& oldTopic = *Model().GetItem(item).GetTopicRecord()->m_element;
        for (const int id : {IDC_TOPIC_TITLE, IDC_TOPIC_TEXT}) {
            const IOLib::String& oldField = id == IDC_TOPIC_TITLE ? oldTopic.title : oldTopic.text;
            QTextEdit& field = *view->GetField(id);
            view->GetModeButton(IDC_MODE_MERGE)->click();
            const QString merged = field.toPlainText();
            const std::string formats = guitest::FormatsOf(field);
            ASSERT_EQ(formats.size(), static_cast<std::size_t>(merged.size()));
            view->GetModeButton(IDC_MODE_OLD_TEXT)->click();
            const QString oldText = field.toPlainText();
            EXPECT_EQ(oldText, DecodeFieldText(oldField.View()));
            EXPECT_EQ(Without(merged, formats, 'i'), oldText.toStdString());
            view->GetModeButton(IDC_MODE_NEW_TEXT)->click();
            EXPECT_EQ(Without(merged, formats, 'd'), field.toPlainText().toStdString());
        }
    }
}

}  // namespace
