// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "session/ComparisonSession.h"
#include "session/ItemKeys.h"

// The review keys (review/ItemKeyText.h) of the nodes of a session's tree as it
// is laid out, made when first asked for from the steps of the tree's keys
// (session/ItemKeys.h), and the node of a key back. Node numbers hold until
// the tree is laid out anew: Clear when that begins, and when it ends.
class CTreeItemKeys {
public:
    // The root's key: every other key starts with a kind's letter.
    static const std::string kRootKey;

    explicit CTreeItemKeys(const CComparisonSession& session) : m_session(session) {}

    const std::string& KeyOf(ItemNode node) const;
    // kNoNode when the tree holds no item of that key.
    ItemNode Locate(const std::string& key) const;
    void Clear();

private:
    // The steps of the session's tree, made anew for another tree.
    CItemKeys& Steps() const;

    const CComparisonSession& m_session;
    mutable std::unique_ptr<CItemKeys> m_pSteps;
    mutable const CItemTree* m_pTree = nullptr;  // whose steps and keys these are
    mutable std::unordered_map<ItemNode, std::string> m_keys;
};
