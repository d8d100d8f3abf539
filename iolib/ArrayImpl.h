// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Member definitions of Array<T>; included by Array.h only.

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "iolib/ByteOrder.h"

namespace IOLib {

template <class T>
void Array<T>::Resize(uint32_t n) {
    elements.reset();
    count = 0;
    if (n != 0) {
        elements = std::make_unique<T[]>(n);
        count = n;
    }
}

template <class T>
std::unique_ptr<SerializedData> Array<T>::Serialize() const {
    std::vector<std::unique_ptr<SerializedData>> parts;
    parts.reserve(count);
    uint64_t size = kWord32Size;
    for (uint32_t i = 0; i < count; ++i) {
        parts.push_back(elements[i].Serialize());
        size += parts.back()->size;
        if (size > UINT32_MAX) {
            throw std::length_error("a help file holds at most 4 GiB - 1 bytes");
        }
    }
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    unsigned char* p = WriteWord32(block.get(), count);
    for (auto& part : parts) {
        if (part->size != 0) {
            std::memcpy(p, part->bytes, part->size);
        }
        p += part->size;
        part.reset();  // free each element's block as soon as it is copied
    }
    return std::make_unique<SerializedData>(block.release(), static_cast<uint32_t>(size));
}

template <class T>
unsigned Array<T>::Deserialize(const void* input, unsigned length) {
    const auto* in = static_cast<const unsigned char*>(input);
    if (length < kWord32Size) {
        throw DeserializationException(length);
    }
    const uint32_t n = ReadWord32(in);
    // Refuse a count the remaining bytes cannot hold before making any storage
    // for it, so that no input makes the reader allocate far beyond its size.
    if (uint64_t(n) * T::kMinRecordSize > length - kWord32Size) {
        throw DeserializationException(length);
    }
    Resize(n);
    unsigned used = kWord32Size;
    for (uint32_t i = 0; i < n; ++i) {
        used += elements[i].Deserialize(in + used, length - used);
    }
    return used;
}

}  // namespace IOLib
