// SPDX-License-Identifier: GPL-3.0-or-later
#include "Corpus.h"

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

// Lines break after about this many characters, as in a help text.
constexpr std::size_t kLineWidth = 72;
constexpr std::size_t kLongestEditRun = 8;
constexpr char kLineBreak[] = "\r\n";

// Windows-1251 letters: 0xC0..0xDF capitals, 0xE0..0xFF small letters.
constexpr unsigned char kFirstCapital = 0xC0;
constexpr unsigned char kFirstSmall = 0xE0;
constexpr int kLetters = 32;

// Small letters weighted roughly by their frequency in Russian prose
// (о е а и н т с р в л к м д п у я ы ь г з б ч й х ж ш ю ц щ э ф ъ).
constexpr char kFrequentSmallLetters[] =
    "\xEE\xEE\xEE\xEE\xE5\xE5\xE5\xE0\xE0\xE0\xE8\xE8\xE8\xED\xED\xED\xF2\xF2\xF1\xF1\xF0\xF0"
    "\xE2\xE2\xEB\xEB\xEA\xEA\xEC\xE4\xEF\xF3\xFF\xFB\xFC\xE3\xE7\xE1\xF7\xE9\xF5\xE6\xF8\xFE"
    "\xF6\xF9\xFD\xF4\xFA";

char RandomSmallLetter(std::mt19937& random) {
    return kFrequentSmallLetters[random() % (sizeof kFrequentSmallLetters - 1)];
}

std::string RandomWord(std::mt19937& random, bool capital) {
    std::string word;
    const std::size_t length = 1 + random() % 6 + random() % 6;
    for (std::size_t k = 0; k < length; ++k) {
        word += RandomSmallLetter(random);
    }
    if (capital) {
        word[0] =
            static_cast<char>(static_cast<unsigned char>(word[0]) - kFirstSmall + kFirstCapital);
    }
    return word;
}

std::string RunOfLetters(std::mt19937& random, std::size_t length, const std::string& alphabet) {
    std::string letters;
    for (std::size_t k = 0; k < length; ++k) {
        letters += alphabet.empty() ? static_cast<char>(kFirstSmall + random() % kLetters)
                                    : alphabet[random() % alphabet.size()];
    }
    return letters;
}

}  // namespace

std::string MakeProse(std::size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text;
    std::size_t lineStart = 0;
    bool sentenceStart = true;
    while (text.size() < size) {
        text += RandomWord(random, sentenceStart);
        sentenceStart = false;
        const unsigned roll = random() % 16;
        if (roll == 0) {
            text += '.';
            sentenceStart = true;
        } else if (roll == 1) {
            text += ',';
        }
        if (text.size() - lineStart >= kLineWidth) {
            text += kLineBreak;
            lineStart = text.size();
        } else {
            text += ' ';
        }
    }
    text.resize(size);
    return text;
}

std::string EditText(const std::string& text, double fraction, uint32_t seed,
                     const std::string& alphabet) {
    std::mt19937 random(seed);
    std::string edited = text;
    const auto target = static_cast<std::size_t>(static_cast<double>(text.size()) * fraction);
    for (std::size_t done = 0; done < target;) {
        const std::size_t run = 1 + random() % kLongestEditRun;
        const std::size_t at = random() % (edited.size() + 1);
        const std::string letters = RunOfLetters(random, run, alphabet);
        switch (random() % 3) {
            case 0:
                edited.replace(at, run, letters);
                break;
            case 1:
                edited.insert(at, letters);
                break;
            default:
                edited.erase(at, run);
                break;
        }
        done += run;
    }
    return edited;
}

std::vector<CTextPair> MakeSmallPairs(std::size_t count, std::size_t size, uint32_t seed) {
    std::vector<CTextPair> pairs;
    pairs.reserve(count);
    for (std::size_t k = 0; k < count; ++k) {
        const auto pairSeed = static_cast<uint32_t>(seed + k);
        std::string text = MakeProse(size, pairSeed);
        // One run of 1 to 8 characters: about 1 % of 300 bytes.
        std::string edited =
            EditText(text, 1.0 / static_cast<double>(size), pairSeed ^ 0x5bd1e995u);
        pairs.push_back({std::move(text), std::move(edited)});
    }
    return pairs;
}

