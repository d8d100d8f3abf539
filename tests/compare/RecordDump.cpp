#include "tests/compare/RecordDump.h"
#include "tests/support/TreeItems.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

struct Owners {
    std::unordered_set<const void*> oldItems;
    std::unordered_set<const void*> newItems;
};

std::string Text(const IOLib::String& s) {
    return s.GetData() ? std::string(s.GetData(), s.length) : std::string();
}

std::string Visible(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else {
            out += c;
        }
    }
    return out;
}

void ExpectFrom(const std::unordered_set<const void*>& items, const void* item, const char* file,
                const std::string& what) {
    EXPECT_TRUE(items.count(item)) << what << " should point into the " << file << " file";
}

// A changed folder's partner: the first new subfolder of its name.
const HelpFolder* FirstNamed(const HelpFolder& parent, const IOLib::String& name) {
    for (uint32_t i = 0; i < parent.subfolders.count; ++i) {
        const HelpFolder* child = parent.subfolders.GetAt(i);
        if (Text(child->name) == Text(name)) {
            return child;
        }
    }
    return nullptr;
}

class Dumper {
public:
    explicit Dumper(const Owners& owners) : m_owners(owners) {}

    // `newFolder` is the new file's partner of the record's folder.
    void Folder(const CFolderDiff& record, const HelpFolder& newFolder, int depth) {
        const std::string pad(2 * depth, ' ');
        ExpectFrom(m_owners.oldItems, record.m_group, "old", "changed folder");
        // Every child of the old folder is in exactly one list: unchanged ones
        // through their partner, changed ones through their record.
        const HelpFolder& old = *record.m_group;
        EXPECT_EQ(old.subfolders.count, record.m_sameGroups.size() + record.m_removedGroups.size() +
                                            record.m_changedGroups.size())
            << Text(old.name);
        EXPECT_EQ(old.topics.count, record.m_sameElements.size() + record.m_removedElements.size() +
                                        record.m_changedElements.size())
            << Text(old.name);
        for (HelpFolder* f : record.m_sameGroups) {
            Line(pad, '=', Text(f->name) + "/", m_owners.newItems, f, "new");
        }
        for (HelpFolder* f : record.m_removedGroups) {
            Line(pad, '-', Text(f->name) + "/", m_owners.oldItems, f, "old");
        }
        for (HelpFolder* f : record.m_addedGroups) {
            Line(pad, '+', Text(f->name) + "/", m_owners.newItems, f, "new");
        }
        for (const CFolderDiff& sub : record.m_changedGroups) {
            m_out += pad + "~ " + Text(sub.m_group->name) + "/\n";
            if (const HelpFolder* partner = FirstNamed(newFolder, sub.m_group->name)) {
                Folder(sub, *partner, depth + 1);
            } else {
                ADD_FAILURE() << "no new folder " << Text(sub.m_group->name);
            }
        }
        for (Topic* t : record.m_sameElements) {
            Line(pad, '=', Text(t->title), m_owners.newItems, t, "new");
        }
        for (Topic* t : record.m_removedElements) {
            Line(pad, '-', Text(t->title), m_owners.oldItems, t, "old");
        }
        for (Topic* t : record.m_addedElements) {
            Line(pad, '+', Text(t->title), m_owners.newItems, t, "new");
        }
        for (const CTopicDiff& e : record.m_changedElements) {
            Line(pad, '~', Text(e.m_element->title), m_owners.oldItems, e.m_element, "old");
            EXPECT_EQ(e.m_regions.size(), static_cast<size_t>(TOPIC_FIELD_COUNT));
            m_out += pad + "  title " + DumpRegions(e.m_regions[TOPIC_FIELD_TITLE]) + "\n";
            m_out += pad + "  text " + DumpRegions(e.m_regions[TOPIC_FIELD_TEXT]) + "\n";
        }
    }

    std::string m_out;

private:
    void Line(const std::string& pad, char mark, const std::string& label,
              const std::unordered_set<const void*>& items, const void* item, const char* file) {
        m_out += pad + mark + ' ' + label + "\n";
        ExpectFrom(items, item, file, label);
    }

    const Owners& m_owners;
};

}  // namespace

std::string DumpRegions(const CRegions& regions) {
    std::string out;
    for (const CRegion& r : regions.m_aRegions) {
        EXPECT_EQ(r.m_nLength, static_cast<int>(r.m_strText.size()));
        switch (r.m_nKind) {
            case REGION_DELETION:
                out += "[-" + Visible(r.m_strText) + "-]";
                break;
            case REGION_INSERTION:
                out += "{+" + Visible(r.m_strText) + "+}";
                break;
            default:
                out += Visible(r.m_strText);
        }
    }
    return out;
}

std::string DumpRecord(const CFolderDiff& root, const IOLib::Help& oldHelp,
                       const IOLib::Help& newHelp) {
    Owners owners;
    CollectTreeItems(oldHelp.root, owners.oldItems);
    CollectTreeItems(newHelp.root, owners.newItems);
    Dumper dumper(owners);
    dumper.Folder(root, newHelp.root, 0);
    return dumper.m_out;
}
