// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A two-sided edit script: how an old text becomes a new one, as runs that
// each know their range in both texts. The bytes are never copied into the
// script; every run's text is read from the two texts it was made for, which
// must outlive it.
//
// The runs come in the order of the merged text (both texts interleaved):
// unchanged bytes, and between them a change, its deleted bytes first, then
// the inserted ones. Two neighbouring runs never have the same kind and flag,
// no run is empty, and the old text is the copies and deletions in order, the
// new text the copies and insertions.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "textdiff/Region.h"

// The longest text a script can address.
inline constexpr std::size_t kMaxScriptTextBytes = std::numeric_limits<std::uint32_t>::max();

enum class EditKind : std::uint8_t { Copy, Deletion, Insertion };

struct CEditRun {
    EditKind kind = EditKind::Copy;
    // A difference that the comparison's options set aside: shown, but not
    // counted as a change (never set on a copy).
    bool minor = false;
    std::uint32_t oldStart =
        0;  // where the run lies in the old text (an insertion: in front of it)
    std::uint32_t newStart = 0;  // where the run lies in the new text (a deletion: in front of it)
    std::uint32_t length = 0;    // bytes of its own text

    std::uint32_t OldEnd() const { return oldStart + (kind == EditKind::Insertion ? 0 : length); }
    std::uint32_t NewEnd() const { return newStart + (kind == EditKind::Deletion ? 0 : length); }
    bool IsChange() const { return kind != EditKind::Copy; }
    friend bool operator==(const CEditRun&, const CEditRun&) = default;
};

class CEditScript {
public:
    CEditScript() = default;
    // An empty script for the two texts, to be filled by the Add functions.
    CEditScript(std::string_view oldText, std::string_view newText)
        : m_old(oldText), m_new(newText) {}
    // The script of two equal texts: one copy of the whole (none when empty).
    static CEditScript Unchanged(std::string_view oldText, std::string_view newText);

    std::string_view OldText() const { return m_old; }
    std::string_view NewText() const { return m_new; }
    const std::vector<CEditRun>& Runs() const { return m_runs; }
    // The bytes of a run: from the old text for a copy or a deletion, from the
    // new text for an insertion.
    std::string_view Text(const CEditRun& run) const {
        return run.kind == EditKind::Insertion ? m_new.substr(run.newStart, run.length)
                                               : m_old.substr(run.oldStart, run.length);
    }
    // Whether any run is a change; with `major`, a change that is not minor.
    bool HasChange() const;
    bool HasMajorChange() const;

    // Appends a run at the current end of both texts; a run of the kind and
    // flag of the last one extends it, and an empty one adds nothing. Inline:
    // a character diff adds a run for every change, often of one byte.
    void AddCopy(std::uint32_t length) { Add(EditKind::Copy, length, false); }
    void AddDeletion(std::uint32_t length, bool minor = false) {
        Add(EditKind::Deletion, length, minor);
    }
    void AddInsertion(std::uint32_t length, bool minor = false) {
        Add(EditKind::Insertion, length, minor);
    }
    // Where the runs so far end in each text.
    std::uint32_t OldEnd() const { return static_cast<std::uint32_t>(m_nEnds); }
    std::uint32_t NewEnd() const { return static_cast<std::uint32_t>(m_nEnds >> kNewEndShift); }
    // Appends a change of a diff behind `copy` unchanged bytes: its deleted
    // bytes, then its inserted ones (either may be none). The runs so far
    // must end in a change, or be none, as the changes of a diff never touch:
    // no run is extended, so a character diff's many small changes cost a
    // store each.
    void AddChange(std::uint32_t copy, std::uint32_t deleted, std::uint32_t inserted) {
        std::uint32_t oldEnd = OldEnd();
        std::uint32_t newEnd = NewEnd();
        if (copy > 0) {
            m_runs.push_back(CEditRun{EditKind::Copy, false, oldEnd, newEnd, copy});
            oldEnd += copy;
            newEnd += copy;
        }
        if (deleted > 0) {
            m_runs.push_back(CEditRun{EditKind::Deletion, false, oldEnd, newEnd, deleted});
            oldEnd += deleted;
        }
        if (inserted > 0) {
            m_runs.push_back(CEditRun{EditKind::Insertion, false, oldEnd, newEnd, inserted});
            newEnd += inserted;
        }
        m_nEnds = oldEnd | (std::uint64_t{newEnd} << kNewEndShift);
    }
    void Reserve(std::size_t runs) { m_runs.reserve(runs); }

    // The regions of the merged text, each holding a copy of its bytes.
    void ToRegions(CRegions& regions) const;

    friend bool operator==(const CEditScript& a, const CEditScript& b) {
        return a.m_old == b.m_old && a.m_new == b.m_new && a.m_runs == b.m_runs;
    }

private:
    void Add(EditKind kind, std::uint32_t length, bool minor) {
        if (length == 0) {
            return;
        }
        const std::uint64_t ends = m_nEnds;
        if (!m_runs.empty() && m_runs.back().kind == kind && m_runs.back().minor == minor) {
            m_runs.back().length += length;
        } else {
            m_runs.push_back(CEditRun{kind, minor, static_cast<std::uint32_t>(ends),
                                      static_cast<std::uint32_t>(ends >> kNewEndShift), length});
        }
        // Neither end passes its text's length, so neither carries into the other.
        m_nEnds = ends + (kind != EditKind::Insertion ? length : 0) +
                  (std::uint64_t{kind != EditKind::Deletion ? length : 0} << kNewEndShift);
    }

    std::string_view m_old;
    std::string_view m_new;
    std::vector<CEditRun> m_runs;
    // Where the runs end in the old text (the low half) and in the new one
    // (the high half), in one word read and written at once: the next run
    // reads both right after the last run wrote them, and a read can take its
    // bytes from a single store at once, not from two.
    static constexpr int kNewEndShift = 32;
    std::uint64_t m_nEnds = 0;
};
