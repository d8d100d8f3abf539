// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DudadivDlg.h"

#include <exception>

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QToolButton>
#include <QUrl>

#include "app/AboutDlg.h"
#include "app/GuiResources.h"
#include "app/RecentPairs.h"
#include "app/ReleaseWindow.h"
#include "app/WindowKeys.h"
#include "compare/Matching.h"
#include "loading/FailureMessage.h"
#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"
#include "ui_StartDialog.h"
#include "viewer/DiffOptionsSettings.h"
#include "viewer/HelpDiffFrame.h"

const char* const CDudadivDlg::kErrorCaption = "Ошибка";
const char* const CDudadivDlg::kFileFilter = "Файлы справки (*.zhp);;Все файлы (*.*)";
const char* const CDudadivDlg::kDefaultSuffix = "zhp";

namespace {

const char* const kAboutEntry = "&About orvdiff...";  // string 101
const char* const kOldFolderPicker = "Выбрать старую папку";
const char* const kNewFolderPicker = "Выбрать новую папку";

// The local files among dropped URLs, in their order.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            files << url.toLocalFile();
        }
    }
    return files;
}

}  // namespace

CDudadivDlg::CDudadivDlg(QWidget* parent)
    : QDialog(parent), m_icon(AppIcon()), m_ui(std::make_unique<Ui::StartDialog>()) {
    m_ui->setupUi(this);
    DoDataExchange();
    setFixedSize(size());
    // A top-level window of its own, not a dialog: the window manager then gives
    // it a taskbar button instead of tying it to a hidden leader window.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(m_icon);
    m_messageBox = [this](const QString& caption, const QString& text) {
        ShowMessageBox(caption, text);
    };
    m_comparer = CompareHelpUnder;
    setAcceptDrops(true);
    for (QLineEdit* edit : {m_oldNameEdit, m_newNameEdit}) {
        edit->installEventFilter(this);
    }
    connect(m_ui->openOldButton, &QPushButton::clicked, this, [this] { OnOpenOld(); });
    connect(m_ui->openNewButton, &QPushButton::clicked, this, [this] { OnOpenNew(); });
    connect(m_ui->compareButton, &QPushButton::clicked, this, [this] { OnCompare(); });
    AddFolderPicker(*m_oldNameEdit, kOldFolderPicker);
    AddFolderPicker(*m_newNameEdit, kNewFolderPicker);
    AddProgramKeys(*this, false);
    MakeCompleters();
    m_oldNameEdit->setFocus();
}

// Launches still running are cancelled and waited for; they show nothing.
CDudadivDlg::~CDudadivDlg() = default;

void CDudadivDlg::DoDataExchange() {
    m_newNameEdit = m_ui->newNameEdit;
    m_oldNameEdit = m_ui->oldNameEdit;
}

std::unique_ptr<unsigned char[]> CDudadivDlg::ReadWholeFile(std::string fileName, uint32_t& length,
                                                            std::string& errorText) {
    return ::ReadWholeFile(std::move(fileName), length, errorText);
}

std::unique_ptr<IOLib::Help> CDudadivDlg::LoadHelp(const unsigned char* bytes, uint32_t length,
                                                   std::string& errorText) {
    return ::LoadHelp(bytes, length, errorText);
}

void CDudadivDlg::OnOpenOld() {
    ChooseFile(*m_oldNameEdit);
}

void CDudadivDlg::OnOpenNew() {
    ChooseFile(*m_newNameEdit);
}

