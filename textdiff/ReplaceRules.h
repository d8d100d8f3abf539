// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's own rules of unimportant text: pairs of a pattern and a
// replacement, applied one after another to both texts before they are
// compared. This layer only applies them; how they are written and matched
// is the business of whoever makes them (compare/RuleFile.h).

#include <cstddef>
#include <string_view>

class CMapWriter;

class CReplaceRules {
public:
    virtual ~CReplaceRules() = default;

    // How many rules there are.
    virtual std::size_t GetCount() const = 0;
    // Writes `text` with rule `rule` applied to it through `writer`, which
    // must be given every byte of `text` in order. Must run in time linear in
    // the text and be callable from several threads at once.
    virtual void Apply(std::size_t rule, std::string_view text, CMapWriter& writer) const = 0;
};
