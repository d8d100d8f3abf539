#include "iolib/String.h"

#include <cstring>
#include <stdexcept>

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"

namespace IOLib {

namespace {
constexpr unsigned kShortHeaderSize = 1;
constexpr unsigned kLongHeaderSize = 1 + kWord16Size;

// The text of every empty string. Only ever read: GetData() gives it out as const.
char g_emptyText[1] = {'\0'};
}  // namespace

void String::TextDeleter::operator()(char* text) const {
    if (text != g_emptyText) {
        delete[] text;
    }
}

String::~String() = default;

void String::Assign(std::string_view text) {
    if (text.empty()) {
        data.reset(g_emptyText);
    } else {
        TextPtr copy(new char[text.size() + 1]);
        std::memcpy(copy.get(), text.data(), text.size());
        copy[text.size()] = '\0';
        data = std::move(copy);
    }
    length = static_cast<uint32_t>(text.size());
}

std::unique_ptr<SerializedData> String::Serialize() const {
    if (length > kMaxLength) {
        throw std::length_error("a help-file string holds at most 65535 bytes");
    }
    const bool isShort = length <= kMaxShortLength;
    const uint32_t size = (isShort ? kShortHeaderSize : kLongHeaderSize) + length;
    auto block = std::make_unique_for_overwrite<unsigned char[]>(size);
    unsigned char* p = block.get();
    if (isShort) {
        *p++ = static_cast<unsigned char>(length);
    } else {
        *p++ = kLongMarker;
        p = WriteWord16(p, static_cast<uint16_t>(length));
    }
    if (length != 0) {
        std::memcpy(p, data.get(), length);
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
    Assign(std::string_view(reinterpret_cast<const char*>(in + header), textLength));
    return header + textLength;
}

}  // namespace IOLib
