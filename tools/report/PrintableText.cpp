// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/PrintableText.h"

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
// The one byte that Windows-1251 leaves unassigned; it decodes to the C1
// control U+0098, which some terminals act on.
constexpr unsigned char kUnassigned = 0x98;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// Characters that a terminal acts on, or that break or reorder a line, beside
// the C0 controls and DEL: the C1 controls, the line and paragraph separators
// with the bidirectional embeddings and overrides, and the bidirectional
// isolates.
constexpr char32_t kC1First = 0x80;
constexpr char32_t kC1Last = 0x9F;
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kRightToLeftOverride = 0x202E;
constexpr char32_t kLeftToRightIsolate = 0x2066;
constexpr char32_t kPopDirectionalIsolate = 0x2069;

bool IsControl(unsigned char byte) {
    return byte < kFirstPrintable || byte == kDelete || byte == kUnassigned;
}

void AppendByteEscape(std::string& out, unsigned char byte) {
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0xF];
}

bool IsMarkerText(std::string_view bytes, std::size_t i) {
    if (i + 1 >= bytes.size()) {
        return false;
    }
    const char a = bytes[i];
    const char b = bytes[i + 1];
    return (a == '[' && b == '-') || (a == '-' && b == ']') || (a == '{' && b == '+') ||
           (a == '+' && b == '}');
}

template <bool kEscapeMarkers>
void Append(std::string& out, std::string_view cp1251) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1251[i]);
        if (IsControl(byte)) {
            IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart, i - runStart), out);
            AppendByteEscape(out, byte);
            runStart = i + 1;
        } else if (kEscapeMarkers && (byte == '\\' || IsMarkerText(cp1251, i))) {
            IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart, i - runStart), out);
            out += '\\';
            if (byte == '\\') {
                out += '\\';
                runStart = i + 1;
            } else {
                out += cp1251.substr(i, 2);
                ++i;
                runStart = i + 1;
            }
        }
    }
    IOLib::AppendCp1251AsUtf8(cp1251.substr(runStart), out);
}

// The length of the well-formed UTF-8 sequence at `i`, or 0; `code` receives
// its character.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (c & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

bool IsUnsafeCharacter(char32_t code) {
    return code < kFirstPrintable || code == kDelete || (code >= kC1First && code <= kC1Last) ||
           (code >= kLineSeparator && code <= kRightToLeftOverride) ||
           (code >= kLeftToRightIsolate && code <= kPopDirectionalIsolate);
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view cp1251) {
    Append<false>(out, cp1251);
}

void AppendPrintableEscapingMarkers(std::string& out, std::string_view cp1251) {
    Append<true>(out, cp1251);
}

std::string TerminalSafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceAt(text, i, code);
        if (length == 0 || IsUnsafeCharacter(code)) {
            const std::size_t bad = length == 0 ? 1 : length;
            for (std::size_t k = 0; k < bad; ++k) {
                AppendByteEscape(out, static_cast<unsigned char>(text[i + k]));
            }
            i += bad;
            continue;
        }
        out += text.substr(i, length);
        i += length;
    }
    return out;
}

std::string TerminalLine(std::string_view text) {
    if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return TerminalSafe(text) + '\n';
}
