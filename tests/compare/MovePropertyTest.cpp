#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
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

// How often each folder and topic of one file is shown in the merged tree with moves.
using Tally = std::unordered_map<const void*, int>;

const HelpFolder* FirstNamed(const HelpFolder& parent, std::string_view name) {
    for (uint32_t i = 0; i < parent.subfolders.count; ++i) {
        if (parent.subfolders.GetAt(i)->name.View() == name) {
            return parent.subfolders.GetAt(i);
        }
    }
    return nullptr;
}

template <class Child>
const Child* LastOf(const IOLib::Array<Child>& children, std::function<bool(const Child&)> match) {
    const Child* last = nullptr;
    for (uint32_t i = 0; i < children.count; ++i) {
        if (match(*children.GetAt(i))) {
            last = children.GetAt(i);
        }
    }
    return last;
}

class CShownItems {
public:
    explicit CShownItems(const CMoves& moves) : m_moves(moves) {}

    // A folder of both files: the record, and the new file's folder it stands for.
    void Record(const CFolderDiff& record, const HelpFolder& newFolder) {
        const HelpFolder& oldFolder = *record.m_group;
        ++oldItems[&oldFolder];
        ++newItems[&newFolder];
        for (const HelpFolder* f : record.m_sameGroups) {
            Whole(*f, newItems);
            Whole(*LastOf<HelpFolder>(
                      oldFolder.subfolders,
                      [f](const HelpFolder& o) { return o.name.View() == f->name.View(); }),
                  oldItems);
        }
        for (const HelpFolder* f : record.m_removedGroups) {
            OldOnly(*f);
        }
        for (const HelpFolder* f : record.m_addedGroups) {
            NewOnly(*f);
        }
        for (const CFolderDiff& sub : record.m_changedGroups) {
            Record(sub, *FirstNamed(newFolder, sub.m_group->name.View()));
        }
        for (const Topic* t : record.m_sameElements) {
            ++newItems[t];
            ++oldItems[LastOf<Topic>(oldFolder.topics, [t](const Topic& o) {
                return FirstWordOf(o.title) == FirstWordOf(t->title);
            })];
        }
        for (const Topic* t : record.m_removedElements) {
            ++oldItems[t];  // as removed, or as the old end of its move
        }
        for (const Topic* t : record.m_addedElements) {
            ++newItems[t];
        }
        for (const CTopicDiff& e : record.m_changedElements) {
            ++oldItems[e.m_element];
            ++newItems[e.m_newElement];
        }
    }

    Tally oldItems;
    Tally newItems;

private:
    static void Whole(const HelpFolder& folder, Tally& tally) {
        ++tally[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            Whole(*folder.subfolders.GetAt(i), tally);
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++tally[folder.topics.GetAt(i)];
        }
    }

    // A moved folder's old place shows nothing below it: its contents are
    // shown at the new place, in the move's comparison, folder included.
    void OldOnly(const HelpFolder& folder) {
        if (m_moves.FindFrom(&folder)) {
            return;
        }
        ++oldItems[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            OldOnly(*folder.subfolders.GetAt(i));
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++oldItems[folder.topics.GetAt(i)];
        }
    }

    void NewOnly(const HelpFolder& folder) {
        if (const CFolderMove* move = m_moves.FindTo(&folder)) {
            Record(move->GetDiff(), folder);
            return;
        }
        ++newItems[&folder];
        for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
            NewOnly(*folder.subfolders.GetAt(i));
        }
        for (uint32_t i = 0; i < folder.topics.count; ++i) {
            ++newItems[folder.topics.GetAt(i)];
        }
    }

    const CMoves& m_moves;
};

void ExpectEachOnce(const HelpFolder& folder, const Tally& tally, const char* file,
                    const std::string& seed) {
    const auto count = [&](const void* item) {
        const auto found = tally.find(item);
        return found == tally.end() ? 0 : found->second;
    };
    EXPECT_EQ(count(&folder), 1) << file << " folder " << folder.name.View() << " seed " << seed;
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        ExpectEachOnce(*folder.subfolders.GetAt(i), tally, file, seed);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        EXPECT_EQ(count(folder.topics.GetAt(i)), 1)
            << file << " topic " << folder.topics.GetAt(i)->title.View() << " seed " << seed;
    }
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

        CShownItems shown(moves);
        shown.Record(root, newHelp->root);
        ExpectEachOnce(oldHelp->root, shown.oldItems, "old", std::to_string(seed));
        ExpectEachOnce(newHelp->root, shown.newItems, "new", std::to_string(seed));
        for (const CTopicMove& move : moves.GetTopicMoves()) {
            EXPECT_GE(move.GetSimilarityPercent(), kMoveSimilarityPercent);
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
