// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// What the program's arguments ask for. Free of Qt, so that --help and
// --version are answered before any window system is touched.
struct CCommandLine {
    enum class Action {
        Start,     // the start dialog (no name or one) or a comparison (two names)
        Help,      // --help or -h: the usage on stdout, status 0
        Version,   // --version
        BadUsage,  // an unknown option or more than two names: the usage on stderr, status 2
    };
    Action action = Action::Start;
    std::vector<std::string> names;  // Start: the file names, at most two
    std::string unknownOption;       // BadUsage: the first unknown option, if that was it
};

// Options may stand anywhere before "--"; every argument after it is a name, so
// that a file whose name begins with "-" is given as "-- -file.zhp". A lone "-"
// and the empty string are names too. --help (or -h) wins over --version, and
// either over an unknown option, so that the answer needs no display even when
// the window system's own options (-platform, -style) are still among them.
CCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The index in argv of the "--" that ends the options, or argc when there is
// none: the window system is shown only the arguments before it, so that it
// takes none of the names after it for its own options.
int OptionsEnd(int argc, const char* const* argv);

// The text that --help prints, and an unknown option after its message.
const char* CommandLineUsage();
