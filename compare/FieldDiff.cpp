// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/FieldDiff.h"

#include "textdiff/TextDiff.h"

CEditScript DiffField(std::string_view oldText, std::string_view newText,
                      const CDiffOptions& options) {
    if (oldText == newText) {
        return CEditScript::Unchanged(oldText, newText);  // what the diff would give, for nothing
    }
    return DiffScript(oldText, newText, options);
}
