// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit statuses, as diff(1) has them.
constexpr int kExitNoDifference = 0;
constexpr int kExitDifferences = 1;
constexpr int kExitTrouble = 2;

// The whole of orvdiff-report: reads the arguments (those after the program's
// name), checks the names and loads both files as the start dialog does, compares
// them and writes the report to `out`; every failure is one message on `err`.
// `colorByDefault` is what --color=auto means here (whether `out` is a terminal
// that wants colour). Returns the exit status.
int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool colorByDefault);
