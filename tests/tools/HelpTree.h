// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Help files built in code from a small tree of names, titles and texts, and
// the topics of a built file by path, for tests that check a report against
// the two files it was made from.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "iolib/Help.h"

namespace TestTrees {

struct Node {
    std::string name;
    std::vector<Node> folders;
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
};

inline void Build(const Node& node, IOLib::HelpFolder& folder) {
    folder.name.Assign(node.name);
    folder.subfolders.Resize(static_cast<uint32_t>(node.folders.size()));
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        Build(node.folders[i], *folder.subfolders.GetAt(i));
        folder.subfolders.GetAt(i)->parent = &folder;
    }
    folder.topics.Resize(static_cast<uint32_t>(node.topics.size()));
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        folder.topics.GetAt(i)->title.Assign(node.topics[i].first);
        folder.topics.GetAt(i)->text.Assign(node.topics[i].second);
        folder.topics.GetAt(i)->parent = &folder;
    }
}

inline std::unique_ptr<IOLib::Help> BuildHelp(const Node& root) {
    auto help = std::make_unique<IOLib::Help>();
    Build(root, help->root);
    return help;
}

// Every topic by the labels on its way from the root ("A/B/key"), where the
// names and keys of one folder are unique.
inline void TopicsByPath(const IOLib::HelpFolder& folder, const std::string& path,
                         std::map<std::string, const IOLib::Topic*>& topics) {
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        const IOLib::HelpFolder& child = *folder.subfolders.GetAt(i);
        TopicsByPath(child, path + std::string(child.name.View()) + "/", topics);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const IOLib::Topic& topic = *folder.topics.GetAt(i);
        const std::string_view title = topic.title.View();
        topics[path + std::string(title.substr(0, title.find(' ')))] = &topic;
    }
}

}  // namespace TestTrees
