// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/ExchangeText.h"

#include <array>

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr std::size_t kLongestUtf8 = 3;  // every character here is in the BMP

struct CEncoded {
    std::array<char, kLongestUtf8> bytes{};
    unsigned char length = 0;
};

CEncoded Encode(char32_t c) {
    CEncoded e;
    if (c < 0x80) {
        e.bytes[0] = static_cast<char>(c);
        e.length = 1;
    } else if (c < 0x800) {
        e.bytes[0] = static_cast<char>(0xC0 | (c >> 6));
        e.bytes[1] = static_cast<char>(0x80 | (c & 0x3F));
        e.length = 2;
    } else {
        e.bytes[0] = static_cast<char>(0xE0 | (c >> 12));
        e.bytes[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        e.bytes[2] = static_cast<char>(0x80 | (c & 0x3F));
        e.length = 3;
    }
    return e;
}

std::array<CEncoded, 256> MakeTable() {
    std::array<CEncoded, 256> table;
    for (unsigned b = 0; b < table.size(); ++b) {
        const auto byte = static_cast<unsigned char>(b);
        table[b] = Encode(IsPicturedControl(byte) ? kFirstControlPicture + byte
                                                  : IOLib::Cp1251ToUnicode(byte));
    }
    return table;
}

}  // namespace

bool IsPicturedControl(unsigned char byte) {
    return byte < kFirstPrintable && byte != '\t' && byte != '\n' && byte != '\r';
}

void AppendExchangeText(std::string& out, std::string_view cp1251) {
    static const std::array<CEncoded, 256> kTable = MakeTable();
    for (const char c : cp1251) {
        const CEncoded& e = kTable[static_cast<unsigned char>(c)];
        out.append(e.bytes.data(), e.length);
    }
}
