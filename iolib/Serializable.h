// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

namespace IOLib {

// A self-contained block of serialized bytes. The object owns its block.
class SerializedData {
public:
    // Adopts `bytes` (allocated with new[]); the caller must not free it.
    SerializedData(unsigned char* bytes, uint32_t size);
    virtual ~SerializedData();

    SerializedData(const SerializedData&) = delete;
    SerializedData& operator=(const SerializedData&) = delete;

    uint32_t size;
    unsigned char* bytes;
};

// A record of the help file that can write itself to bytes and read itself back.
class Serializable {
public:
    virtual ~Serializable() = default;

    // The bytes that Deserialize of the same class reads back.
    virtual std::unique_ptr<SerializedData> Serialize() const = 0;

    // Fills the record from `input`; `length` counts the bytes from `input` to the
    // end of the whole input. Returns the bytes the record occupies (<= length).
    // Throws a DeserializationException (by value) on malformed input.
    virtual unsigned Deserialize(const void* input, unsigned length) = 0;
};

}  // namespace IOLib
