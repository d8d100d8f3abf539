// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Texts that the program and the report tool show alike.

// Shown when memory runs out while loading or comparing.
inline constexpr char kOutOfMemoryMessage[] = "Недостаточно памяти для сравнения этих файлов";

// The checks of the two names before anything is read, in their order: neither
// may be empty and they must differ (exactly, byte for byte; nothing is trimmed).
// Returns the message of the first check that fails, or null when both pass.
const char* CheckFileNames(const std::string& oldName, const std::string& newName);
