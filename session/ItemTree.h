// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compare/DiffWalk.h"
#include "compare/MoveWalk.h"

// An item of a laid-out tree, by its number; numbers hold until the tree is
// laid out anew.
using ItemNode = std::uint32_t;
inline constexpr ItemNode kNoNode = UINT32_MAX;

// The merged tree of a comparison as the window shows it: one root item (the
// root record), below it the items in the order of compare/DiffWalk.h, laid out
// with the moves found (compare/MoveWalk.h) or without. An item costs one small
// entry, made when its parent's children are first asked for, so that the tree
// of millions of items is quick to make and stays small; asking is therefore
// for one thread at a time.
//
// The records, the files and the moves must outlive the tree; nothing in them
// changes.
class CItemTree {
public:
    static constexpr ItemNode kRoot = 0;

    // Without moves (null) the plain tree.
    CItemTree(const CFolderDiff& root, const CMoves* moves);

    const CMoves* GetMoves() const { return m_pMoves; }
    bool IsNode(ItemNode node) const { return node < m_nodes.size(); }

    // A null item for kNoNode.
    CDiffItem GetItem(ItemNode node) const;
    // The item with its place in a move (none without moves).
    CMoveItem GetMoveItem(ItemNode node) const;
    std::size_t GetChildCount(ItemNode node) const;
    // kNoNode for a row beyond the children.
    ItemNode GetChild(ItemNode parent, std::size_t row) const;
    // kNoNode for the root.
    ItemNode GetParent(ItemNode node) const;
    // The node's row among its parent's children (0 for the root).
    std::size_t GetRow(ItemNode node) const;
    int GetDepth(ItemNode node) const;

    // The next node after `from` in tree order (a node, then what lies below
    // it) for which `found(node)` holds, going below only the nodes for which
    // `enter(node)` holds; from kNoNode the walk starts before the root.
    // kNoNode when there is none.
    template <class Enter, class Found>
    ItemNode FindAfter(ItemNode from, Enter&& enter, Found&& found) const;
    // The same backwards: the last one before `from`; from kNoNode the walk
    // starts after the last node.
    template <class Enter, class Found>
    ItemNode FindBefore(ItemNode from, Enter&& enter, Found&& found) const;

    // The other end of the move whose end `node` is; kNoNode when it is no end
    // of a move or the tree has no moves. Makes the entries of only the
    // folders on the way.
    ItemNode FindCounterpart(ItemNode node) const;

    // Entries made so far (the root's included) and the bytes they take, for measuring.
    std::size_t GetMadeCount() const { return m_nodes.size(); }
    std::size_t GetEntryBytes() const { return m_nodes.capacity() * sizeof(Node); }

private:
    struct Node {
        CDiffItem item;
        ItemNode parent;      // kNoNode for the root
        ItemNode firstChild;  // kNoNode until the children are made
    };

    // Makes the entries of a node's children, all at once and next to each other.
    ItemNode FirstChild(ItemNode node) const;
    std::size_t ChildCountOf(const CDiffItem& item) const;
    // The next node in tree order, going below `at` when `enterIt`.
    ItemNode Following(ItemNode at, bool enterIt) const;
    // The previous node in tree order, and the last node at or below `at`.
    template <class Enter>
    ItemNode Preceding(ItemNode at, Enter& enter) const;
    template <class Enter>
    ItemNode LastBelow(ItemNode at, Enter& enter) const;

    mutable std::vector<Node> m_nodes;
    const CMoves* m_pMoves;  // not owned; null: the tree without moves
};

// The number of items directly below `item` when the tree shows the moves: a
// moved-away folder holds nothing, a moved-here folder the comparison of both.
std::size_t MovedChildCount(const CDiffItem& item, const CMoves& moves);

template <class Enter, class Found>
ItemNode CItemTree::FindAfter(ItemNode from, Enter&& enter, Found&& found) const {
    ItemNode at = from == kNoNode ? kRoot : Following(from, enter(from));
    while (at != kNoNode) {
        if (found(at)) {
            return at;
        }
        at = Following(at, enter(at));
    }
    return kNoNode;
}

template <class Enter>
ItemNode CItemTree::LastBelow(ItemNode at, Enter& enter) const {
    while (enter(at)) {
        const std::size_t rows = GetChildCount(at);
        if (rows == 0) {
            break;
        }
        at = GetChild(at, rows - 1);
    }
    return at;
}

template <class Enter>
ItemNode CItemTree::Preceding(ItemNode at, Enter& enter) const {
    if (at == kRoot) {
        return kNoNode;
    }
    const ItemNode parent = GetParent(at);
    const std::size_t row = GetRow(at);
    return row > 0 ? LastBelow(GetChild(parent, row - 1), enter) : parent;
}

template <class Enter, class Found>
ItemNode CItemTree::FindBefore(ItemNode from, Enter&& enter, Found&& found) const {
    ItemNode at = from == kNoNode ? LastBelow(kRoot, enter) : Preceding(from, enter);
    while (at != kNoNode) {
        if (found(at)) {
            return at;
        }
        at = Preceding(at, enter);
    }
    return kNoNode;
}
