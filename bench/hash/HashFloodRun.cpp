// SPDX-License-Identifier: GPL-3.0-or-later
// Compares help files whose names were crafted to share one hash value with
// copies of themselves, beside random names of the same shape, and shows what
// the same names cost a table hashed with the standard library's public seed.
//
//   bench_hash_flood [--max-log2 N]     (default 17: up to 131,072 names)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "compare/Matching.h"
#include "textdiff/CharDiff.h"
#include "tools/zhpgen/CollidingNames.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

double CompareSeconds(const std::vector<std::string>& names, bool asTopics) {
    const auto oldHelp = HelpOfNames(names, asTopics);
    const auto newHelp = HelpOfNames(names, asTopics);
    CFolderDiff root;
    const Clock::time_point start = Clock::now();
    if (CompareHelp(oldHelp.get(), newHelp.get(), root)) {
        std::fprintf(stderr, "a copy compared as different\n");
        std::exit(1);
    }
    return Seconds(Clock::now() - start);
}

// Filling and probing a table of the public hash, as the matching once did.
double PublicHashSeconds(const std::vector<std::string>& names) {
    const Clock::time_point start = Clock::now();
    std::unordered_set<std::string_view> set;
    set.reserve(names.size());
    for (const std::string& name : names) {
        set.insert(name);
    }
    std::size_t found = 0;
    for (const std::string& name : names) {
        found += set.count(name);
    }
    if (found != names.size()) {
        std::exit(1);
    }
    return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
    int maxLog2 = 17;
    if (argc == 3 && std::strcmp(argv[1], "--max-log2") == 0) {
        maxLog2 = std::atoi(argv[2]);
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: bench_hash_flood [--max-log2 N]\n");
        return 2;
    }
    InstallDiffAllocator();
    constexpr int kPublicHashMaxLog2 = 14;  // beyond it the quadratic table takes minutes
    const auto crafted = NamesCollidingUnderStdHash(std::size_t(1) << maxLog2);
    const auto random = RandomNames(1, crafted.size());
    std::printf("%8s  %-23s  %-23s  %s\n", "names", "folders: crafted/random",
                "topics: crafted/random", "public-hash table, crafted");
    for (int log2 = 12; log2 <= maxLog2; ++log2) {
        const std::size_t n = std::size_t(1) << log2;
        const std::vector<std::string> c(crafted.begin(), crafted.begin() + n);
        const std::vector<std::string> r(random.begin(), random.begin() + n);
        std::printf("%8zu  %9.3f s %9.3f s  %9.3f s %9.3f s", n, CompareSeconds(c, false),
                    CompareSeconds(r, false), CompareSeconds(c, true), CompareSeconds(r, true));
        if (log2 <= kPublicHashMaxLog2) {
            std::printf("  %9.3f s", PublicHashSeconds(c));
        }
        std::printf("\n");
    }
    return 0;
}
