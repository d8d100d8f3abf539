// SPDX-License-Identifier: GPL-3.0-or-later
#include "textdiff/WordDiff.h"

#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "textdiff/EngineHunks.h"
#include "textdiff/ScriptCleanup.h"
#include "textdiff/WordTokens.h"

namespace {

constexpr std::size_t kWordBytes = sizeof(std::uint64_t);
static_assert(std::endian::native == std::endian::little,
              "the common runs are found a word at a time, first byte lowest");

std::uint64_t LoadWord(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, kWordBytes);
    return word;
}

// Bytes equal at the start of both texts.
std::size_t CommonPrefixBytes(std::string_view a, std::string_view b) {
    const std::size_t limit = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    for (; i + kWordBytes <= limit; i += kWordBytes) {
        if (const std::uint64_t differ = LoadWord(a.data() + i) ^ LoadWord(b.data() + i)) {
            return i + static_cast<std::size_t>(std::countr_zero(differ)) / CHAR_BIT;
        }
    }
    while (i < limit && a[i] == b[i]) {
        ++i;
    }
    return i;
}

// Bytes equal at the end of both texts, at most `limit`.
std::size_t CommonSuffixBytes(std::string_view a, std::string_view b, std::size_t limit) {
    const char* aEnd = a.data() + a.size();
    const char* bEnd = b.data() + b.size();
    std::size_t i = 0;
    for (; i + kWordBytes <= limit; i += kWordBytes) {
        const std::uint64_t differ =
            LoadWord(aEnd - i - kWordBytes) ^ LoadWord(bEnd - i - kWordBytes);
        if (differ) {
            return i + static_cast<std::size_t>(std::countl_zero(differ)) / CHAR_BIT;
        }
    }
    while (i < limit &&
           aEnd[-1 - static_cast<std::ptrdiff_t>(i)] == bEnd[-1 - static_cast<std::ptrdiff_t>(i)]) {
        ++i;
    }
    return i;
}

// The common start of both texts in whole tokens: the tokens in front of a
// boundary that lies inside the bytes both share are the same in both, as
// the bytes around each boundary decide it.
std::size_t CommonTokenPrefix(std::string_view oldText, std::string_view newText) {
    std::size_t shared = CommonPrefixBytes(oldText, newText);
    if (IsTokenBoundary(oldText, shared) && IsTokenBoundary(newText, shared)) {
        return shared;
    }
    do {
        --shared;  // stops at 0, a boundary of both
    } while (!IsTokenBoundary(oldText, shared));
    return shared;
}

// The common end of both texts in whole tokens, not reaching into the first
// `prefix` bytes of either.
std::size_t CommonTokenSuffix(std::string_view oldText, std::string_view newText,
                              std::size_t prefix) {
    const std::size_t limit =
        (oldText.size() < newText.size() ? oldText.size() : newText.size()) - prefix;
    std::size_t shared = CommonSuffixBytes(oldText, newText, limit);
    if (IsTokenBoundary(oldText, oldText.size() - shared) &&
        IsTokenBoundary(newText, newText.size() - shared)) {
        return shared;
    }
    do {
        --shared;  // stops at 0, the end of both texts
    } while (!IsTokenBoundary(oldText, oldText.size() - shared));
    return shared;
}

// Writes the tokens of a text as the records of a memory file: record k is
// token k, its bytes encoded as the character diff encodes bytes (a line feed
// becomes a zero byte), then a line feed. A zero byte, always a token of its
// own, gets one zero byte more, so that its record differs from a lone line
// feed's. The records are written into a buffer of the most they can take
// (every byte a token) and copied into the file, which costs less than
// counting the tokens first. Throws std::bad_alloc when memory runs out.
void TokensToMemoryFile(std::string_view text, mmfile_t& file) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t zeros = 0;
    for (const unsigned char* at = bytes; size > 0;) {
        at = static_cast<const unsigned char*>(std::memchr(at, 0, bytes + size - at));
        if (!at) {
            break;
        }
        ++zeros;
        ++at;
    }
    const auto records = std::make_unique_for_overwrite<unsigned char[]>(2 * size + zeros);
    unsigned char* out = records.get();
    for (std::size_t at = 0; at < size; ++at) {
        *out++ = EncodeRecordByte(bytes[at]);
        if (bytes[at] == 0) {
            *out++ = kEncodedLineFeed;
        }
        // Written either way: without a boundary the next byte takes its place.
        *out = kRecordEnd;
        out += at + 1 == size || IsTokenBoundaryBetween(bytes[at], bytes[at + 1]);
    }
    const long length = out - records.get();
    if (xdl_init_mmfile(&file, kMemoryFileBlockSize, XDL_MMF_ATOMIC) < 0) {
        throw std::bad_alloc();
    }
    void* buffer = xdl_mmfile_writeallocate(&file, length);
    if (!buffer) {
        throw std::bad_alloc();
    }
    std::memcpy(buffer, records.get(), static_cast<std::size_t>(length));
}

// Where the records of a memory file of tokens start in its text. The changes
// come in order, so it only ever moves forward, and keeps nothing per token.
class CTokenCursor {
public:
    explicit CTokenCursor(std::string_view text) : m_text(text) {}

