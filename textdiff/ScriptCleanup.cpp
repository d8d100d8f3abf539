// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/ScriptCleanup.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "textdiff/WordTokens.h"

namespace {

// A line is kept as it is while 2 x shared / (old + new) >= this share
// (numerator / denominator): that is, while its two forms share at least
// half of their bytes.
constexpr std::uint64_t kSimilarShareNumerator = 1;
constexpr std::uint64_t kSimilarShareDenominator = 2;

void Append(CEditScript& script, EditKind kind, std::uint32_t length, bool minor) {
    switch (kind) {
        case EditKind::Copy:
            script.AddCopy(length);
            break;
        case EditKind::Deletion:
            script.AddDeletion(length, minor);
            break;
        case EditKind::Insertion:
            script.AddInsertion(length, minor);
            break;
    }
}

bool OnlyBlanks(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return IsBlankByte(static_cast<unsigned char>(c)); });
}

// An unchanged stretch and the change behind it.
struct CStretch {
    std::uint32_t copy = 0;
    bool blank = false;  // the unchanged bytes are all blanks
    std::uint32_t deleted = 0;
    std::uint32_t inserted = 0;

    std::uint32_t Change() const { return std::max(deleted, inserted); }
};

// The stretches since the last minor run, joined as they come: a stack whose
// top is weighed against the one below it whenever it is pushed or grows.
class CJoiner {
public:
    explicit CJoiner(CEditScript& out) : m_out(out) {}

    void Push(const CStretch& stretch) {
        m_stack.push_back(stretch);
        while (m_stack.size() >= 2) {
            CStretch& before = m_stack[m_stack.size() - 2];
            const CStretch& after = m_stack.back();
            const bool joins =
                after.blank || (after.copy <= before.Change() && after.copy <= after.Change());
            if (!joins) {
                break;
            }
            before.deleted += after.copy + after.deleted;
            before.inserted += after.copy + after.inserted;
            m_stack.pop_back();
        }
    }

    // Writes the stretches; the first one's unchanged bytes lie behind no
    // change (or behind a minor one), so they were never weighed.
    void Flush() {
        for (const CStretch& stretch : m_stack) {
            m_out.AddCopy(stretch.copy);
            m_out.AddDeletion(stretch.deleted);
            m_out.AddInsertion(stretch.inserted);
        }
        m_stack.clear();
    }

private:
    CEditScript& m_out;
    std::vector<CStretch> m_stack;
};

// The runs of one line, written as they are or as one replacement.
class CLineReplacer {
public:
    explicit CLineReplacer(CEditScript& out) : m_out(out) {}

    void Add(EditKind kind, std::uint32_t length, bool minor) {
        if (length == 0) {
            return;
        }
        m_pieces.push_back({kind, minor, length});
        m_nOld += kind != EditKind::Insertion ? length : 0;
        m_nNew += kind != EditKind::Deletion ? length : 0;
        m_nShared += kind == EditKind::Copy ? length : 0;
        m_bChanged |= kind != EditKind::Copy;
        m_bMinor |= minor;
    }

    void EndLine() {
        const std::uint64_t all = std::uint64_t{m_nOld} + m_nNew;
        const bool dissimilar =
            2 * std::uint64_t{m_nShared} * kSimilarShareDenominator < all * kSimilarShareNumerator;
        if (m_bChanged && !m_bMinor && dissimilar) {
            m_out.AddDeletion(m_nOld);
            m_out.AddInsertion(m_nNew);
        } else {
            for (const CPiece& piece : m_pieces) {
                Append(m_out, piece.kind, piece.length, piece.minor);
            }
        }
        m_pieces.clear();
        m_nOld = m_nNew = m_nShared = 0;
        m_bChanged = m_bMinor = false;
    }

private:
    struct CPiece {
        EditKind kind;
        bool minor;
        std::uint32_t length;
    };

    CEditScript& m_out;
    std::vector<CPiece> m_pieces;
    std::uint32_t m_nOld = 0;
    std::uint32_t m_nNew = 0;
    std::uint32_t m_nShared = 0;
    bool m_bChanged = false;
    bool m_bMinor = false;
};

// A line break of a copy run: the bytes [start, end) of the run's text.
struct CBreak {
    std::uint32_t start;
    std::uint32_t end;
};

