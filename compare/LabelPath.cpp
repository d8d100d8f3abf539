// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/LabelPath.h"

namespace {

constexpr char kEscape = '\\';

}  // namespace

void AppendPathLabel(std::string& path, std::string_view label) {
    if (!path.empty()) {
        path += kPathSeparator;
    }
    AppendEscapedLabel(path, label);
}

void AppendEscapedLabel(std::string& out, std::string_view label) {
    for (const char c : label) {
        if (c == kPathSeparator || c == kEscape) {
            out += kEscape;
        }
        out += c;
    }
}

std::size_t PathLabelEnd(std::string_view path) {
    bool escaped = false;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (!escaped && path[i] == kPathSeparator) {
            return i;
        }
        escaped = !escaped && path[i] == kEscape;
    }
    return path.size();
}

bool UnescapePathLabel(std::string_view escaped, std::string& label) {
    label.clear();
    for (std::size_t i = 0; i < escaped.size(); ++i) {
        char c = escaped[i];
        if (c == kPathSeparator) {
            return false;
        }
        if (c == kEscape) {
            if (++i == escaped.size() || (escaped[i] != kPathSeparator && escaped[i] != kEscape)) {
                return false;
            }
            c = escaped[i];
        }
        label += c;
    }
    return true;
}