CTextPair MakePeriodicPair(std::size_t size, std::size_t period, bool foreign, uint32_t seed) {
    std::mt19937 random(seed);
    std::string pattern;
    for (std::size_t k = 0; k < period; ++k) {
        pattern += static_cast<char>('a' + k);  // the letters a, b, c, ... once each
    }
    std::string changed = pattern;
    changed.back() = foreign ? static_cast<char>('a' + period)
                             : pattern[random() % (period - 1)];  // a letter used before
    CTextPair pair;
    while (pair.m_strOld.size() < size) {
        pair.m_strOld += pattern;
        pair.m_strNew += changed;
    }
    pair.m_strOld.resize(size);
    pair.m_strNew.resize(size);
    return pair;
}

CTextPair MakeRotatedPair(std::size_t size, std::size_t shift, uint32_t seed) {
    const std::string text = MakeProse(size, seed);
    return {text, text.substr(size - shift) + text.substr(0, size - shift)};
}

CTextPair MakeSubstitutedPair(std::size_t size, std::size_t every, uint32_t seed) {
    const std::string text = MakeProse(size, seed);
    std::string edited = text;
    std::mt19937 random(seed);
    for (std::size_t at = every / 2; at < size; at += every) {
        // Another letter of the prose, so that the new text holds no character
        // the old one lacks.
        char letter;
        do {
            letter = RandomSmallLetter(random);
        } while (letter == edited[at]);
        edited[at] = letter;
    }
    return {text, edited};
}

std::string MakeRandomText(std::size_t size, unsigned letters, uint32_t seed) {
    std::mt19937 random(seed);
    std::string text(size, '\0');
    for (char& c : text) {
        c = static_cast<char>(letters >= 255 ? 1 + random() % 255 : 'a' + random() % letters);
    }
    return text;
}

CTextPair MakeSharedTailPair(std::size_t size, std::size_t tail, uint32_t seed) {
    const std::string old = MakeRandomText(size, 255, seed);
    return {old, old.substr(size - tail) + MakeRandomText(size - tail, 255, seed + 1)};
}

CTextPair MakeShortInLongPair(std::size_t shortSize, std::size_t longSize, uint32_t seed) {
    const std::string text = MakeProse(longSize, seed);
    return {text.substr((longSize - shortSize) / 2, shortSize), text};
}

std::string DeleteRuns(const std::string& text, double fraction, uint32_t seed) {
    std::mt19937 random(seed);
    std::string edited = text;
    const auto target = static_cast<std::size_t>(static_cast<double>(text.size()) * fraction);
    for (std::size_t done = 0; done < target && !edited.empty();) {
        const std::size_t run =
            std::min<std::size_t>(1 + random() % kLongestEditRun, target - done);
        edited.erase(random() % edited.size(), run);
        done += run;
    }
    return edited;
}

std::string Repeat(const std::string& pattern, std::size_t size) {
    std::string text;
    while (text.size() < size) {
        text += pattern;
    }
    text.resize(size);
    return text;
}

std::string MoveBlocks(const std::string& text, std::size_t blocks, uint32_t seed) {
    std::vector<std::size_t> order(blocks);
    for (std::size_t k = 0; k < blocks; ++k) {
        order[k] = k;
    }
    std::mt19937 random(seed);
    std::shuffle(order.begin(), order.end(), random);
    const std::size_t size = text.size();
    std::string moved;
    for (std::size_t k : order) {
        moved += text.substr(k * size / blocks, (k + 1) * size / blocks - k * size / blocks);
    }
    return moved;
}

std::string Interleave(const std::string& a, const std::string& b, std::size_t run) {
    std::string mixed;
    for (std::size_t at = 0; at < a.size() && at < b.size(); at += run) {
        mixed += a.substr(at, run);
        mixed += b.substr(at, run);
    }
    return mixed;
}

