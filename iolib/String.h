// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "iolib/PackedPointer.h"
#include "iolib/Serializable.h"

namespace IOLib {

// A length-prefixed text of 0 to 65535 bytes: one length byte (0..254), or the
// marker 0xFF and a 16-bit little-endian length.
//
// A String is a plain record of 8 bytes, without a table pointer and aligned to
// 2 bytes, so that a topic of two strings stays small: files of tiny records hold
// tens of millions of them. Its text either lies in the block of the Help that
// was read in place (the Help owns it) or in a block of the string's own. The
// byte before every text says which: 1 before a text the string owns, 0 before
// any other (see TextBlock).
class String {
public:
    static constexpr unsigned char kLongMarker = 0xFF;
    static constexpr uint32_t kMaxShortLength = 254;
    static constexpr uint32_t kMaxLength = 65535;
    static constexpr uint32_t kMinRecordSize = 1;

    String() = default;
    ~String();
    String(const String&) = delete;
    String& operator=(const String&) = delete;
    // Takes the other's text; the other is left empty and never read. A text
    // read in place stays in its Help's block, so a string given such a text is
    // valid only while that Help lives.
    String& operator=(String&& other) noexcept;

    // The bytes that Deserialize reads back.
    std::unique_ptr<SerializedData> Serialize() const;
    // Fills the string from `input` (`length` bytes to the end of the whole
    // input) and returns the bytes its record occupies. Throws a
    // DeserializationException on malformed input.
    unsigned Deserialize(const void* input, unsigned length);

    // The text followed by a zero byte; null until the string is first read or assigned.
    const char* GetData() const { return m_data.Get(); }

    // Every byte of the text, zero bytes included: the one view of a text that
    // keys, comparison, diffs, labels, views and reports all use.
    std::string_view View() const {
        const char* data = GetData();
        return data ? std::string_view(data, length) : std::string_view();
    }

    // Replaces the text with a copy of `text` (used to build help files in code).
    void Assign(std::string_view text);

    // Number of text bytes, without the terminating zero (at most kMaxLength).
    uint16_t length = 0;

private:
    friend class TextBlock;

    static constexpr char kOwnedMark = 1;

    void SetData(const char* data) { m_data = data; }
    void Release();

    // The address of `length` bytes and a zero byte, null until the string is
    // first read or assigned; every empty text shares one zero byte. Packed so
    // that the record needs neither 8 bytes for it nor 8-byte alignment.
    PackedPointer<const char> m_data;
};

}  // namespace IOLib
