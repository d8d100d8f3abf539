#include "compare/Matching.h"

#include <cstring>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "compare/KeyHash.h"
#include "compare/StringSet.h"
#include "textdiff/CharDiff.h"

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

std::string_view Bytes(const IOLib::String& text) {
    return text.GetData() ? std::string_view(text.GetData(), text.length) : std::string_view();
}

std::string_view FirstWord(const IOLib::String& text) {
    const std::string_view bytes = Bytes(text);
    return bytes.substr(0, bytes.find(' '));
}

std::string_view FolderKey(const HelpFolder& folder) {
    return Bytes(folder.name);
}
std::string_view TopicKey(const Topic& topic) {
    return FirstWord(topic.title);
}

// Pairs the children of one kind of an old and a new folder by key.
//
// The new children are walked in file order. A new child whose key is still
// pending in the old folder is paired with the last old child of that key and
// handed to `pair`, which files it as unchanged or changed and returns true
// when it differs; any other new child is added. Old children are then listed
// as removed in file order: those whose key found no partner, and the earlier
// ones of a repeated key, which would otherwise vanish from the comparison.
// So every child of both folders lands in exactly one list.
template <class Child, class KeyOf, class Pair>
bool MatchChildren(IOLib::Array<Child>& oldChildren, IOLib::Array<Child>& newChildren, KeyOf keyOf,
                   Pair pair, std::vector<Child*>& added, std::vector<Child*>& removed) {
    bool differs = false;
    CStringSet pending;
    std::unordered_map<std::string_view, Child*, CKeyHash> byKey;
    pending.Reserve(oldChildren.count);
    byKey.reserve(oldChildren.count);
    for (uint32_t i = 0; i < oldChildren.count; ++i) {
        Child* child = oldChildren.GetAt(i);
        const std::string_view key = keyOf(*child);
        pending.Add(key);
        byKey[key] = child;  // a later child of the same key wins
    }

    for (uint32_t i = 0; i < newChildren.count; ++i) {
        Child* newChild = newChildren.GetAt(i);
        const std::string_view key = keyOf(*newChild);
        if (!pending.Contains(key)) {
            added.push_back(newChild);
            differs = true;
            continue;
        }
        pending.Remove(key);
        if (pair(byKey.find(key)->second, newChild)) {
            differs = true;
        }
    }

    const bool hasRepeatedKeys = byKey.size() < oldChildren.count;
    if (pending.IsEmpty() && !hasRepeatedKeys) {
        return differs;
    }
    for (uint32_t i = 0; i < oldChildren.count; ++i) {
        Child* child = oldChildren.GetAt(i);
        const std::string_view key = keyOf(*child);
        if (byKey.find(key)->second != child || pending.Contains(key)) {
            removed.push_back(child);
        }
    }
    return true;
}

const char* TextOf(const IOLib::String& text) {
    return text.GetData() ? text.GetData() : "";
}

// Equal texts need no diff: their merged text is the old text kept whole,
// exactly what the diff would give, at a fraction of the cost.
void DiffField(const char* oldText, const char* newText, CRegions& regions) {
    if (std::strcmp(oldText, newText) != 0) {
        DiffTexts(oldText, newText, regions);
        return;
    }
    regions.m_aRegions.clear();
    if (*oldText != '\0') {
        regions.m_aRegions.emplace_back(REGION_COPY, std::string(oldText), 0);
    }
}

bool SameFields(const Topic& oldTopic, const Topic& newTopic) {
    return std::strcmp(TextOf(oldTopic.title), TextOf(newTopic.title)) == 0 &&
           std::strcmp(TextOf(oldTopic.text), TextOf(newTopic.text)) == 0;
}

// A field is unchanged when its merged text is empty (empty on both sides) or
// one copy region. A lone insertion or deletion (empty on one side) is a change.
bool HasDifference(const CRegions& regions) {
    const auto& list = regions.m_aRegions;
    return !(list.empty() || (list.size() == 1 && list.front().m_nKind == REGION_COPY));
}

}  // namespace

bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root) {
    root = CFolderDiff();
    return CompareFolder(&oldHelp->root, &newHelp->root, root);
}

bool CompareFolder(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result) {
    result.m_group = oldFolder;
    const bool subfoldersDiffer = CompareSubfolders(oldFolder, newFolder, result);
    const bool topicsDiffer = CompareTopics(oldFolder, newFolder, result);
    return subfoldersDiffer || topicsDiffer;
}

bool CompareSubfolders(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result) {
    // The recursion is as deep as the folders nest, which the reader bounds;
    // this frame stays small, and the record of a pair lives here only until
    // it is moved into its list.
    auto pair = [&result](HelpFolder* oldChild, HelpFolder* newChild) {
        CFolderDiff diff;
        if (!CompareFolder(oldChild, newChild, diff)) {
            result.m_sameGroups.push_back(newChild);
            return false;
        }
        result.m_changedGroups.push_back(std::move(diff));
        return true;
    };
    return MatchChildren(oldFolder->subfolders, newFolder->subfolders, FolderKey, pair,
                         result.m_addedGroups, result.m_removedGroups);
}

bool CompareTopics(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result) {
    auto pair = [&result](Topic* oldTopic, Topic* newTopic) {
        // Most paired topics are equal: they need neither a diff nor a record.
        if (SameFields(*oldTopic, *newTopic)) {
            result.m_sameElements.push_back(newTopic);
            return false;
        }
        CTopicDiff diff;
        if (!CompareTopic(oldTopic, newTopic, diff)) {
            result.m_sameElements.push_back(newTopic);
            return false;
        }
        result.m_changedElements.push_back(std::move(diff));
        return true;
    };
    return MatchChildren(oldFolder->topics, newFolder->topics, TopicKey, pair,
                         result.m_addedElements, result.m_removedElements);
}

bool CompareTopic(Topic* oldTopic, Topic* newTopic, CTopicDiff& result) {
    result.m_element = oldTopic;
    CRegions title;
    CRegions text;
    DiffField(TextOf(oldTopic->title), TextOf(newTopic->title), title);
    DiffField(TextOf(oldTopic->text), TextOf(newTopic->text), text);
    const bool differs = HasDifference(title) || HasDifference(text);
    result.m_regions.resize(TOPIC_FIELD_COUNT);
    result.m_regions[TOPIC_FIELD_TITLE] = std::move(title);
    result.m_regions[TOPIC_FIELD_TEXT] = std::move(text);
    return differs;
}

std::string GetFirstWord(const IOLib::String& text) {
    return std::string(FirstWord(text));
}
