// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ItemKeyText.h"

#include <charconv>

namespace {

constexpr char kFolderMark = 'F';
constexpr char kTopicMark = 'T';
constexpr char kLabelMark = ':';

// One step of a key, as AppendItemKeyStep writes it.
bool ParseStep(std::string_view step, CItemKey& out) {
    if (step.empty() || (step[0] != kFolderMark && step[0] != kTopicMark)) {
        return false;
    }
    out.folder = step[0] == kFolderMark;
    const std::size_t mark = step.find(kLabelMark);
    if (mark == std::string_view::npos) {
        return false;
    }
    // The occurrence in decimal as written: no sign, no leading zero.
    const std::string_view digits = step.substr(1, mark - 1);
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) {
        return false;
    }
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), out.occurrence);
    return error == std::errc() && end == digits.data() + digits.size() &&
           UnescapePathLabel(step.substr(mark + 1), out.label);
}

}  // namespace

void AppendItemKeyStep(std::string& key, const CItemStep& step) {
    if (!key.empty()) {
        key += kPathSeparator;
    }
    key += step.folder ? kFolderMark : kTopicMark;
    key += std::to_string(step.occurrence);
    key += kLabelMark;
    AppendEscapedLabel(key, step.label);
}

std::string MakeItemKey(std::span<const CItemStep> steps) {
    std::string key;
    for (const CItemStep& step : steps) {
        AppendItemKeyStep(key, step);
    }
    return key;
}

bool ParseItemKey(std::string_view key, ItemKeyPath& steps) {
    steps.clear();
    for (;;) {
        // A step ends where its label does.
        const std::size_t end = PathLabelEnd(key);
        CItemKey step;
        if (!ParseStep(key.substr(0, end), step)) {
            return false;
        }
        steps.push_back(std::move(step));
        if (end == key.size()) {
            return true;
        }
        key.remove_prefix(end + 1);
    }
}
