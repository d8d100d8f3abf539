#include "tests/compare/RecordDump.h"

#include <gtest/gtest.h>

#include <unordered_set>

namespace {

using IOLib::HelpFolder;
using IOLib::Topic;

struct Owners {
    std::unordered_set<const void*> oldItems;
    std::unordered_set<const void*> newItems;
};

void Collect(const HelpFolder& folder, std::unordered_set<const void*>& items) {
    items.insert(&folder);
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        Collect(*folder.subfolders.GetAt(i), items);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        items.insert(folder.topics.GetAt(i));
    }
}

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

class Dumper {
public:
    explicit Dumper(const Owners& owners) : m_owners(owners) {}

    void Folder(const CFolderDiff& record, int depth) {
        const std::string pad(2 * depth, ' ');
        ExpectFrom(m_owners.oldItems, record.m_group, "old", "changed folder");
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
            Folder(sub, depth + 1);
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
    Collect(oldHelp.root, owners.oldItems);
    Collect(newHelp.root, owners.newItems);
    Dumper dumper(owners);
    dumper.Folder(root, 0);
    return dumper.m_out;
}
