// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A minimal line-diff engine. Two memory files are compared record by record
// (a record ends with a line feed, the last one possibly without) and the
// differences are delivered through a callback: as unified-diff text, or, with
// a hunk function, as the record ranges of each change, with no text at all.
//
// The script is always minimal: deleted plus inserted records equal
// n + m - 2 * LCS. Of the minimal scripts, always the same one is given, by
// this rule:
//   1. The longest common head of the two files is unchanged, and then the
//      longest common tail of what is left.
//   2. Between them, read back from the end of that middle: a pair of equal
//      records is matched; otherwise the old record is deleted if a minimal
//      script can delete it there, and else the new record is inserted.
// So between head and tail it is the minimal script whose matched pairs,
// compared from the last one back, lie latest in the new file, and then in
// the old one (old "ab" against new "ba" keeps the a, not the b). Every
// method of the engine (a shorter side embedded in the longer, the O(NP)
// search, the banded bit-parallel LCS, records set aside) gives this script.
//
// Every allocation goes through the installed allocator; while none is
// installed, every allocation fails.

#include <cstddef>

#define XDL_MMF_ATOMIC 1    // writeallocate always hands out one contiguous block
#define XDF_NEED_MINIMAL 2  // ask for a minimal edit script (the only mode there is)

struct memallocator_t {
    void* priv;
    void* (*malloc)(void* priv, std::size_t size);
    void (*free)(void* priv, void* ptr);
    void* (*realloc)(void* priv, void* ptr, std::size_t size);
};

struct mmbuffer_t {
    char* ptr;
    long size;
};

struct mmblock_t;

// A memory file: a chain of blocks. Zero-initialise it or call xdl_init_mmfile
// before use.
struct mmfile_t {
    unsigned long flags;
    long bsize;  // capacity of a new block
    mmblock_t* head;
    mmblock_t* tail;
    long fsize;  // bytes written
};

struct xpparam_t {
    unsigned long flags;
};

// Receives one change: `count_a` old records from `start_a` on are replaced by
// `count_b` new records from `start_b` on (0-based record numbers; an empty
// range lies in front of its start). The changes come in order, none touching
// the next. A negative result stops the diff.
typedef int (*xdl_emit_hunk_consume_func_t)(long start_a, long count_a, long start_b, long count_b,
                                            void* cb_data);

// This engine's own extension: told, before the first change, how many
// changes come at most, so that the caller can make room for them at once.
typedef void (*xdl_emit_hunk_bound_func_t)(long changes, void* cb_data);

struct xdemitconf_t {
    long ctxlen;  // only 0 is supported: one change per hunk, no context lines
    // When set, each change goes here (with the callback's priv as cb_data)
    // and no text is written; the callback's outf may then be null.
    xdl_emit_hunk_consume_func_t hunk_func = nullptr;
    // When set with hunk_func, called once before the changes (never when
    // there are none).
    xdl_emit_hunk_bound_func_t hunk_bound_func = nullptr;
};

struct xdemitcb_t {
    void* priv;
    // Receives the output in pieces; a negative result stops the diff.
    int (*outf)(void* priv, mmbuffer_t* buffers, int count);
};

// Copies the allocator; null (or a null function) uninstalls it. Returns 0.
int xdl_set_allocator(memallocator_t const* allocator);

// Returns 0, or -1 for a block size below 1.
int xdl_init_mmfile(mmfile_t* mmf, long bsize, unsigned long flags);
// Returns room for `size` more bytes at the end of the file, or null when out of
// memory. A size of 0 still yields a buffer.
void* xdl_mmfile_writeallocate(mmfile_t* mmf, long size);
// Releases every block; the file is empty afterwards and may be freed again.
void xdl_free_mmfile(mmfile_t* mmf);

// Compares mf1 (old) with mf2 (new) and emits the unified diff through ecb, or
// each change through xecfg->hunk_func. Returns 0, or -1 when memory runs out,
// ctxlen is not 0 or the callback fails.
int xdl_diff(mmfile_t* mf1, mmfile_t* mf2, xpparam_t const* xpp, xdemitconf_t const* xecfg,
             xdemitcb_t* ecb);

// This engine's own extension, not libxdiff's: compares two byte strings as if
// every byte were a record of its own (a character diff), with no memory
// files and no encoding, every byte value a symbol (zero bytes and line feeds
// included). The changes go to xecfg->hunk_func, which must be set, record
// numbers being byte offsets; the script is the one xdl_diff gives for the
// same records. Returns 0, or -1 as xdl_diff does.
int xdl_diff_bytes(const char* oldBytes, long oldSize, const char* newBytes, long newSize,
                   xdemitconf_t const* xecfg, xdemitcb_t* ecb);
