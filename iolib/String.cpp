// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/String.h"

#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"
#include "iolib/TextBlock.h"

namespace IOLib {

// Two strings make most of a topic (see Topic).
static_assert(sizeof(String) == 8 && alignof(String) == 2, "a string grew beyond 8 bytes");

namespace {
constexpr unsigned kShortHeaderSize = 1;
constexpr unsigned kLongHeaderSize = 1 + kWord16Size;

// The text of every empty string, after the byte that marks a text no string
// owns. Only ever read: GetData() gives it out as const.
const char g_emptyText[2] = {'\0', '\0'};
}  // namespace

String::~String() {
    Release();
}

String& String::operator=(String&& other) noexcept {
    if (this != &other) {
        Release();
        SetData(other.GetData());
        length = other.length;
        other.SetData(nullptr);
        other.length = 0;
    }
    return *this;
}

void String::Release() {
    const char* data = GetData();
    if (data && data[-1] == kOwnedMark) {
        delete[](data - 1);
    }
    SetData(nullptr);
}

void String::Assign(std::string_view text) {
    if (text.size() > kMaxLength) {
        throw std::length_error("a help-file string holds at most 65535 bytes");
    }
    if (text.empty()) {
        Release();
        SetData(g_emptyText + 1);
    } else {
        auto block = std::make_unique_for_overwrite<char[]>(text.size() + 2);
        if (!PackedPointer<const char>::Fits(block.get() + 1)) {
            throw std::bad_alloc();
        }
        block[0] = kOwnedMark;
        std::memcpy(block.get() + 1, text.data(), text.size());
        block[text.size() + 1] = '\0';
        Release();
        SetData(block.release() + 1);
    }
    length = static_cast<uint16_t>(text.size());
}

std::unique_ptr<SerializedData> String::Serialize() const {
    const bool isShort = length <= kMaxShortLength;
    const uint32_t size = (isShort ? kShortHeaderSize : kLongHeaderSize) + length;
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    unsigned char* p = block.get();
    if (isShort) {
        *p++ = static_cast<unsigned char>(length);
    } else {
        *p++ = kLongMarker;
        p = WriteWord16(p, length);
    }
    if (length != 0) {
        std::memcpy(p, GetData(), length);
    }
    return std::make_unique<SerializedData>(block.release(), size);
}

unsigned String::Deserialize(const void* input, unsigned length) {
    const auto* in = static_cast<const unsigned char*>(input);
    if (length == 0) {
        throw DeserializationException(length);
    }
    unsigned header = kShortHeaderSize;
    unsigned textLength = in[0];
    if (in[0] == kLongMarker) {
        if (length < kLongHeaderSize) {
            throw DeserializationException(length);
        }
        header = kLongHeaderSize;
        textLength = ReadWord16(in + 1);
    }
    if (length - header < textLength) {
        throw DeserializationException(length);
    }
    TextBlock* block = TextBlock::Active();
    if (textLength == 0 || !block || !block->Place(*this, in, header, textLength)) {
        Assign(std::string_view(reinterpret_cast<const char*>(in + header), textLength));
    }
    return header + textLength;
}

}  // namespace IOLib
