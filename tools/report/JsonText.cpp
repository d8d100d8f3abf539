// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/JsonText.h"

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kUnassigned = 0x98;
constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool NeedsEscape(unsigned char byte) {
    return byte < kFirstPrintable || byte == '"' || byte == '\\' || byte == kDelete ||
           byte == kUnassigned;
}

// Appends the escape of a byte that may not stand in a JSON string as it is;
// false for any other byte.
bool AppendEscape(std::string& out, unsigned char byte) {
    switch (byte) {
        case '"':
            out += "\\\"";
            return true;
        case '\\':
            out += "\\\\";
            return true;
        case '\n':
            out += "\\n";
            return true;
        case '\r':
            out += "\\r";
            return true;
        case '\t':
            out += "\\t";
            return true;
        case '\b':
            out += "\\b";
            return true;
        case '\f':
            out += "\\f";
            return true;
        default:
            break;
    }
    if (byte < kFirstPrintable || byte == kDelete || byte == kUnassigned) {
        out += "\\u00";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
        return true;
    }
    return false;
}

}  // namespace

std::size_t Utf8LengthAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80                    ? 1
                         : lead >= 0xC2 && lead <= 0xDF ? 2
                         : lead >= 0xE0 && lead <= 0xEF ? 3
                         : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                        : 0;
    if (length == 0 || i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
            return 0;
        }
    }
    const auto second = static_cast<unsigned char>(length > 1 ? text[i + 1] : 0);
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second >= 0xA0) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second >= 0x90)) {
        return 0;  // overlong, surrogate or beyond U+10FFFF
    }
    return length;
}

void AppendJsonString(std::string& out, std::string_view cp1251) {
    out += '"';
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1251[i]);
        if (!NeedsEscape(byte)) {
            continue;
        }
        IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart, i - runStart), out);
        AppendEscape(out, byte);
        runStart = i + 1;
    }
    IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart), out);
    out += '"';
}

void AppendJsonUtf8String(std::string& out, std::string_view text) {
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8LengthAt(text, i);
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else if (length == 1) {
            if (!AppendEscape(out, byte)) {
                out += static_cast<char>(byte);
            }
            ++i;
        } else {
            out += text.substr(i, length);
            i += length;
        }
    }
    out += '"';
}
