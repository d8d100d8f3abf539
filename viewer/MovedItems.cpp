#include "viewer/MovedItems.h"

#include <unordered_set>
#include <vector>

#include <QStringList>

#include "compare/Matching.h"
#include "viewer/DiffTreeModel.h"
#include "viewer/HelpText.h"
#include "viewer/StateImages.h"

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

QString JoinPlace(const CFolderPath& folders, std::string_view label) {
    QStringList parts;
    for (std::string_view folder : folders) {
        parts << DecodeLabel(folder);
    }
    parts << DecodeLabel(label);
    return parts.join(QLatin1Char('/'));
}

bool SameParent(const CFolderMove& move) {
    return move.GetOldPath() == move.GetNewPath();
}

// The folders whose items may lie on the way to an item in the tree with moves:
// the item's own folders up to the root; where one of them is an end of a
// folder move, its contents show at the other end, so the other end's
// folders too. A folder of both files shows as a record of the old file's
// folder or as the new file's, so the names count as well as the folders.
class CWayToItem {
public:
    CWayToItem(const HelpFolder* parent, const CMoves& moves) : m_moves(moves) { Add(parent); }

    bool MayHold(const CMoveItem& item) const {
        const CDiffItem& diffItem = item.GetItem();
        if (!diffItem.IsFolder()) {
            return false;
        }
        if (const CFolderMove* move = item.GetFolderMove()) {
            return item.GetState() == MoveItemState::MovedHere &&
                   (m_folders.count(move->GetOld()) || m_folders.count(move->GetNew()));
        }
        switch (diffItem.GetKind()) {
            case DiffItemKind::FolderRecord:
                return m_folders.count(diffItem.GetFolder()) ||
                       m_names.count(diffItem.GetFolder()->name.View());
            case DiffItemKind::Folder:
                // An unchanged folder holds nothing that moved.
                return diffItem.GetState() != DiffState::Same &&
                       m_folders.count(diffItem.GetFolder());
            default:
                return false;
        }
    }

private:
    void Add(const HelpFolder* folder) {
        for (; folder; folder = folder->parent) {
            if (!m_folders.insert(folder).second) {
                return;  // this one and those above it are in already
            }
            m_names.insert(folder->name.View());
            if (const CFolderMove* move = m_moves.FindFrom(folder)) {
                Add(move->GetNew());
            }
            if (const CFolderMove* move = m_moves.FindTo(folder)) {
                Add(move->GetOld());
            }
        }
    }

    const CMoves& m_moves;
    std::unordered_set<const HelpFolder*> m_folders;
    std::unordered_set<std::string_view> m_names;
};

QModelIndex FindBelow(const CDiffTreeModel& model, const QModelIndex& parent,
                      const CDiffItem& target, const CWayToItem& way) {
    const int rows = model.rowCount(parent);
    for (int row = 0; row < rows; ++row) {
        const QModelIndex child = model.index(row, 0, parent);
        const CMoveItem item = model.GetMoveItem(child);
        if (item.GetItem().GetObject() == target.GetObject() &&
            item.GetItem().GetKind() == target.GetKind()) {
            return child;
        }
        if (way.MayHold(item)) {
            if (const QModelIndex found = FindBelow(model, child, target, way); found.isValid()) {
                return found;
            }
        }
    }
    return QModelIndex();
}

}  // namespace

std::size_t MovedChildCount(const CDiffItem& item, const CMoves& moves) {
    if (item.GetKind() != DiffItemKind::Folder ||
        (item.GetState() != DiffState::Removed && item.GetState() != DiffState::Added)) {
        return item.GetChildCount();
    }
    const CMoveItem moved(item, moves);
    if (const CFolderMove* move = moved.GetFolderMove()) {
        return moved.GetState() == MoveItemState::MovedHere
                   ? CDiffItem::Of(move->GetDiff()).GetChildCount()
                   : 0;
    }
    return item.GetChildCount();
}

int MovedImageOf(const CMoveItem& item) {
    const bool folder = item.GetItem().IsFolder();
    switch (item.GetState()) {
        case MoveItemState::MovedHere:
            return folder ? IMAGE_MOVED_HERE_FOLDER : IMAGE_MOVED_HERE_TOPIC;
        case MoveItemState::MovedAway:
            return folder ? IMAGE_MOVED_AWAY_FOLDER : IMAGE_MOVED_AWAY_TOPIC;
        default:
            return -1;
    }
}

QString MovedTextOf(const CMoveItem& item) {
    const bool here = item.GetState() == MoveItemState::MovedHere;
    if (const CTopicMove* move = item.GetTopicMove()) {
        const Topic* other = here ? move->GetOld() : move->GetNew();
        QString text =
            QString::fromUtf8(here ? "Тема перемещена сюда из: " : "Тема перемещена в: ") +
            JoinPlace(here ? move->GetOldPath() : move->GetNewPath(), FirstWordOf(other->title));
        if (move->TextsDiffer()) {
            text += QString::fromUtf8("; тема изменена");
        }
        return text;
    }
    if (const CFolderMove* move = item.GetFolderMove()) {
        const char* words = nullptr;
        if (SameParent(*move)) {
            words =
                here ? "Папка переименована, прежнее имя: " : "Папка переименована, новое имя: ";
        } else {
            words = here ? "Папка перемещена сюда из: " : "Папка перемещена в: ";
        }
        const HelpFolder* other = here ? move->GetOld() : move->GetNew();
        return QString::fromUtf8(words) +
               JoinPlace(here ? move->GetOldPath() : move->GetNewPath(), other->name.View());
    }
    return QString();
}

QModelIndex FindCounterpart(const CDiffTreeModel& model, const QModelIndex& index) {
    const CMoves* moves = model.GetMoves();
    if (!moves) {
        return QModelIndex();
    }
    const CMoveItem item = model.GetMoveItem(index);
    const bool here = item.GetState() == MoveItemState::MovedHere;
    CDiffItem target;
    const HelpFolder* parent = nullptr;
    if (const CTopicMove* move = item.GetTopicMove()) {
        const Topic* other = here ? move->GetOld() : move->GetNew();
        target = CDiffItem::Of(*other, here ? DiffState::Removed : DiffState::Added);
        parent = other->parent;
    } else if (const CFolderMove* move = item.GetFolderMove()) {
        const HelpFolder* other = here ? move->GetOld() : move->GetNew();
        target = CDiffItem::Of(*other, here ? DiffState::Removed : DiffState::Added);
        parent = other->parent;
    } else {
        return QModelIndex();
    }
    const QModelIndex root = model.GetRootIndex();
    return FindBelow(model, root, target, CWayToItem(parent, *moves));
}
