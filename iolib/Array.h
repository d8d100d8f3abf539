// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "iolib/Exceptions.h"
#include "iolib/Serializable.h"

namespace IOLib {

// A counted array of records held by value: a 32-bit count, then the elements
// back to back. T provides kMinRecordSize, the size of its smallest record.
// A plain record without a table pointer (16 bytes), as a folder holds two.
template <class T>
class Array {
public:
    Array() = default;
    ~Array() = default;
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;

    std::unique_ptr<SerializedData> Serialize() const;
    unsigned Deserialize(const void* input, unsigned length);

    // Destroys the present elements and makes n default-constructed ones.
    void Resize(uint32_t n);

    T* GetAt(uint32_t index) { return &elements[index]; }
    const T* GetAt(uint32_t index) const { return &elements[index]; }

    std::unique_ptr<T[]> elements;  // null when count is 0
    uint32_t count = 0;
};

}  // namespace IOLib

#include "iolib/ArrayImpl.h"
