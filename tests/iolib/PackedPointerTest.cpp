// SPDX-License-Identifier: GPL-3.0-or-later
// The 6-byte pointers of strings and topics: every address a program holds must
// come back exactly, and one that cannot be kept must be refused, not cut.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "iolib/PackedPointer.h"

namespace {

using IOLib::PackedPointer;

TEST(PackedPointerTest, KeepsEveryAddressItIsGiven) {
    static const char staticByte = 'x';
    const char stackByte = 'y';
    auto heapBlock = std::make_unique<char[]>(1 << 20);  // large enough for its own mapping
    const std::vector<const char*> addresses = {nullptr, &staticByte, &stackByte, heapBlock.get(),
                                                heapBlock.get() + (1 << 20) - 1};
    for (const char* address : addresses) {
        PackedPointer<const char> packed = address;
        EXPECT_EQ(packed.Get(), address);
        PackedPointer<const char> copy;
        copy = packed.Get();
        EXPECT_EQ(static_cast<const char*>(copy), address);
    }
}

TEST(PackedPointerTest, RefusesAnAddressBeyondSixBytes) {
    const auto* high = reinterpret_cast<const char*>(uintptr_t{1} << 48);
    EXPECT_FALSE(PackedPointer<const char>::Fits(high));
    PackedPointer<const char> packed;
    EXPECT_THROW(packed = high, std::bad_alloc);
    EXPECT_EQ(packed.Get(), nullptr);  // left as it was
}

}  // namespace
