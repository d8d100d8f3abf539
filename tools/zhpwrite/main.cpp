// SPDX-License-Identifier: GPL-3.0-or-later
// zhpwrite DESCRIPTION OUT.zhp: writes a help file from its readable description.
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/report/PrintableText.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

constexpr int kUsageError = 2;
constexpr int kFailure = 1;

constexpr char kUsage[] =
    "usage: zhpwrite DESCRIPTION OUT.zhp\n"
    "Writes the help file OUT.zhp from the readable description DESCRIPTION (UTF-8):\n"
    "  help=N              optional, first: the help file's number\n"
    "  root=N NAME         optional, before any folder or topic\n"
    "  folder=N NAME       a folder; lines indented deeper below it are its contents\n"
    "  topic=N TITLE       a topic of the folder it is indented under\n"
    "  | TEXT              a line of the text of the topic above, indented deeper\n"
    "Lines starting with '#' and blank lines are ignored. Escapes: \\\\ \\s \\t \\r \\n \\xHH.\n"
    "  --help     this text\n"
    "  --version  the version number\n";

}  // namespace

int main(int argc, char** argv) {
    const std::string only = argc == 2 ? argv[1] : "";
    if (only == "--help" || only == "--version") {
        std::cout << (only == "--help" ? kUsage : "zhpwrite " ORVDIFF_VERSION "\n");
        return std::cout.flush() ? 0 : kFailure;
    }
    if (argc != 3) {
        std::cerr << kUsage;
        return kUsageError;
    }
    const std::string input = argv[1];
    const std::string output = argv[2];
    std::ifstream in(input, std::ios::binary);
    if (!in) {
        std::cerr << "zhpwrite: cannot read " << TerminalSafe(input) << "\n";
        return kFailure;
    }
    const std::string description((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::string bytes;
    try {
        bytes = HelpToBytes(*ParseHelpDescription(description));
    } catch (const std::exception& e) {
        std::cerr << TerminalSafe(input) << ": " << TerminalSafe(e.what()) << "\n";
        return kFailure;
    }
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::cerr << "zhpwrite: cannot write " << TerminalSafe(output) << "\n";
        std::remove(output.c_str());
        return kFailure;
    }
    return 0;
}
