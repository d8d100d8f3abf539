#include "iolib/Help.h"

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"
#include "iolib/RecordWriter.h"

namespace IOLib {

namespace {
constexpr unsigned kHeaderSize = 2 * kWord32Size;  // signature, number
}

Help::~Help() = default;

std::unique_ptr<SerializedData> Help::Serialize() const {
    return JoinRecord(kSignature, number, root.Serialize());
}

unsigned Help::Deserialize(const void* input, unsigned length) {
    const auto* in = static_cast<const unsigned char*>(input);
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
    const unsigned used = kHeaderSize + root.Deserialize(in + kHeaderSize, length - kHeaderSize);
    root.parent = nullptr;
    if (used < length) {
        throw RedundantDataException(length - used);
    }
    return used;
}

}  // namespace IOLib
