// SPDX-License-Identifier: GPL-3.0-or-later
// Launches on their worker thread: progress, cancelling, failures, deep files;
// and the start dialog's drops, file-dialog folders, window type and Qt texts.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include "GuiTestSupport.h"
#include "app/ComparisonLaunch.h"
#include "app/DIdudeviRer.h"
#include "app/DudadivDlg.h"
#include "app/GuiResources.h"
#include "iolib/HelpFolder.h"
#include "iolib/Progress.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "tools/zhpgen/HelpGenerator.h"
#include "viewer/HelpDiffFrame.h"

namespace {

std::vector<CHelpDiffFrame*> OpenFrames() {
    std::vector<CHelpDiffFrame*> frames;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* frame = qobject_cast<CHelpDiffFrame*>(window)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// A comparison that never ends by itself: it reports one folder per
// millisecond until it is cancelled (or, as a safety net, a minute passed).
bool EndlessComparison(IOLib::Help*, IOLib::Help*, CFolderDiff&, const CDiffOptions&) {
    for (int i = 0; i < 60'000; ++i) {
        IOLib::ReportFolderCompared();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// `depth` folders nested in one another, the innermost holding one topic.
std::string NestedDescription(unsigned depth, const char* text) {
    std::string description;
    for (unsigned level = 0; level < depth; ++level) {
        description += std::string(level * 2, ' ') + "folder F\n";
    }
    description += std::string(depth * 2, ' ') + "topic T title\n";
    description += std::string(depth * 2 + 2, ' ') + "| " + text + "\n";
    return description;
}

class Launch : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_old = Write("old.zhp", HelpToBytes(*ParseHelpDescription("topic T one\n  | old\n")));
        m_new = Write("new.zhp", HelpToBytes(*ParseHelpDescription("topic T one\n  | new\n")));
        m_dialog.SetMessageBox(
            [this](const QString&, const QString& text) { m_messages.push_back(text); });
    }
    void TearDown() override {
        DIdudeviRer::CloseComparisonWindows();
        guitest::FlushDeferredDeletes();
    }

    QString Write(const char* name, const std::string& bytes) {
        const QString path = m_dir.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }

    void Start(const QString& oldName, const QString& newName) {
        m_dialog.m_oldNameEdit->setText(oldName);
        m_dialog.m_newNameEdit->setText(newName);
        m_dialog.OnCompare();
    }
    CComparisonLaunch& Running() { return *m_dialog.GetLaunches().front(); }
    bool WaitForLaunches() {
        return guitest::WaitUntil([this] { return !m_dialog.IsLaunching(); });
    }

    QTemporaryDir m_dir;
    QString m_old;
    QString m_new;
    CDudadivDlg m_dialog;
    std::vector<QString> m_messages;
};

TEST_F(Launch, ProgressShowsAfterAPauseAndCancelShowsNothing) {
    m_dialog.SetComparer(EndlessComparison);
    m_dialog.show();
    QElapsedTimer clock;
    clock.start();
    Start(m_old, m_new);
    ASSERT_TRUE(m_dialog.IsLaunching());
    EXPECT_EQ(Running().GetProgressDialog(), nullptr);
    // Nothing blocks the dialog meanwhile.
    EXPECT_TRUE(m_dialog.isEnabled());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(guitest::WaitUntil([this] {
        return Running().GetProgressDialog() && Running().GetProgressDialog()->isVisible();
    }));
    EXPECT_GE(clock.elapsed(), CBackgroundWork::kProgressDelayMs - 50);
    QProgressDialog& progress = *Running().GetProgressDialog();
    // Named by its pair, not like the start dialog.
    EXPECT_EQ(progress.windowTitle(), "Сравнение '" + m_old + "' и '" + m_new + "'");
    // Wide enough to show it whole, in a title bar's bold.
    QFont bold = progress.font();
    bold.setBold(true);
    EXPECT_GT(progress.width(), QFontMetrics(bold).horizontalAdvance(progress.windowTitle()));
    EXPECT_EQ(progress.windowModality(), Qt::NonModal);
    EXPECT_EQ(progress.accessibleName(), "Ход сравнения");
    EXPECT_EQ(progress.accessibleDescription(), progress.windowTitle());  // the pair, read out
    ASSERT_NE(progress.findChild<QProgressBar*>(), nullptr);
    EXPECT_EQ(progress.findChild<QProgressBar*>()->accessibleName(), "Ход сравнения");
    auto* cancel = progress.findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), "Отмена");
    // The label tells how far it got, and a screen reader reads the same.
    ASSERT_TRUE(guitest::WaitUntil([&progress] {
        return progress.labelText().contains("Сравнено папок: ") &&
               !progress.labelText().contains("Сравнено папок: 0");
    }));
    EXPECT_TRUE(progress.labelText().contains("Прочитано: ")) << progress.labelText().toStdString();
    EXPECT_TRUE(progress.labelText().contains("Разобрано: "));
    EXPECT_EQ(progress.labelText().count(" МиБ\n"), 2) << progress.labelText().toStdString();
    EXPECT_EQ(progress.findChild<QLabel*>()->accessibleName(), progress.labelText());

