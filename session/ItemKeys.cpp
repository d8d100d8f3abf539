// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/ItemKeys.h"

#include <algorithm>

const CItemKeys::Children& CItemKeys::ChildrenOf(ItemNode parent) {
    const auto known = m_children.find(parent);
    if (known != m_children.end()) {
        return known->second;
    }
    Children& children = m_children[parent];
    const std::size_t rows = m_tree.GetChildCount(parent);
    children.occurrences.reserve(rows);
    children.rows.reserve(rows);
    CSiblingSteps steps;
    for (std::size_t row = 0; row < rows; ++row) {
        const CItemStep step = steps.Next(m_tree.GetItem(m_tree.GetChild(parent, row)));
        children.occurrences.push_back(step.occurrence);
        children.rows.emplace(step, row);
    }
    return children;
}

CItemStep CItemKeys::StepOf(ItemNode node) {
    const CDiffItem item = m_tree.GetItem(node);
    return {item.IsFolder(), ItemLabel(item),
            ChildrenOf(m_tree.GetParent(node)).occurrences[m_tree.GetRow(node)]};
}

std::optional<ItemKeyPath> CItemKeys::PathOf(ItemNode node) {
    if (!m_tree.IsNode(node)) {
        return std::nullopt;
    }
    ItemKeyPath path;
    for (ItemNode at = node; at != CItemTree::kRoot; at = m_tree.GetParent(at)) {
        path.push_back(CItemKey::Of(StepOf(at)));
    }
    std::reverse(path.begin(), path.end());
    return path;
}

ItemNode CItemKeys::Locate(const std::optional<ItemKeyPath>& path, bool& whole) {
    whole = false;
    if (!path) {
        return kNoNode;
    }
    ItemNode found = CItemTree::kRoot;
    for (const CItemKey& key : *path) {
        const Children& children = ChildrenOf(found);
        const auto row = children.rows.find(key.Step());
        if (row == children.rows.end()) {
            return found;
        }
        found = m_tree.GetChild(found, row->second);
    }
    whole = true;
    return found;
}
