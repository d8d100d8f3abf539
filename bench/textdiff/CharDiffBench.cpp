// DiffTexts against libgit2 and dtl on the same pairs, in one run. After the
// timings every pair's distances are checked: ours must equal dtl's exact
// distance and never be above a peer's. The run fails when one is not.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Corpus.h"
#include "Peers.h"

namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kSmallPairs = 10000;
constexpr std::size_t kSmallPairSize = 300;
constexpr uint32_t kCorpusSeed = 1251;

using DistanceFunction = long (*)(const std::string&, const std::string&);

struct CRow {
    std::string m_strName;
    std::vector<CTextPair> m_aPairs;
    std::map<std::string, long> m_distances;  // per engine, summed over the pairs
};

std::vector<CRow>& Rows() {
    static std::vector<CRow> rows;
    return rows;
}

// 64 KiB pairs of the shapes that are hardest for choosing between the algorithms.
void MakeShapeRows() {
    const std::size_t size = 64 * kKiB;
    const uint32_t seed = kCorpusSeed + 7;
    auto add = [](std::string name, CTextPair pair) {
        Rows().push_back({"64KiB/" + std::move(name), {std::move(pair)}, {}});
    };
    add("periodic 3 abc-abd", MakePeriodicPair(size, 3, true, seed));
    for (std::size_t period : {2, 5, 16}) {
        add("periodic " + std::to_string(period), MakePeriodicPair(size, period, false, seed));
    }
    for (std::size_t shift : {1000, 2048, 2100, 5000, 20000}) {
        add("rotated " + std::to_string(shift), MakeRotatedPair(size, shift, seed));
    }
    for (std::size_t every : {64, 128, 130, 256}) {
        add("one in " + std::to_string(every), MakeSubstitutedPair(size, every, seed));
    }
    const std::string dna = MakeRandomText(size, 4, seed);
    add("4 letters 1%", {dna, EditText(dna, 0.01, seed, "abcd")});
    add("4 letters unrelated", {dna, MakeRandomText(size, 4, seed + 1)});
    add("255 letters tail 16000", MakeSharedTailPair(size, 16000, seed));
    // The slowest shapes the search in WorstShapes.cpp has found: a random
    // text sharing a part with prose, two periodic texts, blocks moved.
    const std::string bytes = MakeRandomText(size, 255, seed);
    const std::string prose = MakeProse(size, seed);
    const std::size_t shared = 9889;
    add("255 letters part 9889 of prose",
        {bytes, bytes.substr(size - shared) + prose.substr(shared)});
    auto repeat = [size](const std::string& pattern) {
        std::string text;
        while (text.size() < size) {
            text += pattern;
        }
        text.resize(size);
        return text;
    };
    add("periodic 15 against 14", {repeat("ccaabaabcaaccac"), repeat("acccabccbaabac")});
    std::string moved;
    for (std::size_t block : {3, 6, 0, 4, 1, 5, 2}) {
        moved += prose.substr(block * size / 7, (block + 1) * size / 7 - block * size / 7);
    }
    add("prose in 7 blocks moved", {prose, moved});
    add("1KiB inside", MakeShortInLongPair(kKiB, size, seed));
    CTextPair inside = MakeShortInLongPair(kKiB, size, seed);
    add("inside 1KiB", {inside.m_strNew, inside.m_strOld});
    add("empty to 64KiB", {std::string(), inside.m_strNew});
}

void MakeRows() {
    const std::pair<const char*, double> edits[] = {{"0.1%", 0.001}, {"1%", 0.01}, {"10%", 0.1}};
    for (std::size_t size : {1 * kKiB, 8 * kKiB, 64 * kKiB}) {
        const std::string sizeName = std::to_string(size / kKiB) + "KiB";
        const auto seed = static_cast<uint32_t>(kCorpusSeed + size);
        const std::string text = MakeProse(size, seed);
        for (const auto& [editName, fraction] : edits) {
            Rows().push_back(
                {sizeName + "/" + editName, {{text, EditText(text, fraction, seed + 1)}}, {}});
        }
        Rows().push_back({sizeName + "/unrelated", {{text, MakeProse(size, seed + 2)}}, {}});
    }
    Rows().push_back(
        {"10000x300B/one edit", MakeSmallPairs(kSmallPairs, kSmallPairSize, kCorpusSeed), {}});
    MakeShapeRows();
}

void RunRow(benchmark::State& state, CRow* row, const std::string& engine,
            DistanceFunction distance) {
    long total = 0;
    for (auto _ : state) {
        total = 0;
        for (const CTextPair& pair : row->m_aPairs) {
            total += distance(pair.m_strOld, pair.m_strNew);
        }
        benchmark::DoNotOptimize(total);
    }
    row->m_distances[engine] = total;
    state.counters["distance"] = static_cast<double>(total);
}

bool CheckDistances() {
    bool sound = true;
    std::printf("\n%-22s %10s %10s %10s %10s\n", "pair", "ours", "dtl exact", "libgit2", "dtl");
    for (CRow& row : Rows()) {
        auto ours = row.m_distances.find("DiffTexts");
        if (ours == row.m_distances.end()) {
            continue;
        }
        long exact = 0;
        bool pairsSound = true;
        for (const CTextPair& pair : row.m_aPairs) {
            const long ourPair = OurDistance(pair.m_strOld, pair.m_strNew);
            const long exactPair = DtlExactDistance(pair.m_strOld, pair.m_strNew);
            exact += exactPair;
            pairsSound = pairsSound && ourPair == exactPair;
        }
        auto peer = [&](const char* name) {
            auto found = row.m_distances.find(name);
            return found == row.m_distances.end() ? -1 : found->second;
        };
        const long git = peer("libgit2");
        const long dtl = peer("dtl");
        const bool rowSound = pairsSound && ours->second == exact &&
                              (git < 0 || ours->second <= git) && (dtl < 0 || ours->second <= dtl);
        std::printf("%-22s %10ld %10ld %10ld %10ld%s\n", row.m_strName.c_str(), ours->second, exact,
                    git, dtl, rowSound ? "" : "  <- WRONG");
        sound = sound && rowSound;
    }
    std::printf(sound ? "All distances minimal.\n" : "Some distance is not minimal.\n");
    return sound;
}

}  // namespace

int main(int argc, char** argv) {
    InitPeers();
    MakeRows();
    const std::pair<const char*, DistanceFunction> engines[] = {
        {"DiffTexts", OurDistance}, {"libgit2", LibgitDistance}, {"dtl", DtlScriptDistance}};
    for (CRow& row : Rows()) {
        for (const auto& [engine, function] : engines) {
            benchmark::RegisterBenchmark(
                (std::string(engine) + "/" + row.m_strName).c_str(),
                [row = &row, engine = std::string(engine), function = function](
                    benchmark::State& state) { RunRow(state, row, engine, function); })
                ->Unit(benchmark::kMicrosecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return CheckDistances() ? 0 : 1;
}
