#include "app/DudadivDlg.h"

#include <exception>
#include <new>

#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include "app/AboutDlg.h"
#include "app/GuiResources.h"
#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"
#include "ui_StartDialog.h"
#include "viewer/HelpDiffFrame.h"

const char* const CDudadivDlg::kErrorCaption = "Ошибка";
const char* const CDudadivDlg::kFileFilter = "Файлы справки (*.zhp);;Все файлы (*.*)";
const char* const CDudadivDlg::kDefaultSuffix = "zhp";

namespace {

const char* const kAboutEntry = "&About orvdiff...";  // string 101
const char* const kTitleStart = "Сравнение '";
const char* const kTitleMiddle = "' и '";
const char* const kTitleEnd = "'";

// The comparison window's height when nothing else decides it: two thirds of
// the screen's free height, as Qt chooses for a window without a size of its own.
int DefaultFrameHeight(const QWidget& frame) {
    constexpr int kNumerator = 2;
    constexpr int kDenominator = 3;
    const QScreen* screen = frame.screen();
    return screen ? screen->availableGeometry().height() * kNumerator / kDenominator
                  : frame.height();
}

std::string FileNameBytes(const QString& name) {
    return QFile::encodeName(name).toStdString();
}

// The message of a failure of the comparison or of its window: the diff's own
// text, or memory running out.
QString FailureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const char* text) {
        return QString::fromUtf8(text);
    } catch (const std::bad_alloc&) {
        return QString::fromUtf8(kOutOfMemoryMessage);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
}

}  // namespace

CDudadivDlg::CDudadivDlg(QWidget* parent)
    : QDialog(parent), m_icon(AppIcon()), m_ui(std::make_unique<Ui::StartDialog>()) {
    m_ui->setupUi(this);
    DoDataExchange();
    setFixedSize(size());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(m_icon);
    m_messageBox = [this](const QString& caption, const QString& text) {
        ShowMessageBox(caption, text);
    };
    m_frameMaker = [](std::unique_ptr<IOLib::Help> oldHelp, std::unique_ptr<IOLib::Help> newHelp) {
        return std::make_unique<CHelpDiffFrame>(std::move(oldHelp), std::move(newHelp));
    };
    connect(m_ui->openOldButton, &QPushButton::clicked, this, [this] { OnOpenOld(); });
    connect(m_ui->openNewButton, &QPushButton::clicked, this, [this] { OnOpenNew(); });
    connect(m_ui->compareButton, &QPushButton::clicked, this, [this] { OnCompare(); });
    m_oldNameEdit->setFocus();
}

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
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    target.setText(dialog.selectedFiles().constFirst());
}

void CDudadivDlg::OnCompare() {
    const QString oldName = m_oldNameEdit->text();
    const QString newName = m_newNameEdit->text();
    if (const char* message = CheckFileNames(oldName.toStdString(), newName.toStdString())) {
        ShowMessage(QString::fromUtf8(message));
        return;
    }

    // Everything a launch holds is released before its message is shown, also
    // when the comparison throws (its own text, or memory running out).
    QString failure;
    try {
        if (LaunchComparison(oldName, newName, failure)) {
            return;
        }
    } catch (...) {
        failure = FailureText(std::current_exception());
    }
    ShowMessage(failure);
}

bool CDudadivDlg::LaunchComparison(const QString& oldName, const QString& newName,
                                   QString& failure) {
    std::string errorText;
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
    {
        // Both files are read before either is parsed. The blocks go as soon as
        // both are parsed: a Help keeps nothing of its block.
        uint32_t oldLength = 0;
        uint32_t newLength = 0;
        std::unique_ptr<unsigned char[]> oldBlock =
            ReadWholeFile(FileNameBytes(oldName), oldLength, errorText);
        std::unique_ptr<unsigned char[]> newBlock;
        if (oldBlock) {
            newBlock = ReadWholeFile(FileNameBytes(newName), newLength, errorText);
        }
        if (oldBlock && newBlock) {
            oldHelp = LoadHelp(oldBlock.get(), oldLength, errorText);
            if (oldHelp) {
                newHelp = LoadHelp(newBlock.get(), newLength, errorText);
            }
        }
    }
    if (!oldHelp || !newHelp) {
        failure = QString::fromUtf8(errorText);
        return false;  // only the old Help can exist here; it goes on return
    }

    std::unique_ptr<CHelpDiffFrame> frame = m_frameMaker(std::move(oldHelp), std::move(newHelp));
    // A window's later failures (a diff made when a topic is selected) show
    // in the dialog's box like the launch's own.
    frame->SetFailureReporter([dialog = QPointer<CDudadivDlg>(this)](std::exception_ptr failure) {
        if (dialog) {
            dialog->ShowMessage(FailureText(failure));
        }
    });
    frame->Create(QString::fromUtf8(kTitleStart) + oldName + QString::fromUtf8(kTitleMiddle) +
                  newName + QString::fromUtf8(kTitleEnd));
    frame->resize(CHelpDiffFrame::kFrameWidth, DefaultFrameHeight(*frame));
    frame->show();
    frame->raise();
    frame->activateWindow();
    frame.release();  // deletes itself when closed, or when the program ends
    return true;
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
