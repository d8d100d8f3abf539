// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rules of one's own for tests of this layer, which has no pattern matcher:
// each rule puts a fixed text in place of every occurrence of another.

#include <string>
#include <utility>
#include <vector>

#include "textdiff/ReplaceRules.h"
#include "textdiff/TextMap.h"

class CSubstitutionRules : public CReplaceRules {
public:
    explicit CSubstitutionRules(std::vector<std::pair<std::string, std::string>> rules)
        : m_rules(std::move(rules)) {}

    std::size_t GetCount() const override { return m_rules.size(); }

    void Apply(std::size_t rule, std::string_view text, CMapWriter& writer) const override {
        const auto& [what, with] = m_rules[rule];
        std::size_t at = 0;
        for (std::size_t found; !what.empty() && (found = text.find(what, at)) != text.npos;
             at = found + what.size()) {
            writer.Keep(text.substr(at, found - at));
            writer.Put(with, static_cast<std::uint32_t>(what.size()));
        }
        writer.Keep(text.substr(at));
    }

private:
    std::vector<std::pair<std::string, std::string>> m_rules;
};
