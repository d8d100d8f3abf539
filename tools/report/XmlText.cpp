// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/XmlText.h"

#include "segments/ExchangeText.h"
#include "tools/report/JsonText.h"

namespace {

// Escapes the bytes that XML treats specially and hands the stretches between them to
// AppendExchangeText. Append does this for Windows-1251 input, its flag adding the quote, tab and
// LF escapes of attributes. AppendXmlUtf8Attribute walks UTF-8 input instead, sending single ASCII
// bytes down the same path and copying longer sequences unchanged.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The entity or character reference of a byte that may not stand as it is;
// empty for any other.
std::string_view EscapeOf(unsigned char byte, bool attribute) {
    switch (byte) {
        case '&':
            return "&amp;";
        case '<':
            return "&lt;";
        case '>':
            return "&gt;";
        case '\r':
            return "&#13;";
        case '"':
            return attribute ? "&quot;" : "";
        case '\t':
            return attribute ? "&#9;" : "";
        case '\n':
            return attribute ? "&#10;" : "";
        default:
            return "";
    }
}

void Append(std::string& out, std::string_view cp1251, bool attribute) {
    // Start of the bytes not yet written. For "a<b", "a" goes out at i = 1, then "&lt;", and run
    // becomes 2, so the call after the loop writes "b".
    std::size_t run = 0;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const std::string_view escape = EscapeOf(static_cast<unsigned char>(cp1251[i]), attribute);
        if (!escape.empty()) {
            AppendExchangeText(out, cp1251.substr(run, i - run));
            out += escape;
            run = i + 1;
        }
    }
    AppendExchangeText(out, cp1251.substr(run));
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view cp1251) {
    Append(out, cp1251, false);
}

void AppendXmlAttribute(std::string& out, std::string_view cp1251) {
    Append(out, cp1251, true);
}

void AppendXmlUtf8Attribute(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = Utf8LengthAt(utf8, i);
        // Length 0 marks a byte that begins no valid sequence. Stepping over that one byte lets
        // reading resume at the next.
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else if (length == 1) {
            // ASCII is the same in Windows-1251.
            AppendXmlAttribute(out, utf8.substr(i, 1));
            ++i;
        } else {
            out += utf8.substr(i, length);
            i += length;
        }
    }
}
