// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test texts written in UTF-8 and used as the Windows-1251 bytes of help files.

#include <stdexcept>
#include <string>
#include <string_view>

#include "iolib/Cp1251.h"

namespace TestText {

// The Windows-1251 bytes of UTF-8 text (every character must have one).
inline std::string Cp(std::string_view utf8) {
    std::string bytes;
    if (!IOLib::Utf8ToCp1251(utf8, bytes)) {
        throw std::invalid_argument("no Windows-1251 form: " + std::string(utf8));
    }
    return bytes;
}

inline std::string Utf8(std::string_view cp1251) {
    return IOLib::Cp1251ToUtf8(cp1251);
}

}  // namespace TestText
