// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// `git difftool` runs `git diff` with its own helper as the external diff, but
// a diff driver's command (diff.zhp.command, this tool) wins over that helper,
// so for a help file git would call this tool instead of the difftool. Called
// so, the tool hands git's operands on to the helper, which runs the chosen
// difftool (orvdiff) as it would have done.

// True when git calls this tool as the external diff inside `git difftool`.
bool RunsUnderGitDifftool();

// Replaces this process with git's difftool helper, given git's seven (or nine)
// operands. Returns only when that fails, with `error` set.
void HandOverToGitDifftool(const std::vector<std::string>& operands, std::string& error);
