// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "iolib/Array.h"
#include "iolib/String.h"
#include "iolib/Topic.h"

namespace IOLib {

class HelpFolder : public Serializable {
public:
    // number (4) + empty name (1) + two empty arrays (4 + 4)
    static constexpr uint32_t kMinRecordSize = 13;
    // Folders nested deeper than this below the root are refused when read, so
    // that every walk over the tree stays far from the end of the stack.
    static constexpr unsigned kMaxDepth = 1000;

    HelpFolder() = default;
    ~HelpFolder() override;

    std::unique_ptr<SerializedData> Serialize() const override;
    unsigned Deserialize(const void* input, unsigned length) override;

    uint32_t number = 0;
    String name;
    Array<HelpFolder> subfolders;
    Array<Topic> topics;
    HelpFolder* parent = nullptr;  // not owned; null for the root
};

}  // namespace IOLib
