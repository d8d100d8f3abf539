#include "tools/report/PrintableText.h"

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
// The one byte that Windows-1251 leaves unassigned; it decodes to the C1
// control U+0098, which some terminals act on.
constexpr unsigned char kUnassigned = 0x98;
constexpr char kHexDigits[] = "0123456789ABCDEF";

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
            out += IOLib::Cp1251ToUtf8(cp1251.substr(runStart, i - runStart));
            AppendByteEscape(out, byte);
            runStart = i + 1;
        } else if (kEscapeMarkers && (byte == '\\' || IsMarkerText(cp1251, i))) {
            out += IOLib::Cp1251ToUtf8(cp1251.substr(runStart, i - runStart));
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
    out += IOLib::Cp1251ToUtf8(cp1251.substr(runStart));
}

// The length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length;
    char32_t code;
    if (lead < 0x80) {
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
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = Utf8SequenceAt(text, i);
        const bool c1 =
            length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
        const bool c0 =
            length == 1 && ((byte < kFirstPrintable && byte != '\n') || byte == kDelete);
        if (length == 0 || c0 || c1) {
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
