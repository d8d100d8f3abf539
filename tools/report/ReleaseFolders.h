#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/report/ReportOptions.h"
#include "tools/report/ReportWriter.h"

// One relative path of the two release folders.
struct FolderEntry {
    enum class Side { Both, OldOnly, NewOnly } side = Side::Both;
    std::string path;  // relative, with "/" between its parts
};

// The .zhp files (any case of the extension) under both folders, recursively,
// paired by relative path, in byte order of the paths. False with `error` set
// when a folder cannot be read.
bool PairFolderFiles(const std::string& oldDir, const std::string& newDir,
                     std::vector<FolderEntry>& entries, std::string& error);

// Compares every pair of the two folders, in parallel on all cores, and writes
// one report in path order: for each pair a header and its report, the files of
// one side only, and each file that could not be compared with its message
// (also on `err`). Returns the exit status for the whole: 2 when any file
// failed, else 1 when anything differs, else 0.
int ReportFolders(const std::string& oldDir, const std::string& newDir,
                  const ReportOptions& options, const ReportStyle& style, std::ostream& out,
                  std::ostream& err);
