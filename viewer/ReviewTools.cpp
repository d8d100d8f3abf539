// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ReviewTools.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>

#include "compare/DiffCounts.h"
#include "loading/FailureMessage.h"
#include "review/ContentKey.h"
#include "review/ItemKeyText.h"
#include "segments/ComparisonWords.h"
#include "viewer/ChangeListExport.h"
#include "viewer/DiffStatusBar.h"
#include "viewer/DudadivTreeView.h"
#include "viewer/StatsDialog.h"

namespace {

const char* const kCheckText = "Проверено";
const char* const kProgressText = "проверено %1 из %2";
const char* const kNoteCaption = "Заметка:";
const char* const kNoteName = "Заметка";
const char* const kExportCaption = "Экспорт списка изменений";
const char* const kErrorCaption = "Ошибка";

std::string Utf8(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// The topics that differ, as the status bar counts them.
std::size_t DifferingTopics(const CFolderDiff& root) {
    const CComparisonCounts counts(root);
    const CDiffCounts& totals = counts.GetTotals();
    return totals.changedTopics + totals.removedTopics + totals.addedTopics;
}

bool IsDifferingTopic(const CDiffItem& item) {
    return !item.IsFolder() && IsDifferenceItem(item);
}

}  // namespace

CReviewTools::CReviewTools(CComparisonSession& session, CDudadivTreeView& tree, QToolBar& toolBar,
                           CDiffStatusBar& statusBar, QWidget& window)
    : QObject(&window),
      m_session(session),
      m_tree(tree),
      m_statusBar(statusBar),
      m_window(window),
      m_pRoot(&session.GetRootDiff()),
      m_keys(session) {
    m_progress.differences = DifferingTopics(session.GetRootDiff());

    m_pCheck = new QAction(QString::fromUtf8(kCheckText), this);
    m_pCheck->setCheckable(true);
    m_pCheck->setShortcut(QKeySequence(Qt::Key_Space));
    m_pCheck->setShortcutContext(Qt::WidgetShortcut);
    m_pCheck->setToolTip(QString::fromUtf8("Проверено (Пробел)"));
    connect(m_pCheck, &QAction::triggered, this, &CReviewTools::ToggleCurrent);
    m_tree.addAction(m_pCheck);

    m_pStats = new QAction(QString::fromUtf8("Статистика"), this);
    m_pStats->setToolTip(
        QString::fromUtf8("Слова новой версии по сходству сегментов: всего или в папке"));
    connect(m_pStats, &QAction::triggered, this, &CReviewTools::ShowStats);
    m_pExport = new QAction(QString::fromUtf8("Экспорт CSV…"), this);
    m_pExport->setToolTip(QString::fromUtf8(kExportCaption));
    connect(m_pExport, &QAction::triggered, this, &CReviewTools::ChooseExportFile);
    m_pCarryOver = new QAction(QString::fromUtf8("Перенести отметки"), this);
    m_pCarryOver->setToolTip(QString::fromUtf8("Взять отметки проверки прежней версии файлов"));
    m_pCarryOver->setVisible(false);
    connect(m_pCarryOver, &QAction::triggered, this, &CReviewTools::CarryOverOtherVersion);
    m_pOnlyUnchecked = new QAction(QString::fromUtf8("Только непроверенные"), this);
    m_pOnlyUnchecked->setCheckable(true);
    m_pOnlyUnchecked->setToolTip(QString::fromUtf8("Скрыть проверенные папки и разделы"));
    connect(m_pOnlyUnchecked, &QAction::toggled, this, &CReviewTools::SetOnlyUnchecked);
    m_tree.addAction(m_pOnlyUnchecked);
    toolBar.addSeparator();
    for (QAction* action : {m_pCheck, m_pOnlyUnchecked, m_pStats, m_pExport, m_pCarryOver}) {
        toolBar.addAction(action);
        if (QWidget* button = toolBar.widgetForAction(action)) {
            button->setAccessibleName(action->text());
        }
    }

    m_pNoteBar = new QWidget(&window);
    auto* label = new QLabel(QString::fromUtf8(kNoteCaption), m_pNoteBar);
    m_pNote = new QLineEdit(m_pNoteBar);
    m_pNote->setAccessibleName(QString::fromUtf8(kNoteName));
    m_pNote->setPlaceholderText(QString::fromUtf8("заметка к выбранной папке или разделу"));
    label->setBuddy(m_pNote);
    auto* layout = new QHBoxLayout(m_pNoteBar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(label);
    layout->addWidget(m_pNote, 1);
    // The count stands beside the note, just above the status bar, which at
    // the window's usual width has no room left beside the totals.
    m_pProgress = new QLabel(m_pNoteBar);
    layout->addWidget(m_pProgress);
    // What the store said stays in sight, cut short with all of it in its tooltip.
    m_pStoreLabel = CDiffStatusBar::MakeElidedLabel(m_pNoteBar);
    m_pStoreLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pStoreLabel->hide();
    layout->addWidget(m_pStoreLabel, 1);
    connect(m_pNote, &QLineEdit::editingFinished, this, &CReviewTools::CommitNote);

    m_tree.GetDiffModel()->SetChecks(this);
    m_session.AddObserver(*this);
    ShowProgress();
    OnCurrentChanged();
}

CReviewTools::~CReviewTools() {
    m_session.RemoveObserver(*this);
    if (CDiffTreeModel* model = m_tree.GetDiffModel()) {
        model->SetChecks(nullptr);
    }
}

void CReviewTools::OpenStore(const std::string& folder, const std::string& oldName,
                             const std::string& newName) {
    m_storeFolder = folder;
    m_oldName = oldName;
    m_newName = newName;
    const CHelpComparison& comparison = m_session.GetComparison();
    const CReviewPair pair{ContentKeyOf(*comparison.oldHelp), ContentKeyOf(*comparison.newHelp),
                           oldName, newName};
    m_pStore = std::make_unique<CReviewStore>(folder, pair);
    CReviewOpened opened = m_pStore->Open(m_marks);
    if (opened.state == ReviewOpening::OtherVersion) {
        m_otherVersion = std::move(opened.other);
        m_pCarryOver->setVisible(true);
    }
    ShowStoreMessage(QString::fromStdString(opened.message));
    ShowMarks();
}

// The marks came in whole: count them and show them.
void CReviewTools::ShowMarks() {
    CollectCheckedItems();
    m_progress.checked = 0;
    for (const auto& [key, entry] : m_marks.GetEntries()) {
        const ItemNode node = entry.checked ? m_keys.Locate(key) : kNoNode;
        m_progress.checked +=
            node != kNoNode && IsDifferingTopic(m_session.GetTree().GetItem(node));
    }
    ApplyOnlyUnchecked();
    m_tree.viewport()->update();
    ShowProgress();
    OnCurrentChanged();
}

void CReviewTools::CarryOverOtherVersion() {
    CarryOver(m_otherVersion, m_marks);
    m_pCarryOver->setVisible(false);
    ShowStoreMessage(QString());
    Save();
    ShowMarks();
}

void CReviewTools::CollectCheckedItems() {
    m_checkedItems.clear();
    for (const auto& [key, entry] : m_marks.GetEntries()) {
        if (const ItemNode node = entry.checked ? m_keys.Locate(key) : kNoNode; node != kNoNode) {
            m_checkedItems.insert(m_session.GetTree().GetItem(node).GetObject());
        }
    }
}

void CReviewTools::SetOnlyUnchecked(bool only) {
    if (m_pOnlyUnchecked->isChecked() != only) {
        m_pOnlyUnchecked->setChecked(only);  // comes back here through toggled
        return;
    }
    if (!only) {
        m_session.SetLeftOut(nullptr);
        return;
    }
    ApplyOnlyUnchecked();
}

void CReviewTools::ApplyOnlyUnchecked() {
    if (m_pOnlyUnchecked->isChecked()) {
        m_session.SetLeftOut(std::make_shared<const CItemSet>(m_checkedItems));
    }
}

std::vector<ItemNode> CReviewTools::Subtree(ItemNode node) const {
    const CItemTree& tree = m_session.GetTree();
    std::vector<ItemNode> nodes{node};
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const std::size_t rows = tree.GetChildCount(nodes[i]);
        for (std::size_t row = 0; row < rows; ++row) {
            nodes.push_back(tree.GetChild(nodes[i], row));
        }
    }
    return nodes;
}

bool CReviewTools::IsChecked(ItemNode node) const {
    return m_marks.IsChecked(m_keys.KeyOf(node));
}

void CReviewTools::SetChecked(ItemNode node, bool checked) {
    const CItemTree& tree = m_session.GetTree();
    std::vector<ItemNode> changed;
    auto mark = [&](ItemNode n, bool value) {
        const std::string& key = m_keys.KeyOf(n);
        if (m_marks.IsChecked(key) == value) {
            return;
        }
        m_marks.SetChecked(key, value);
        changed.push_back(n);
        const void* object = tree.GetItem(n).GetObject();
        value ? void(m_checkedItems.insert(object)) : void(m_checkedItems.erase(object));
        if (IsDifferingTopic(tree.GetItem(n))) {
            value ? ++m_progress.checked : --m_progress.checked;
        }
    };
    for (const ItemNode n : Subtree(node)) {
        mark(n, checked);
    }
    // A folder is checked when all of it is: unchecking anything unchecks it.
    if (!checked) {
        for (ItemNode up = tree.GetParent(node); up != kNoNode; up = tree.GetParent(up)) {
            mark(up, false);
        }
    }
    m_tree.GetDiffModel()->ChecksChanged(changed);
    Save();
    ShowProgress();
    ApplyOnlyUnchecked();
    if (const ItemNode current = m_session.GetCurrent(); current != kNoNode) {
        m_pCheck->setChecked(IsChecked(current));
    }
}

void CReviewTools::ToggleCurrent(bool checked) {
    const ItemNode current = m_session.GetCurrent();
    if (current != kNoNode) {
        SetChecked(current, checked);
    }
}

void CReviewTools::OnCurrentChanged() {
    CommitNote();
    const ItemNode current = m_session.GetCurrent();
    m_noteNode = current;
    m_pCheck->setEnabled(current != kNoNode);
    m_pNote->setEnabled(current != kNoNode);
    if (current == kNoNode) {
        m_pCheck->setChecked(false);
        m_pNote->clear();
        return;
    }
    const std::string& key = m_keys.KeyOf(current);
    m_pCheck->setChecked(m_marks.IsChecked(key));
    const std::string_view note = m_marks.GetNote(key);
    m_pNote->setText(QString::fromUtf8(note.data(), static_cast<qsizetype>(note.size())));
}

void CReviewTools::OnRelaying() {
    // The tree views ask for the checks as soon as the new tree is there,
    // before this hears of it.
    CommitNote();
    m_keys.Clear();
    m_noteNode = kNoNode;
}

void CReviewTools::OnRelaid() {
    // Every node number of before is void; the keys are made anew.
    m_keys.Clear();
    m_noteNode = kNoNode;
    if (&m_session.GetRootDiff() != m_pRoot) {
        OnComparisonReplaced();
    } else {
        CollectCheckedItems();  // the same items: the filter keeps leaving them out
        ApplyOnlyUnchecked();
    }
}

void CReviewTools::OnComparisonReplaced() {
    m_pRoot = &m_session.GetRootDiff();
    m_progress.differences = DifferingTopics(*m_pRoot);
    m_pCarryOver->setVisible(false);
    if (m_pStore) {
        // The files may have changed: their contents name another review.
        OpenStore(m_storeFolder, m_oldName, m_newName);
    } else {
        ShowMarks();
    }
}

void CReviewTools::CommitNote() {
    if (m_noteNode == kNoNode || !m_session.GetTree().IsNode(m_noteNode)) {
        return;
    }
    const std::string& key = m_keys.KeyOf(m_noteNode);
    const std::string note = Utf8(m_pNote->text());
    if (m_marks.GetNote(key) != note) {
        m_marks.SetNote(key, note);
        Save();
    }
}

void CReviewTools::Save() {
    std::string error;
    if (m_pStore && !m_pStore->Save(m_marks, error)) {
        ShowStoreMessage(QString::fromStdString(error));
    }
}

void CReviewTools::ShowStoreMessage(const QString& message) {
    m_storeMessage = message;
    m_pStoreLabel->setText(message);
    m_pStoreLabel->setToolTip(message);
    m_pStoreLabel->setAccessibleName(message);
    m_pStoreLabel->setVisible(!message.isEmpty());
    if (!message.isEmpty()) {
        m_statusBar.ShowNote(message);
    }
}

void CReviewTools::ShowProgress() {
    const QString text =
        QString::fromUtf8(kProgressText).arg(m_progress.checked).arg(m_progress.differences);
    m_pProgress->setText(text);
    m_pProgress->setAccessibleName(text);
}

void CReviewTools::ShowStats() {
    try {
        CStatsDialog* dialog = CStatsDialog::ForSession(m_session, &m_window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    } catch (...) {
        QMessageBox::warning(&m_window, QString::fromUtf8(kErrorCaption),
                             QString::fromStdString(FailureMessage(std::current_exception())));
    }
}

void CReviewTools::PlaceNoteAfter(QWidget& pane) {
    QWidget* last = nullptr;
    for (QWidget* at = pane.nextInFocusChain(); at && at != &pane && pane.isAncestorOf(at);
         at = at->nextInFocusChain()) {
        if (at->focusPolicy() & Qt::TabFocus) {
            last = at;
        }
    }
    if (last) {
        QWidget::setTabOrder(last, m_pNote);
    }
}

bool CReviewTools::ExportCsv(const QString& path, QString& error) {
    CommitNote();
    return ExportChangeList(m_session.GetRootDiff(), m_session.GetOptions(), m_marks, path, error);
}

void CReviewTools::ChooseExportFile() {
    const QString path = QFileDialog::getSaveFileName(&m_window, QString::fromUtf8(kExportCaption),
                                                      QString(), QStringLiteral("CSV (*.csv)"));
    if (path.isEmpty()) {
        return;
    }
    QString error;
    if (!ExportCsv(path, error)) {
        QMessageBox::warning(&m_window, QString::fromUtf8(kErrorCaption), error);
    }
}
