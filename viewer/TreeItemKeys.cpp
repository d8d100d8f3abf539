// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/TreeItemKeys.h"

#include <optional>
#include <utility>

#include "review/ItemKeyText.h"

const std::string CTreeItemKeys::kRootKey = "*";

CItemKeys& CTreeItemKeys::Steps() const {
    const CItemTree& tree = m_session.GetTree();
    if (m_pTree != &tree) {
        m_keys.clear();
        m_pSteps = std::make_unique<CItemKeys>(tree);
        m_pTree = &tree;
    }
    return *m_pSteps;
}

const std::string& CTreeItemKeys::KeyOf(ItemNode node) const {
    if (node == CItemTree::kRoot) {
        return kRootKey;
    }
    CItemKeys& steps = Steps();
    if (const auto known = m_keys.find(node); known != m_keys.end()) {
        return known->second;
    }
    // The parent's key first, as deep as the folders nest, which the reader bounds.
    const ItemNode parent = m_pTree->GetParent(node);
    std::string key = parent == CItemTree::kRoot ? std::string() : KeyOf(parent);
    AppendItemKeyStep(key, steps.StepOf(node));
    return m_keys.emplace(node, std::move(key)).first->second;
}

ItemNode CTreeItemKeys::Locate(const std::string& key) const {
    if (key == kRootKey) {
        return CItemTree::kRoot;
    }
    std::optional<ItemKeyPath> path(std::in_place);
    if (!ParseItemKey(key, *path)) {
        return kNoNode;
    }
    bool whole = false;
    const ItemNode node = Steps().Locate(path, whole);
    return whole ? node : kNoNode;
}

void CTreeItemKeys::Clear() {
    m_keys.clear();
    m_pSteps.reset();
    m_pTree = nullptr;
}
