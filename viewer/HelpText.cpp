// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/HelpText.h"

#include "iolib/Cp1251.h"

namespace {

// A zero byte counts like any other and is shown as the symbol for null.
constexpr char16_t kZeroByteSymbol = u'\u2400';

}  // namespace

QChar DecodeHelpByte(char byte) {
    if (byte == '\0') {
        return QChar(kZeroByteSymbol);
    }
    // Every Windows-1251 character lies in the Basic Multilingual Plane.
    return QChar(static_cast<char16_t>(IOLib::Cp1251ToUnicode(static_cast<unsigned char>(byte))));
}

QString DecodeFieldText(std::string_view bytes, std::vector<int>* positions) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    if (positions) {
        positions->clear();
        positions->reserve(bytes.size() + 1);
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (positions) {
            positions->push_back(static_cast<int>(text.size()));
        }
        const char byte = bytes[i];
        if (byte == '\n' && i > 0 && bytes[i - 1] == '\r') {
            continue;  // the second half of a "\r\n" already made its break
        }
        text.append(byte == '\r' || byte == '\n' ? QChar('\n') : DecodeHelpByte(byte));
    }
    if (positions) {
        positions->push_back(static_cast<int>(text.size()));
    }
    return text;
}

QString DecodeLabel(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        text.append(DecodeHelpByte(byte));
    }
    return text;
}
