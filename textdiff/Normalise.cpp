// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/Normalise.h"

#include "textdiff/ReplaceRules.h"

namespace {

// The capitals of Windows-1251 outside A-Z and А-Я, each with its small
// letter: Ђ Ѓ Љ Њ Ќ Ћ Џ Ў Ј Ґ Ё Є Ї І Ѕ.
constexpr unsigned char kOtherCapitals[][2] = {
    {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
    {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
};
constexpr unsigned char kFirstRussianCapital = 0xC0;  // А
constexpr unsigned char kLastRussianCapital = 0xDF;   // Я
constexpr unsigned char kRussianCaseDistance = 0x20;  // а - А

constexpr std::array<unsigned char, 256> MakeLowerCase() {
    std::array<unsigned char, 256> lower{};
    for (int b = 0; b < 256; ++b) {
        lower[b] = static_cast<unsigned char>(b);
    }
    for (int b = 'A'; b <= 'Z'; ++b) {
        lower[b] = static_cast<unsigned char>(b + ('a' - 'A'));
    }
    for (int b = kFirstRussianCapital; b <= kLastRussianCapital; ++b) {
        lower[b] = static_cast<unsigned char>(b + kRussianCaseDistance);
    }
    for (const auto& pair : kOtherCapitals) {
        lower[pair[0]] = pair[1];
    }
    return lower;
}

constexpr std::array<unsigned char, 256> kLowerCase = MakeLowerCase();

// The typographic forms of one sign, each written as the first.
constexpr unsigned char kQuotes[] = {'"', 0xAB, 0xBB, 0x84, 0x93, 0x94, '\'', 0x91, 0x92};
constexpr unsigned char kDashes[] = {'-', 0x96, 0x97};  // hyphen-minus, en dash, em dash
constexpr unsigned char kNoBreakSpace = 0xA0;
constexpr unsigned char kSoftHyphen = 0xAD;
constexpr unsigned char kSmallYo = 0xB8;    // ё
constexpr unsigned char kCapitalYo = 0xA8;  // Ё
constexpr unsigned char kSmallYe = 0xE5;    // е
constexpr unsigned char kCapitalYe = 0xC5;  // Е

// What each byte becomes under the options' byte-for-byte kinds, and which
// bytes give nothing.
struct CByteMap {
    std::array<unsigned char, 256> to{};
    std::array<bool, 256> dropped{};
};

CByteMap MakeByteMap(unsigned ignore) {
    CByteMap map;
    for (int b = 0; b < 256; ++b) {
        map.to[b] = static_cast<unsigned char>(b);
    }
    if (ignore & IGNORE_TYPOGRAPHY) {
        for (const unsigned char quote : kQuotes) {
            map.to[quote] = kQuotes[0];
        }
        for (const unsigned char dash : kDashes) {
            map.to[dash] = kDashes[0];
        }
        map.to[kNoBreakSpace] = ' ';
        map.to[kSmallYo] = kSmallYe;
        map.to[kCapitalYo] = kCapitalYe;
        map.dropped[kSoftHyphen] = true;
    }
    if (ignore & IGNORE_CASE) {
        for (auto& b : map.to) {
            b = kLowerCase[b];
        }
    }
    return map;
}

bool IsLineBreak(unsigned char b) {
    return b == '\r' || b == '\n';
}

// The kinds in one pass over `text`.
void NormaliseKinds(std::string_view text, unsigned ignore, CMapWriter& writer) {
    const CByteMap map = MakeByteMap(ignore);
    const bool blanks = (ignore & IGNORE_BLANKS) != 0;
    const bool breaks = (ignore & IGNORE_LINE_BREAKS) != 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    auto isBlank = [&](unsigned char b) { return map.to[b] == ' ' || map.to[b] == '\t'; };
    bool written = false;  // whether anything was written yet: blanks at the start give nothing
    for (std::size_t i = 0; i < size;) {
        const unsigned char b = bytes[i];
        if (map.dropped[b]) {
            writer.Drop(1);
            ++i;
            continue;
        }
        if (blanks && isBlank(b)) {
            std::size_t end = i + 1;
            while (end < size && (isBlank(bytes[end]) || map.dropped[bytes[end]])) {
                ++end;
            }
            const auto run = static_cast<std::uint32_t>(end - i);
            if (!written || end == size || IsLineBreak(bytes[end])) {
                writer.Drop(run);
            } else {
                writer.Put(' ', run);
            }
            i = end;
            continue;
        }
        if (breaks && b == '\r') {
            const bool pair = i + 1 < size && bytes[i + 1] == '\n';
            writer.Put('\n', pair ? 2 : 1);
            i += pair ? 2 : 1;
            written = true;
            continue;
        }
        writer.Put(static_cast<char>(map.to[b]), 1);
        ++i;
        written = true;
    }
}

}  // namespace

const std::array<unsigned char, 256>& LowerCaseTable() {
    return kLowerCase;
}

void NormaliseText(std::string_view text, const CDiffOptions& options, CMappedText& out,
                   bool withCuts) {
    const std::size_t rules = options.rules ? options.rules->GetCount() : 0;
    if (rules == 0 && options.ignore == IGNORE_NONE) {
        CMapWriter writer(out, text.size(), withCuts);
        writer.Keep(text);
        writer.Finish();
        return;
    }
    // Each step reads the text the step before made; the maps are joined so
    // that the last one leads back to `text`.
    CMappedText made;
    std::string_view source = text;
    for (std::size_t r = 0; r < rules; ++r) {
        CMappedText step;
        CMapWriter writer(step, source.size(), withCuts);
        options.rules->Apply(r, source, writer);
        writer.Finish();
        if (withCuts && r > 0) {
            step.cuts = ComposeCuts(made.cuts, step.cuts);
        }
        made = std::move(step);
        source = made.text;
    }
    if (options.ignore == IGNORE_NONE) {
        out = std::move(made);
        return;
    }
    CMappedText step;
    CMapWriter writer(step, source.size(), withCuts);
    NormaliseKinds(source, options.ignore, writer);
    writer.Finish();
    if (withCuts && rules > 0) {
        step.cuts = ComposeCuts(made.cuts, step.cuts);
    }
    out = std::move(step);
}

bool EqualWhenNormalised(std::string_view a, std::string_view b, const CDiffOptions& options) {
    if (a == b) {
        return true;
    }
    CMappedText left;
    CMappedText right;
    NormaliseText(a, options, left, false);
    NormaliseText(b, options, right, false);
    return left.text == right.text;
}
