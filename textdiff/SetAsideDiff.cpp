// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/SetAsideDiff.h"

#include <algorithm>
#include <new>
#include <vector>

#include "textdiff/Normalise.h"

namespace {

// One normalised text with its map, asked about positions.
class CSide {
public:
    explicit CSide(const CMappedText& text) : m_cuts(text.cuts) {}

    std::uint32_t Size() const { return static_cast<std::uint32_t>(m_cuts.size() - 1); }
    bool IsCut(std::uint32_t p) const { return m_cuts[p] != kNoCut; }
    // The original position of a cut.
    std::uint32_t Original(std::uint32_t p) const { return m_cuts[p]; }
    std::uint32_t PreviousCut(std::uint32_t p) const {
        while (!IsCut(p)) {
            --p;  // position 0 is a cut
        }
        return p;
    }
    std::uint32_t NextCut(std::uint32_t p) const {
        while (!IsCut(p)) {
            ++p;  // the end is a cut
        }
        return p;
    }

private:
    const std::vector<std::uint32_t>& m_cuts;
};

// A change in normalised positions: [oldStart, oldEnd) became [newStart, newEnd).
struct CHunk {
    std::uint32_t oldStart, oldEnd, newStart, newEnd;
};

std::vector<CHunk> HunksOf(const CEditScript& script) {
    std::vector<CHunk> hunks;
    bool open = false;
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Copy) {
            open = false;
            continue;
        }
        if (!open) {
            hunks.push_back({run.oldStart, run.oldStart, run.newStart, run.newStart});
            open = true;
        }
        hunks.back().oldEnd = run.OldEnd();
        hunks.back().newEnd = run.NewEnd();
    }
    return hunks;
}

// Builds the script of the original texts front to back. The runs of one
// change (between two copies) are gathered and written deletions first, then
// insertions, each in order, as every script reads.
class CScriptWriter {
public:
    CScriptWriter(std::string_view oldText, std::string_view newText)
        : m_script(oldText, newText) {}

    void Copy(std::uint32_t length) {
        if (length == 0) {
            return;
        }
        Flush();
        m_script.AddCopy(length);
    }
    void Change(std::uint32_t oldLength, std::uint32_t newLength, bool minor) {
        m_change.push_back({oldLength, newLength, minor});
    }
    // A stretch whose normalised texts are equal: equal bytes are copied, the
    // rest is a minor change between what the two sides have in common at
    // its ends.
    void Unit(std::string_view oldBytes, std::string_view newBytes) {
        if (oldBytes == newBytes) {
            Copy(static_cast<std::uint32_t>(oldBytes.size()));
            return;
        }
        const std::size_t most = std::min(oldBytes.size(), newBytes.size());
        std::size_t front = 0;
        while (front < most && oldBytes[front] == newBytes[front]) {
            ++front;
        }
        std::size_t back = 0;
        while (back < most - front &&
               oldBytes[oldBytes.size() - 1 - back] == newBytes[newBytes.size() - 1 - back]) {
            ++back;
        }
        Copy(static_cast<std::uint32_t>(front));
        Change(static_cast<std::uint32_t>(oldBytes.size() - front - back),
               static_cast<std::uint32_t>(newBytes.size() - front - back), true);
        Copy(static_cast<std::uint32_t>(back));
    }
    CEditScript Take() {
        Flush();
        return std::move(m_script);
    }

private:
    struct CPart {
        std::uint32_t oldLength, newLength;
        bool minor;
    };

    void Flush() {
        for (const CPart& part : m_change) {
            m_script.AddDeletion(part.oldLength, part.minor);
        }
        for (const CPart& part : m_change) {
            m_script.AddInsertion(part.newLength, part.minor);
        }
        m_change.clear();
    }

    CEditScript m_script;
    std::vector<CPart> m_change;
};

class CMapper {
public:
    CMapper(std::string_view oldText, std::string_view newText, const CMappedText& oldNormal,
            const CMappedText& newNormal)
        : m_oldText(oldText),
          m_newText(newText),
          m_old(oldNormal),
          m_new(newNormal),
          m_writer(oldText, newText) {}

