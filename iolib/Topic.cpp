// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Topic.h"

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"
#include "iolib/Progress.h"
#include "iolib/RecordWriter.h"

namespace IOLib {

// The size that the tiniest files' memory bound rests on (see the README).
static_assert(sizeof(Topic) <= 28, "a topic grew beyond 28 bytes");

Topic::~Topic() = default;

std::unique_ptr<SerializedData> Topic::Serialize() const {
    return JoinRecord(number, {title.Serialize(), text.Serialize()});
}

unsigned Topic::Deserialize(const void* input, unsigned length) {
    const auto* in = static_cast<const unsigned char*>(input);
    if (length < kWord32Size) {
        throw DeserializationException(length);
    }
    number = ReadWord32(in);
    unsigned used = kWord32Size;
    used += title.Deserialize(in + used, length - used);
    used += text.Deserialize(in + used, length - used);
    ReportBytesParsed(used);
    return used;
}

}  // namespace IOLib