void CDudadivDlg::ChooseFile(QLineEdit& target) {
    QFileDialog dialog(this, QString(), QString(), QString::fromUtf8(kFileFilter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromUtf8(kDefaultSuffix));
    // Boxes of the start dialog block the dialog only, never a comparison window.
    dialog.setWindowModality(Qt::WindowModal);
    // Start where the user was: at the name in this field, else in the folder
    // of the last file chosen.
    const QFileInfo typed(target.text());
    if (!target.text().isEmpty() && typed.absoluteDir().exists()) {
        dialog.setDirectory(typed.absolutePath());
        if (typed.isFile()) {
            dialog.selectFile(typed.fileName());
        }
    } else if (!m_lastFolder.isEmpty()) {
        dialog.setDirectory(m_lastFolder);
    }
    TakeChoice(dialog, target);
}

// A small folder button at the field's end, so that the dialog keeps its
// look: it picks a release folder for the field.
void CDudadivDlg::AddFolderPicker(QLineEdit& target, const char* text) {
    QAction* pick =
        target.addAction(style()->standardIcon(QStyle::SP_DirIcon), QLineEdit::TrailingPosition);
    pick->setText(QString::fromUtf8(text));
    pick->setToolTip(pick->text());
    pick->setObjectName(target.objectName() + QStringLiteral("FolderPicker"));
    for (QToolButton* button : target.findChildren<QToolButton*>()) {
        if (button->defaultAction() == pick) {
            button->setAccessibleName(pick->text());
        }
    }
    connect(pick, &QAction::triggered, this, [this, &target] { ChooseFolder(target); });
}

void CDudadivDlg::ChooseFolder(QLineEdit& target) {
    QFileDialog dialog(this);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setWindowModality(Qt::WindowModal);
    const QFileInfo typed(target.text());
    if (!target.text().isEmpty() && typed.isDir()) {
        dialog.setDirectory(typed.absoluteFilePath());
    } else if (!target.text().isEmpty() && typed.absoluteDir().exists()) {
        dialog.setDirectory(typed.absolutePath());
    } else if (!m_lastFolder.isEmpty()) {
        dialog.setDirectory(m_lastFolder);
    }
    TakeChoice(dialog, target);
}

// Shows the picker and puts what was chosen into the field; the folder it
// lies in is where the next picker starts.
void CDudadivDlg::TakeChoice(QFileDialog& dialog, QLineEdit& target) {
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = dialog.selectedFiles().constFirst();
    m_lastFolder = QFileInfo(chosen).absolutePath();
    target.setText(chosen);
}

void CDudadivDlg::MakeCompleters() {
    m_oldNames = new QStringListModel(this);
    m_newNames = new QStringListModel(this);
    m_oldCompleter = new QCompleter(m_oldNames, this);
    m_newCompleter = new QCompleter(m_newNames, this);
    for (QCompleter* completer : {m_oldCompleter, m_newCompleter}) {
        // A part of a name is enough; names are told apart by case.
        completer->setFilterMode(Qt::MatchContains);
        completer->setCaseSensitivity(Qt::CaseSensitive);
        completer->setMaxVisibleItems(CRecentPairs::kMostPairs);
        completer->popup()->setAccessibleName(QString::fromUtf8("Недавние пары"));
    }
    m_oldNameEdit->setCompleter(m_oldCompleter);
    m_newNameEdit->setCompleter(m_newCompleter);
    connect(m_oldCompleter, qOverload<const QString&>(&QCompleter::activated), this,
            [this](const QString& oldName) {
                for (const CRecentPair& pair : CRecentPairs::Load()) {
                    if (pair.oldName == oldName) {
                        m_newNameEdit->setText(pair.newName);
                        return;
                    }
                }
            });
    ShowRecent();
}

void CDudadivDlg::ShowRecent() {
    QStringList oldNames;
    QStringList newNames;
    for (const CRecentPair& pair : CRecentPairs::Load()) {
        if (!oldNames.contains(pair.oldName)) {
            oldNames << pair.oldName;
        }
        if (!newNames.contains(pair.newName)) {
            newNames << pair.newName;
        }
    }
    m_oldNames->setStringList(oldNames);
    m_newNames->setStringList(newNames);
}

void CDudadivDlg::Remember(const QString& oldName, const QString& newName) {
    CRecentPairs::Add(CRecentPair{oldName, newName});
    ShowRecent();
}

void CDudadivDlg::OnCompare() {
    const QString oldName = m_oldNameEdit->text();
    const QString newName = m_newNameEdit->text();
    if (const char* message = CheckFileNames(oldName.toStdString(), newName.toStdString())) {
        ShowMessage(QString::fromUtf8(message));
        return;
    }
    // Two folders are two releases: their files are listed and compared in a
    // window of their own, beside which this dialog stays usable.
    if (AreReleaseFolders(oldName, newName)) {
        OpenReleaseWindow(oldName, newName, m_comparer);
        Remember(oldName, newName);
        return;
    }
    // Reading and comparing run on a thread of their own; this dialog and the
    // comparison windows stay usable, and more launches may run at once.
    auto launch = std::make_unique<CComparisonLaunch>(
        oldName, newName, m_comparer, this,
        [this](CComparisonLaunch& done, CComparisonLaunch::Outcome outcome) {
            FinishLaunch(done, std::move(outcome));
        });
    CComparisonLaunch& started = *launch;
    started.SetOptions(SavedDiffOptions());  // as the user set them aside last
    m_launches.push_back(std::move(launch));
    started.Start();
}

void CDudadivDlg::FinishLaunch(CComparisonLaunch& launch, CComparisonLaunch::Outcome outcome) {
    const CComparedFiles files = launch.GetFiles();
    std::erase_if(m_launches, [&launch](const auto& held) { return held.get() == &launch; });
    if (outcome.cancelled) {
        return;  // the user stopped it: nothing to show
    }
    QString failure = outcome.failure;
    if (outcome.comparison) {
        try {
            // A window's later failures (a diff made when a topic is selected)
            // show in the dialog's box like the launch's own.
            OpenComparisonWindow(
                std::move(outcome.comparison), files,
                [dialog = QPointer<CDudadivDlg>(this)](std::exception_ptr error) {
                    if (dialog) {
                        dialog->ShowMessage(QString::fromStdString(FailureMessage(error)));
                    }
                });
            Remember(files.oldName, files.newName);
            return;
        } catch (...) {
            failure = QString::fromStdString(FailureMessage(std::current_exception()));
        }
    }
    // Everything the launch held is released before its message is shown.
    ShowMessage(failure);
}

void CDudadivDlg::DropFiles(const QStringList& files, QLineEdit* onField) {
    if (files.size() >= 2) {
        m_oldNameEdit->setText(files.at(0));
        m_newNameEdit->setText(files.at(1));
    } else if (files.size() == 1) {
        // One file fills the field it fell on, else the first empty field.
        QLineEdit* target = onField;
        if (!target) {
            target = m_oldNameEdit->text().isEmpty() || !m_newNameEdit->text().isEmpty()
                         ? m_oldNameEdit
                         : m_newNameEdit;
        }
        target->setText(files.front());
    }
}

void CDudadivDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CDudadivDlg::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (!files.isEmpty()) {
        DropFiles(files, nullptr);
        event->acceptProposedAction();
    }
}

