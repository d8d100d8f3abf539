#pragma once

#include <exception>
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
// Throws a const char* message: "error: cannot create mmfiles" or "error: diff failed";
// std::bad_alloc when memory for the engine's output or the regions runs out.
void DiffTexts(const char* oldText, const char* newText, CRegions& regions);
// The same over every byte of both texts, zero bytes included.
void DiffTexts(std::string_view oldText, std::string_view newText, CRegions& regions);

// What DiffOutputCallback collects: the engine's output, or the exception that
// stopped collecting it (it must not unwind through the engine).
struct CDiffOutput {
    std::string m_strText;
    std::exception_ptr m_pFailure;
};

// The steps of DiffTexts. Character k of a text is one record of the memory
// file: EncodeDiffChar of it and a line feed, except a zero byte, whose record
// is two zero bytes and a line feed, as the encoded line feed is a zero byte.
int TextToMemoryFile(const char* text, long length, mmfile_t* mmfile);
int DiffOutputCallback(void* priv, mmbuffer_t* buffers, int count);  // priv: a CDiffOutput
void ParseHunks(const std::string& diffText, CRegionBuilder& builder);
unsigned char EncodeDiffChar(unsigned char c);
unsigned char DecodeDiffChar(unsigned char c);
