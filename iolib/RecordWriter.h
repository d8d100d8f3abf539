// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "iolib/Serializable.h"

namespace IOLib {

// One block of a composite record: a leading 32-bit word, then the blocks of its
// fields in order. Takes the field blocks and frees them.
std::unique_ptr<SerializedData> JoinRecord(
    uint32_t leadingWord, std::initializer_list<std::unique_ptr<SerializedData>> fields);

// The same with two leading words (the help file's signature and number).
std::unique_ptr<SerializedData> JoinRecord(uint32_t firstWord, uint32_t secondWord,
                                           std::unique_ptr<SerializedData> field);

}  // namespace IOLib
