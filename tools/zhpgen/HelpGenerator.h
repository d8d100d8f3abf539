// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "iolib/Help.h"

// Random help files for benchmarks and tests, and "new" versions derived from
// them. The same options and seed always give the same file.

struct GenerateOptions {
    uint64_t seed = 1;
    // Approximate size of the file in bytes; 0 lets the topic count decide it.
    uint64_t sizeBytes = 0;
    // Number of topics; 0 derives it from sizeBytes.
    uint64_t topics = 0;
    // Number of folders below the root; 0 makes one per kTopicsPerFolder topics.
    uint64_t folders = 0;
    // Deepest folder level below the root (the root is level 0).
    unsigned maxDepth = 6;
    // Every topic in the root and no folders (folders and maxDepth are ignored).
    bool flat = false;
    // When not 0, every text has exactly this many bytes (at most
    // IOLib::String::kMaxLength) and the size is what that makes.
    uint64_t textBytes = 0;
};

struct DeriveOptions {
    uint64_t seed = 1;
    double editPercent = 0;     // topics given a few small character edits
    double removePercent = 0;   // topics removed
    double addPercent = 0;      // topics added (a percentage of the old topic count)
    double rewritePercent = 0;  // topics whose text is replaced by other prose of its length
    // Topics whose text is revised as an author revises prose: some sentences
    // rewritten, some given a word more, less or another.
    double revisePercent = 0;
    uint64_t renameFolders = 0;
};

// What a run made, for the tool's report.
struct GeneratorReport {
    uint64_t folders = 0;
    uint64_t topics = 0;
    uint64_t edited = 0;
    uint64_t removed = 0;
    uint64_t added = 0;
    uint64_t renamed = 0;
    uint64_t rewritten = 0;
    uint64_t revised = 0;
    std::string warning;  // set when an option could not be met
};

constexpr uint64_t kTopicsPerFolder = 100;
constexpr uint64_t kDefaultSizeBytes = 10'000'000;

// Throws std::invalid_argument for options that cannot make a file.
std::unique_ptr<IOLib::Help> GenerateHelp(const GenerateOptions& options,
                                          GeneratorReport* report = nullptr);

// Changes `help` in place into a "new" version of it.
void DeriveHelp(IOLib::Help& help, const DeriveOptions& options, GeneratorReport* report = nullptr);
