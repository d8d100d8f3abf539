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
        built.emplace_back(kind, std::string(Text(run)), static_cast<int>(run.oldStart));
    }
    regions.m_aRegions.swap(built);
}
