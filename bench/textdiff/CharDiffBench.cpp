// SPDX-License-Identifier: GPL-3.0-or-later
// The character diff against libgit2 and dtl on one corpus, in one process.
// Every engine runs each pair with a warm heap (one call untimed first), the
// order of the engines turns round from pair to pair and from round to
// round, and each figure is the median of the rounds. After the timings every
// pair's distances are checked: ours must equal dtl's exact distance and never
// be above a peer's; the run fails when one is not.
//
//   bench_textdiff [--rounds N] [--filter TEXT] [--sizes 512,8192,...] [--exact FILE]
//
// The exact distances take a while (dtl's distance-only mode on the pairs far
// apart); --exact keeps them in FILE, read back on the next run: the corpus is
// the same from run to run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "Corpus.h"
#include "Peers.h"
#include "Shapes.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kSmallPairs = 10000;
constexpr std::size_t kSmallPairSize = 300;
constexpr uint32_t kCorpusSeed = 1251;
constexpr int kDefaultRounds = 5;
// A sample repeats the calls until it has taken this long, so that short
// calls are not lost in the clock's resolution.
constexpr double kMinSampleSeconds = 0.002;
// A call this long warms its own heap: no untimed call before it.
constexpr double kLongCallSeconds = 0.05;
// A peer this many times slower than the fastest engine on a pair, and
// slower than kLongCallSeconds, cannot be the fastest exact peer: after the
// first round it is not timed again on that pair (its figure is one round's).
constexpr double kHopelessFactor = 10;
// The speed the character diff must keep over the fastest exact peer.
constexpr double kGoal = 2;
// The seeds of the five slowest of 900 shapes at 64 KiB that the search for
// them found (bench_textdiff_worst 300 65536 with seeds 1 to 3; see
// bench/README.md), kept in the corpus at every size.
constexpr uint32_t kSlowestShapes[] = {100273, 200123, 100197, 200001, 100096};

using DistanceFunction = long (*)(const std::string&, const std::string&);

struct CEngine {
    const char* m_pName;
    DistanceFunction m_function;
    bool m_bOurs;
};

const CEngine kEngines[] = {
    {"DiffCharacters", OurScriptDistance, true},
    {"DiffTexts", OurRegionsDistance, true},
    {"dtl", DtlScriptDistance, false},
    {"libgit2", LibgitDistance, false},
};
constexpr std::size_t kEngineCount = std::size(kEngines);

struct CRow {
    std::string m_strName;
    std::vector<CTextPair> m_aPairs;
    long m_nExact = 0;
    long m_aDistance[kEngineCount] = {};
    std::vector<double> m_aSamples[kEngineCount];
    bool m_aSkipped[kEngineCount] = {};
};

