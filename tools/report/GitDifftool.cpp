// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/GitDifftool.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

// What git difftool sets for the `git diff` it runs: the helper it passes every
// pair to. git sets it only there; the helper does not read it.
constexpr char kExternalDiffVariable[] = "GIT_EXTERNAL_DIFF";
constexpr char kDifftoolHelper[] = "git-difftool--helper";
// The helper as a git command, so that git finds it in its own folder.
constexpr char kGit[] = "git";
constexpr char kHelperCommand[] = "difftool--helper";

}  // namespace

bool RunsUnderGitDifftool() {
    const char* externalDiff = std::getenv(kExternalDiffVariable);
    return externalDiff && std::strcmp(externalDiff, kDifftoolHelper) == 0;
}

void HandOverToGitDifftool(const std::vector<std::string>& operands, std::string& error) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(kGit));
    argv.push_back(const_cast<char*>(kHelperCommand));
    for (const std::string& operand : operands) {
        argv.push_back(const_cast<char*>(operand.c_str()));
    }
    argv.push_back(nullptr);
    // Whatever the helper runs can never come back here as the difftool.
    ::unsetenv(kExternalDiffVariable);
    ::execvp(kGit, argv.data());
    error = std::string("Не удалось запустить git difftool--helper: ") + std::strerror(errno);
}
