// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ReleaseWindow.h"

#include <algorithm>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "app/ReleaseListModel.h"
#include "app/WindowKeys.h"
#include "loading/FailureMessage.h"
#include "loading/HelpPairLoading.h"
#include "viewer/ContextMenuKey.h"
#include "viewer/HelpDiffFrame.h"
#include "viewer/WindowActions.h"

namespace {

const char* const kErrorCaption = "Ошибка";
const char* const kNoNextChange = "Следующих изменений нет";
const char* const kNoPreviousChange = "Предыдущих изменений нет";
const char* const kSame = "Папки совпадают";

QAction* MakeAction(QObject* parent, const char* text, const QList<QKeySequence>& keys,
                    const QIcon& icon = QIcon()) {
    return MakeWindowAction(parent, QString::fromUtf8(text), keys, icon);
}

}  // namespace

CReleaseWindow::CReleaseWindow(QString oldDir, QString newDir, HelpComparer compare)
    : m_oldDir(std::move(oldDir)), m_newDir(std::move(newDir)), m_compare(std::move(compare)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Title(m_oldDir, m_newDir));
    m_messageBox = [this](const QString& caption, const QString& text) {
        QMessageBox box(QMessageBox::NoIcon, caption, text, QMessageBox::Ok, this);
        box.setWindowModality(Qt::WindowModal);
        box.exec();
    };
    MakeActions();
    MakeWidgets();
    AddProgramKeys(*this, true);
    AddContextMenuKey(*m_pView);
    resize(kWindowWidth, kWindowHeight);
    ShowCounts();
}

// The launches and the work wait for their threads; they tell nobody. The view
// and its model read the list, so they go before it.
CReleaseWindow::~CReleaseWindow() {
    m_run.reset();
    m_launches.clear();
    delete m_pView;
    delete m_pModel;
}

QString CReleaseWindow::Title(const QString& oldDir, const QString& newDir) {
    return QString::fromUtf8("Сравнение папок '") + oldDir + QString::fromUtf8("' и '") + newDir +
           QStringLiteral("'");
}

void CReleaseWindow::MakeActions() {
    QStyle* windowStyle = style();
    const CChangeStepActions steps = MakeChangeStepActions(this, *windowStyle);
    m_pNext = steps.next;
    m_pPrevious = steps.previous;
    m_pOnlyDifferences = steps.onlyDifferences;
    // Enter and a double click on a pair do it too, through the view.
    m_pOpen = MakeAction(this, "Открыть сравнение", {},
                         windowStyle->standardIcon(QStyle::SP_DialogOpenButton));
    m_pReload = MakeAction(this, "Обновить", {QKeySequence(Qt::Key_F5)},
                           windowStyle->standardIcon(QStyle::SP_BrowserReload));
    for (QAction* action : {m_pNext, m_pPrevious, m_pOnlyDifferences, m_pOpen, m_pReload}) {
        addAction(action);
    }
    connect(m_pNext, &QAction::triggered, this, [this] { NextChange(); });
    connect(m_pPrevious, &QAction::triggered, this, [this] { PreviousChange(); });
    connect(m_pOnlyDifferences, &QAction::toggled, this, &CReleaseWindow::SetOnlyDifferences);
    connect(m_pOpen, &QAction::triggered, this, [this] {
        if (const std::size_t pair = GetCurrent(); pair != CReleaseList::kNone) {
            OpenPair(pair);
        }
    });
    connect(m_pReload, &QAction::triggered, this, &CReleaseWindow::Start);
}

