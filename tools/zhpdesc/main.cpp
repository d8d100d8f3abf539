// zhpdesc FILE.zhp: prints the readable description of a help file, which
// zhpwrite turns back into the same tree.
#include <iostream>
#include <string>

#include "loading/HelpLoading.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {
constexpr int kUsageError = 2;
constexpr int kFailure = 1;
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << "zhpdesc " ORVDIFF_VERSION "\n";
        return std::cout.flush() ? 0 : kFailure;
    }
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: zhpdesc FILE.zhp\n"
                     "Prints the description of the help file FILE.zhp (UTF-8), in the\n"
                     "format that zhpwrite reads.\n"
                     "  --help     this text\n"
                     "  --version  the version number\n";
        return argc == 2 ? 0 : kUsageError;
    }
    uint32_t length = 0;
    std::string error;
    const auto bytes = ReadWholeFile(argv[1], length, error);
    const auto help = bytes ? LoadHelp(bytes.get(), length, error) : nullptr;
    if (!help) {
        std::cerr << "zhpdesc: " << error << (error.ends_with('\n') ? "" : "\n");
        return kFailure;
    }
    std::cout << DescribeHelp(*help);
    return std::cout.flush() ? 0 : kFailure;
}