    CEditScript Map(const std::vector<CHunk>& hunks) {
        std::uint32_t oldAt = 0;  // normalised positions written so far; a cut on both sides
        std::uint32_t newAt = 0;
        for (std::size_t h = 0; h < hunks.size();) {
            CHunk hunk = hunks[h++];
            WidenStart(hunk);
            // Widening the end may reach the next hunk; they then are one.
            while (!WidenEnd(hunk, h == hunks.size() ? m_old.Size() + 1 : hunks[h].oldStart)) {
                hunk.oldEnd = hunks[h].oldEnd;
                hunk.newEnd = hunks[h].newEnd;
                ++h;
            }
            Equal(oldAt, newAt, hunk.oldStart);
            m_writer.Change(m_old.Original(hunk.oldEnd) - m_old.Original(hunk.oldStart),
                            m_new.Original(hunk.newEnd) - m_new.Original(hunk.newStart), false);
            oldAt = hunk.oldEnd;
            newAt = hunk.newEnd;
        }
        Equal(oldAt, newAt, m_old.Size());
        return m_writer.Take();
    }

private:
    // Moves the start of a change back until it lies on a cut of both sides,
    // by the same distance on both, as the bytes in front of it are equal.
    void WidenStart(CHunk& hunk) const {
        for (;;) {
            std::uint32_t back = hunk.oldStart - m_old.PreviousCut(hunk.oldStart);
            if (back == 0) {
                back = hunk.newStart - m_new.PreviousCut(hunk.newStart);
            }
            if (back == 0) {
                return;
            }
            hunk.oldStart -= back;
            hunk.newStart -= back;
        }
    }
    // Moves the end of a change on likewise; false, as soon as it would reach
    // `limit` (where the next change starts on the old side), for the two to
    // be joined: the bytes behind a change are equal only up to the next.
    bool WidenEnd(CHunk& hunk, std::uint32_t limit) const {
        for (;;) {
            if (hunk.oldEnd >= limit) {
                return false;
            }
            std::uint32_t ahead = m_old.NextCut(hunk.oldEnd) - hunk.oldEnd;
            if (ahead == 0) {
                ahead = m_new.NextCut(hunk.newEnd) - hunk.newEnd;
            }
            if (ahead == 0) {
                return true;
            }
            if (hunk.oldEnd + ahead >= limit) {
                return false;
            }
            hunk.oldEnd += ahead;
            hunk.newEnd += ahead;
        }
    }

    // The stretch from the normalised positions (oldAt, newAt) up to oldEnd on
    // the old side, equal once normalised, unit by unit: a unit ends where
    // both sides have a cut. Bytes that normalise to nothing at the very end
    // fall into the last unit, as the last cut is the original's end.
    void Equal(std::uint32_t oldAt, std::uint32_t newAt, std::uint32_t oldEnd) {
        while (oldAt < oldEnd) {
            std::uint32_t step = 1;
            for (;;) {
                const std::uint32_t a = m_old.NextCut(oldAt + step) - oldAt;
                const std::uint32_t b = m_new.NextCut(newAt + step) - newAt;
                if (a == b) {
                    step = a;
                    break;
                }
                step = std::max(a, b);
            }
            const std::uint32_t oldFrom = m_old.Original(oldAt);
            const std::uint32_t newFrom = m_new.Original(newAt);
            oldAt += step;
            newAt += step;
            m_writer.Unit(m_oldText.substr(oldFrom, m_old.Original(oldAt) - oldFrom),
                          m_newText.substr(newFrom, m_new.Original(newAt) - newFrom));
        }
    }

    std::string_view m_oldText;
    std::string_view m_newText;
    CSide m_old;
    CSide m_new;
    CScriptWriter m_writer;
};

}  // namespace

CEditScript DiffSettingAside(std::string_view oldText, std::string_view newText,
                             const CDiffOptions& options, PlainDiff diff) {
    if (oldText.size() > kMaxScriptTextBytes || newText.size() > kMaxScriptTextBytes) {
        throw std::bad_alloc();  // beyond what a script can address
    }
    CMappedText oldNormal;
    CMappedText newNormal;
    NormaliseText(oldText, options, oldNormal, true);
    NormaliseText(newText, options, newNormal, true);
    const CDiffOptions plain = CDiffOptions().With(options.granularity);
    if (oldNormal.text.empty() || newNormal.text.empty()) {
        // No unit on one side: both texts whole are one unit when both are
        // empty once normalised, else one change.
        CScriptWriter writer(oldText, newText);
        if (oldNormal.text == newNormal.text) {
            writer.Unit(oldText, newText);
        } else {
            writer.Change(static_cast<std::uint32_t>(oldText.size()),
                          static_cast<std::uint32_t>(newText.size()), false);
        }
        return writer.Take();
    }
    const CEditScript normal = diff(oldNormal.text, newNormal.text, plain);
    return CMapper(oldText, newText, oldNormal, newNormal).Map(HunksOf(normal));
}
