#include "compare/FieldDiff.h"

#include <string>

#include "textdiff/CharDiff.h"

void DiffField(std::string_view oldText, std::string_view newText, CRegions& regions) {
    if (oldText != newText) {
        DiffTexts(oldText, newText, regions);
        return;
    }
    // Exactly what the diff would give, at a fraction of the cost.
    regions.m_aRegions.clear();
    if (!oldText.empty()) {
        regions.m_aRegions.emplace_back(REGION_COPY, std::string(oldText), 0);
    }
}
