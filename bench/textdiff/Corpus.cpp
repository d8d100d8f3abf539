#include "Corpus.h"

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
        std::string letters;
        for (std::size_t k = 0; k < run; ++k) {
            letters += alphabet.empty() ? static_cast<char>(kFirstSmall + random() % kLetters)
                                        : alphabet[random() % alphabet.size()];
        }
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
