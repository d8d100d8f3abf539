// SPDX-License-Identifier: GPL-3.0-or-later
// The word granularity against the character diff: how readable the scripts
// are, and what they cost.
//
//   bench_words [--runs N] [OLD.zhp NEW.zhp]
//
// Readability, over generated prose (letters edited at random, or unrelated
// texts) and over real-like prose (Russian sentences from zhpgen's
// vocabulary, revised as an author revises: some sentences rewritten, some
// given a word more, less or another): of the edit runs, how many start or
// end inside a word; of the unchanged stretches between two edits, how many
// are 1 to 3 bytes; and the changed places (what "next change" stops at). In
// characters, in words before the clean-up (the minimal token script) and in
// words as shown.
//
// Time, the median of N runs (default 5) of each granularity in turn: 64 KiB
// pairs, rewritten and revised. Given a pair of help files, only the pair:
// the readability of its changed topics, and every field of every changed
// topic diffed as the window and the reports diff them.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Corpus.h"
#include "compare/Matching.h"
#include "loading/HelpLoading.h"
#include "textdiff/ChangePlaces.h"
#include "textdiff/CharDiff.h"
#include "textdiff/TextDiff.h"
#include "textdiff/WordDiff.h"
#include "textdiff/WordTokens.h"
#include "tools/zhpgen/Prose.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kTopicBytes = 65535;  // the longest text a topic holds
constexpr std::uint32_t kShortStretch = 3;  // unchanged stretches up to this are "short"
constexpr int kDefaultRuns = 5;
constexpr int kPairsPerCorpus = 40;
constexpr std::size_t kCorpusTextBytes = 4096;
// A revision as zhpgen's --revise makes one, and a light one.
constexpr double kRevisedRewrite = 0.3;
constexpr double kRevisedEdit = 0.3;
constexpr double kLightRewrite = 0.05;
constexpr double kLightEdit = 0.1;

bool InsideWord(std::string_view text, std::size_t at) {
    return at > 0 && at < text.size() && IsWordByte(static_cast<unsigned char>(text[at - 1])) &&
           IsWordByte(static_cast<unsigned char>(text[at]));
}

struct CReading {
    long edits = 0;
    long editsInsideWords = 0;
    long between = 0;  // unchanged stretches with an edit on both sides
    long shortBetween = 0;
    long places = 0;

    void Add(const CEditScript& script) {
        const auto& runs = script.Runs();
        for (std::size_t k = 0; k < runs.size(); ++k) {
            const CEditRun& run = runs[k];
            if (run.IsChange()) {
                const bool old = run.kind == EditKind::Deletion;
                const std::string_view text = old ? script.OldText() : script.NewText();
                const std::size_t start = old ? run.oldStart : run.newStart;
                ++edits;
                editsInsideWords += InsideWord(text, start) || InsideWord(text, start + run.length);
            } else if (k > 0 && k + 1 < runs.size()) {
                ++between;
                shortBetween += run.length <= kShortStretch;
            }
        }
        places += static_cast<long>(ChangePlaces(script).size());
    }
};

