// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Checks a comparison against the two help files it was made from, for the
// unit tests and the fuzzer alike. Header-only and free of the test framework:
// every fault found is handed to `fail` as a sentence.
//
// What must hold at every folder record (the root's partner is the new root,
// a changed folder's the new subfolder of its name that has as many of that
// name before it as the old one):
// - every child of the old folder is in exactly one of the lists unchanged,
//   removed and changed, every child of the new folder in exactly one of
//   unchanged, added and changed;
// - each pointer comes from the file its list promises: the old file for the
//   record's folder, removed children and a changed topic's own topic; the new
//   file for unchanged and added children and a changed topic's partner;
// - a nested record holds a difference;
// - an unchanged topic equals, byte for byte, the old topic of its key that
//   has as many of that key before it; a changed topic and its partner share
//   a key, have as many of it before them, and differ in a field, and the
//   merged text of each field read without insertions is the old field and
//   without deletions the new one.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "compare/DiffWalk.h"
#include "compare/Matching.h"
#include "iolib/Help.h"
#include "tests/support/KeyPartners.h"
#include "tests/support/TreeItems.h"
#include "tests/textdiff/ScriptChecks.h"

namespace recordcheck {

using keypartners::CByKey;
using keypartners::KeyOf;

template <class Fail>
class CRecordChecker {
public:
    CRecordChecker(const IOLib::Help& oldHelp, const IOLib::Help& newHelp, Fail& fail)
        : m_newRoot(newHelp.root), m_fail(fail) {
        CollectTreeItems(oldHelp.root, m_oldItems);
        CollectTreeItems(newHelp.root, m_newItems);
    }

    void Check(const CFolderDiff& root) {
        std::vector<const IOLib::HelpFolder*> olds;      // by depth
        std::vector<const IOLib::HelpFolder*> partners;  // by depth
        WalkComparison(root, [&](const CDiffItem& item, int depth) {
            const CFolderDiff* record = item.GetFolderRecord();
            if (!record) {
                return false;
            }
            olds.resize(static_cast<std::size_t>(depth));
            partners.resize(static_cast<std::size_t>(depth));
            const IOLib::HelpFolder* partner =
                depth == 0 ? &m_newRoot
                           : Counterpart(*olds.back(), *partners.back(), record->m_group);
            if (!partner) {
                Fault("changed folder '" + Name(record->m_group) + "' has no new partner");
                return false;
            }
            const bool ignored = item.GetState() == DiffState::ChangedIgnored;
            if (depth > 0 && !(ignored ? !record->HasDifference() && record->HasIgnoredDifference()
                                       : record->HasDifference())) {
                Fault("changed folder '" + Name(record->m_group) + "' holds no difference");
            }
            Folder(*record, *partner);
            olds.push_back(record->m_group);
            partners.push_back(partner);
            return true;
        });
    }

private:
    static std::string Name(const IOLib::HelpFolder* folder) {
        return std::string(folder->name.View());
    }

    // The new subfolder of `newParent` that pairs with `old`, a subfolder of `oldParent`.
    static const IOLib::HelpFolder* Counterpart(const IOLib::HelpFolder& oldParent,
                                                const IOLib::HelpFolder& newParent,
                                                const IOLib::HelpFolder* old) {
        return CByKey<IOLib::HelpFolder>(newParent.subfolders)
            .PartnerOf(CByKey<IOLib::HelpFolder>(oldParent.subfolders), old);
    }

    void Fault(const std::string& what) { m_fail(what); }

    void From(bool old, const void* item, const std::string& what) {
        if (!(old ? m_oldItems : m_newItems).count(item)) {
            Fault(what + " should point into the " + (old ? "old" : "new") + " file");
        }
    }

