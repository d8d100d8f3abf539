// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Two small help trees read from a fuzzer's input, for the fuzzers of the
// comparison. The trees use few names, keys and texts, so that repeated keys,
// renamed folders, moved and changed topics come up often.
//
// Input: a stream of operations, one byte each, some followed by a byte of
// argument. The first "switch" operation ends the old tree and starts the new.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "iolib/Help.h"

namespace fuzztrees {

// Deep enough for nested changes, shallow enough to stay fast.
constexpr unsigned kMaxFuzzDepth = 64;
constexpr std::string_view kFolderNames = "ABC";
constexpr std::string_view kKeys = "xyz";
// Every byte counts, the zero byte and the diff's own separators included.
constexpr std::string_view kTextBytes("ab\r\n\0\x01", 6);

struct Node {
    std::string name;
    std::vector<Node> folders;
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
};

inline char Pick(std::string_view alphabet, uint8_t byte) {
    return alphabet[byte % alphabet.size()];
}

inline std::string SmallText(uint8_t byte) {
    std::string text;
    for (int i = 0; i < byte % 4; ++i) {
        text += Pick(kTextBytes, static_cast<uint8_t>(byte >> (2 + i)));
    }
    return text;
}

// Reads operations until the stream ends or switches trees.
inline const uint8_t* ReadTree(const uint8_t* p, const uint8_t* end, Node& root) {
    std::vector<Node*> path{&root};
    while (p < end) {
        const uint8_t op = *p++;
        const uint8_t arg = p < end ? *p : 0;
        switch (op % 6) {
            case 0:  // open a folder
                if (path.size() < kMaxFuzzDepth) {
                    path.back()->folders.push_back(
                        Node{std::string(1, Pick(kFolderNames, arg)), {}, {}});
                    path.push_back(&path.back()->folders.back());
                }
                ++p;
                break;
            case 1:  // close it
                if (path.size() > 1) {
                    path.pop_back();
                }
                break;
            case 2:  // a topic: key, optional rest of the title, text
            case 3: {
                std::string title(1, Pick(kKeys, arg));
                if (arg & 0x80) {
                    title += arg & 0x40 ? " 1" : " 2";
                }
                const uint8_t textByte = p + 1 < end ? p[1] : 0;
                path.back()->topics.emplace_back(title, SmallText(textByte));
                p += 2;
                break;
            }
            case 4:  // a topic with an empty title
                path.back()->topics.emplace_back("", SmallText(arg));
                ++p;
                break;
            default:
                return p;
        }
    }
    return end;
}

inline void Build(const Node& node, IOLib::HelpFolder& folder) {
    folder.name.Assign(node.name);
    folder.subfolders.Resize(static_cast<uint32_t>(node.folders.size()));
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        Build(node.folders[i], *folder.subfolders.GetAt(i));
    }
    folder.topics.Resize(static_cast<uint32_t>(node.topics.size()));
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        folder.topics.GetAt(i)->title.Assign(node.topics[i].first);
        folder.topics.GetAt(i)->text.Assign(node.topics[i].second);
    }
}

// Builds both trees of the input.
inline void ReadHelps(const uint8_t* data, size_t size, IOLib::Help& oldHelp,
                      IOLib::Help& newHelp) {
    Node oldTree;
    Node newTree;
    ReadTree(ReadTree(data, data + size, oldTree), data + size, newTree);
    Build(oldTree, oldHelp.root);
    Build(newTree, newHelp.root);
}

}  // namespace fuzztrees
