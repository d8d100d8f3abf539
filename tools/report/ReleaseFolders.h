// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <ostream>
#include <string>

#include "tools/report/ReportOptions.h"
#include "tools/report/ReportWriter.h"

// Compares every pair of the two folders (PairReleaseFolders), in parallel on
// all cores, and writes one report in path order: for each pair a header and
// its report, the files of one side only, and each entry that could not be
// compared with its message (also on `err`). Returns the exit status for the
// whole: 2 when anything could not be compared, else 1 when anything differs,
// else 0.
int ReportFolders(const std::string& oldDir, const std::string& newDir,
                  const ReportOptions& options, const ReportStyle& style, std::ostream& out,
                  std::ostream& err);
