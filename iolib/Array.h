#pragma once

#include <cstdint>
#include <memory>

#include "iolib/Exceptions.h"
#include "iolib/Serializable.h"

namespace IOLib {

// A counted array of records held by value: a 32-bit count, then the elements
// back to back. T provides kMinRecordSize, the size of its smallest record.
template <class T>
class Array : public Serializable {
public:
    Array() = default;
    ~Array() override = default;

    std::unique_ptr<SerializedData> Serialize() const override;
    unsigned Deserialize(const void* input, unsigned length) override;

    // Destroys the present elements and makes n default-constructed ones.
    void Resize(uint32_t n);

    T* GetAt(uint32_t index) { return &elements[index]; }
    const T* GetAt(uint32_t index) const { return &elements[index]; }

    std::unique_ptr<T[]> elements;  // null when count is 0
    uint32_t count = 0;
};

}  // namespace IOLib

#include "iolib/ArrayImpl.h"
