// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/TextBlock.h"

#include <cstring>

#include "iolib/HelpFolder.h"

namespace IOLib {

namespace {

thread_local TextBlock* t_active = nullptr;

// Whether p lies in [begin, begin + size); the addresses may belong to any block.
bool Inside(const void* p, const unsigned char* begin, uint64_t size) {
    const auto at = reinterpret_cast<uintptr_t>(p);
    const auto start = reinterpret_cast<uintptr_t>(begin);
    return at >= start && at - start < size;
}

}  // namespace

TextBlock::TextBlock(unsigned char* begin, uint32_t size)
    : m_begin(begin), m_end(begin + size), m_front(begin), m_outer(t_active) {
    if (size != 0) {
        *m_front++ = '\0';
    }
    t_active = this;
}

TextBlock::~TextBlock() {
    t_active = m_outer;
}

TextBlock* TextBlock::Active() {
    return t_active;
}

bool TextBlock::Place(String& string, const unsigned char* record, unsigned header,
                      unsigned textLength) {
    if (!Inside(record, m_begin, m_end - m_begin) || m_front > record + header - 1) {
        return false;
    }
    const unsigned char* text = record + header;
    unsigned char* placed = m_front;
    std::memmove(placed, text, textLength);
    placed[textLength] = '\0';
    m_front = placed + textLength + 1;
    string.Release();
    string.SetData(reinterpret_cast<const char*>(placed));
    string.length = static_cast<uint16_t>(textLength);
    return true;
}

void TextBlock::Rebase(HelpFolder& folder, const unsigned char* from, uint32_t size,
                       const unsigned char* to) {
    RebaseString(folder.name, from, size, to);
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        Topic& topic = folder.topics.elements[i];
        RebaseString(topic.title, from, size, to);
        RebaseString(topic.text, from, size, to);
    }
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        Rebase(folder.subfolders.elements[i], from, size, to);
    }
}

void TextBlock::RebaseString(String& string, const unsigned char* from, uint32_t size,
                             const unsigned char* to) {
    const auto* data = reinterpret_cast<const unsigned char*>(string.GetData());
    if (Inside(data, from, size)) {
        string.SetData(reinterpret_cast<const char*>(to + (data - from)));
    }
}

}  // namespace IOLib
