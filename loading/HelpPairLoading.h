#pragma once

#include <memory>
#include <string>

#include "iolib/Help.h"

// The two help files of a comparison.
struct CHelpPair {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
};

// Loads both files the way a comparison starts: reads the old file, then the new
// one, then makes the old Help and then the new, stopping at the first failure
// with errorText set and `pair` left empty. Each Help takes over its file's
// block, so that both files cost about their size and their records. Memory
// running out while making a Help throws std::bad_alloc.
bool LoadHelpPair(const std::string& oldName, const std::string& newName, CHelpPair& pair,
                  std::string& errorText);
