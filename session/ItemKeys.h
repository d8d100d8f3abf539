// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "compare/ItemKey.h"
#include "session/ItemTree.h"

// The key paths (compare/ItemKey.h) of the nodes of one laid-out tree, and
// the nodes of key paths. Each folder's children are keyed once, when first
// asked for, so that many paths through large folders cost one pass over each
// folder; the tree must outlive this and not be laid out anew meanwhile.
class CItemKeys {
public:
    explicit CItemKeys(const CItemTree& tree) : m_tree(tree) {}

    // The step from its parent down to a node below the root.
    CItemStep StepOf(ItemNode node);
    // None for kNoNode (or a node the tree does not have).
    std::optional<ItemKeyPath> PathOf(ItemNode node);
    // The node of the path's last step, or of the deepest step that the tree
    // holds (the root when not even the first one is there); `whole` tells
    // which. kNoNode for none.
    ItemNode Locate(const std::optional<ItemKeyPath>& path, bool& whole);

private:
    // A folder's children keyed: their occurrences by row, and rows by step.
    struct Children {
        std::vector<std::uint32_t> occurrences;
        std::unordered_map<CItemStep, std::size_t, CItemStepHash> rows;
    };

    const Children& ChildrenOf(ItemNode parent);

    const CItemTree& m_tree;
    std::unordered_map<ItemNode, Children> m_children;
};
