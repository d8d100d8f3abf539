// SPDX-License-Identifier: GPL-3.0-or-later
// zhpdesc [--tree] FILE.zhp: prints a help file as text. By default a listing
// made to be compared line by line (git's textconv); with --tree the readable
// description, which zhpwrite turns back into the same tree.
#include <iostream>
#include <string>

#include "loading/HelpLoading.h"
#include "tools/report/PrintableText.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {
constexpr int kUsageError = 2;
constexpr int kFailure = 1;

constexpr char kUsage[] =
    "usage: zhpdesc [--tree] FILE.zhp\n"
    "Prints the help file FILE.zhp as UTF-8 text. By default a listing made to be\n"
    "compared line by line (for git: '*.zhp diff=zhp' in .gitattributes and\n"
    "'git config diff.zhp.textconv zhpdesc'): a line per folder (F /path/), a line\n"
    "per topic (T /path/title) and its text lines (  /path/key | line).\n"
    "  --tree     the description in the format that zhpwrite reads back\n"
    "  --help     this text\n"
    "  --version  the version number\n";
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "zhpdesc " ORVDIFF_VERSION "\n";
        return std::cout.flush() ? 0 : kFailure;
    }
    const std::string first = argc > 1 ? argv[1] : "";
    const bool tree = first == "--tree";
    if (argc != (tree ? 3 : 2) || first == "--help") {
        std::cerr << kUsage;
        return first == "--help" && argc == 2 ? 0 : kUsageError;
    }
    const char* name = argv[tree ? 2 : 1];
    uint32_t length = 0;
    std::string error;
    const auto bytes = ReadWholeFile(name, length, error);
    const auto help = bytes ? LoadHelp(bytes.get(), length, error) : nullptr;
    if (!help) {
        // The message quotes the file's name, which must not reach the terminal raw.
        std::cerr << "zhpdesc: " << TerminalLine(error);
        return kFailure;
    }
    std::cout << (tree ? DescribeHelp(*help) : ListHelp(*help));
    return std::cout.flush() ? 0 : kFailure;
}
