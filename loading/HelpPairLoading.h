// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "iolib/Help.h"

// The two help files of a comparison.
struct CHelpPair {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
};

// git names the missing side of a file added or deleted in a commit so.
inline constexpr char kNullDeviceName[] = "/dev/null";

// What the name kNullDeviceName stands for.
enum class NullDevice {
    Refused,    // a device like any other, which cannot be opened
    EmptyHelp,  // a help file with an empty root: all of the other side is added or removed
};

// Loads both files the way a comparison starts: reads each file and makes its
// Help, the old one on a thread of its own meanwhile (reporting to this
// thread's progress), and fails as reading and then making them one after the
// other would: at the first failure of reading the old file, reading the new
// one, making the old Help and making the new one, in that order, with
// errorText set and `pair` left empty. Each Help takes over its file's block,
// so that both files cost about their size and their records. Memory running
// out while making a Help throws std::bad_alloc; a cancelled launch throws
// IOLib::CCancelled. Without a thread to be had, the files load in turn.
bool LoadHelpPair(const std::string& oldName, const std::string& newName, CHelpPair& pair,
                  std::string& errorText, NullDevice nullDevice = NullDevice::Refused);
