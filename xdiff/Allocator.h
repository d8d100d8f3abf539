// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Allocation through the installed allocator, and an owning array on top of it.

#include <cstddef>
#include <cstring>
#include <type_traits>

void* EngineMalloc(std::size_t size);
void EngineFree(void* ptr);
void* EngineRealloc(void* ptr, std::size_t size);

// An array of trivially copyable elements owned through the installed allocator.
// Allocation failures are reported by the result, never thrown.
template <typename T>
class CEngineArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    CEngineArray() = default;
    CEngineArray(const CEngineArray&) = delete;
    CEngineArray& operator=(const CEngineArray&) = delete;
    ~CEngineArray() { EngineFree(m_pData); }

    // Replaces the content by `count` uninitialised elements.
    bool Allocate(std::size_t count) {
        EngineFree(m_pData);
        m_pData = nullptr;
        m_nCount = 0;
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            return false;
        }
        // One element at least, so that an empty array still has an address.
        m_pData = static_cast<T*>(EngineMalloc((count ? count : 1) * sizeof(T)));
        if (!m_pData) {
            return false;
        }
        m_nCount = count;
        return true;
    }

    bool AllocateZeroed(std::size_t count) {
        if (!Allocate(count)) {
            return false;
        }
        std::memset(static_cast<void*>(m_pData), 0, count * sizeof(T));
        return true;
    }

    // Keeps the first elements; new ones are uninitialised.
    bool Resize(std::size_t count) {
        if (count > static_cast<std::size_t>(-1) / sizeof(T)) {
            return false;
        }
        void* grown = EngineRealloc(m_pData, (count ? count : 1) * sizeof(T));
        if (!grown) {
            return false;
        }
        m_pData = static_cast<T*>(grown);
        m_nCount = count;
        return true;
    }

    void Swap(CEngineArray& other) {
        T* data = m_pData;
        m_pData = other.m_pData;
        other.m_pData = data;
        std::size_t count = m_nCount;
        m_nCount = other.m_nCount;
        other.m_nCount = count;
    }

    T* Data() { return m_pData; }
    const T* Data() const { return m_pData; }
    std::size_t Count() const { return m_nCount; }
    T& operator[](std::size_t i) { return m_pData[i]; }
    const T& operator[](std::size_t i) const { return m_pData[i]; }

private:
    T* m_pData = nullptr;
    std::size_t m_nCount = 0;
};
