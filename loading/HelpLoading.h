// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "iolib/Help.h"

// Loading a help file in two steps, each of which either succeeds or sets one
// line of text for the user. Both are free of any window so that the program,
// the report tool and the tests share them.

// Reads the whole file. On success returns the block (never null, also for an
// empty file) and leaves errorText untouched; on failure returns null with
// errorText set (kOutOfMemoryMessage when the block cannot be had). `length`
// receives the size as soon as the file is open.
std::unique_ptr<unsigned char[]> ReadWholeFile(std::string fileName, uint32_t& length,
                                               std::string& errorText);

// Makes a Help from the block. On failure returns null with errorText set to the
// reader's message (kind of error and offset). The Help keeps no pointer into the
// block. Memory running out throws std::bad_alloc, as anywhere in a comparison.
std::unique_ptr<IOLib::Help> LoadHelp(const unsigned char* bytes, uint32_t length,
                                      std::string& errorText);

// The same from a block that the Help takes over and reads in place, so that no
// text is copied: loading then needs about the file's size and the records.
std::unique_ptr<IOLib::Help> LoadHelp(std::unique_ptr<unsigned char[]> block, uint32_t length,
                                      std::string& errorText);