void CReleaseWindow::MakeWidgets() {
    m_pToolBar = new QToolBar(QString::fromUtf8("Сравнение папок"), this);
    m_pToolBar->setAccessibleName(m_pToolBar->windowTitle());
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    for (QAction* action : {m_pPrevious, m_pNext}) {
        m_pToolBar->addAction(action);
    }
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(m_pOnlyDifferences);
    m_pToolBar->addAction(m_pOpen);
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(m_pReload);
    for (QAction* action : m_pToolBar->actions()) {
        if (QWidget* button = m_pToolBar->widgetForAction(action)) {
            button->setAccessibleName(action->text());
        }
    }
    // By its picture, as in the comparison windows; the tooltip has the words.
    if (auto* reload = qobject_cast<QToolButton*>(m_pToolBar->widgetForAction(m_pReload))) {
        reload->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    if (auto* more = m_pToolBar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(QString::fromUtf8("Другие команды"));
    }

    m_pModel = new CReleaseListModel(m_list, this);
    m_pView = new QTreeView(this);
    m_pView->setObjectName(QStringLiteral("releasePairs"));
    m_pView->setAccessibleName(QString::fromUtf8("Пары файлов"));
    m_pView->setRootIsDecorated(false);
    m_pView->setUniformRowHeights(true);
    m_pView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pView->setModel(m_pModel);
    m_pView->header()->setSectionResizeMode(CReleaseListModel::COLUMN_PATH,
                                            QHeaderView::ResizeToContents);
    m_pView->header()->setStretchLastSection(true);
    m_pView->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pView->addAction(m_pOpen);
    m_pView->addAction(m_pOnlyDifferences);
    connect(m_pView, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (const std::size_t pair = m_pModel->PairAt(index); pair != CReleaseList::kNone) {
            OpenPair(pair);
        }
    });
    connect(m_pView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { m_pNote->clear(); });

    auto* statusBar = new QStatusBar(this);
    statusBar->setAccessibleName(QString::fromUtf8("Строка состояния"));
    statusBar->setSizeGripEnabled(false);
    m_pNote = new QLabel(statusBar);
    m_pNote->setObjectName(QStringLiteral("releaseNote"));
    m_pCounts = new QLabel(statusBar);
    m_pCounts->setObjectName(QStringLiteral("releaseCounts"));
    statusBar->addWidget(m_pNote, 1);
    statusBar->addPermanentWidget(m_pCounts);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pToolBar);
    layout->addWidget(m_pView, 1);
    layout->addWidget(statusBar);
}

void CReleaseWindow::Start() {
    m_run.reset();  // a run that is still going stops here
    m_bListingFailed = false;
    CReleaseRun::Listeners listeners;
    listeners.listed = [this](std::vector<CReleaseEntry> entries) { Listed(std::move(entries)); };
    listeners.compared = [this](std::size_t pair, const CPairOutcome& outcome) {
        Compared(pair, outcome.differs, outcome.failure);
    };
    listeners.failed = [this](const QString& message) {
        m_bListingFailed = true;
        m_messageBox(QString::fromUtf8(kErrorCaption), message);
        emit Failed(message);
        close();
    };
    listeners.finished = [this] { WorkEnded(); };
    m_run = std::make_unique<CReleaseRun>(this, windowTitle(), m_oldDir, m_newDir,
                                          std::move(listeners));
    m_run->Start();
}

void CReleaseWindow::Listed(std::vector<CReleaseEntry> entries) {
    // The pair chosen before a reload stays chosen where it is still listed.
    const std::size_t current = GetCurrent();
    const std::string path =
        current == CReleaseList::kNone ? std::string() : m_list.GetPair(current).path;
    const bool only = m_list.IsOnlyDifferences();
    m_list = CReleaseList(entries);
    m_list.SetOnlyDifferences(only);
    m_pModel->Reset();
    for (std::size_t pair = 0; pair < m_list.GetCount() && !path.empty(); ++pair) {
        if (m_list.GetPair(pair).path == path) {
            SelectPair(pair);
        }
    }
    ShowCounts();
}

void CReleaseWindow::Compared(std::size_t pair, bool differs, const std::string& failure) {
    if (failure.empty()) {
        m_list.SetCompared(pair, differs);
    } else {
        m_list.SetFailed(pair, failure);
    }
    m_pModel->PairChanged(pair);
    ShowCounts();
}

// Done, failed or stopped: the pairs not compared say so.
void CReleaseWindow::WorkEnded() {
    m_run.reset();
    ShowCounts();
    emit WorkFinished();
}

QString CReleaseWindow::CountsText(const CReleaseList& list) {
    struct Count {
        ReleaseState state;
        const char* text;
    };
    static const Count kCounts[] = {
        {ReleaseState::Changed, "изменено: %1"},
        {ReleaseState::Unchanged, "без изменений: %1"},
        {ReleaseState::OldOnly, "только в старой: %1"},
        {ReleaseState::NewOnly, "только в новой: %1"},
        {ReleaseState::Failed, "не удалось сравнить: %1"},
        {ReleaseState::Pending, "не сравнено: %1"},
    };
    static_assert(std::size(kCounts) == kReleaseStateCount);
    QStringList parts;
    for (const Count& count : kCounts) {
        if (const std::size_t n = list.GetCount(count.state); n > 0) {
            parts << QString::fromUtf8(count.text).arg(n);
        }
    }
    QString text = QString::fromUtf8("Файлов: %1").arg(list.GetCount());
    if (!parts.isEmpty()) {
        text += QStringLiteral("; ") + parts.join(QStringLiteral(", "));
    }
    return text;
}

void CReleaseWindow::ShowCounts() {
    QString text = CountsText(m_list);
    if (!IsWorking() && m_list.GetCount() > 0 && m_list.GetCount(ReleaseState::Pending) == 0 &&
        !m_list.AnyDifference()) {
        text = QString::fromUtf8(kSame) + QStringLiteral(" (") + text + QStringLiteral(")");
    }
    m_pCounts->setText(text);
    m_pCounts->setAccessibleName(text);
}