    std::size_t Byte() const { return m_nByte; }
    long Record() const { return m_nRecord; }
    // Moves to the start of record `record` (not before the current one).
    std::size_t MoveTo(long record) {
        for (std::size_t end = m_nByte; m_nRecord < record; ++m_nRecord) {
            TokenAt(m_text, m_nByte, end);
            m_nByte = end;
        }
        return m_nByte;
    }
    // Moves over records whose bytes are known (those of equal tokens).
    void Skip(std::size_t bytes, long records) {
        m_nByte += bytes;
        m_nRecord += records;
    }

private:
    std::string_view m_text;
    std::size_t m_nByte = 0;
    long m_nRecord = 0;
};

std::uint32_t Bytes(std::size_t count) {
    return static_cast<std::uint32_t>(count);
}

bool OneTokenAtMost(std::string_view text) {
    std::size_t end = 0;
    return text.empty() || (TokenAt(text, 0, end), end == text.size());
}

// When one side holds at most one token, the minimal script needs no engine:
// that token stays where it first stands on the other side, if it does, and
// the rest is deleted and inserted. This is the common case of a small edit,
// which changes one word. Returns false, adding nothing, when both sides hold
// more.
bool AddScriptOfOneToken(std::string_view oldMiddle, std::string_view newMiddle,
                         CEditScript& script) {
    const bool oldOne = OneTokenAtMost(oldMiddle);
    if (!oldOne && !OneTokenAtMost(newMiddle)) {
        return false;
    }
    const std::string_view token = oldOne ? oldMiddle : newMiddle;
    const std::string_view other = oldOne ? newMiddle : oldMiddle;
    std::size_t at = std::string_view::npos;
    for (std::size_t start = 0, end = 0; !token.empty() && start < other.size(); start = end) {
        TokenAt(other, start, end);
        if (other.substr(start, end - start) == token) {
            at = start;
            break;
        }
    }
    if (at == std::string_view::npos) {
        script.AddDeletion(Bytes(oldMiddle.size()));
        script.AddInsertion(Bytes(newMiddle.size()));
        return true;
    }
    const std::uint32_t after = Bytes(other.size() - at - token.size());
    if (oldOne) {
        script.AddInsertion(Bytes(at));
        script.AddCopy(Bytes(token.size()));
        script.AddInsertion(after);
    } else {
        script.AddDeletion(Bytes(at));
        script.AddCopy(Bytes(token.size()));
        script.AddDeletion(after);
    }
    return true;
}

// The minimal script of the tokens of two middles, from the engine, behind
// what `script` holds.
void AddEngineScript(std::string_view oldMiddle, std::string_view newMiddle,
                     CEditScript& script) {
    mmfile_t oldFile = {};
    CMemoryFileGuard oldGuard(oldFile);
    TokensToMemoryFile(oldMiddle, oldFile);
    mmfile_t newFile = {};
    CMemoryFileGuard newGuard(newFile);
    TokensToMemoryFile(newMiddle, newFile);
    CTokenCursor oldAt(oldMiddle);
    CTokenCursor newAt(newMiddle);
    // The unchanged tokens in front of a change are equal on both sides, so
    // their bytes are read from the old side alone.
    auto addHunk = [&](long oldStart, long oldCount, long newStart, long newCount) {
        const std::size_t from = oldAt.Byte();
        const std::size_t start = oldAt.MoveTo(oldStart);
        newAt.Skip(start - from, newStart - newAt.Record());
        script.AddCopy(Bytes(start - from));
        const std::size_t newFrom = newAt.Byte();
        script.AddDeletion(Bytes(oldAt.MoveTo(oldStart + oldCount) - start));
        script.AddInsertion(Bytes(newAt.MoveTo(newStart + newCount) - newFrom));
    };
    DiffMemoryFiles(oldFile, newFile, addHunk);
}

}  // namespace

CEditScript DiffWordTokens(std::string_view oldText, std::string_view newText) {
    if (oldText == newText) {
        return CEditScript::Unchanged(oldText, newText);
    }
    if (oldText.size() > kMaxScriptTextBytes || newText.size() > kMaxScriptTextBytes) {
        throw std::bad_alloc();  // beyond what a script can address
    }
    // Only the tokens between the common start and end are diffed.
    const std::size_t prefix = CommonTokenPrefix(oldText, newText);
    const std::size_t suffix = CommonTokenSuffix(oldText, newText, prefix);
    const std::string_view oldMiddle = oldText.substr(prefix, oldText.size() - prefix - suffix);
    const std::string_view newMiddle = newText.substr(prefix, newText.size() - prefix - suffix);
    CEditScript script(oldText, newText);
    script.AddCopy(Bytes(prefix));
    if (!AddScriptOfOneToken(oldMiddle, newMiddle, script)) {
        AddEngineScript(oldMiddle, newMiddle, script);
    }
    script.AddCopy(Bytes(oldText.size() - script.OldEnd()));
    return script;
}

CEditScript DiffWords(std::string_view oldText, std::string_view newText) {
    return CleanUpScript(DiffWordTokens(oldText, newText));
}
