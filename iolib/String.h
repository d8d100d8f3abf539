#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "iolib/Serializable.h"

namespace IOLib {

// A length-prefixed text of 0 to 65535 bytes: one length byte (0..254), or the
// marker 0xFF and a 16-bit little-endian length.
class String : public Serializable {
public:
    // Frees a text block; the one shared block of every empty text is never freed.
    struct TextDeleter {
        void operator()(char* text) const;
    };
    using TextPtr = std::unique_ptr<char[], TextDeleter>;

    static constexpr unsigned char kLongMarker = 0xFF;
    static constexpr uint32_t kMaxShortLength = 254;
    static constexpr uint32_t kMaxLength = 65535;
    static constexpr uint32_t kMinRecordSize = 1;

    String() = default;
    ~String() override;

    std::unique_ptr<SerializedData> Serialize() const override;
    unsigned Deserialize(const void* input, unsigned length) override;

    // The text followed by a zero byte; null until the string is first read or assigned.
    const char* GetData() const { return data.get(); }

    // Every byte of the text, zero bytes included: the one view of a text that
    // keys, comparison, diffs, labels, views and reports all use.
    std::string_view View() const {
        return data ? std::string_view(data.get(), length) : std::string_view();
    }

    // Replaces the text with a copy of `text` (used to build help files in code).
    void Assign(std::string_view text);

    uint32_t length = 0;
    // `length` bytes and a zero byte. Every empty text shares one zero byte, so
    // that a file of empty strings costs no block per string.
    TextPtr data;
};

}  // namespace IOLib
