// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The key of a folder or topic (compare/ItemKey.h) as the review writes it
// into its files: the steps from below the root joined by "/", each its kind
// ("F" or "T"), its occurrence, ":" and its label escaped as in a path of
// labels (compare/LabelPath.h). For example "F0:Работа с файлами/T0:Открытие".
// The labels keep their bytes (Windows-1251).

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "compare/DiffCounts.h"
#include "compare/DiffWalk.h"
#include "compare/ItemKey.h"
#include "compare/LabelPath.h"

// Appends one step to a key of the steps above it (empty below the root).
void AppendItemKeyStep(std::string& key, const CItemStep& step);
std::string MakeItemKey(std::span<const CItemStep> steps);
// The steps of a key as MakeItemKey writes it; false for any other text.
bool ParseItemKey(std::string_view key, ItemKeyPath& steps);

// Where the walk of ForEachItemKey stands.
struct CItemKeyWalk {
    const std::string& key;
    // The path of labels (compare/LabelPath.h), as the reports name items.
    const std::string& path;
    // As IsDifferenceItem says (compare/DiffCounts.h).
    bool difference;
};

namespace ItemKeyDetail {

template <class Visit>
void Children(const CDiffItem& parent, std::string& key, std::string& path, Visit& visit) {
    CSiblingSteps steps;
    parent.ForEachChild([&](const CDiffItem& child) {
        const CItemStep step = steps.Next(child);
        const std::size_t keyEnd = key.size();
        const std::size_t pathEnd = path.size();
        AppendItemKeyStep(key, step);
        AppendPathLabel(path, step.label);
        visit(child, CItemKeyWalk{key, path, IsDifferenceItem(child)});
        if (child.IsFolder()) {
            // As deep as the folders nest, which the reader bounds.
            Children(child, key, path, visit);
        }
        key.resize(keyEnd);
        path.resize(pathEnd);
    });
}

}  // namespace ItemKeyDetail

// Calls `visit(const CDiffItem& item, const CItemKeyWalk& at)` for every item
// below the root in tree order.
template <class Visit>
void ForEachItemKey(const CFolderDiff& root, Visit&& visit) {
    std::string key;
    std::string path;
    ItemKeyDetail::Children(CDiffItem::Root(root), key, path, visit);
}