double Seconds(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

long RunOnce(const CRow& row, DistanceFunction function) {
    long total = 0;
    for (const CTextPair& pair : row.m_aPairs) {
        total += function(pair.m_strOld, pair.m_strNew);
    }
    return total;
}

// One sample of an engine on a row: seconds per run of all its pairs.
double Sample(CRow& row, std::size_t engine) {
    const DistanceFunction function = kEngines[engine].m_function;
    const std::vector<double>& samples = row.m_aSamples[engine];
    if (samples.empty() || samples.back() < kLongCallSeconds) {
        row.m_aDistance[engine] = RunOnce(row, function);  // warms the heap
    }
    long calls = 0;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    do {
        row.m_aDistance[engine] = RunOnce(row, function);
        ++calls;
        elapsed = Seconds(std::chrono::steady_clock::now() - start);
    } while (elapsed < kMinSampleSeconds);
    return elapsed / static_cast<double>(calls);
}

double Median(std::vector<double> samples) {
    if (samples.empty()) {
        return -1;
    }
    std::sort(samples.begin(), samples.end());
    const std::size_t half = samples.size() / 2;
    return samples.size() % 2 ? samples[half] : (samples[half - 1] + samples[half]) / 2;
}

std::string Time(double seconds) {
    char text[32];
    if (seconds < 0) {
        return "-";
    }
    if (seconds < 1e-3) {
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    } else if (seconds < 1) {
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    }
    return text;
}

std::vector<CRow> MakeRows(const std::vector<std::size_t>& sizes, const char* filter) {
    std::vector<CRow> rows;
    for (const std::size_t size : sizes) {
        std::vector<CNamedPair> pairs = MakeCorpus(size, kCorpusSeed + static_cast<uint32_t>(size));
        for (const uint32_t found : kSlowestShapes) {
            CNamedPair shape = MakeRandomShape(found, size);
            shape.m_strName = "found " + std::to_string(found) + ": " + shape.m_strName;
            pairs.push_back(std::move(shape));
        }
        for (CNamedPair& named : pairs) {
            CRow row;
            row.m_strName = std::to_string(size) + " " + named.m_strName;
            row.m_aPairs.push_back(std::move(named.m_pair));
            rows.push_back(std::move(row));
        }
    }
    CRow small;
    small.m_strName = "10000 x 300 one edit";
    small.m_aPairs = MakeSmallPairs(kSmallPairs, kSmallPairSize, kCorpusSeed);
    rows.push_back(std::move(small));
    if (filter) {
        std::erase_if(rows, [filter](const CRow& row) {
            return row.m_strName.find(filter) == std::string::npos;
        });
    }
    return rows;
}

// After the first round, peers that cannot be the fastest are not timed again.
void SkipHopeless(CRow& row) {
    double fastest = 1e300;
    for (std::size_t e = 0; e < kEngineCount; ++e) {
        fastest = std::min(fastest, row.m_aSamples[e].front());
    }
    for (std::size_t e = 0; e < kEngineCount; ++e) {
        const double first = row.m_aSamples[e].front();
        row.m_aSkipped[e] =
            !kEngines[e].m_bOurs && first > kLongCallSeconds && first > kHopelessFactor * fastest;
    }
}

// The exact distance of every row, from `file` where it has them.
void FindExactDistances(std::vector<CRow>& rows, const char* file) {
    std::map<std::string, long> known;
    if (file) {
        std::ifstream in(file);
        std::string name;
        long distance = 0;
        while (in >> distance && std::getline(in, name)) {
            known[name.substr(1)] = distance;
        }
    }
    for (CRow& row : rows) {
        const auto found = known.find(row.m_strName);
        if (found != known.end()) {
            row.m_nExact = found->second;
            continue;
        }
        row.m_nExact = 0;
        for (const CTextPair& pair : row.m_aPairs) {
            row.m_nExact += DtlExactDistance(pair.m_strOld, pair.m_strNew);
        }
        known[row.m_strName] = row.m_nExact;
    }
    if (file) {
        std::ofstream out(file);
        for (const auto& [name, distance] : known) {
            out << distance << ' ' << name << '\n';
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = kDefaultRounds;
    const char* filter = nullptr;
    const char* exact = nullptr;
    std::vector<std::size_t> sizes = {512, kKiB, 4 * kKiB, 8 * kKiB, 32 * kKiB, 64 * kKiB};
    for (int k = 1; k < argc; ++k) {
        if (!std::strcmp(argv[k], "--rounds") && k + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++k]));
        } else if (!std::strcmp(argv[k], "--filter") && k + 1 < argc) {
            filter = argv[++k];
        } else if (!std::strcmp(argv[k], "--exact") && k + 1 < argc) {
            exact = argv[++k];
        } else if (!std::strcmp(argv[k], "--sizes") && k + 1 < argc) {
            sizes.clear();
            for (char* size = std::strtok(argv[++k], ","); size; size = std::strtok(nullptr, ",")) {
                sizes.push_back(static_cast<std::size_t>(std::atol(size)));
            }
        } else {
            std::fprintf(
                stderr, "usage: %s [--rounds N] [--filter TEXT] [--sizes A,B,...] [--exact FILE]\n",
                argv[0]);
            return 2;
        }
    }
    InitPeers();
    std::vector<CRow> rows = MakeRows(sizes, filter);
    FindExactDistances(rows, exact);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            CRow& row = rows[r];
            for (std::size_t turn = 0; turn < kEngineCount; ++turn) {
                const std::size_t e = (turn + r + static_cast<std::size_t>(round)) % kEngineCount;
                if (!row.m_aSkipped[e]) {
                    row.m_aSamples[e].push_back(Sample(row, e));
                }
            }
            if (round == 0) {
                SkipHopeless(row);
            }
        }
        std::fprintf(stderr, "round %d of %d done\n", round + 1, rounds);
    }

    bool sound = true;
    std::size_t below[2] = {};
    double worst[2] = {1e300, 1e300};
    std::string worstName[2];
    double slowest = 0;
    std::string slowestName;
    std::printf("%-58s %9s %11s %11s %11s %11s %7s %7s\n", "pair", "distance", "DiffChars",
                "DiffTexts", "dtl", "libgit2", "x chars", "x texts");
    for (CRow& row : rows) {
        double median[kEngineCount];
        for (std::size_t e = 0; e < kEngineCount; ++e) {
            median[e] = Median(row.m_aSamples[e]);
        }
        double peer = -1;
        std::string peers[kEngineCount];
        for (std::size_t e = 0; e < kEngineCount; ++e) {
            peers[e] = Time(median[e]);
            if (row.m_aDistance[e] != row.m_nExact) {
                peers[e] += " (" + std::to_string(row.m_aDistance[e]) + ")";
            }
            if (row.m_aSkipped[e]) {
                peers[e] += "*";
            }
            if (!kEngines[e].m_bOurs && row.m_aDistance[e] == row.m_nExact &&
                (peer < 0 || median[e] < peer)) {
                peer = median[e];
            }
        }
        const bool rowSound =
            row.m_aDistance[0] == row.m_nExact && row.m_aDistance[1] == row.m_nExact;
        sound = sound && rowSound;
        double ratio[2];
        for (int k = 0; k < 2; ++k) {
            ratio[k] = peer / median[k];
            if (ratio[k] < kGoal) {
                ++below[k];
            }
            if (ratio[k] < worst[k]) {
                worst[k] = ratio[k];
                worstName[k] = row.m_strName;
            }
        }
        if (median[0] > slowest && row.m_aPairs.size() == 1) {
            slowest = median[0];
            slowestName = row.m_strName;
        }
        std::printf("%-58s %9ld %11s %11s %11s %11s %6.1fx %6.1fx%s\n", row.m_strName.c_str(),
                    row.m_nExact, peers[0].c_str(), peers[1].c_str(), peers[2].c_str(),
                    peers[3].c_str(), ratio[0], ratio[1], rowSound ? "" : "  <- NOT MINIMAL");
    }
    std::printf(
        "\n%zu rows, medians of %d rounds (* a peer timed in the first round only; in "
        "brackets a distance that is not minimal)\n",
        rows.size(), rounds);
    std::printf(
        "under %.0fx the fastest exact peer: DiffCharacters %zu (least %.2fx, %s), "
        "DiffTexts %zu (least %.2fx, %s)\n",
        kGoal, below[0], worst[0], worstName[0].c_str(), below[1], worst[1], worstName[1].c_str());
    std::printf("slowest pair of ours: %s, %s\n", slowestName.c_str(), Time(slowest).c_str());
    std::printf(sound ? "All distances minimal.\n" : "Some distance is not minimal.\n");
    return sound ? 0 : 1;
}
