// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/Matching.h"

#include <string_view>
#include <vector>

#include "compare/KeyTable.h"
#include "iolib/Progress.h"
#include "textdiff/Normalise.h"

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

std::string_view FolderKey(const HelpFolder& folder) {
    return folder.name.View();
}
std::string_view TopicKey(const Topic& topic) {
    return FirstWordOf(topic.title);
}

// Pairs the children of one kind of an old and a new folder by key.
//
// The new children are walked in file order. A new child is paired with the
// first old child of its key that has no partner yet, so the k-th old and the
// k-th new child of a key pair, and handed to `pair`, which files it as
// unchanged or changed and returns true when it differs; a new child left
// without one is added. The old children left without a partner are then
// listed as removed in file order. So every child of both folders lands in
// exactly one list.
template <class Child, class KeyOf, class Pair>
bool MatchChildren(IOLib::Array<Child>& oldChildren, IOLib::Array<Child>& newChildren, KeyOf keyOf,
                   Pair pair, std::vector<Child*>& added, std::vector<Child*>& removed) {
    // With one side empty every child of the other is added or removed, in
    // file order, and no key needs looking up.
    if (oldChildren.count == 0 || newChildren.count == 0) {
        auto& children = oldChildren.count == 0 ? newChildren : oldChildren;
        auto& list = oldChildren.count == 0 ? added : removed;
        list.reserve(list.size() + children.count);
        for (uint32_t i = 0; i < children.count; ++i) {
            list.push_back(children.GetAt(i));
        }
        return children.count != 0;
    }

    bool differs = false;
    CKeyTable<Child, KeyOf> byKey(oldChildren, keyOf);
    std::size_t paired = 0;
    for (uint32_t i = 0; i < newChildren.count; ++i) {
        Child* newChild = newChildren.GetAt(i);
        Child* oldChild = byKey.TakeWaiting(keyOf(*newChild));
        if (!oldChild) {
            added.push_back(newChild);
            differs = true;
            continue;
        }
        ++paired;
        if (pair(oldChild, newChild)) {
            differs = true;
        }
    }

    const std::size_t unpaired = oldChildren.count - paired;
    if (unpaired == 0) {
        return differs;
    }
    removed.reserve(removed.size() + unpaired);
    for (uint32_t i = 0; i < oldChildren.count; ++i) {
        if (byKey.IsUnpaired(i)) {
            removed.push_back(oldChildren.GetAt(i));
        }
    }
    return true;
}

// Two fields differ when any byte does, zero bytes included; such fields always
// give a merged text with a deletion or an insertion, so no diff is needed to
// tell. The merged texts are made when they are first asked for.
bool SameFields(const Topic& oldTopic, const Topic& newTopic) {
    return oldTopic.title.View() == newTopic.title.View() &&
           oldTopic.text.View() == newTopic.text.View();
}

}  // namespace

bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root,
                 const CDiffOptions& options) {
    root = CFolderDiff();
    return CompareFolder(&oldHelp->root, &newHelp->root, root, options);
}

bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root) {
    return CompareHelp(oldHelp, newHelp, root, CDiffOptions());
}

bool CompareFolder(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result,
                   const CDiffOptions& options) {
    result.m_group = oldFolder;
    IOLib::ReportFolderCompared();
    const bool subfoldersDiffer = CompareSubfolders(oldFolder, newFolder, result, options);
    const bool topicsDiffer = CompareTopics(oldFolder, newFolder, result, options);
    return subfoldersDiffer || topicsDiffer;
}

bool CompareSubfolders(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result,
                       const CDiffOptions& options) {
    // The recursion is as deep as the folders nest, which the reader bounds;
    // this frame stays small, and the record of a pair lives here only until
    // it is moved into its list.
    auto pair = [&result, &options](HelpFolder* oldChild, HelpFolder* newChild) {
        CFolderDiff diff;
        if (!CompareFolder(oldChild, newChild, diff, options)) {
            if (diff.HasIgnoredDifference()) {
                result.m_ignoredGroups.push_back(std::move(diff));
            } else {
                result.m_sameGroups.push_back(newChild);
            }
            return false;
        }
        result.m_changedGroups.push_back(std::move(diff));
        return true;
    };
    return MatchChildren(oldFolder->subfolders, newFolder->subfolders, FolderKey, pair,
                         result.m_addedGroups, result.m_removedGroups);
}

bool CompareTopics(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff& result,
                   const CDiffOptions& options) {
    auto pair = [&result, &options](Topic* oldTopic, Topic* newTopic) {
        IOLib::CheckCancelled();
        // Most paired topics are equal: they need no record.
        if (SameFields(*oldTopic, *newTopic)) {
            result.m_sameElements.push_back(newTopic);
            return false;
        }
        if (options.SetsAside() && SameTopicsUnder(*oldTopic, *newTopic, options)) {
            result.m_ignoredElements.emplace_back(oldTopic, newTopic);
            return false;
        }
        result.m_changedElements.emplace_back(oldTopic, newTopic);
        return true;
    };
    return MatchChildren(oldFolder->topics, newFolder->topics, TopicKey, pair,
                         result.m_addedElements, result.m_removedElements);
}

bool CompareTopic(Topic* oldTopic, Topic* newTopic, CTopicDiff& result) {
    result = CTopicDiff(oldTopic, newTopic);
    return !SameFields(*oldTopic, *newTopic);
}

bool SameTopicsUnder(const Topic& oldTopic, const Topic& newTopic, const CDiffOptions& options) {
    return EqualWhenNormalised(oldTopic.title.View(), newTopic.title.View(), options) &&
           EqualWhenNormalised(oldTopic.text.View(), newTopic.text.View(), options);
}

std::string_view FirstWordOf(const IOLib::String& text) {
    const std::string_view bytes = text.View();
    return bytes.substr(0, bytes.find(' '));
}

std::string GetFirstWord(const IOLib::String& text) {
    return std::string(FirstWordOf(text));
}
