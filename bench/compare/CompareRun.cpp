// SPDX-License-Identifier: GPL-3.0-or-later
// Loads two help files and compares them the way the program does, and says
// where the time and the memory go: reading, parsing, comparing, and the
// character diffs of every changed topic, made once more on their own to time them.
//
//   bench_compare_run [--keep-blocks] [--ignore-all] [--rules=FILE] OLD.zhp NEW.zhp
//
// Each Help takes over its file's block and reads its texts in place; with
// --keep-blocks the Helps read copies and both blocks stay until the comparison
// is done. --ignore-all sets every kind of difference aside, --rules the rules
// of a file (compare/RuleFile.h); the comparison and the diffs are then made
// with those options.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include "compare/DiffWalk.h"
#include "compare/FieldDiff.h"
#include "compare/Matching.h"
#include "compare/RuleFile.h"
#include "loading/HelpLoading.h"
#include "textdiff/CharDiff.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

constexpr double kMegabyte = 1e6;

// The high-water mark of resident memory so far, in bytes.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

struct Counts {
    long changedFolders = 0;
    long changedTopics = 0;
    long sameTopics = 0;
    long removedTopics = 0;
    long addedTopics = 0;
    long removedFolders = 0;
    long addedFolders = 0;
    long ignoredTopics = 0;
    long ignoredFolders = 0;
};

// The entries of every record's lists; what lies inside a folder that is
// unchanged, removed or added is not counted again.
Counts Count(const CFolderDiff& root) {
    Counts counts;
    WalkComparison(root, [&counts](const CDiffItem& item, int depth) {
        const bool folder = item.IsFolder();
        switch (item.GetState()) {
            case DiffState::Same:
                counts.sameTopics += !folder;
                break;
            case DiffState::Removed:
                (folder ? counts.removedFolders : counts.removedTopics) += 1;
                break;
            case DiffState::Added:
                (folder ? counts.addedFolders : counts.addedTopics) += 1;
                break;
            case DiffState::Changed:
                (folder ? counts.changedFolders : counts.changedTopics) += depth > 0;
                break;
            case DiffState::ChangedIgnored:
                (folder ? counts.ignoredFolders : counts.ignoredTopics) += depth > 0;
                break;
        }
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    return counts;
}

struct DiffTiming {
    Clock::duration time{};
    long calls = 0;
};

// Makes the merged texts of every changed topic (and of those changed only in
// ignored ways), as the window and the report do when a topic is first looked
// at, timing only the diffs.
void TimeDiffs(const CFolderDiff& record, const CDiffOptions& options, DiffTiming& timing) {
    for (const auto* list : {&record.m_changedElements, &record.m_ignoredElements}) {
        for (const CTopicDiff& topic : *list) {
            const IOLib::Topic* oldTopic = topic.GetElement();
            const IOLib::Topic* newTopic = topic.GetNewElement();
            const std::string_view fields[][2] = {{oldTopic->title.View(), newTopic->title.View()},
                                                  {oldTopic->text.View(), newTopic->text.View()}};
            for (const auto& field : fields) {
                const Clock::time_point start = Clock::now();
                CRegions regions;
                DiffField(field[0], field[1], options).ToRegions(regions);
                timing.time += Clock::now() - start;
                ++timing.calls;
            }
        }
    }
    for (const auto* list : {&record.m_changedGroups, &record.m_ignoredGroups}) {
        for (const CFolderDiff& sub : *list) {
            TimeDiffs(sub, options, timing);
        }
    }
}

std::unique_ptr<unsigned char[]> Read(const char* name, uint32_t& length) {
    std::string error;
    auto bytes = ReadWholeFile(name, length, error);
    if (!bytes) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return bytes;
}

// Hands the block over to the Help, or, with keepBlock, reads from it and leaves it.
std::unique_ptr<IOLib::Help> Parse(std::unique_ptr<unsigned char[]>& bytes, uint32_t length,
                                   bool keepBlock) {
    std::string error;
    auto help = keepBlock ? LoadHelp(bytes.get(), length, error)
                          : LoadHelp(std::move(bytes), length, error);
    if (!help) {
        std::fprintf(stderr, "%s", error.c_str());
        std::exit(2);
    }
    return help;
}

}  // namespace

int main(int argc, char** argv) {
    bool keepBlocks = false;
    CDiffOptions options;
    int first = 1;
    for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
        const std::string_view arg = argv[first];
        if (arg == "--keep-blocks") {
            keepBlocks = true;
        } else if (arg == "--ignore-all") {
            options.ignore = IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE | IGNORE_TYPOGRAPHY;
        } else if (arg.starts_with("--rules=")) {
            std::string error;
            options.rules = ReadRulesFile(std::string(arg.substr(8)), error);
            if (!options.rules) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 2;
            }
        } else {
            break;
        }
    }
    if (argc - first != 2) {
        std::fprintf(stderr,
                     "usage: bench_compare_run [--keep-blocks] [--ignore-all] [--rules=FILE] "
                     "OLD.zhp NEW.zhp\n");
        return 2;
    }
    InstallDiffAllocator();

    const Clock::time_point t0 = Clock::now();
    uint32_t oldLength = 0;
    uint32_t newLength = 0;
    auto oldBytes = Read(argv[first], oldLength);
    auto newBytes = Read(argv[first + 1], newLength);
    const Clock::time_point t1 = Clock::now();
    auto oldHelp = Parse(oldBytes, oldLength, keepBlocks);
    auto newHelp = Parse(newBytes, newLength, keepBlocks);
    const Clock::time_point t2 = Clock::now();
    const double peakAfterLoad = PeakResidentBytes();

    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root, options);
    const Clock::time_point t3 = Clock::now();
    const double peak = PeakResidentBytes();

    const Counts counts = Count(root);
    DiffTiming diffTiming;
    TimeDiffs(root, options, diffTiming);
    const double files = static_cast<double>(oldLength) + newLength;
    const double load = Seconds(t2 - t0);
    const double compare = Seconds(t3 - t2);
    const double diffs = Seconds(diffTiming.time);
    std::printf("files        old %.1f MB + new %.1f MB%s\n", oldLength / kMegabyte,
                newLength / kMegabyte, keepBlocks ? " (blocks kept while comparing)" : "");
    std::printf(
        "topics       %ld same, %ld changed, %ld changed only in ignored ways, %ld removed, %ld "
        "added; differ: %s\n",
        counts.sameTopics, counts.changedTopics, counts.ignoredTopics, counts.removedTopics,
        counts.addedTopics, differs ? "yes" : "no");
    std::printf(
        "folders      %ld changed, %ld changed only in ignored ways, %ld removed, %ld added\n",
        counts.changedFolders, counts.ignoredFolders, counts.removedFolders, counts.addedFolders);
    std::printf("read         %7.3f s\n", Seconds(t1 - t0));
    std::printf("parse        %7.3f s\n", Seconds(t2 - t1));
    std::printf("compare      %7.3f s  (CompareHelp)\n", compare);
    std::printf(
        "diffs        %7.3f s  (%ld calls, every field of every changed topic, timed on "
        "their own)\n",
        diffs, diffTiming.calls);
    std::printf("load total   %7.3f s\n", load);
    std::printf("whole run    %7.3f s  = %.2f x load\n", load + compare, (load + compare) / load);
    std::printf("peak memory  %7.1f MB = %.2f x files (after loading: %.1f MB)\n", peak / kMegabyte,
                peak / files, peakAfterLoad / kMegabyte);
    return 0;
}