    void Folder(const CFolderDiff& record, const IOLib::HelpFolder& partner) {
        const IOLib::HelpFolder& old = *record.m_group;
        const std::string where = " in '" + Name(&old) + "'";
        From(true, &old, "the record's folder" + where);
        if (old.subfolders.count != record.m_sameGroups.size() + record.m_removedGroups.size() +
                                        record.m_changedGroups.size() +
                                        record.m_ignoredGroups.size()) {
            Fault("an old subfolder is in no list or in two" + where);
        }
        if (partner.subfolders.count != record.m_sameGroups.size() + record.m_addedGroups.size() +
                                            record.m_changedGroups.size() +
                                            record.m_ignoredGroups.size()) {
            Fault("a new subfolder is in no list or in two" + where);
        }
        if (old.topics.count != record.m_sameElements.size() + record.m_removedElements.size() +
                                    record.m_changedElements.size() +
                                    record.m_ignoredElements.size()) {
            Fault("an old topic is in no list or in two" + where);
        }
        if (partner.topics.count != record.m_sameElements.size() + record.m_addedElements.size() +
                                        record.m_changedElements.size() +
                                        record.m_ignoredElements.size()) {
            Fault("a new topic is in no list or in two" + where);
        }
        for (const IOLib::HelpFolder* f : record.m_sameGroups) {
            From(false, f, "unchanged folder '" + Name(f) + "'");
        }
        for (const IOLib::HelpFolder* f : record.m_removedGroups) {
            From(true, f, "removed folder '" + Name(f) + "'");
        }
        for (const IOLib::HelpFolder* f : record.m_addedGroups) {
            From(false, f, "added folder '" + Name(f) + "'");
        }
        for (const IOLib::Topic* t : record.m_removedElements) {
            From(true, t, "removed topic '" + std::string(t->title.View()) + "'");
        }
        for (const IOLib::Topic* t : record.m_addedElements) {
            From(false, t, "added topic '" + std::string(t->title.View()) + "'");
        }
        const CByKey<IOLib::Topic> oldTopics(old.topics);
        const CByKey<IOLib::Topic> newTopics(partner.topics);
        for (const IOLib::Topic* t : record.m_sameElements) {
            const std::string what = "unchanged topic '" + std::string(t->title.View()) + "'";
            From(false, t, what);
            const IOLib::Topic* partnerTopic = oldTopics.PartnerOf(newTopics, t);
            if (!partnerTopic || partnerTopic->title.View() != t->title.View() ||
                partnerTopic->text.View() != t->text.View()) {
                Fault(what + " differs from its old partner");
            }
        }
        for (const CTopicDiff& e : record.m_changedElements) {
            ChangedTopic(e);
            if (oldTopics.Rank(e.m_element) != newTopics.Rank(e.m_newElement)) {
                Fault("changed topic '" + std::string(e.m_element->title.View()) +
                      "' is not paired in the order of its key");
            }
        }
        for (const CTopicDiff& e : record.m_ignoredElements) {
            ChangedTopic(e);
        }
    }

    void ChangedTopic(const CTopicDiff& e) {
        const std::string what = "changed topic '" + std::string(e.m_element->title.View()) + "'";
        From(true, e.m_element, what);
        From(false, e.m_newElement, what + "'s partner");
        if (FirstWordOf(e.m_element->title) != FirstWordOf(e.m_newElement->title)) {
            Fault(what + " and its partner have different keys");
        }
        if (e.m_element->title.View() == e.m_newElement->title.View() &&
            e.m_element->text.View() == e.m_newElement->text.View()) {
            Fault(what + " equals its partner");
        }
        for (int field = 0; field < TOPIC_FIELD_COUNT; ++field) {
            const IOLib::String& oldField =
                field == TOPIC_FIELD_TITLE ? e.m_element->title : e.m_element->text;
            const IOLib::String& newField =
                field == TOPIC_FIELD_TITLE ? e.m_newElement->title : e.m_newElement->text;
            const std::string fault =
                CheckScript(oldField.View(), newField.View(), e.GetScript(field, {}));
            if (!fault.empty()) {
                Fault(what + ": " + fault);
            }
        }
    }

    const IOLib::HelpFolder& m_newRoot;
    Fail& m_fail;
    std::unordered_set<const void*> m_oldItems;
    std::unordered_set<const void*> m_newItems;
};

// Checks `root` against its files (see above), calling `fail(const std::string&)`
// for every fault.
template <class Fail>
void CheckComparison(const CFolderDiff& root, const IOLib::Help& oldHelp,
                     const IOLib::Help& newHelp, Fail fail) {
    CRecordChecker<Fail> checker(oldHelp, newHelp, fail);
    checker.Check(root);
}

}  // namespace recordcheck