std::size_t CReleaseWindow::GetCurrent() const {
    return m_pModel->PairAt(m_pView->currentIndex());
}

void CReleaseWindow::SelectPair(std::size_t pair) {
    const QModelIndex index = m_pModel->IndexOf(pair);
    m_pView->setCurrentIndex(index);
    if (index.isValid()) {
        m_pView->scrollTo(index);
    }
}

bool CReleaseWindow::Step(bool forward) {
    const std::size_t from = GetCurrent();
    const std::size_t to = forward ? m_list.Next(from) : m_list.Previous(from);
    if (to == CReleaseList::kNone) {
        m_pNote->setText(QString::fromUtf8(forward ? kNoNextChange : kNoPreviousChange));
        return false;
    }
    SelectPair(to);
    return true;
}

bool CReleaseWindow::NextChange() {
    return Step(true);
}

bool CReleaseWindow::PreviousChange() {
    return Step(false);
}

void CReleaseWindow::SetOnlyDifferences(bool only) {
    if (m_pOnlyDifferences->isChecked() != only) {
        m_pOnlyDifferences->setChecked(only);  // comes back here through toggled
        return;
    }
    const std::size_t current = GetCurrent();
    m_list.SetOnlyDifferences(only);
    m_pModel->Reset();
    // The pair chosen stays chosen while it shows; else the next one that does.
    std::size_t select = current;
    while (select != CReleaseList::kNone && select < m_list.GetCount() && !m_list.Shows(select)) {
        ++select;
    }
    if (select != CReleaseList::kNone && select < m_list.GetCount()) {
        SelectPair(select);
    }
}

QString CReleaseWindow::PairName(std::size_t pair, bool old) const {
    const CReleasePair& entry = m_list.GetPair(pair);
    // A file of one side is compared with an empty help file.
    if (entry.state == (old ? ReleaseState::NewOnly : ReleaseState::OldOnly)) {
        return QString::fromUtf8(kNullDeviceName);
    }
    return (old ? m_oldDir : m_newDir) + QLatin1Char('/') + QFile::decodeName(entry.path.c_str());
}

CHelpDiffFrame* CReleaseWindow::GetPairWindow(std::size_t pair) const {
    const auto open = m_pairWindows.find(pair);
    return open == m_pairWindows.end() ? nullptr : open->second.data();
}

void CReleaseWindow::OpenPair(std::size_t pair) {
    if (pair >= m_list.GetCount()) {
        return;
    }
    const CReleasePair& entry = m_list.GetPair(pair);
    if (entry.state == ReleaseState::Failed) {
        m_messageBox(QString::fromUtf8(kErrorCaption), QString::fromStdString(entry.failure));
        return;
    }
    if (CHelpDiffFrame* open = GetPairWindow(pair)) {
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    auto launch = std::make_unique<CComparisonLaunch>(
        PairName(pair, true), PairName(pair, false), m_compare, this,
        [this, pair](CComparisonLaunch& done, CComparisonLaunch::Outcome outcome) {
            FinishLaunch(done, std::move(outcome), pair);
        });
    CComparisonLaunch& started = *launch;
    m_launches.push_back(std::move(launch));
    started.Start();
}

void CReleaseWindow::FinishLaunch(CComparisonLaunch& launch, CComparisonLaunch::Outcome outcome,
                                  std::size_t pair) {
    const CComparedFiles files = launch.GetFiles();
    std::erase_if(m_launches, [&launch](const auto& held) { return held.get() == &launch; });
    if (outcome.cancelled) {
        return;
    }
    QString failure = outcome.failure;
    if (outcome.comparison) {
        try {
            CHelpDiffFrame* window = OpenComparisonWindow(std::move(outcome.comparison), files);
            m_pairWindows[pair] = window;
            emit PairWindowOpened(window);
            return;
        } catch (...) {
            failure = QString::fromStdString(FailureMessage(std::current_exception()));
        }
    }
    m_messageBox(QString::fromUtf8(kErrorCaption), failure);
}

bool AreReleaseFolders(const QString& oldName, const QString& newName) {
    return QFileInfo(oldName).isDir() && QFileInfo(newName).isDir();
}

CReleaseWindow* OpenReleaseWindow(const QString& oldDir, const QString& newDir,
                                  HelpComparer compare) {
    auto* window = new CReleaseWindow(oldDir, newDir, std::move(compare));
    window->show();
    window->raise();
    window->activateWindow();
    window->Start();
    return window;
}
