// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "tests/compare/ShownOnce.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "tools/zhpgen/Random.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

// A help file as plain values, to change at random before writing it out.
struct Node {
    std::string name;
    std::vector<Node> folders;
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
};

std::string RandomText(CRandom& random, int length) {
    std::string text;
    for (int i = 0; i < length; ++i) {
        text += char('a' + random.Below(4));
    }
    return text;
}

std::string RandomTitle(CRandom& random) {
    return "k" + std::to_string(random.Below(6)) + " " +
           RandomText(random, 1 + int(random.Below(3)));
}

void Grow(Node& node, CRandom& random, int depth) {
    const int topics = int(random.Below(5));
    for (int i = 0; i < topics; ++i) {
        node.topics.emplace_back(RandomTitle(random), RandomText(random, int(random.Below(12))));
    }
    const int folders = depth < 3 ? int(random.Below(4)) : 0;
    for (int i = 0; i < folders; ++i) {
        Node child;
        child.name = std::string(1, char('a' + random.Below(4)));
        Grow(child, random, depth + 1);
        node.folders.push_back(std::move(child));
    }
}

void AllFolders(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (Node& child : node.folders) {
        AllFolders(child, out);
    }
}

// One random change of the kinds a reorganisation makes.
void Change(Node& root, CRandom& random) {
    std::vector<Node*> folders;
    AllFolders(root, folders);
    Node& from = *folders[random.Below(folders.size())];
    Node& to = *folders[random.Below(folders.size())];
    switch (random.Below(6)) {
        case 0:  // move a topic, perhaps editing it
            if (!from.topics.empty()) {
                const std::size_t i = random.Below(from.topics.size());
                auto topic = from.topics[i];
                from.topics.erase(from.topics.begin() + long(i));
                if (random.Chance(0.5) && !topic.second.empty()) {
                    topic.second[random.Below(topic.second.size())] = 'x';
                }
                to.topics.push_back(std::move(topic));
            }
            break;
        case 1:  // rename a folder
            if (&from != &root) {
                from.name += char('a' + random.Below(3));
            }
            break;
        case 2:  // move a folder under another one (or the root)
            if (from.folders.size() > 0) {
                const std::size_t i = random.Below(from.folders.size());
                Node moved = std::move(from.folders[i]);
                from.folders.erase(from.folders.begin() + long(i));
                std::vector<Node*> left;
                AllFolders(root, left);
                left[random.Below(left.size())]->folders.push_back(std::move(moved));
            }
            break;
        case 3:  // a new first word
            if (!from.topics.empty()) {
                from.topics[random.Below(from.topics.size())].first.insert(0, "n");
            }
            break;
        case 4:  // remove a topic
            if (!from.topics.empty()) {
                from.topics.erase(from.topics.begin() + long(random.Below(from.topics.size())));
            }
            break;
        default:  // add a topic
            to.topics.emplace_back(RandomTitle(random), RandomText(random, int(random.Below(12))));
    }
}

void Describe(const Node& node, int depth, std::string& out) {
    const std::string pad(2 * depth, ' ');
    for (const Node& child : node.folders) {
        out += pad + "folder " + child.name + "\n";
        Describe(child, depth + 1, out);
    }
    for (const auto& [title, text] : node.topics) {
        out += pad + "topic " + title + "\n";
        if (!text.empty()) {
            out += pad + "  | " + text + "\n";
        }
    }
}

std::unique_ptr<IOLib::Help> ToHelp(const Node& root) {
    std::string description;
    Describe(root, 0, description);
    return ParseHelpDescription(description);
}

void TopicsBelow(const HelpFolder& folder, std::vector<std::string>& into) {
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        TopicsBelow(*folder.subfolders.GetAt(i), into);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        const Topic& topic = *folder.topics.GetAt(i);
        into.push_back(std::string(topic.title.View()) + '\0' + std::string(topic.text.View()));
    }
}

// A folder moves when at least half of the topics below the smaller of the
// two have an equal topic below the other, each counting once.
void ExpectHalfOfTheSmallerEqual(const HelpFolder& a, const HelpFolder& b) {
    std::vector<std::string> x;
    std::vector<std::string> y;
    TopicsBelow(a, x);
    TopicsBelow(b, y);
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    std::vector<std::string> equal;
    std::set_intersection(x.begin(), x.end(), y.begin(), y.end(), std::back_inserter(equal));
    EXPECT_GT(equal.size(), 0u) << a.name.View() << " -> " << b.name.View();
    EXPECT_GE(2 * equal.size(), std::min(x.size(), y.size()))
        << a.name.View() << " -> " << b.name.View();
}

// Whatever the reorganisation, every folder and topic of both files is shown
// exactly once per file: unchanged, changed, removed, added or one end of a
// move, and each end of a move is an item the comparison left unpaired.
TEST(MovePropertyTest, EveryItemOfBothFilesIsShownOncePerFile) {
    std::size_t topicMoves = 0;
    std::size_t folderMoves = 0;
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        CRandom random(seed);
        Node oldTree;
        Grow(oldTree, random, 0);
        Node newTree = oldTree;
        const int changes = 1 + int(random.Below(8));
        for (int i = 0; i < changes; ++i) {
            Change(newTree, random);
        }
        auto oldHelp = ToHelp(oldTree);
        auto newHelp = ToHelp(newTree);
        CFolderDiff root;
        CompareHelp(oldHelp.get(), newHelp.get(), root);
        CMoves moves;
        DetectMoves(*oldHelp, *newHelp, root, moves);
        topicMoves += moves.GetTopicMoves().size();
        folderMoves += moves.GetFolderMoves().size();

        shownonce::CheckEachShownOnce(*oldHelp, *newHelp, root, moves,
                                      [&seed](const std::string& fault) {
                                          ADD_FAILURE() << fault << " (seed " << seed << ")";
                                      });
        for (const CTopicMove& move : moves.GetTopicMoves()) {
            EXPECT_GE(move.GetSimilarityPercent(), kMoveSimilarityPercent);
        }
        for (const CFolderMove& move : moves.GetFolderMoves()) {
            ExpectHalfOfTheSmallerEqual(*move.GetOld(), *move.GetNew());
        }
        if (HasFailure()) {
            break;
        }
    }
    // The changes made are found as moves often enough to test them.
    EXPECT_GT(topicMoves, 200u);
    EXPECT_GT(folderMoves, 50u);
}

}  // namespace
