#pragma once

#include <string>
#include <vector>

// When the merged fields are coloured instead of bracketed.
enum class ColorMode { Auto, Always, Never };

struct ReportOptions {
    bool showAll = false;  // also list the unchanged folders and topics
    ColorMode color = ColorMode::Auto;
    bool showHelp = false;
    bool showVersion = false;
    // Missing names stay empty; they are checked as the start dialog checks them.
    std::string oldName;
    std::string newName;
};

// Reads the arguments after the program's name. Returns false with `error` set
// to a one-line message on an unknown option or a surplus operand.
bool ParseReportArguments(const std::vector<std::string>& args, ReportOptions& options,
                          std::string& error);

// The text of --help.
const char* ReportUsage();
