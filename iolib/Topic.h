// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "iolib/PackedPointer.h"
#include "iolib/Serializable.h"
#include "iolib/String.h"

namespace IOLib {

class HelpFolder;

// A plain record without a table pointer, held by value in its folder's array:
// 28 bytes, since a file of nothing but empty topics holds one per 6 bytes.
class Topic {
public:
    // number (4) + empty title (1) + empty text (1)
    static constexpr uint32_t kMinRecordSize = 6;

    Topic() = default;
    ~Topic();
    Topic(const Topic&) = delete;
    Topic& operator=(const Topic&) = delete;

    std::unique_ptr<SerializedData> Serialize() const;
    unsigned Deserialize(const void* input, unsigned length);

    String title;
    String text;
    uint32_t number = 0;
    PackedPointer<HelpFolder> parent;  // not owned; null until read
};

}  // namespace IOLib
