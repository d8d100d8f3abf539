// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Cp1251.h"

#include <array>
#include <cstdint>

namespace IOLib {

namespace {

constexpr unsigned char kFirstUpperByte = 0x80;
constexpr unsigned char kFirstCyrillicLetterByte = 0xC0;  // А .. я are C0 .. FF in order
constexpr char32_t kCyrillicCapitalA = 0x0410;
constexpr char32_t kReplacementOfUnassigned = 0x0098;  // the byte 0x98 has no character

// Characters of the bytes 0x80 to 0xBF.
constexpr std::array<char16_t, 64> kUpperTable = {
    0x0402,
    0x0403,
    0x201A,
    0x0453,
    0x201E,
    0x2026,
    0x2020,
    0x2021,  // 80
    0x20AC,
    0x2030,
    0x0409,
    0x2039,
    0x040A,
    0x040C,
    0x040B,
    0x040F,  // 88
    0x0452,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,  // 90
    kReplacementOfUnassigned,
    0x2122,
    0x0459,
    0x203A,
    0x045A,
    0x045C,
    0x045B,
    0x045F,  // 98
    0x00A0,
    0x040E,
    0x045E,
    0x0408,
    0x00A4,
    0x0490,
    0x00A6,
    0x00A7,  // A0
    0x0401,
    0x00A9,
    0x0404,
    0x00AB,
    0x00AC,
    0x00AD,
    0x00AE,
    0x0407,  // A8
    0x00B0,
    0x00B1,
    0x0406,
    0x0456,
    0x0491,
    0x00B5,
    0x00B6,
    0x00B7,  // B0
    0x0451,
    0x2116,
    0x0454,
    0x00BB,
    0x0458,
    0x0405,
    0x0455,
    0x0457,  // B8
};

bool UnicodeToCp1251(char32_t c, unsigned char& byte) {
    if (c < kFirstUpperByte) {
        byte = static_cast<unsigned char>(c);
        return true;
    }
    if (c >= kCyrillicCapitalA && c < kCyrillicCapitalA + 64) {
        byte = static_cast<unsigned char>(kFirstCyrillicLetterByte + (c - kCyrillicCapitalA));
        return true;
    }
    for (unsigned i = 0; i < kUpperTable.size(); ++i) {
        if (kUpperTable[i] == c) {
            byte = static_cast<unsigned char>(kFirstUpperByte + i);
            return true;
        }
    }
    return false;
}

void AppendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        // Every Windows-1251 character lies in the Basic Multilingual Plane.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one UTF-8 character at utf8[pos], advancing pos. Refuses malformed,
// overlong and surrogate sequences.
bool NextUtf8(std::string_view utf8, size_t& pos, char32_t& c) {
    const auto lead = static_cast<unsigned char>(utf8[pos]);
    unsigned extra;
    char32_t minimum;
    if (lead < 0x80) {
        c = lead;
        ++pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, minimum = 0x80, c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, minimum = 0x800, c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, minimum = 0x10000, c = lead & 0x07;
    } else {
        return false;
    }
    if (utf8.size() - pos <= extra) {
        return false;
    }
    for (unsigned i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(utf8[pos + i]);
        if ((next & 0xC0) != 0x80) {
            return false;
        }
        c = c << 6 | (next & 0x3F);
    }
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return false;
    }
    pos += extra + 1;
    return true;
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < kFirstUpperByte) {
        return byte;
    }
    if (byte >= kFirstCyrillicLetterByte) {
        return kCyrillicCapitalA + (byte - kFirstCyrillicLetterByte);
    }
    return kUpperTable[byte - kFirstUpperByte];
}

namespace {

// The UTF-8 of each byte from 0x80 up: at most three bytes, as every
// character of the code page lies below U+10000.
struct CUtf8Of {
    char bytes[3];
    unsigned char length;
};

struct CUtf8Table {
    CUtf8Of of[256 - kFirstUpperByte];

    CUtf8Table() {
        for (unsigned byte = kFirstUpperByte; byte < 256; ++byte) {
            std::string utf8;
            AppendUtf8(Cp1251ToUnicode(static_cast<unsigned char>(byte)), utf8);
            CUtf8Of& entry = of[byte - kFirstUpperByte];
            entry = {};
            entry.length = static_cast<unsigned char>(utf8.size());
            utf8.copy(entry.bytes, utf8.size());
        }
    }
};

const CUtf8Table& Utf8Table() {
    static const CUtf8Table table;
    return table;
}

}  // namespace

void AppendCp1251AsUtf8(std::string_view bytes, std::string& out) {
    const CUtf8Table& table = Utf8Table();
    // Room for the longest encoding, written through a pointer and cut back:
    // appending each character's bytes costs a call per character.
    const std::size_t start = out.size();
    out.resize(start + 3 * bytes.size());
    char* to = out.data() + start;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < kFirstUpperByte) {
            *to++ = c;
            continue;
        }
        const CUtf8Of& entry = table.of[byte - kFirstUpperByte];
        to[0] = entry.bytes[0];
        to[1] = entry.bytes[1];
        to[2] = entry.bytes[2];
        to += entry.length;
    }
    out.resize(static_cast<std::size_t>(to - out.data()));
}

std::string Cp1251ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    AppendCp1251AsUtf8(bytes, out);
    return out;
}

bool Utf8ToCp1251(std::string_view utf8, std::string& out) {
    out.clear();
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t c;
        unsigned char byte;
        if (!NextUtf8(utf8, pos, c) || !UnicodeToCp1251(c, byte)) {
            return false;
        }
        out += static_cast<char>(byte);
    }
    return true;
}

}  // namespace IOLib
