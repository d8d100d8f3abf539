// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/ItemKey.h"

#include <functional>

#include "compare/Matching.h"

std::size_t CItemStepHash::operator()(const CItemStep& step) const {
    // Labels differ far more often than kinds and occurrences.
    constexpr std::size_t kMix = 0x9e3779b97f4a7c15ull;
    return std::hash<std::string_view>()(step.label) ^
           ((step.occurrence * 2 + (step.folder ? 1 : 0)) * kMix);
}

std::string_view ItemLabel(const CDiffItem& item) {
    if (const IOLib::HelpFolder* folder = item.GetFolder()) {
        return folder->name.View();
    }
    if (const IOLib::Topic* topic = item.GetTopic()) {
        return FirstWordOf(topic->title);
    }
    return {};
}

CItemStep CSiblingSteps::Next(const CDiffItem& child) {
    CItemStep step{child.IsFolder(), ItemLabel(child), 0};
    step.occurrence = m_seen[step]++;
    return step;
}

CItemStep CSiblingSteps::Peek(const CDiffItem& child) const {
    CItemStep step{child.IsFolder(), ItemLabel(child), 0};
    if (const auto seen = m_seen.find(step); seen != m_seen.end()) {
        step.occurrence = seen->second;
    }
    return step;
}

CItemStep StepOf(const CDiffItem& parent, const CDiffItem& child) {
    CSiblingSteps steps;
    bool found = false;
    parent.ForEachChild([&](const CDiffItem& sibling) {
        found = found || sibling == child;
        if (!found) {
            steps.Next(sibling);
        }
    });
    return steps.Peek(child);
}
