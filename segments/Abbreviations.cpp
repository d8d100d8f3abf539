// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/Abbreviations.h"

#include <algorithm>
#include <string>
#include <vector>

#include "iolib/Cp1251.h"

namespace {

// Lower case, in UTF-8 as they are read here; kept in Windows-1251 below.
constexpr const char* kAbbreviations[] = {
    // Titles and references of English texts.
    "approx", "cf", "ch", "dr", "fig", "jr", "mr", "mrs", "ms", "pp", "prof", "sr", "st", "vol",
    "vs",
    // Russian: references ("см. Приложение", "рис. А"), addresses and titles
    // before names ("ул. Ленина", "проф. Иванов"), units before a capital.
    "акад", "англ", "вв", "гг", "гл", "гр", "доц", "изд", "им", "коп", "лат", "млн", "млрд", "напр",
    "обл", "ок", "пер", "пп", "прил", "прим", "проф", "просп", "разд", "ред", "рис", "руб", "рус",
    "см", "ср", "ст", "стр", "табл", "тел", "тов", "тыс", "ул"};

constexpr unsigned char kCapitalYo = 0xA8;
constexpr unsigned char kSmallYo = 0xB8;
constexpr unsigned char kFirstCyrillicCapital = 0xC0;  // А .. Я
constexpr unsigned char kLastCyrillicCapital = 0xDF;
constexpr unsigned char kCaseOffset = 0x20;  // Latin and Russian alike

unsigned char Lower(unsigned char byte) {
    if ((byte >= 'A' && byte <= 'Z') ||
        (byte >= kFirstCyrillicCapital && byte <= kLastCyrillicCapital)) {
        return static_cast<unsigned char>(byte + kCaseOffset);
    }
    return byte == kCapitalYo ? kSmallYo : byte;
}

std::vector<std::string> MakeList() {
    std::vector<std::string> list;
    for (const char* word : kAbbreviations) {
        std::string bytes;
        IOLib::Utf8ToCp1251(word, bytes);
        list.push_back(std::move(bytes));
    }
    std::sort(list.begin(), list.end());
    return list;
}

// The longest abbreviation of the list, in bytes: longer words are no match.
constexpr std::size_t kLongestAbbreviation = 6;

}  // namespace

bool IsAbbreviation(std::string_view word) {
    if (word.empty() || word.size() > kLongestAbbreviation) {
        return false;
    }
    static const std::vector<std::string> kList = MakeList();
    std::string lower(word);
    for (char& c : lower) {
        c = static_cast<char>(Lower(static_cast<unsigned char>(c)));
    }
    return std::binary_search(kList.begin(), kList.end(), lower);
}
