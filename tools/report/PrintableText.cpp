#include "tools/report/PrintableText.h"

#include "iolib/Cp1251.h"

namespace {

constexpr unsigned char kTab = 0x09;
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
// The one byte that Windows-1251 leaves unassigned; it decodes to the C1
// control U+0098, which some terminals act on.
constexpr unsigned char kUnassigned = 0x98;
constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsControl(unsigned char byte) {
    return (byte < kFirstPrintable && byte != kTab) || byte == kDelete || byte == kUnassigned;
}

}  // namespace

void AppendPrintable(std::string& out, std::string_view cp1251) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < cp1251.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cp1251[i]);
        if (!IsControl(byte)) {
            continue;
        }
        out += IOLib::Cp1251ToUtf8(cp1251.substr(runStart, i - runStart));
        out += "\\x";
        out += kHexDigits[byte >> 4];
        out += kHexDigits[byte & 0xF];
        runStart = i + 1;
    }
    out += IOLib::Cp1251ToUtf8(cp1251.substr(runStart));
}
