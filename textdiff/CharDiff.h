#pragma once

#include <string>
#include <string_view>

#include "textdiff/Region.h"
class CRegionBuilder;
// The engine is private to this library; its two types appear here by name only.
struct mmfile_t;
struct mmbuffer_t;

// Installs the diff engine's memory functions (malloc, free, realloc). Must run
// once before the first DiffTexts.
void InstallDiffAllocator();

// Diffs two zero-terminated texts character by character into `regions`.
// Throws a const char* message: "error: cannot create mmfiles" or "error: diff failed".
void DiffTexts(const char* oldText, const char* newText, CRegions& regions);
// The same over every byte of both texts, zero bytes included.
void DiffTexts(std::string_view oldText, std::string_view newText, CRegions& regions);

// The steps of DiffTexts.
int TextToMemoryFile(const char* text, long length, mmfile_t* mmfile);
int DiffOutputCallback(void* priv, mmbuffer_t* buffers, int count);
void ParseHunks(const std::string& diffText, CRegionBuilder& builder);
unsigned char EncodeDiffChar(unsigned char c);
unsigned char DecodeDiffChar(unsigned char c);
