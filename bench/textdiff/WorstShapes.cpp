// SPDX-License-Identifier: GPL-3.0-or-later
// Searches for the pair shapes on which DiffCharacters is slowest: random
// structured pairs of one size (64 KiB unless given) from the families of
// Shapes.cpp, each timed as the best of a few runs, the slowest printed last
// with the seed that makes the shape again.
//
//   bench_textdiff_worst [PAIRS [SIZE [SEED]]]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Shapes.h"
#include "textdiff/CharDiff.h"

namespace {

constexpr int kRunsPerPair = 3;
constexpr std::size_t kShown = 12;
// Shape k of a search with seed S has the seed S * kSeedsPerSearch + k.
constexpr uint32_t kSeedsPerSearch = 100000;

struct CTimedShape {
    std::string m_strName;
    uint32_t m_nSeed = 0;
    double m_dSeconds = 0;
    long m_nDistance = 0;
};

void Time(const CTextPair& pair, CTimedShape& shape) {
    shape.m_dSeconds = 1e9;
    for (int run = 0; run < kRunsPerPair; ++run) {
        const auto start = std::chrono::steady_clock::now();
        const CEditScript script = DiffCharacters(pair.m_strOld, pair.m_strNew);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        shape.m_dSeconds = std::min(shape.m_dSeconds, took.count());
        shape.m_nDistance = 0;
        for (const CEditRun& run : script.Runs()) {
            shape.m_nDistance += run.IsChange() ? run.length : 0;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long pairs = argc > 1 ? std::atol(argv[1]) : 200;
    const std::size_t size = argc > 2 ? static_cast<std::size_t>(std::atol(argv[2])) : 65536;
    const auto seed = static_cast<uint32_t>(argc > 3 ? std::atol(argv[3]) : 1);
    InstallDiffAllocator();
    std::vector<CTimedShape> shapes;
    for (long k = 0; k < pairs; ++k) {
        CTimedShape shape;
        shape.m_nSeed = seed * kSeedsPerSearch + static_cast<uint32_t>(k);
        const CNamedPair pair = MakeRandomShape(shape.m_nSeed, size);
        shape.m_strName = pair.m_strName;
        Time(pair.m_pair, shape);
        shapes.push_back(std::move(shape));
    }
    std::sort(shapes.begin(), shapes.end(), [](const CTimedShape& a, const CTimedShape& b) {
        return a.m_dSeconds < b.m_dSeconds;
    });
    const std::size_t from = shapes.size() > kShown ? shapes.size() - kShown : 0;
    std::printf("%zu pairs of %zu bytes; the slowest:\n", shapes.size(), size);
    for (std::size_t k = from; k < shapes.size(); ++k) {
        std::printf("%9.2f ms  distance %7ld  seed %9u  %s\n", shapes[k].m_dSeconds * 1e3,
                    shapes[k].m_nDistance, shapes[k].m_nSeed, shapes[k].m_strName.c_str());
    }
    return 0;
}