// Files dropped on a name field give their names, not the text of their URLs.
bool CDudadivDlg::eventFilter(QObject* watched, QEvent* event) {
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && (edit == m_oldNameEdit || edit == m_newNameEdit)) {
        // Down lists the recent names that hold the field's text, all of them
        // in an empty field.
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            QCompleter* completer = edit->completer();
            if (key->key() == Qt::Key_Down && key->modifiers() == Qt::NoModifier && completer &&
                !completer->popup()->isVisible() && completer->model()->rowCount() > 0) {
                completer->setCompletionPrefix(edit->text());
                completer->complete();
                return true;
            }
        }
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!LocalFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = LocalFiles(drop->mimeData());
            if (!files.isEmpty()) {
                DropFiles(files, edit);
                drop->acceptProposedAction();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CDudadivDlg::OnAbout() {
    CAboutDlg about(this);
    about.setWindowModality(Qt::WindowModal);
    about.exec();
}

std::unique_ptr<QMenu> CDudadivDlg::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    menu->addAction(QString::fromUtf8(kAboutEntry), this, [this] { OnAbout(); });
    return menu;
}

void CDudadivDlg::contextMenuEvent(QContextMenuEvent* event) {
    MakeContextMenu()->exec(event->globalPos());
}

void CDudadivDlg::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OnAbout();  // the program's help
        return;
    }
    // No button is a default button: Enter presses the button that has the
    // focus, and anywhere else it ends the dialog like OK.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else {
                accept();
            }
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void CDudadivDlg::ShowMessage(const QString& text) {
    m_messageBox(QString::fromUtf8(kErrorCaption), text);
}

void CDudadivDlg::ShowMessageBox(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
    box.setWindowModality(Qt::WindowModal);
    box.exec();
}
