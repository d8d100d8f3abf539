// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ItemTree.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

using IOLib::HelpFolder;
using IOLib::Topic;

CItemTree::CItemTree(const CFolderDiff& root, const CMoves* moves) : m_pMoves(moves) {
    m_nodes.push_back(Node{CDiffItem::Root(root), kNoNode, kNoNode});
}

CDiffItem CItemTree::GetItem(ItemNode node) const {
    return IsNode(node) ? m_nodes[node].item : CDiffItem();
}

CMoveItem CItemTree::GetMoveItem(ItemNode node) const {
    static const CMoves kNoMoves;
    return CMoveItem(GetItem(node), m_pMoves ? *m_pMoves : kNoMoves);
}

std::size_t CItemTree::ChildCountOf(const CDiffItem& item) const {
    return m_pMoves ? MovedChildCount(item, *m_pMoves) : item.GetChildCount();
}

std::size_t CItemTree::GetChildCount(ItemNode node) const {
    return IsNode(node) ? ChildCountOf(m_nodes[node].item) : 0;
}

ItemNode CItemTree::FirstChild(ItemNode node) const {
    if (m_nodes[node].firstChild == kNoNode) {
        const auto first = static_cast<ItemNode>(m_nodes.size());
        const CDiffItem item = m_nodes[node].item;  // the vector grows below
        // Grown by doubling: reserving the exact size for each parent would copy
        // every entry made so far each time, when many parents are opened.
        const std::size_t needed = m_nodes.size() + ChildCountOf(item);
        if (needed > m_nodes.capacity()) {
            m_nodes.reserve(std::max(needed, 2 * m_nodes.capacity()));
        }
        if (m_pMoves) {
            CMoveItem(item, *m_pMoves).ForEachChild([this, node](const CMoveItem& child) {
                m_nodes.push_back(Node{child.GetItem(), node, kNoNode});
            });
        } else {
            item.ForEachChild([this, node](const CDiffItem& child) {
                m_nodes.push_back(Node{child, node, kNoNode});
            });
        }
        m_nodes[node].firstChild = first;
    }
    return m_nodes[node].firstChild;
}

ItemNode CItemTree::GetChild(ItemNode parent, std::size_t row) const {
    if (!IsNode(parent) || row >= GetChildCount(parent)) {
        return kNoNode;
    }
    return FirstChild(parent) + static_cast<ItemNode>(row);
}

ItemNode CItemTree::GetParent(ItemNode node) const {
    return IsNode(node) ? m_nodes[node].parent : kNoNode;
}

std::size_t CItemTree::GetRow(ItemNode node) const {
    const ItemNode parent = GetParent(node);
    return parent == kNoNode ? 0 : node - m_nodes[parent].firstChild;
}

int CItemTree::GetDepth(ItemNode node) const {
    int depth = 0;
    for (ItemNode at = GetParent(node); at != kNoNode; at = GetParent(at)) {
        ++depth;
    }
    return depth;
}

ItemNode CItemTree::Following(ItemNode at, bool enterIt) const {
    if (enterIt && GetChildCount(at) > 0) {
        return FirstChild(at);
    }
    while (at != kNoNode) {
        const ItemNode parent = GetParent(at);
        if (parent == kNoNode) {
            return kNoNode;  // the root stands alone
        }
        if (GetRow(at) + 1 < GetChildCount(parent)) {
            return at + 1;
        }
        at = parent;
    }
    return kNoNode;
}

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

namespace {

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

ItemNode FindBelow(const CItemTree& tree, ItemNode parent, const CDiffItem& target,
                   const CWayToItem& way) {
    const std::size_t rows = tree.GetChildCount(parent);
    for (std::size_t row = 0; row < rows; ++row) {
        const ItemNode child = tree.GetChild(parent, row);
        const CMoveItem item = tree.GetMoveItem(child);
        if (item.GetItem().GetObject() == target.GetObject() &&
            item.GetItem().GetKind() == target.GetKind()) {
            return child;
        }
        if (way.MayHold(item)) {
            if (const ItemNode found = FindBelow(tree, child, target, way); found != kNoNode) {
                return found;
            }
        }
    }
    return kNoNode;
}

}  // namespace

ItemNode CItemTree::FindCounterpart(ItemNode node) const {
    if (!m_pMoves || !IsNode(node)) {
        return kNoNode;
    }
    const CMoveItem item = GetMoveItem(node);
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
        return kNoNode;
    }
    return FindBelow(*this, kRoot, target, CWayToItem(parent, *m_pMoves));
}
