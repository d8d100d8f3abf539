// SPDX-License-Identifier: GPL-3.0-or-later
// Load benchmark: how fast a help file becomes a Help and how much memory that
// takes, beside a plain read of the same file into memory. Each measurement runs
// in a fresh process of its own, so that every peak of memory is that step's own.
//
//   bench_load [--runs N] FILE.zhp
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "loading/HelpLoading.h"

namespace {

constexpr int kDefaultRuns = 5;
constexpr double kBytesPerMegabyte = 1e6;
constexpr double kBytesPerKibibyte = 1024;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// The process's peak resident memory in bytes (VmHWM).
double PeakResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atof(line.c_str() + 6) * kBytesPerKibibyte;
        }
    }
    return 0;
}

// One measurement, in the child: prints "read parse free peak baseline".
int Child(const std::string& mode, const std::string& file) {
    const double baseline = PeakResidentBytes();
    uint32_t length = 0;
    std::string error;
    auto start = Clock::now();
    auto block = ReadWholeFile(file, length, error);
    const double read = Seconds(start);
    if (!block) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    double parse = 0, destroy = 0;
    if (mode == "load" || mode == "copy") {
        start = Clock::now();
        // "load" hands the block over, as the program does; "copy" reads from
        // the caller's bytes, which the Help then copies.
        auto help = mode == "load" ? LoadHelp(std::move(block), length, error)
                                   : LoadHelp(block.get(), length, error);
        parse = Seconds(start);
        if (!help) {
            std::fprintf(stderr, "%s", error.c_str());
            return 1;
        }
        start = Clock::now();
        help.reset();
        destroy = Seconds(start);
    }
    std::printf("%.6f %.6f %.6f %.0f %.0f\n", read, parse, destroy, PeakResidentBytes(), baseline);
    return 0;
}

struct Sample {
    double read, parse, destroy, peak, baseline;
};

bool RunChild(const char* self, const char* mode, const char* file, Sample& s) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        execl(self, self, "--child", mode, file, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeFds[1]);
    char buffer[256] = {};
    ssize_t got = 0, n;
    while ((n = read(pipeFds[0], buffer + got, sizeof buffer - 1 - got)) > 0)
        got += n;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(buffer, "%lf %lf %lf %lf %lf", &s.read, &s.parse, &s.destroy, &s.peak,
                       &s.baseline) == 5;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
        return Child(argv[2], argv[3]);
    }
    int runs = kDefaultRuns;
    int arg = 1;
    if (argc == 4 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        arg = 3;
    } else if (argc != 2) {
        std::fprintf(stderr, "usage: bench_load [--runs N] FILE.zhp\n");
        return 2;
    }
    const char* file = argv[arg];
    std::ifstream probe(file, std::ios::binary | std::ios::ate);
    const double size = double(probe.tellg());
    if (!probe || size <= 0) {
        std::fprintf(stderr, "bench_load: cannot read %s\n", file);
        return 1;
    }

    Sample warm;
    if (!RunChild("/proc/self/exe", "plain", file, warm)) {  // brings the file into the page cache
        std::fprintf(stderr, "bench_load: the warm-up read failed\n");
        return 1;
    }
    std::vector<double> plainRead, plainPeak, loadRead, loadParse, loadFree, loadPeak, baseline;
    std::vector<double> copyRead, copyPeak;
    for (int i = 0; i < runs; ++i) {
        Sample p, l, c;
        if (!RunChild("/proc/self/exe", "plain", file, p) ||
            !RunChild("/proc/self/exe", "load", file, l) ||
            !RunChild("/proc/self/exe", "copy", file, c)) {
            std::fprintf(stderr, "bench_load: a measurement failed\n");
            return 1;
        }
        plainRead.push_back(p.read);
        plainPeak.push_back(p.peak);
        loadRead.push_back(l.read);
        loadParse.push_back(l.parse);
        loadFree.push_back(l.destroy);
        loadPeak.push_back(l.peak);
        baseline.push_back(l.baseline);
        loadRead.back() += l.parse;  // loading = reading + making the Help
        copyRead.push_back(c.read + c.parse);
        copyPeak.push_back(c.peak);
    }
    const double mb = size / kBytesPerMegabyte;
    const double read = Median(plainRead), load = Median(loadRead), parse = Median(loadParse);
    std::printf("file: %s, %.1f MB, median of %d runs, each in a fresh process\n", file, mb, runs);
    std::printf("%-28s %9s %9s %14s\n", "step", "seconds", "MB/s", "peak memory");
    std::printf("%-28s %9.3f %9.0f %9.0f MB %.2fx\n", "plain read (ReadWholeFile)", read, mb / read,
                Median(plainPeak) / kBytesPerMegabyte, Median(plainPeak) / size);
    std::printf("%-28s %9.3f %9.0f\n", "LoadHelp alone", parse, mb / parse);
    std::printf("%-28s %9.3f %9.0f %9.0f MB %.2fx\n", "loading (read + LoadHelp)", load, mb / load,
                Median(loadPeak) / kBytesPerMegabyte, Median(loadPeak) / size);
    std::printf("%-28s %9.3f\n", "freeing the Help", Median(loadFree));
    std::printf("%-28s %9.3f %9.0f %9.0f MB %.2fx\n", "loading from caller's bytes",
                Median(copyRead), mb / Median(copyRead), Median(copyPeak) / kBytesPerMegabyte,
                Median(copyPeak) / size);
    std::printf("loading / plain read: %.2fx time; process baseline %.1f MB\n", load / read,
                Median(baseline) / kBytesPerMegabyte);
    return 0;
}
