// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/EditScript.h"

#include <algorithm>
#include <string>

CEditScript CEditScript::Unchanged(std::string_view oldText, std::string_view newText) {
    CEditScript script(oldText, newText);
    script.AddCopy(static_cast<std::uint32_t>(oldText.size()));
    return script;
}

bool CEditScript::HasChange() const {
    return std::any_of(m_runs.begin(), m_runs.end(),
                       [](const CEditRun& run) { return run.IsChange(); });
}

bool CEditScript::HasMajorChange() const {
    return std::any_of(m_runs.begin(), m_runs.end(),
                       [](const CEditRun& run) { return run.IsChange() && !run.minor; });
}

void CEditScript::ToRegions(CRegions& regions) const {
    // Built aside, so that `regions` stays untouched if memory runs out.
    std::vector<CRegion> built;
    built.reserve(m_runs.size());
    for (const CEditRun& run : m_runs) {
        const int kind = run.kind == EditKind::Copy       ? REGION_COPY
                         : run.kind == EditKind::Deletion ? REGION_DELETION
                                                          : REGION_INSERTION;
        // Filled in place: a region made from a temporary string and moved
        // in costs three times as much where most runs are a byte or two.
        CRegion& region = built.emplace_back();
        region.m_nKind = kind;
        region.m_nPosition = static_cast<int>(run.oldStart);
        region.m_nLength = static_cast<int>(run.length);
        const std::string_view text = Text(run);
        region.m_strText.assign(text.data(), text.size());
    }
    regions.m_aRegions.swap(built);
}
