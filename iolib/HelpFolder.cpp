// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/HelpFolder.h"

#include "iolib/ByteOrder.h"
#include "iolib/Exceptions.h"
#include "iolib/Progress.h"
#include "iolib/RecordWriter.h"

namespace IOLib {

namespace {

// How many folders are being read, one inside the other, on this thread. The
// outermost folder being read is at depth 0.
thread_local unsigned t_readingDepth = 0;

class DepthGuard {
public:
    DepthGuard() { ++t_readingDepth; }
    ~DepthGuard() { --t_readingDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

}  // namespace

// The size that the tiniest files' memory bound rests on (see the README).
static_assert(sizeof(HelpFolder) <= 64, "a folder grew beyond 64 bytes");

HelpFolder::~HelpFolder() = default;

std::unique_ptr<SerializedData> HelpFolder::Serialize() const {
    return JoinRecord(number, {name.Serialize(), subfolders.Serialize(), topics.Serialize()});
}

unsigned HelpFolder::Deserialize(const void* input, unsigned length) {
    if (t_readingDepth > kMaxDepth) {
        throw DeserializationException(length);
    }
    DepthGuard guard;

    const auto* in = static_cast<const unsigned char*>(input);
    if (length < kWord32Size) {
        throw DeserializationException(length);
    }
    number = ReadWord32(in);
    unsigned used = kWord32Size;
    used += name.Deserialize(in + used, length - used);
    ReportFolderParsed();
    ReportBytesParsed(used);
    used += subfolders.Deserialize(in + used, length - used);
    for (uint32_t i = 0; i < subfolders.count; ++i) {
        subfolders.elements[i].parent = this;
    }
    used += topics.Deserialize(in + used, length - used);
    for (uint32_t i = 0; i < topics.count; ++i) {
        topics.elements[i].parent = this;
    }
    return used;
}

}  // namespace IOLib
