// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>
#include <string>

#include "iolib/Cp1251.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

constexpr unsigned kIndentStep = 2;
constexpr std::string_view kLineBreak = "\r\n";
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;
constexpr unsigned char kUnassignedByte = 0x98;  // decodes to an invisible character

}  // namespace

std::string EncodeDescriptionText(std::string_view bytes, bool escapeEdgeBlanks) {
    std::string out;
    size_t runStart = 0;
    auto flushRun = [&](size_t end) {
        IOLib::AppendCp1251AsUtf8(bytes.substr(runStart, end - runStart), out);
    };
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool edgeBlank = b == ' ' && escapeEdgeBlanks && (i == 0 || i + 1 == bytes.size());
        if (b >= kFirstPrintable && b != kDelete && b != kUnassignedByte && b != '\\' &&
            !edgeBlank) {
            continue;
        }
        flushRun(i);
        switch (b) {
            case '\\':
                out += "\\\\";
                break;
            case ' ':
                out += "\\s";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\n':
                out += "\\n";
                break;
            default: {
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02X", b);
                out += hex;
            }
        }
        runStart = i + 1;
    }
    flushRun(bytes.size());
    return out;
}

namespace {

std::string Encode(std::string_view bytes, bool escapeEdgeBlanks) {
    return EncodeDescriptionText(bytes, escapeEdgeBlanks);
}

std::string_view Bytes(const IOLib::String& s) {
    return s.GetData() ? std::string_view(s.GetData(), s.length) : std::string_view();
}

void Statement(std::string& out, unsigned indent, const char* keyword, uint32_t number,
               const IOLib::String& rest) {
    out.append(indent, ' ');
    out += keyword;
    if (number != 0) {
        out += '=' + std::to_string(number);
    }
    if (rest.length != 0) {
        out += ' ';
        // Blanks at either end would read back as they are, but nobody would see them.
        out += Encode(Bytes(rest), true);
    }
    out += '\n';
}

void Describe(const IOLib::HelpFolder& folder, unsigned indent, std::string& out) {
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        const IOLib::HelpFolder& child = *folder.subfolders.GetAt(i);
        Statement(out, indent, "folder", child.number, child.name);
        Describe(child, indent + kIndentStep, out);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const IOLib::Topic& topic = *folder.topics.GetAt(i);
        Statement(out, indent, "topic", topic.number, topic.title);
        // Each piece between line breaks is one text line; an empty text has none.
        const std::string_view text = Bytes(topic.text);
        size_t start = 0;
        while (!text.empty()) {
            const size_t end = std::min(text.find(kLineBreak, start), text.size());
            out.append(indent + kIndentStep, ' ');
            out += '|';
            if (end > start) {
                out += ' ';
                out += Encode(text.substr(start, end - start), false);
            }
            out += '\n';
            if (end == text.size()) {
                break;
            }
            start = end + kLineBreak.size();
        }
    }
}

}  // namespace

std::string DescribeHelp(const IOLib::Help& help) {
    std::string out = "help=" + std::to_string(help.number) + "\n";
    out += "root=" + std::to_string(help.root.number);
    if (help.root.name.length != 0) {
        out += ' ' + Encode(Bytes(help.root.name), true);
    }
    out += '\n';
    Describe(help.root, 0, out);
    return out;
}
