// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Help.h"

#include <cstring>

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"
#include "iolib/RecordWriter.h"
#include "iolib/TextBlock.h"

namespace IOLib {

namespace {
constexpr unsigned kHeaderSize = 2 * kWord32Size;  // signature, number
}

Help::~Help() = default;

std::unique_ptr<SerializedData> Help::Serialize() const {
    return JoinRecord(kSignature, number, root.Serialize());
}

unsigned Help::Deserialize(const void* input, unsigned length) {
    auto copy = std::make_unique_for_overwrite<unsigned char[]>(length);
    if (length != 0) {
        std::memcpy(copy.get(), input, length);
    }
    return Deserialize(std::move(copy), length);
}

unsigned Help::Deserialize(std::unique_ptr<unsigned char[]> block, uint32_t length) {
    // The present tree may point into the present block: it goes first. The new
    // block is held from the start, so that a Help that fails half-way still
    // owns what its strings point into.
    root.name = String();
    root.subfolders.Resize(0);
    root.topics.Resize(0);
    m_texts = std::move(block);
    unsigned char* in = m_texts.get();
    if (length < kWord32Size) {
        throw DeserializationException(length);
    }
    if (ReadWord32(in) != kSignature) {
        throw BadSignatureException(length);
    }
    if (length < kHeaderSize) {
        throw DeserializationException(length);
    }
    number = ReadWord32(in + kWord32Size);
    uint32_t texts = 0;
    unsigned used = kHeaderSize;
    {
        TextBlock reading(in, length);
        used += root.Deserialize(in + kHeaderSize, length - kHeaderSize);
        texts = reading.Used();
    }
    root.parent = nullptr;
    if (used < length) {
        throw RedundantDataException(length - used);
    }
    if (texts < length / 2) {
        std::unique_ptr<unsigned char[]> small;
        if (texts > 1) {  // more than the zero byte in front
            small = std::make_unique_for_overwrite<unsigned char[]>(texts);
            std::memcpy(small.get(), in, texts);
            TextBlock::Rebase(root, in, texts, small.get());
        }
        m_texts = std::move(small);
    }
    return used;
}

}  // namespace IOLib
