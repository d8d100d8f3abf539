// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DIdudeviRer.h"

int main(int argc, char** argv) {
    // Answered before any window system is touched, so they work without a display.
    const CCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (line.action == CCommandLine::Action::Help || line.action == CCommandLine::Action::Version) {
        std::fputs(line.action == CCommandLine::Action::Help ? CommandLineUsage()
                                                             : "orvdiff " ORVDIFF_VERSION "\n",
                   stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Qt takes its own options out of the arguments it is shown: not the names after "--".
    const int optionsEnd = OptionsEnd(argc, argv);
    const std::vector<std::string> afterOptions(argv + optionsEnd, argv + argc);
    int qtArgc = optionsEnd;
    DIdudeviRer app(qtArgc, argv);
    return app.InitInstance(afterOptions);
}
