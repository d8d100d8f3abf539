// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textdiff/DiffOptions.h"

// When the merged fields are coloured instead of bracketed.
enum class ColorMode { Auto, Always, Never };

// What the report is written as.
enum class ReportFormat { Text, Json, Html, Xliff, Csv };

struct ReportOptions {
    bool showAll = false;  // also list the unchanged folders and topics
    ColorMode color = ColorMode::Auto;
    ReportFormat format = ReportFormat::Text;
    int context = 3;        // unchanged lines around a changed one; -1 for the whole text
    bool moves = false;     // mark moved and renamed topics and folders
    bool stats = false;     // word counts by band instead of the tree (text, JSON)
    CDiffOptions diff{};    // how the topics' texts are compared
    std::string rulesFile;  // --rules: where diff.rules were read from
    bool showHelp = false;
    // Called by git as its external diff: the operands are git's seven (or,
    // for a rename, nine): path, old file, old hash, old mode, new file, ...
    bool gitExternalDiff = false;
    std::string gitPath;  // the path git names the pair by
    // All of git's operands, as git gave them.
    std::vector<std::string> gitOperands;
    bool showVersion = false;
    // Missing names stay empty; they are checked as the start dialog checks them.
    std::string oldName;
    std::string newName;
};

// Reads the arguments after the program's name. Returns false with `error` set
// to a one-line message on an unknown option or a wrong number of operands.
bool ParseReportArguments(const std::vector<std::string>& args, ReportOptions& options,
                          std::string& error);

// The names of the kinds of difference set aside, as --ignore takes them, in
// the order of the DiffIgnore bits.
std::vector<std::string_view> IgnoredKindNames(unsigned ignore);

// The text of --help.
const char* ReportUsage();
