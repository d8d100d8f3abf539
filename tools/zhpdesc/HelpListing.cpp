// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <string>

#include "tools/zhpdesc/HelpDescription.h"

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// A name as a part of a path: its "/" escaped so the parts stay apart.
std::string PathPart(std::string_view bytes) {
    const std::string encoded = EncodeDescriptionText(bytes, true);
    std::string out;
    for (const char c : encoded) {
        if (c == '/') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string Number(char kind, uint32_t number) {
    std::string out(1, kind);
    if (number != 0) {
        out += '=' + std::to_string(number);
    }
    return out;
}

void List(const IOLib::HelpFolder& folder, const std::string& path, std::string& out) {
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        const IOLib::HelpFolder& child = *folder.subfolders.GetAt(i);
        const std::string childPath = path + PathPart(child.name.View()) + "/";
        out += Number('F', child.number) + ' ' + childPath + '\n';
        List(child, childPath, out);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const IOLib::Topic& topic = *folder.topics.GetAt(i);
        const std::string_view title = topic.title.View();
        const std::string key = PathPart(title.substr(0, std::min(title.find(' '), title.size())));
        out += Number('T', topic.number) + ' ' + path + PathPart(title) + '\n';
        const std::string_view text = topic.text.View();
        const std::string lead = "  " + path + key + " | ";
        std::size_t start = 0;
        while (!text.empty()) {
            const std::size_t end = std::min(text.find(kLineBreak, start), text.size());
            out += lead;
            out += EncodeDescriptionText(text.substr(start, end - start), false);
            out += '\n';
            if (end == text.size()) {
                break;
            }
            start = end + kLineBreak.size();
        }
    }
}

}  // namespace

std::string ListHelp(const IOLib::Help& help) {
    std::string out = "help=" + std::to_string(help.number) +
                      " root=" + std::to_string(help.root.number) + " " +
                      EncodeDescriptionText(help.root.name.View(), true) + "\n";
    List(help.root, "/", out);
    return out;
}