// Whether a line break of a copy run is a whole token in both texts, and so
// ends a line (a "\r\n" split between runs is not).
bool EndsLine(const CEditScript& script, const CEditRun& run, CBreak at) {
    return IsTokenBoundary(script.OldText(), run.oldStart + at.start) &&
           IsTokenBoundary(script.OldText(), run.oldStart + at.end) &&
           IsTokenBoundary(script.NewText(), run.newStart + at.start) &&
           IsTokenBoundary(script.NewText(), run.newStart + at.end);
}

const char* Earlier(const char* a, const char* b) {
    return !a ? b : !b ? a : std::min(a, b);
}

// The first line break of a copy run that ends a line, if any.
bool FirstLineEnd(const CEditScript& script, const CEditRun& run, CBreak& found) {
    const std::string_view text = script.Text(run);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* at = begin; at < end;) {
        const char* next = Earlier(static_cast<const char*>(std::memchr(at, '\r', end - at)),
                                   static_cast<const char*>(std::memchr(at, '\n', end - at)));
        if (!next) {
            return false;
        }
        const bool crlf = *next == '\r' && next + 1 < end && next[1] == '\n';
        found = {static_cast<std::uint32_t>(next - begin),
                 static_cast<std::uint32_t>(next - begin + (crlf ? 2 : 1))};
        if (EndsLine(script, run, found)) {
            return true;
        }
        at = begin + found.end;
    }
    return false;
}

// The last line break of a copy run that ends a line, if any.
bool LastLineEnd(const CEditScript& script, const CEditRun& run, CBreak& found) {
    const std::string_view text = script.Text(run);
    const char* const begin = text.data();
    for (const char* end = begin + text.size(); end > begin;) {
        const auto* cr = static_cast<const char*>(memrchr(begin, '\r', end - begin));
        const auto* lf = static_cast<const char*>(memrchr(begin, '\n', end - begin));
        const char* last = !cr ? lf : !lf ? cr : std::max(cr, lf);
        if (!last) {
            return false;
        }
        const bool crlf = *last == '\n' && last > begin && last[-1] == '\r';
        found = {static_cast<std::uint32_t>(last - begin - (crlf ? 1 : 0)),
                 static_cast<std::uint32_t>(last - begin + 1)};
        if (EndsLine(script, run, found)) {
            return true;
        }
        end = begin + found.start;
    }
    return false;
}

}  // namespace

CEditScript JoinShortCopies(const CEditScript& script) {
    CEditScript out(script.OldText(), script.NewText());
    out.Reserve(script.Runs().size());
    CJoiner joiner(out);
    CStretch current;
    bool inChange = false;  // `current` has its change, and waits for the copy behind it
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == EditKind::Copy) {
            if (inChange) {
                joiner.Push(current);
                inChange = false;
            }
            current = {run.length, OnlyBlanks(script.Text(run)), 0, 0};
        } else if (run.minor) {
            if (inChange) {
                joiner.Push(current);
                inChange = false;
                current = {};
            }
            joiner.Flush();
            out.AddCopy(current.copy);
            current = {};
            Append(out, run.kind, run.length, true);
        } else {
            (run.kind == EditKind::Deletion ? current.deleted : current.inserted) += run.length;
            inChange = true;
        }
    }
    if (inChange) {
        joiner.Push(current);
        current = {};
    }
    joiner.Flush();
    out.AddCopy(current.copy);
    return out;
}

CEditScript ReplaceDissimilarLines(const CEditScript& script) {
    CEditScript out(script.OldText(), script.NewText());
    out.Reserve(script.Runs().size());
    CLineReplacer line(out);
    for (const CEditRun& run : script.Runs()) {
        CBreak first;
        CBreak last;
        if (run.kind != EditKind::Copy || !FirstLineEnd(script, run, first)) {
            line.Add(run.kind, run.length, run.minor);
            continue;
        }
        // The lines between the first and the last break are unchanged: one copy.
        LastLineEnd(script, run, last);
        line.Add(EditKind::Copy, first.start, false);
        line.EndLine();
        out.AddCopy(last.end - first.start);
        line.Add(EditKind::Copy, run.length - last.end, false);
    }
    line.EndLine();
    return out;
}

CEditScript CleanUpScript(const CEditScript& script) {
    return ReplaceDissimilarLines(JoinShortCopies(script));
}
