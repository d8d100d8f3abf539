// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An edit script made by hand from its runs, with the two texts it reads:
// for fixtures that need a given merged text rather than the diff's choice.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "textdiff/EditScript.h"

using ScriptRuns = std::vector<std::pair<EditKind, std::string>>;

class CMadeScript {
public:
    // Runs of one kind next to each other are joined, as in any script.
    explicit CMadeScript(const ScriptRuns& runs, bool minor = false)
        : m_old(std::make_unique<std::string>()), m_new(std::make_unique<std::string>()) {
        for (const auto& [kind, text] : runs) {
            if (kind != EditKind::Insertion) {
                *m_old += text;
            }
            if (kind != EditKind::Deletion) {
                *m_new += text;
            }
        }
        m_script = CEditScript(*m_old, *m_new);
        for (const auto& [kind, text] : runs) {
            const auto length = static_cast<std::uint32_t>(text.size());
            switch (kind) {
                case EditKind::Copy:
                    m_script.AddCopy(length);
                    break;
                case EditKind::Deletion:
                    m_script.AddDeletion(length, minor);
                    break;
                case EditKind::Insertion:
                    m_script.AddInsertion(length, minor);
                    break;
            }
        }
    }

    const CEditScript& Script() const { return m_script; }
    const std::string& OldText() const { return *m_old; }
    const std::string& NewText() const { return *m_new; }

private:
    // On the heap, so that the script's views stay valid when this moves.
    std::unique_ptr<std::string> m_old;
    std::unique_ptr<std::string> m_new;
    CEditScript m_script;
};

// The scripts of a changed topic's title and text, made by hand, as a topic
// view takes them; they read the texts held here.
template <class Fields>
struct CMadeFields {
    CMadeFields(const ScriptRuns& title, const ScriptRuns& text) : m_title(title), m_text(text) {
        m_fields[0] = m_title.Script();
        m_fields[1] = m_text.Script();
    }
    CMadeScript m_title;
    CMadeScript m_text;
    Fields m_fields;
};