std::vector<CNamedPair> MakeCorpus(std::size_t size, uint32_t seed) {
    std::vector<CNamedPair> pairs;
    auto add = [&](const std::string& name, std::string oldText, std::string newText) {
        pairs.push_back({name, {std::move(oldText), std::move(newText)}});
    };
    const std::string prose = MakeProse(size, seed);
    const std::string other = MakeProse(size, seed + 1);
    // Edited both ways, in runs of 1 to 8 characters.
    for (const double percent : {0.1, 1.0, 5.0, 10.0, 30.0}) {
        char name[32];
        std::snprintf(name, sizeof name, "prose %g%% edited", percent);
        add(name, prose, EditText(prose, percent / 100, seed + 2));
    }
    add("prose unrelated", prose, other);
    // Edited on one side only.
    for (const int percent : {5, 20, 50}) {
        add("prose " + std::to_string(percent) + "% deleted", prose,
            DeleteRuns(prose, percent / 100.0, seed + 3));
        add("prose " + std::to_string(percent) + "% inserted",
            DeleteRuns(prose, percent / 100.0, seed + 4), prose);
    }
    // Stretched: every character doubled, every fourth dropped, every
    // sixteenth doubled.
    std::string doubled;
    for (char c : prose.substr(0, size / 2)) {
        doubled += c;
        doubled += c;
    }
    add("every character doubled", prose.substr(0, size / 2), doubled);
    std::string dropped;
    std::string stretched;
    for (std::size_t k = 0; k < size; ++k) {
        if (k % 4 != 3) {
            dropped += prose[k];
        }
        stretched += prose[k];
        if (k % 16 == 0 && stretched.size() < size) {
            stretched += prose[k];
        }
    }
    add("every 4th character dropped", prose, dropped);
    add("every 16th character doubled", prose.substr(0, size - size / 16),
        stretched.substr(0, size));
    // Line breaks changed: the lines stay, their breaks become one byte or two.
    std::string lineFeeds;
    for (std::size_t k = 0; k < size; ++k) {
        if (!(prose[k] == '\r' && k + 1 < size && prose[k + 1] == '\n')) {
            lineFeeds += prose[k];
        }
    }
    add("CRLF to LF", prose, lineFeeds);
    add("LF to CRLF", lineFeeds, prose);
    // Short against long.
    const std::size_t shortSize = size / 64 > 0 ? size / 64 : 1;
    add("long against unrelated 1/64", prose, other.substr(0, shortSize));
    add("unrelated 1/64 against long", other.substr(0, shortSize), prose);
    const CTextPair inside = MakeShortInLongPair(shortSize, size, seed);
    add("1/64 inside long", inside.m_strOld, inside.m_strNew);
    add("long around 1/64", inside.m_strNew, inside.m_strOld);
    add("empty against text", std::string(), prose);
    // Rotations, periodic texts, regular substitutions, moved blocks.
    for (const std::size_t part : {64, 8, 3}) {
        add("rotated by 1/" + std::to_string(part), prose,
            prose.substr(size - size / part) + prose.substr(0, size - size / part));
    }
    const CTextPair abc = MakePeriodicPair(size, 3, true, seed);
    add("periodic 3 abc/abd", abc.m_strOld, abc.m_strNew);
    for (const std::size_t period : {2, 5, 16}) {
        const CTextPair periodic = MakePeriodicPair(size, period, false, seed);
        add("periodic " + std::to_string(period), periodic.m_strOld, periodic.m_strNew);
    }
    add("periodic 15 against 14", Repeat("ccaabaabcaaccac", size), Repeat("acccabccbaabac", size));
    for (const std::size_t every : {16, 64, 128, 256}) {
        const CTextPair substituted = MakeSubstitutedPair(size, every, seed);
        add("one in " + std::to_string(every) + " replaced", substituted.m_strOld,
            substituted.m_strNew);
    }
    for (const std::size_t blocks : {7, 30}) {
        add(std::to_string(blocks) + " blocks moved", prose, MoveBlocks(prose, blocks, seed));
    }
    // A shared head or tail, the rest unrelated.
    add("shared head 1/4", prose, prose.substr(0, size / 4) + other.substr(size / 4));
    add("shared tail 1/4", prose, other.substr(0, size - size / 4) + prose.substr(size - size / 4));
    // Interleavings: runs of the old text between runs of another.
    add("interleaved by 64", prose, Interleave(prose, other, 64).substr(0, size));
    add("interleaved by 1", prose.substr(0, size / 2), Interleave(prose, other, 1).substr(0, size));
    // Small alphabets.
    for (const unsigned letters : {2u, 3u, 4u, 16u, 255u}) {
        const std::string text = MakeRandomText(size, letters, seed + letters);
        const std::string alphabet = text.substr(0, std::min<std::size_t>(size, 256));
        const std::string name = std::to_string(letters) + " letters";
        add(name + " 2% edited", text, EditText(text, 0.02, seed + 5, alphabet));
        add(name + " unrelated", text, MakeRandomText(size, letters, seed + letters + 1));
    }
    // The slowest shapes the search has found (see bench/README.md).
    const std::string bytes = MakeRandomText(size, 255, seed);
    const std::size_t shared = size * 9889 / 65536;
    add("255 letters part of prose", bytes, bytes.substr(size - shared) + prose.substr(shared));
    add("255 letters shared tail 1/4", bytes,
        bytes.substr(size - size / 4) + MakeRandomText(size - size / 4, 255, seed + 9));
    return pairs;
}
