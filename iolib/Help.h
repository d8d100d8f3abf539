// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "iolib/HelpFolder.h"

namespace IOLib {

// A whole help file: signature, number, root folder, and nothing after it.
class Help : public Serializable {
    // Every text read from a file; declared first, so that it outlives the
    // strings that point into it.
    std::unique_ptr<unsigned char[]> m_texts;

public:
    static constexpr uint32_t kSignature = 0x485A4803;  // bytes 03 48 5A 48

    Help() = default;
    ~Help() override;

    std::unique_ptr<SerializedData> Serialize() const override;
    // Reads a copy of `input`; the Help keeps no pointer into `input`.
    unsigned Deserialize(const void* input, unsigned length) override;

    // Reads the file's whole block and keeps it: the texts are read in place,
    // so that loading needs the block and the records and no copy of the texts.
    // A block whose texts fill less than half of it is traded for a block of
    // just the texts.
    unsigned Deserialize(std::unique_ptr<unsigned char[]> block, uint32_t length);

    uint32_t number = 0;
    HelpFolder root;
};

}  // namespace IOLib
