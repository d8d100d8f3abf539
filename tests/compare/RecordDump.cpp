// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/compare/RecordDump.h"

#include <gtest/gtest.h>

#include "compare/DiffWalk.h"
#include "tests/support/RecordChecker.h"

namespace {

std::string Visible(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

char Mark(DiffState state) {
    switch (state) {
        case DiffState::Removed:
            return '-';
        case DiffState::Added:
            return '+';
        case DiffState::Changed:
            return '~';
        case DiffState::ChangedIgnored:
            return '%';
        case DiffState::Same:
        default:
            return '=';
    }
}

}  // namespace

std::string DumpRegions(const CEditScript& script) {
    CRegions regions;
    script.ToRegions(regions);
    return DumpRegions(regions);
}

std::string DumpRegions(const CRegions& regions) {
    std::string out;
    for (const CRegion& r : regions.m_aRegions) {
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
    recordcheck::CheckComparison(root, oldHelp, newHelp,
                                 [](const std::string& fault) { ADD_FAILURE() << fault; });
    std::string out;
    WalkComparison(root, [&out](const CDiffItem& item, int depth) {
        if (depth == 0) {
            return true;  // the root's children start at the left
        }
        const std::string pad(2 * static_cast<std::size_t>(depth - 1), ' ');
        out += pad + Mark(item.GetState()) + ' ';
        if (item.IsFolder()) {
            out += Visible(item.GetFolder()->name.View()) + "/\n";
        } else {
            out += Visible(item.GetTopic()->title.View()) + "\n";
        }
        if (const CTopicDiff* changed = item.GetTopicRecord()) {
            out += pad + "  title " + DumpRegions(changed->GetScript(TOPIC_FIELD_TITLE, {})) + "\n";
            out += pad + "  text " + DumpRegions(changed->GetScript(TOPIC_FIELD_TEXT, {})) + "\n";
        }
        // What lies in a folder that is unchanged or on one side only is not listed.
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    return out;
}
