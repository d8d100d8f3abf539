// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "textdiff/CharDiff.h"
#include "tools/report/GitDifftool.h"
#include "tools/report/PrintableText.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/ReportRun.h"

// Colour by default only on a terminal, and not when the user has asked for
// none through the common NO_COLOR convention.
static bool ColorByDefault() {
    const char* noColor = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) && !(noColor && *noColor);
}

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    InstallDiffAllocator();
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    ReportOptions options;
    std::string error;
    if (ParseReportArguments(args, options, error) && options.gitExternalDiff &&
        RunsUnderGitDifftool()) {
        HandOverToGitDifftool(options.gitOperands, error);
        std::cerr << TerminalSafe(error) << '\n';  // then the report, as git diff shows it
    }
    return RunReport(args, std::cout, std::cerr, ColorByDefault());
}
