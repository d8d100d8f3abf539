// Builds two small help trees from the input and compares them. The trees use
// few names, keys and texts, so that repeated keys, renamed folders, moved and
// changed topics come up often. The comparison must pass the record checker of
// the unit tests (tests/support/RecordChecker.h), and its result must say
// whether anything differs.
//
// Input: a stream of operations, one byte each, some followed by a byte of
// argument. The first "switch" operation ends the old tree and starts the new.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "compare/Matching.h"
#include "iolib/Help.h"
#include "tests/support/RecordChecker.h"
#include "textdiff/CharDiff.h"

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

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

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_compare: %s\n", what);
    std::abort();
}

char Pick(std::string_view alphabet, uint8_t byte) {
    return alphabet[byte % alphabet.size()];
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
    recordcheck::CheckComparison(root, oldHelp, newHelp,
                                 [](const std::string& fault) { Fail(fault.c_str()); });
    if (root.HasDifference() != differs) {
        Fail("the result does not match the lists");
    }
    return 0;
}