double Percent(long part, long whole) {
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

void PrintReadingRow(const char* corpus, const char* mode, const CReading& r) {
    std::printf("| %s | %s | %ld | %.1f %% | %ld | %.1f %% | %ld |\n", corpus, mode, r.edits,
                Percent(r.editsInsideWords, r.edits), r.between, Percent(r.shortBetween, r.between),
                r.places);
}

void MeasureReading(const char* corpus, const std::vector<CTextPair>& pairs) {
    CReading chars;
    CReading tokens;
    CReading words;
    for (const CTextPair& pair : pairs) {
        chars.Add(DiffCharacters(pair.m_strOld, pair.m_strNew));
        tokens.Add(DiffWordTokens(pair.m_strOld, pair.m_strNew));
        words.Add(DiffWords(pair.m_strOld, pair.m_strNew));
    }
    PrintReadingRow(corpus, "characters", chars);
    PrintReadingRow(corpus, "words, before the clean-up", tokens);
    PrintReadingRow(corpus, "words", words);
}

std::string RealLikeText(const CProse& prose, CRandom& random, std::size_t size) {
    std::string text;
    prose.AppendText(random, size, text);
    return text;
}

std::vector<CTextPair> RealLikePairs(const CProse& prose, double rewrite, double edit,
                                     bool unrelated, std::size_t size, int count,
                                     std::uint64_t seed) {
    CRandom random(seed);
    std::vector<CTextPair> pairs;
    for (int k = 0; k < count; ++k) {
        CTextPair pair;
        pair.m_strOld = RealLikeText(prose, random, size);
        if (unrelated) {
            pair.m_strNew = RealLikeText(prose, random, size);
        } else {
            prose.AppendRevision(random, pair.m_strOld, rewrite, edit, pair.m_strNew);
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::vector<CTextPair> GeneratedPairs(double fraction, int count, std::uint32_t seed) {
    std::vector<CTextPair> pairs;
    for (int k = 0; k < count; ++k) {
        CTextPair pair;
        pair.m_strOld = MakeProse(kCorpusTextBytes, seed + 2 * k);
        pair.m_strNew = fraction > 0 ? EditText(pair.m_strOld, fraction, seed + 2 * k + 1)
                                     : MakeProse(kCorpusTextBytes, seed + 2 * k + 1);
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

double MedianSeconds(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The median time of `diff` in each mode (characters, words before the
// clean-up, words as shown), the modes taking turns.
enum class Mode { Characters, Tokens, Words };

CEditScript DiffIn(Mode mode, std::string_view oldText, std::string_view newText) {
    switch (mode) {
        case Mode::Characters:
            return DiffScript(oldText, newText, CDiffOptions{});
        case Mode::Tokens:
            return DiffWordTokens(oldText, newText);
        case Mode::Words:
            break;
    }
    return DiffScript(oldText, newText, CDiffOptions{}.With(DiffGranularity::Word));
}

template <class Diff>
void TimeModes(const char* what, int runs, Diff&& diff) {
    constexpr Mode kModes[] = {Mode::Characters, Mode::Tokens, Mode::Words};
    std::vector<double> times[std::size(kModes)];
    for (int run = 0; run < runs; ++run) {
        for (std::size_t m = 0; m < std::size(kModes); ++m) {
            const Clock::time_point start = Clock::now();
            diff(kModes[m]);
            times[m].push_back(std::chrono::duration<double>(Clock::now() - start).count());
        }
    }
    const double chars = MedianSeconds(times[0]);
    const double tokens = MedianSeconds(times[1]);
    const double words = MedianSeconds(times[2]);
    std::printf("| %s | %.4f s | %.4f s | %.4f s | %.2f x |\n", what, chars, tokens, words,
                words / chars);
}

void PrintTimesHead() {
    std::printf(
        "| pair | characters | words before the clean-up | words | words / characters "
        "|\n|---|---|---|---|---|\n");
}

void TimePair(const char* what, int runs, const CTextPair& pair) {
    TimeModes(what, runs, [&](Mode mode) {
        if (DiffIn(mode, pair.m_strOld, pair.m_strNew).Runs().empty()) {
            std::abort();  // the pairs differ
        }
    });
}

void CollectChanged(const CFolderDiff& folder, std::vector<const CTopicDiff*>& topics) {
    for (const CTopicDiff& topic : folder.m_changedElements) {
        topics.push_back(&topic);
    }
    for (const CFolderDiff& sub : folder.m_changedGroups) {
        CollectChanged(sub, topics);
    }
}

std::unique_ptr<IOLib::Help> Load(const char* name) {
    uint32_t length = 0;
    std::string error;
    auto bytes = ReadWholeFile(name, length, error);
    auto help = bytes ? LoadHelp(std::move(bytes), length, error) : nullptr;
    if (!help) {
        std::fprintf(stderr, "bench_words: %s\n", error.c_str());
        std::exit(2);
    }
    return help;
}

// Every field of every changed topic of two help files, in both granularities.
void TimeHelpPair(const char* oldName, const char* newName, int runs) {
    const auto oldHelp = Load(oldName);
    const auto newHelp = Load(newName);
    CFolderDiff root;
    CompareHelp(oldHelp.get(), newHelp.get(), root);
    std::vector<const CTopicDiff*> topics;
    CollectChanged(root, topics);
    CReading chars;
    CReading words;
    for (const CTopicDiff* topic : topics) {
        for (const bool title : {true, false}) {
            const IOLib::Topic* o = topic->GetElement();
            const IOLib::Topic* n = topic->GetNewElement();
            const std::string_view oldText = title ? o->title.View() : o->text.View();
            const std::string_view newText = title ? n->title.View() : n->text.View();
            chars.Add(DiffCharacters(oldText, newText));
            words.Add(DiffWords(oldText, newText));
        }
    }
    std::printf("\n%zu changed topics of %s and %s:\n\n", topics.size(), oldName, newName);
    PrintReadingRow("the pair", "characters", chars);
    PrintReadingRow("the pair", "words", words);
    std::printf("\n");
    PrintTimesHead();
    TimeModes("every changed field", runs, [&](Mode mode) {
        for (const CTopicDiff* topic : topics) {
            const IOLib::Topic* o = topic->GetElement();
            const IOLib::Topic* n = topic->GetNewElement();
            DiffIn(mode, o->title.View(), n->title.View());
            DiffIn(mode, o->text.View(), n->text.View());
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    int runs = kDefaultRuns;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--runs") == 0) {
        runs = std::max(1, std::atoi(argv[2]));
        first = 3;
    }
    if (argc - first != 0 && argc - first != 2) {
        std::fprintf(stderr, "usage: bench_words [--runs N] [OLD.zhp NEW.zhp]\n");
        return 2;
    }
    InstallDiffAllocator();
    if (argc - first == 2) {
        TimeHelpPair(argv[first], argv[first + 1], runs);
        return 0;
    }
    const CProse prose;

    std::printf(
        "| corpus | mode | edit runs | starting or ending inside a word | unchanged stretches "
        "between edits | of 1 to 3 bytes | changed places |\n|---|---|---|---|---|---|---|\n");
    MeasureReading("generated, 1 % of letters edited", GeneratedPairs(0.01, kPairsPerCorpus, 1));
    MeasureReading("generated, 10 % of letters edited", GeneratedPairs(0.1, kPairsPerCorpus, 3));
    MeasureReading("generated, unrelated", GeneratedPairs(0, kPairsPerCorpus, 5));
    MeasureReading("real-like, lightly revised",
                   RealLikePairs(prose, kLightRewrite, kLightEdit, false, kCorpusTextBytes,
                                 kPairsPerCorpus, 7));
    MeasureReading("real-like, revised", RealLikePairs(prose, kRevisedRewrite, kRevisedEdit, false,
                                                       kCorpusTextBytes, kPairsPerCorpus, 9));
    MeasureReading("real-like, rewritten",
                   RealLikePairs(prose, 0, 0, true, kCorpusTextBytes, kPairsPerCorpus, 11));

    std::printf("\n");
    PrintTimesHead();
    TimePair("64 KiB real-like, rewritten", runs,
             RealLikePairs(prose, 0, 0, true, kTopicBytes, 1, 13)[0]);
    TimePair("64 KiB real-like, revised", runs,
             RealLikePairs(prose, kRevisedRewrite, kRevisedEdit, false, kTopicBytes, 1, 15)[0]);
    TimePair("64 KiB generated, 10 % edited", runs,
             {MakeProse(kTopicBytes, 17), EditText(MakeProse(kTopicBytes, 17), 0.1, 18)});
    TimePair("64 KiB generated, unrelated", runs,
             {MakeProse(kTopicBytes, 19), MakeProse(kTopicBytes, 20)});
    return 0;
}
