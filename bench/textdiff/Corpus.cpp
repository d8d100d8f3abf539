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

std::string EditText(const std::string& text, double fraction, uint32_t seed) {
    std::mt19937 random(seed);
    std::string edited = text;
    const auto target = static_cast<std::size_t>(static_cast<double>(text.size()) * fraction);
    for (std::size_t done = 0; done < target;) {
        const std::size_t run = 1 + random() % kLongestEditRun;
        const std::size_t at = random() % (edited.size() + 1);
        std::string letters;
        for (std::size_t k = 0; k < run; ++k) {
            letters += static_cast<char>(kFirstSmall + random() % kLetters);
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
