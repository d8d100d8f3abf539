// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shapes.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// The alphabets of the random texts the families start from.
constexpr unsigned kAlphabets[] = {2, 3, 4, 16, 255};
// Edits are drawn in thousandths.
constexpr double kPerMille = 0.001;

std::string Letters(std::mt19937& random, std::size_t length, unsigned alphabet) {
    std::string text(length, '\0');
    for (char& c : text) {
        c = static_cast<char>(alphabet >= 255 ? 1 + random() % 255 : 'a' + random() % alphabet);
    }
    return text;
}

// A text of one of the kinds the families start from: prose half the time.
std::string Base(std::mt19937& random, std::size_t size, std::string& name) {
    if (random() % 2) {
        name += "prose";
        return MakeProse(size, static_cast<uint32_t>(random()));
    }
    const unsigned alphabet = kAlphabets[random() % std::size(kAlphabets)];
    name += std::to_string(alphabet) + " letters";
    return Letters(random, size, alphabet);
}

std::string Percent(double fraction) {
    return std::to_string(static_cast<int>(fraction * 1000 + 0.5) / 10.0).substr(0, 4) + "%";
}

}  // namespace

CNamedPair MakeRandomShape(uint32_t seed, std::size_t size) {
    std::mt19937 random(seed);
    CNamedPair shape;
    std::string& name = shape.m_strName;
    CTextPair& pair = shape.m_pair;
    constexpr unsigned kFamilies = 12;
    switch (random() % kFamilies) {
        case 0: {  // two periodic texts
            const unsigned alphabet = 2 + random() % 6;
            const std::string a = Letters(random, 2 + random() % 15, alphabet);
            const std::string b = Letters(random, 2 + random() % 15, alphabet);
            name = "periodic " + a + " / " + b;
            pair = {Repeat(a, size), Repeat(b, size)};
            break;
        }
        case 1: {  // a rotation
            name = "rotated ";
            const std::string text = Base(random, size, name);
            const std::size_t shift = 1 + random() % (size / 2);
            name += " by " + std::to_string(shift);
            pair = {text, text.substr(size - shift) + text.substr(0, size - shift)};
            break;
        }
        case 2: {  // regular substitutions
            name = "substituted ";
            const std::string text = Base(random, size, name);
            const std::size_t every = 2 + random() % 500;
            name += " every " + std::to_string(every);
            std::string edited = text;
            for (std::size_t at = random() % every; at < size; at += every) {
                edited[at] = text[random() % size];
            }
            pair = {text, edited};
            break;
        }
        case 3: {  // random edits both ways
            name = "edited ";
            const std::string text = Base(random, size, name);
            const double fraction = kPerMille * static_cast<double>(1 + random() % 400);
            name += " " + Percent(fraction);
            const std::string alphabet = text.substr(0, std::min<std::size_t>(64, size));
            pair = {text, EditText(text, fraction, static_cast<uint32_t>(random()), alphabet)};
            break;
        }
        case 4: {  // a shared head or tail, the rest unrelated
            name = "shared part of ";
            const std::string text = Base(random, size, name);
            name += " and ";
            const std::string other = Base(random, size, name);
            const std::size_t shared = random() % size;
            name += " " + std::to_string(shared);
            pair = {text, random() % 2 ? text.substr(size - shared) + other.substr(shared)
                                       : other.substr(shared) + text.substr(0, shared)};
            break;
        }
        case 5: {  // a short text inside a long one, edited
            name = "short inside long ";
            const std::string text = Base(random, size, name);
            const std::size_t length = 16 + random() % (size / 2);
            const double fraction = kPerMille * static_cast<double>(random() % 200);
            name += " " + std::to_string(length) + " edited " + Percent(fraction);
            const std::string part =
                EditText(text.substr(random() % (size - length), length), fraction,
                         static_cast<uint32_t>(random()), text.substr(0, 64));
            pair = random() % 2 ? CTextPair{part, text} : CTextPair{text, part};
            break;
        }
        case 6: {  // blocks moved around, now and then edited
            name = "blocks moved ";
            const std::string text = Base(random, size, name);
            const std::size_t blocks = 2 + random() % 64;
            const double fraction =
                random() % 2 ? 0 : kPerMille * static_cast<double>(random() % 50);
            name += " " + std::to_string(blocks) + " edited " + Percent(fraction);
            const std::string moved = MoveBlocks(text, blocks, static_cast<uint32_t>(random()));
            pair = {text, fraction > 0 ? EditText(moved, fraction, static_cast<uint32_t>(random()),
                                                  text.substr(0, 64))
                                       : moved};
            break;
        }
        case 7: {  // every k-th character doubled or dropped
            name = "stretched ";
            const std::string text = Base(random, size, name);
            const std::size_t every = 1 + random() % 200;
            const bool doubled = random() % 2;
            name += (doubled ? " doubled every " : " dropped every ") + std::to_string(every);
            std::string edited;
            for (std::size_t k = 0; k < size; ++k) {
                const bool step = k % every == 0;
                if (!step || doubled) {
                    edited += text[k];
                }
                if (step && doubled) {
                    edited += text[k];
                }
            }
            pair = {text.substr(0, doubled ? size - size / (every + 1) : size),
                    edited.substr(0, size)};
            break;
        }
        case 8: {  // runs of the old text between runs of another
            name = "interleaved ";
            const std::string text = Base(random, size, name);
            name += " with ";
            const std::string other = Base(random, size, name);
            const std::size_t run = 1 + random() % 256;
            name += " by " + std::to_string(run);
            pair = {text.substr(0, size / 2), Interleave(text, other, run).substr(0, size)};
            if (random() % 2) {
                std::swap(pair.m_strOld, pair.m_strNew);
            }
            break;
        }
        case 9: {  // edited on one side only
            name = "one-sided ";
            const std::string text = Base(random, size, name);
            const double fraction = kPerMille * static_cast<double>(50 + random() % 451);
            const bool deleted = random() % 2;
            name += (deleted ? " deleted " : " inserted ") + Percent(fraction);
            const std::string edited = DeleteRuns(text, fraction, static_cast<uint32_t>(random()));
            pair = deleted ? CTextPair{text, edited} : CTextPair{edited, text};
            break;
        }
        case 10: {  // a short text against an unrelated long one
            name = "short against long ";
            const std::string text = Base(random, size, name);
            name += " and ";
            const std::size_t length = 1 + size / (2 + random() % 255);
            const std::string other = Base(random, length, name);
            name += " " + std::to_string(length);
            pair = random() % 2 ? CTextPair{other, text} : CTextPair{text, other};
            break;
        }
        default: {  // a text with its line breaks changed and edited
            name = "line breaks changed ";
            const std::string text = MakeProse(size, static_cast<uint32_t>(random()));
            std::string lineFeeds;
            for (std::size_t k = 0; k < size; ++k) {
                if (!(text[k] == '\r' && k + 1 < size && text[k + 1] == '\n')) {
                    lineFeeds += text[k];
                }
            }
            const double fraction = kPerMille * static_cast<double>(random() % 100);
            name += "prose, edited " + Percent(fraction);
            pair = {text, EditText(lineFeeds, fraction, static_cast<uint32_t>(random()))};
            break;
        }
    }
    return shape;
}
