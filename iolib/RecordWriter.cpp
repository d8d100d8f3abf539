// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/RecordWriter.h"

#include <cstring>
#include <stdexcept>
#include <vector>

#include "iolib/ByteOrder.h"

namespace IOLib {

namespace {

std::unique_ptr<SerializedData> Join(const std::vector<uint32_t>& words,
                                     const std::unique_ptr<SerializedData>* fields,
                                     size_t fieldCount) {
    uint64_t size = uint64_t(words.size()) * kWord32Size;
    for (size_t i = 0; i < fieldCount; ++i) {
        size += fields[i]->size;
    }
    if (size > UINT32_MAX) {
        throw std::length_error("a help file holds at most 4 GiB - 1 bytes");
    }
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    unsigned char* p = block.get();
    for (uint32_t word : words) {
        p = WriteWord32(p, word);
    }
    for (size_t i = 0; i < fieldCount; ++i) {
        if (fields[i]->size != 0) {
            std::memcpy(p, fields[i]->bytes, fields[i]->size);
        }
        p += fields[i]->size;
    }
    return std::make_unique<SerializedData>(block.release(), static_cast<uint32_t>(size));
}

}  // namespace

std::unique_ptr<SerializedData> JoinRecord(
    uint32_t leadingWord, std::initializer_list<std::unique_ptr<SerializedData>> fields) {
    return Join({leadingWord}, fields.begin(), fields.size());
}

std::unique_ptr<SerializedData> JoinRecord(uint32_t firstWord, uint32_t secondWord,
                                           std::unique_ptr<SerializedData> field) {
    return Join({firstWord, secondWord}, &field, 1);
}

}  // namespace IOLib
