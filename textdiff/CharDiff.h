// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "textdiff/EditScript.h"
#include "textdiff/Region.h"
// The engine is private to this library; its type appears here by name only.
struct mmfile_t;

// Installs the diff engine's memory functions (malloc, free, realloc). Must run
// once before the first diff.
void InstallDiffAllocator();

// The minimal edit script of two texts, byte by byte, every byte counting
// (zero bytes included). The script reads both texts, which must outlive it.
// Throws std::bad_alloc when memory runs out, in the engine or outside it.
CEditScript DiffCharacters(std::string_view oldText, std::string_view newText);

// The merged text of two texts as regions: the character diff's script, each
// run holding a copy of its bytes. `regions` stays untouched when it throws
// (std::bad_alloc).
void DiffTexts(const char* oldText, const char* newText, CRegions& regions);
// The same over every byte of both texts, zero bytes included.
void DiffTexts(std::string_view oldText, std::string_view newText, CRegions& regions);

// A text as the engine's memory file, for callers of xdl_diff: character k of
// a text is one record, EncodeDiffChar of it and a line feed, except a zero
// byte, whose record is two zero bytes and a line feed, as the encoded line
// feed is a zero byte. DiffCharacters hands the bytes to the engine directly
// instead (xdl_diff_bytes) and gets the same script.
int TextToMemoryFile(const char* text, long length, mmfile_t* mmfile);
unsigned char EncodeDiffChar(unsigned char c);
