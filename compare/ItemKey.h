// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Which folder or topic of a comparison an item is, by what stays the same
// when the same two files are read and compared again: the steps from below
// the root down to it. A step is the item's kind, its label (a folder's name,
// a topic's key: the bytes as in the file) and its occurrence among its
// parent's children of the same kind and label before it (0 for the first),
// so that two topics of one key in one folder stay apart.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compare/DiffWalk.h"

// A step whose label points into the files.
struct CItemStep {
    bool folder = false;
    std::string_view label;
    std::uint32_t occurrence = 0;

    friend bool operator==(const CItemStep&, const CItemStep&) = default;
};

struct CItemStepHash {
    std::size_t operator()(const CItemStep& step) const;
};

// An item's label: a folder's name, a topic's key; empty for a null item.
std::string_view ItemLabel(const CDiffItem& item);

// The steps of one parent's children, handed to Next one after another in
// their order.
class CSiblingSteps {
public:
    CItemStep Next(const CDiffItem& child);
    // The step `child` would have as the next child, without counting it.
    CItemStep Peek(const CDiffItem& child) const;

private:
    // The children of each kind and label so far, by their step of occurrence 0.
    std::unordered_map<CItemStep, std::uint32_t, CItemStepHash> m_seen;
};

// The step of `child` under `parent`, its occurrence counted among the
// parent's children before it.
CItemStep StepOf(const CDiffItem& parent, const CDiffItem& child);

// A step that holds its label, so that it outlives the comparison and finds
// the same item in another comparison of the same files.
struct CItemKey {
    bool folder = false;
    std::string label;
    std::uint32_t occurrence = 0;

    static CItemKey Of(const CItemStep& step) {
        return {step.folder, std::string(step.label), step.occurrence};
    }
    CItemStep Step() const { return {folder, label, occurrence}; }

    friend bool operator==(const CItemKey&, const CItemKey&) = default;
};

// An item as the steps from the root down to it (none for the root itself).
using ItemKeyPath = std::vector<CItemKey>;
