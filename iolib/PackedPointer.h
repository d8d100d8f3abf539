// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <cstring>
#include <new>

namespace IOLib {

// A pointer kept in 6 bytes without alignment, for records that tens of millions
// of topics repeat. User-space addresses on the 64-bit Linux targets fit in 48
// bits (the kernel hands out higher ones only to a caller that asks for them), so
// the upper two bytes are always zero and need not be stored.
template <class T>
class PackedPointer {
public:
    static constexpr unsigned kBytes = 6;

    PackedPointer() = default;
    PackedPointer(T* pointer) { Set(pointer); }  // NOLINT: stands in for a plain pointer
    PackedPointer& operator=(T* pointer) {
        Set(pointer);
        return *this;
    }

    // The low four bytes and the high two, put together in registers: six
    // bytes copied into a word on the stack make the processor wait for the
    // two narrow stores before the wide load that reads them back.
    T* Get() const {
        uint32_t low = 0;
        uint16_t high = 0;
        std::memcpy(&low, m_bytes, sizeof low);
        std::memcpy(&high, m_bytes + sizeof low, sizeof high);
        return reinterpret_cast<T*>(static_cast<uintptr_t>(uint64_t(high) << 32 | low));
    }
    operator T*() const { return Get(); }  // NOLINT: stands in for a plain pointer
    T* operator->() const { return Get(); }

    // Whether `pointer` can be kept; every address the allocator gives out can.
    static bool Fits(const void* pointer) {
        return (reinterpret_cast<uintptr_t>(pointer) >> (8 * kBytes)) == 0;
    }

private:
    void Set(T* pointer) {
        if (!Fits(pointer)) {
            throw std::bad_alloc();
        }
        const uint64_t bits = reinterpret_cast<uintptr_t>(pointer);
        std::memcpy(m_bytes, &bits, kBytes);
    }

    static_assert(sizeof(uintptr_t) == 8, "packed pointers are made for 64-bit hosts");
    static_assert(sizeof(uint32_t) + sizeof(uint16_t) == kBytes, "the two parts fill the bytes");
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
                  "the low six bytes of an address are its first six");

    unsigned char m_bytes[kBytes] = {};
};

}  // namespace IOLib
