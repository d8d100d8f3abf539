// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#include "iolib/String.h"

namespace IOLib {

class HelpFolder;

// The block of a whole help file while it is read in place. Every string read
// from inside the block moves its text to the front of the block, behind the
// texts read before it, adds a zero byte and points there: no text is copied
// elsewhere. The front never overtakes the reading, since each string record
// gives up at least one length byte for its zero byte. The front starts after
// one zero byte, so that a zero byte stands before every text (a text that no
// string owns, see String).
//
// A TextBlock is active on the thread that made it until it is destroyed.
class TextBlock {
public:
    TextBlock(unsigned char* begin, uint32_t size);
    ~TextBlock();
    TextBlock(const TextBlock&) = delete;
    TextBlock& operator=(const TextBlock&) = delete;

    // The block being read on this thread, or null.
    static TextBlock* Active();

    // Points `string` at its text moved to the front, when `record` (the
    // string's record, of `header` bytes and then `textLength` bytes of text)
    // lies in this block. False when it does not.
    bool Place(String& string, const unsigned char* record, unsigned header, unsigned textLength);

    // Bytes at the front that the texts now occupy.
    uint32_t Used() const { return static_cast<uint32_t>(m_front - m_begin); }

    // Points every string of the tree that lies in [from, from + size) at the same
    // offset in `to`, after the texts were copied there.
    static void Rebase(HelpFolder& folder, const unsigned char* from, uint32_t size,
                       const unsigned char* to);

private:
    static void RebaseString(String& string, const unsigned char* from, uint32_t size,
                             const unsigned char* to);

    unsigned char* m_begin;
    unsigned char* m_end;
    unsigned char* m_front;
    TextBlock* m_outer;
};

}  // namespace IOLib
