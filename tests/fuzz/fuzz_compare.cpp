// Builds two small help trees from the input and compares them. The trees use
// few names, keys and texts, so that repeated keys, renamed folders, moved and
// changed topics come up often. Every record must account for each child of
// both folders exactly once, point into the right file, and hold merged texts
// that give back the old and the new field; the result must say whether
// anything differs.
//
// Input: a stream of operations, one byte each, some followed by a byte of
// argument. The first "switch" operation ends the old tree and starts the new.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Help.h"
#include "tests/support/TreeItems.h"
#include "textdiff/CharDiff.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

// Deep enough for nested changes, shallow enough to stay fast.
constexpr unsigned kMaxFuzzDepth = 64;
constexpr char kFolderNames[] = "ABC";
constexpr char kKeys[] = "xyz";
// No 0x01 or 0x02: the diff reads those as line breaks, so texts holding them
// would not come back byte for byte.
constexpr char kTextBytes[] = "ab\r\n";

struct Node {
    std::string name;
    std::vector<Node> folders;
    std::vector<std::pair<std::string, std::string>> topics;  // title, text
};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_compare: %s\n", what);
    std::abort();
}

char Pick(const char* alphabet, uint8_t byte) {
    return alphabet[byte % std::strlen(alphabet)];
}

std::string SmallText(uint8_t byte) {
    std::string text;
    for (int i = 0; i < byte % 4; ++i) {
        text += Pick(kTextBytes, static_cast<uint8_t>(byte >> (2 + i)));
    }
    return text;
}

// Reads operations until the stream ends or switches trees.
const uint8_t* ReadTree(const uint8_t* p, const uint8_t* end, Node& root) {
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

void Build(const Node& node, HelpFolder& folder) {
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

std::string Text(const IOLib::String& s) {
    return s.GetData() ? std::string(s.GetData(), s.length) : "";
}

std::string FirstWord(const IOLib::String& s) {
    return GetFirstWord(s);
}

// The merged field read as the old (copy and deletion) or the new (copy and
// insertion) text.
std::string Side(const CRegions& regions, int left) {
    std::string text;
    for (const CRegion& r : regions.m_aRegions) {
        if (r.m_nKind == REGION_COPY || r.m_nKind == left) {
            text += r.m_strText;
        }
    }
    return text;
}

struct Checker {
    std::unordered_set<const void*> oldItems;
    std::unordered_set<const void*> newItems;

    void Expect(bool ok, const char* what) const {
        if (!ok) {
            Fail(what);
        }
    }

    // Returns whether anything in the record differs.
    bool Check(const CFolderDiff& record, const HelpFolder& newFolder) const {
        const HelpFolder& oldFolder = *record.m_group;
        Expect(oldItems.count(&oldFolder), "record's folder is not the old file's");
        Expect(oldFolder.subfolders.count == record.m_sameGroups.size() +
                                                 record.m_removedGroups.size() +
                                                 record.m_changedGroups.size(),
               "an old subfolder is in no list or in two");
        Expect(newFolder.subfolders.count == record.m_sameGroups.size() +
                                                 record.m_addedGroups.size() +
                                                 record.m_changedGroups.size(),
               "a new subfolder is in no list or in two");
        Expect(oldFolder.topics.count == record.m_sameElements.size() +
                                             record.m_removedElements.size() +
                                             record.m_changedElements.size(),
               "an old topic is in no list or in two");
        Expect(newFolder.topics.count == record.m_sameElements.size() +
                                             record.m_addedElements.size() +
                                             record.m_changedElements.size(),
               "a new topic is in no list or in two");
        for (const HelpFolder* f : record.m_sameGroups)
            Expect(newItems.count(f), "same folder not new");
        for (const HelpFolder* f : record.m_addedGroups)
            Expect(newItems.count(f), "added folder not new");
        for (const HelpFolder* f : record.m_removedGroups)
            Expect(oldItems.count(f), "removed folder not old");
        for (const Topic* t : record.m_sameElements)
            Expect(newItems.count(t), "same topic not new");
        for (const Topic* t : record.m_addedElements)
            Expect(newItems.count(t), "added topic not new");
        for (const Topic* t : record.m_removedElements)
            Expect(oldItems.count(t), "removed topic not old");

        for (const CFolderDiff& sub : record.m_changedGroups) {
            const HelpFolder* partner = nullptr;
            for (uint32_t i = 0; i < newFolder.subfolders.count && !partner; ++i) {
                if (Text(newFolder.subfolders.GetAt(i)->name) == Text(sub.m_group->name)) {
                    partner = newFolder.subfolders.GetAt(i);
                }
            }
            Expect(partner != nullptr, "changed folder has no partner");
            Expect(Check(sub, *partner), "a changed folder holds no difference");
        }
        for (const Topic* t : record.m_sameElements) {
            const Topic* partner = nullptr;  // the last old topic of its key
            for (uint32_t i = 0; i < oldFolder.topics.count; ++i) {
                if (FirstWord(oldFolder.topics.GetAt(i)->title) == FirstWord(t->title)) {
                    partner = oldFolder.topics.GetAt(i);
                }
            }
            Expect(partner && Text(partner->title) == Text(t->title) &&
                       Text(partner->text) == Text(t->text),
                   "a changed topic is listed as unchanged");
        }
        for (const CTopicDiff& e : record.m_changedElements) {
            Expect(oldItems.count(e.m_element), "changed topic not old");
            Expect(e.m_regions.size() == TOPIC_FIELD_COUNT, "wrong number of region lists");
            const Topic* partner = nullptr;
            for (uint32_t i = 0; i < newFolder.topics.count && !partner; ++i) {
                if (FirstWord(newFolder.topics.GetAt(i)->title) == FirstWord(e.m_element->title)) {
                    partner = newFolder.topics.GetAt(i);
                }
            }
            Expect(partner != nullptr, "changed topic has no partner");
            const CRegions& title = e.m_regions[TOPIC_FIELD_TITLE];
            const CRegions& text = e.m_regions[TOPIC_FIELD_TEXT];
            Expect(Side(title, REGION_DELETION) == Text(e.m_element->title), "old title lost");
            Expect(Side(text, REGION_DELETION) == Text(e.m_element->text), "old text lost");
            Expect(Side(title, REGION_INSERTION) == Text(partner->title), "new title lost");
            Expect(Side(text, REGION_INSERTION) == Text(partner->text), "new text lost");
            Expect(Text(e.m_element->title) != Text(partner->title) ||
                       Text(e.m_element->text) != Text(partner->text),
                   "an equal topic is listed as changed");
        }
        return !record.m_removedGroups.empty() || !record.m_addedGroups.empty() ||
               !record.m_changedGroups.empty() || !record.m_removedElements.empty() ||
               !record.m_addedElements.empty() || !record.m_changedElements.empty();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;

    Node oldTree;
    Node newTree;
    ReadTree(ReadTree(data, data + size, oldTree), data + size, newTree);
    IOLib::Help oldHelp;
    IOLib::Help newHelp;
    Build(oldTree, oldHelp.root);
    Build(newTree, newHelp.root);

    CFolderDiff root;
    bool differs = false;
    try {
        differs = CompareHelp(&oldHelp, &newHelp, root);
    } catch (const char* message) {
        Fail(message);  // memory does not run out at these sizes
    }
    Checker checker;
    CollectTreeItems(oldHelp.root, checker.oldItems);
    CollectTreeItems(newHelp.root, checker.newItems);
    if (checker.Check(root, newHelp.root) != differs) {
        Fail("the result does not match the lists");
    }
    return 0;
}
