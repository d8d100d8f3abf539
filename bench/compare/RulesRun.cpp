// SPDX-License-Identifier: GPL-3.0-or-later
// How the cost of the differences set aside grows with the text: normalising
// and diffing two texts of growing size under rules of one's own and every
// kind, one rule a run, each size twice the one before. Linear work shows as
// a steady time per megabyte.
//
//   bench_rules_run [MEGABYTES]     (the largest size, default 8)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "compare/RuleFile.h"
#include "textdiff/CharDiff.h"
#include "textdiff/Normalise.h"
#include "textdiff/TextDiff.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kMegabyte = 1 << 20;
constexpr std::size_t kSmallestBytes = 1 << 18;

// Prose of Russian and Latin words, a line break now and then.
std::string Prose(std::size_t bytes, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    text.reserve(bytes);
    while (text.size() < bytes) {
        const std::size_t word = 1 + random() % 9;
        for (std::size_t k = 0; k < word; ++k) {
            text += random() % 3 ? static_cast<char>(0xE0 + random() % 32)
                                 : static_cast<char>('a' + random() % 26);
        }
        text += random() % 12 ? " " : "\r\n";
    }
    text.resize(bytes);
    return text;
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

}  // namespace

int main(int argc, char** argv) {
    InstallDiffAllocator();
    const double most = argc > 1 ? std::atof(argv[1]) : 8;
    const struct {
        const char* what;
        const char* rules;
    } cases[] = {
        {"every letter", "\\pL\tx\n"},
        {"every word, case folded", "(?i)\\pL+\t\\0\n"},
        {"links", "https?://\thttp://\n"},
        {"a greedy alternative over long runs", "a*b|a\tx\n"},
    };
    std::printf("%-38s %10s %12s %12s\n", "rule (with every kind)", "MB", "normalise", "s/MB");
    for (const auto& c : cases) {
        std::string error;
        CDiffOptions options;
        options.ignore = IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE | IGNORE_TYPOGRAPHY;
        options.rules = ParseRules(c.rules, error);
        if (!options.rules) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        for (std::size_t bytes = kSmallestBytes; bytes <= most * kMegabyte; bytes *= 2) {
            const std::string text = Prose(bytes, 1);
            const Clock::time_point start = Clock::now();
            CMappedText made;
            NormaliseText(text, options, made, true);
            const double seconds = Seconds(Clock::now() - start);
            std::printf("%-38s %10.2f %12.3f %12.3f\n", c.what, bytes / kMegabyte, seconds,
                        seconds / (bytes / kMegabyte));
        }
    }
    // RE2 finds each match leftmost first: where a longer alternative might
    // still match, it reads on to see, so over a long run that it never
    // completes every search reads the rest of the run, and the work grows
    // with the square of the run.
    std::printf("\n%-38s %10s %12s %12s\n", "a*b|a over a run of a only", "MB", "normalise",
                "s/MB");
    for (std::size_t bytes = kSmallestBytes / 16; bytes <= kSmallestBytes / 2; bytes *= 2) {
        std::string error;
        CDiffOptions options;
        options.rules = ParseRules("a*b|a\tx\n", error);
        const std::string run(bytes, 'a');
        const Clock::time_point start = Clock::now();
        CMappedText made;
        NormaliseText(run, options, made, false);
        const double seconds = Seconds(Clock::now() - start);
        std::printf("%-38s %10.3f %12.3f %12.3f\n", "", bytes / kMegabyte, seconds,
                    seconds / (bytes / kMegabyte));
    }
    // The diff of two texts that differ only in ways set aside, against the
    // plain diff of the same texts.
    std::printf("\n%-38s %10s %12s %12s\n", "diff, texts of 64 KiB", "", "plain", "set aside");
    const std::string oldText = Prose(1 << 16, 2);
    std::string newText = oldText;
    for (std::size_t i = 0; i < newText.size(); i += 7) {
        newText[i] = static_cast<char>(LowerCaseTable()[static_cast<unsigned char>(newText[i])]);
        if (newText[i] == ' ' && i % 3 == 0) {
            newText.insert(i, " ");
        }
    }
    CDiffOptions options;
    options.ignore = IGNORE_BLANKS | IGNORE_CASE;
    const Clock::time_point a = Clock::now();
    const CEditScript plain = DiffCharacters(oldText, newText);
    const Clock::time_point b = Clock::now();
    const CEditScript aside = DiffScript(oldText, newText, options);
    const Clock::time_point c = Clock::now();
    std::printf("%-38s %10s %12.3f %12.3f  (%zu and %zu runs)\n", "case and blanks", "",
                Seconds(b - a), Seconds(c - b), plain.Runs().size(), aside.Runs().size());
    return 0;
}
