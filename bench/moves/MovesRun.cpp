// SPDX-License-Identifier: GPL-3.0-or-later
// Loads two help files, compares them as the program does and then looks for
// moves, and says what the search for moves adds in time and in peak memory.
//
//   bench_moves_run [--runs N] OLD.zhp NEW.zhp
//
// Each file block is freed once its file is parsed. With --runs the comparison
// and the search run N times on the loaded files and the medians count. The
// peak while searching is measured on its own in the first run (the
// high-water mark is reset before the search) and set against the peak of
// loading and comparing. Last, the search runs on a thread of its own and is
// cancelled, at ten moments spread over its time: how long it goes on after
// each cancel, until it has thrown, is the time that closing a window or
// hiding the moves waits.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <thread>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "iolib/Progress.h"
#include "loading/HelpLoading.h"
#include "textdiff/CharDiff.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMegabyte = 1e6;

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

// The high-water mark of resident memory so far, in bytes.
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024;
        }
    }
    return 0;
}

double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) * 1024;
        }
    }
    return 0;
}

// Starts the high-water mark of resident memory afresh (Linux), so that the
// next reading is the peak of what follows.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::unique_ptr<IOLib::Help> Load(const char* name, uint32_t& length) {
    std::string error;
    auto bytes = ReadWholeFile(name, length, error);
    std::unique_ptr<IOLib::Help> help = bytes ? LoadHelp(bytes.get(), length, error) : nullptr;
    if (!help) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::exit(2);
    }
    return help;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// How long the search goes on after it is cancelled `after` seconds into it:
// 0 when it ended before.
double CancelLatency(const IOLib::Help& oldHelp, const IOLib::Help& newHelp,
                     const CFolderDiff& root, double after) {
    IOLib::CProgress progress;
    CMoves moves;
    Clock::time_point ended;
    std::thread search([&] {
        const IOLib::CProgressScope watched(progress);
        try {
            DetectMoves(oldHelp, newHelp, root, moves);
        } catch (const IOLib::CCancelled&) {
        }
        ended = Clock::now();
    });
    std::this_thread::sleep_for(std::chrono::duration<double>(after));
    const Clock::time_point cancelled = Clock::now();
    progress.Cancel();
    search.join();
    return std::max(0.0, Seconds(ended - cancelled));
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc - first != 2) {
        std::fprintf(stderr, "usage: bench_moves_run [--runs N] OLD.zhp NEW.zhp\n");
        return 2;
    }
    InstallDiffAllocator();
    const Clock::time_point t0 = Clock::now();
    uint32_t oldLength = 0;
    uint32_t newLength = 0;
    auto oldHelp = Load(argv[first], oldLength);
    auto newHelp = Load(argv[first + 1], newLength);
    const double load = Seconds(Clock::now() - t0);

    std::vector<double> compareTimes;
    std::vector<double> detectTimes;
    double peakCompared = 0;
    double residentBefore = 0;
    double peakSearching = 0;
    CMoves moves;
    for (int run = 0; run < runs; ++run) {
        moves.Clear();
        CFolderDiff root;
        const Clock::time_point a = Clock::now();
        CompareHelp(oldHelp.get(), newHelp.get(), root);
        const Clock::time_point b = Clock::now();
        // Peaks of the first run only: later ones start with the memory the
        // first search left to the allocator, so their compare's peak would
        // be the last search's.
        if (run == 0) {
            peakCompared = PeakResidentBytes();
            residentBefore = ResidentBytes();
            ResetPeak();
        }
        DetectMoves(*oldHelp, *newHelp, root, moves);
        const Clock::time_point c = Clock::now();
        if (run == 0) {
            peakSearching = PeakResidentBytes();
        }
        compareTimes.push_back(Seconds(b - a));
        detectTimes.push_back(Seconds(c - b));
    }

    std::size_t equal = 0;
    for (const CTopicMove& move : moves.GetTopicMoves()) {
        equal += move.TextsDiffer() ? 0 : 1;
    }
    std::size_t folderTopics = 0;
    for (const CFolderMove& move : moves.GetFolderMoves()) {
        folderTopics += move.GetDiff().m_sameElements.size();
    }
    const double compare = Median(compareTimes);
    const double detect = Median(detectTimes);
    std::printf("files        old %.1f MB + new %.1f MB\n", oldLength / kMegabyte,
                newLength / kMegabyte);
    std::printf(
        "moves        %zu folders (%zu topics unchanged inside), %zu topics (%zu equal, "
        "%zu edited)\n",
        moves.GetFolderMoves().size(), folderTopics, moves.GetTopicMoves().size(), equal,
        moves.GetTopicMoves().size() - equal);
    std::printf("load         %7.3f s\n", load);
    std::printf("compare      %7.3f s  (median of %d)\n", compare, runs);
    std::printf("moves        %7.3f s  = %.0f %% of compare, %.0f %% of load and compare\n", detect,
                100 * detect / compare, 100 * detect / (load + compare));
    std::printf("with moves   %7.2f x the comparison's own time (load and compare)\n",
                (load + compare + detect) / (load + compare));
    CFolderDiff root;
    CompareHelp(oldHelp.get(), newHelp.get(), root);
    constexpr int kCancels = 10;
    std::vector<double> latencies;
    for (int k = 0; k < kCancels; ++k) {
        latencies.push_back(CancelLatency(*oldHelp, *newHelp, root, detect * (k + 0.5) / kCancels));
    }
    std::printf(
        "cancelled    %7.4f s at most after the cancel, %.4f s in the median (%d cancels)\n",
        *std::max_element(latencies.begin(), latencies.end()), Median(latencies), kCancels);
    std::printf(
        "peak memory  %7.1f MB loading and comparing; %.1f MB while searching (%.1f MB "
        "before it): the peak grows by %.1f %%\n",
        peakCompared / kMegabyte, peakSearching / kMegabyte, residentBefore / kMegabyte,
        100 * std::max(0.0, peakSearching / peakCompared - 1));
    return 0;
}
