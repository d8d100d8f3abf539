// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A path of tree labels (folder names, topic keys) from below the root, as one
// string: the labels joined by "/", where a "/" or "\" inside a label is
// written with a "\" in front, so that the path reads back label by label. The
// bytes stay as they are (Windows-1251).
inline constexpr char kPathSeparator = '/';
void AppendPathLabel(std::string& path, std::string_view label);

// The label alone, escaped as in a path, with no "/" before it.
void AppendEscapedLabel(std::string& out, std::string_view label);

// Where the first label of `path` ends: at the first "/" that no "\" escapes,
// else at the end.
std::size_t PathLabelEnd(std::string_view path);
// One label of a path read back; false when `escaped` is not written as
// AppendEscapedLabel writes a label.
bool UnescapePathLabel(std::string_view escaped, std::string& label);