    clock.restart();
    cancel->click();
    EXPECT_FALSE(progress.isVisible());  // at once, before the work has stopped
    ASSERT_TRUE(WaitForLaunches());
    std::printf("cancel took %lld ms\n", static_cast<long long>(clock.elapsed()));
    EXPECT_TRUE(OpenFrames().empty());
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(Launch, CancelAtAnyStageReleasesEverythingAndShowsNothing) {
    GenerateOptions options;
    options.sizeBytes = 24'000'000;
    std::unique_ptr<IOLib::Help> help = GenerateHelp(options);
    const QString bigOld = Write("big-old.zhp", HelpToBytes(*help));
    DeriveOptions derive;
    derive.editPercent = 50;
    DeriveHelp(*help, derive);
    const QString bigNew = Write("big-new.zhp", HelpToBytes(*help));
    help.reset();

    struct Stage {
        const char* name;
        std::function<bool(const IOLib::CProgress&)> reached;
    };
    const std::vector<Stage> stages = {
        {"at once", [](const IOLib::CProgress&) { return true; }},
        {"reading", [](const IOLib::CProgress& p) { return p.BytesRead() > 0; }},
        {"parsing", [](const IOLib::CProgress& p) { return p.BytesParsed() > 0; }},
        {"comparing", [](const IOLib::CProgress& p) { return p.FoldersCompared() > 0; }},
    };
    for (const Stage& stage : stages) {
        Start(bigOld, bigNew);
        ASSERT_TRUE(m_dialog.IsLaunching());
        CComparisonLaunch& launch = Running();
        const bool reached = guitest::WaitUntil(
            [&] { return !m_dialog.IsLaunching() || stage.reached(launch.GetProgress()); });
        ASSERT_TRUE(reached) << stage.name;
        if (!m_dialog.IsLaunching()) {
            // The work was quicker than the test; then it opened its window.
            std::printf("%s: finished before it could be cancelled\n", stage.name);
            DIdudeviRer::CloseComparisonWindows();
            continue;
        }
        QElapsedTimer clock;
        clock.start();
        launch.Cancel();
        ASSERT_TRUE(WaitForLaunches()) << stage.name;
        std::printf("%s: cancel took %lld ms\n", stage.name,
                    static_cast<long long>(clock.elapsed()));
        EXPECT_TRUE(OpenFrames().empty()) << stage.name;
        EXPECT_TRUE(m_messages.empty()) << stage.name;
    }
}

TEST_F(Launch, ClosingTheDialogStopsItsLaunches) {
    auto dialog = std::make_unique<CDudadivDlg>();
    dialog->SetComparer(EndlessComparison);
    dialog->m_oldNameEdit->setText(m_old);
    dialog->m_newNameEdit->setText(m_new);
    dialog->OnCompare();
    dialog->OnCompare();
    EXPECT_EQ(dialog->GetLaunches().size(), 2u);
    QElapsedTimer clock;
    clock.start();
    dialog.reset();
    std::printf("closing with two launches took %lld ms\n",
                static_cast<long long>(clock.elapsed()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(Launch, FailuresOnTheWorkerGiveTheirMessages) {
    const QString bad = Write("bad.zhp", "not a help file");
    Start(m_old, m_dir.filePath("missing.zhp"));
    ASSERT_TRUE(WaitForLaunches());
    Start(bad, m_new);
    ASSERT_TRUE(WaitForLaunches());
    ASSERT_EQ(m_messages.size(), 2u);
    EXPECT_EQ(m_messages[0], "Не удалось открыть " + m_dir.filePath("missing.zhp"));
    EXPECT_TRUE(m_messages[1].startsWith("Deserialization error")) << m_messages[1].toStdString();
    EXPECT_TRUE(OpenFrames().empty());
}

TEST_F(Launch, TheDeepestValidFilesAreComparedOnTheWorkerThread) {
    const unsigned depth = IOLib::HelpFolder::kMaxDepth;
    const QString deepOld =
        Write("deep-old.zhp", HelpToBytes(*ParseHelpDescription(NestedDescription(depth, "a"))));
    const QString deepNew =
        Write("deep-new.zhp", HelpToBytes(*ParseHelpDescription(NestedDescription(depth, "b"))));
    Start(deepOld, deepNew);
    ASSERT_TRUE(WaitForLaunches());
    EXPECT_TRUE(m_messages.empty());
    ASSERT_EQ(OpenFrames().size(), 1u);
    EXPECT_TRUE(OpenFrames().front()->Differs());
}

// Drops local files on the dialog or one of its fields.
void DropFiles(QWidget& target, const QStringList& files) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& file : files) {
        urls << QUrl::fromLocalFile(file);
    }
    data.setUrls(urls);
    const QPointF at(5, 5);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&target, &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(Launch, DroppedFilesFillTheNameFields) {
    struct Case {
        const char* target;  // "old", "new" or "dialog"
        QStringList files;
        QString oldBefore;
        QString oldText;
        QString newText;
    };
    const std::vector<Case> cases = {
        {"new", {"/d/b.zhp"}, "", "", "/d/b.zhp"},
        {"old", {"/d/a.zhp"}, "", "/d/a.zhp", ""},
        {"old", {"/d/a.zhp", "/d/b.zhp"}, "", "/d/a.zhp", "/d/b.zhp"},  // both, in order
        {"dialog", {"/d/a.zhp", "/d/b.zhp"}, "x", "/d/a.zhp", "/d/b.zhp"},
        {"dialog", {"/d/a.zhp"}, "", "/d/a.zhp", ""},  // the first empty field
        {"dialog", {"/d/b.zhp"}, "/d/a.zhp", "/d/a.zhp", "/d/b.zhp"},
    };
    for (const Case& c : cases) {
        m_dialog.m_oldNameEdit->setText(c.oldBefore);
        m_dialog.m_newNameEdit->clear();
        QWidget* target = std::string(c.target) == "old"   ? m_dialog.m_oldNameEdit
                          : std::string(c.target) == "new" ? m_dialog.m_newNameEdit
                                                           : static_cast<QWidget*>(&m_dialog);
        DropFiles(*target, c.files);
        EXPECT_EQ(m_dialog.m_oldNameEdit->text(), c.oldText) << c.target;
        EXPECT_EQ(m_dialog.m_newNameEdit->text(), c.newText) << c.target;
    }
}

// Runs `step` on the next modal file dialog.
void OnNextFileDialog(std::function<void(QFileDialog&)> step) {
    QTimer::singleShot(0, [step] {
        auto* files = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(files, nullptr);
        step(*files);
    });
}

TEST_F(Launch, FileDialogsStartWhereTheUserWas) {
    QTemporaryDir other;
    const QString otherFile = other.filePath("chosen.zhp");
    std::ofstream(otherFile.toStdString()) << "x";
    // A name already in the field: its folder.
    m_dialog.m_oldNameEdit->setText(m_old);
    QString seen;
    OnNextFileDialog([&](QFileDialog& files) {
        seen = files.directory().absolutePath();
        files.selectFile(otherFile);
        QMetaObject::invokeMethod(&files, "accept");
    });
    m_dialog.OnOpenOld();
    EXPECT_EQ(seen, QDir(m_dir.path()).absolutePath());
    EXPECT_EQ(m_dialog.m_oldNameEdit->text(), otherFile);
    // An empty field: the folder of the file chosen last.
    OnNextFileDialog([&](QFileDialog& files) {
        seen = files.directory().absolutePath();
        files.reject();
    });
    m_dialog.OnOpenNew();
    EXPECT_EQ(seen, QDir(other.path()).absolutePath());
    EXPECT_TRUE(m_dialog.m_newNameEdit->text().isEmpty());
}

TEST_F(Launch, TheStartDialogIsATopLevelApplicationWindow) {
    // A window of its own type gets a taskbar button; a dialog without a parent
    // would be tied to a hidden leader window.
    EXPECT_EQ(m_dialog.windowType(), Qt::Window);
    EXPECT_EQ(m_dialog.parentWidget(), nullptr);
    EXPECT_TRUE(m_dialog.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(m_dialog.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST_F(Launch, ScreenReadersReadWhatEachFieldAndButtonIsFor) {
    EXPECT_EQ(m_dialog.m_oldNameEdit->accessibleName(), "Старый файл");
    EXPECT_EQ(m_dialog.m_newNameEdit->accessibleName(), "Новый файл");
    const auto button = [this](const char* name) {
        return m_dialog.findChild<QPushButton*>(name)->accessibleName();
    };
    EXPECT_EQ(button("openOldButton"), "Открыть старый файл");
    EXPECT_EQ(button("openNewButton"), "Открыть новый файл");
    EXPECT_EQ(m_dialog.findChild<QLabel*>("oldNameLabel")->buddy(), m_dialog.m_oldNameEdit);
    EXPECT_EQ(m_dialog.findChild<QLabel*>("newNameLabel")->buddy(), m_dialog.m_newNameEdit);
}

TEST(QtTranslations, GiveQtsOwnTextsInRussianAndAreOptional) {
    EXPECT_FALSE(InstallQtTranslations("/nonexistent"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Copy");
    ASSERT_TRUE(InstallQtTranslations());
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Copy"), "&Копировать");
    EXPECT_NE(QCoreApplication::translate("QFileDialog", "File &name:"), "File &name:");
}

}  // namespace
