// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Builders for the bytes of help-file records, so that a test states a file's
// structure instead of spelling out its bytes.
namespace RecordBytes {

inline std::string Word(uint32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) {
        out[i] = static_cast<char>(value >> (8 * i));
    }
    return out;
}

// A string record in the short form (up to 254 bytes; a longer text makes a
// length byte that reads as the long form's marker).
inline std::string Short(std::string_view text) {
    return std::string(1, static_cast<char>(text.size())) + std::string(text);
}

// A string record in the long form, with any length word.
inline std::string Long(std::string_view text) {
    return std::string(1, '\xFF') + static_cast<char>(text.size() & 0xFF) +
           static_cast<char>(text.size() >> 8) + std::string(text);
}

// A string record in the form the writer uses for its length.
inline std::string Str(std::string_view text) {
    return text.size() <= 254 ? Short(text) : Long(text);
}

inline std::string Topic(uint32_t number, std::string_view title, std::string_view text) {
    return Word(number) + Str(title) + Str(text);
}

// A folder record; `subfolders` and `topics` are the concatenated element records.
inline std::string Folder(uint32_t number, std::string_view name, uint32_t subfolderCount,
                          std::string_view subfolders, uint32_t topicCount,
                          std::string_view topics) {
    return Word(number) + Str(name) + Word(subfolderCount) + std::string(subfolders) +
           Word(topicCount) + std::string(topics);
}

inline std::string EmptyFolder(uint32_t number, std::string_view name) {
    return Folder(number, name, 0, "", 0, "");
}

inline std::string Help(uint32_t number, std::string_view root) {
    return Word(0x485A4803) + Word(number) + std::string(root);
}

// The 56-byte example file: root (number 0, empty name) holding folder 5 "Main",
// which holds topic 7 "1 Intro" with the text "Hello"; help number 1.
inline std::string WorkedExample() {
    return std::string(
        "\x03\x48\x5A\x48"
        "\x01\x00\x00\x00"
        "\x00\x00\x00\x00"
        "\x00"
        "\x01\x00\x00\x00"
        "\x05\x00\x00\x00"
        "\x04Main"
        "\x00\x00\x00\x00"
        "\x01\x00\x00\x00"
        "\x07\x00\x00\x00"
        "\x07"
        "1 Intro"
        "\x05Hello"
        "\x00\x00\x00\x00",
        56);
}

}  // namespace RecordBytes
