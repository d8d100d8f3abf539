#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <string_view>

#include "compare/FieldDiff.h"
#include "textdiff/Region.h"

// The compared fields of an element type, as bytes: `Get(element, field)` for
// 0 <= field < N, empty for a null element. Specialised next to each type.
template <class E>
struct CElementFields;

// An element present in both files whose compared fields differ: the old
// file's element, its partner in the new file, and one merged text (region
// list) per compared field. The merged texts are made when first asked for and
// then kept: telling that the fields differ needs only their bytes, and most
// changed elements are never looked at.
template <class E, int N>
class CElementDiff {
public:
    using Fields = std::array<CRegions, N>;

    CElementDiff() = default;
    CElementDiff(E oldElement, E newElement) : m_element(oldElement), m_newElement(newElement) {}
    CElementDiff(const CElementDiff& other)
        : m_element(other.m_element), m_newElement(other.m_newElement) {
        CopyRegions(other);
    }
    CElementDiff(CElementDiff&& other) noexcept
        : m_element(other.m_element),
          m_newElement(other.m_newElement),
          m_regions(other.m_regions.exchange(nullptr)) {}
    CElementDiff& operator=(const CElementDiff& other) {
        if (this != &other) {
            CElementDiff copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    CElementDiff& operator=(CElementDiff&& other) noexcept {
        if (this != &other) {
            m_element = other.m_element;
            m_newElement = other.m_newElement;
            delete m_regions.exchange(other.m_regions.exchange(nullptr));
        }
        return *this;
    }
    virtual ~CElementDiff() { delete m_regions.load(); }

    E GetElement() const { return m_element; }
    E GetNewElement() const { return m_newElement; }

    // The merged text of one field (0 <= field < N). The first call diffs every
    // field of the two elements; later calls return what it made. Lets the
    // diff's failures through (a thrown const char*, std::bad_alloc), keeping
    // nothing, so that a later call tries again. Records may be filled from
    // several threads at once, also the same record (the first result is kept).
    const CRegions& GetRegions(int field) const { return (*MakeRegions())[field]; }
    // Whether the merged texts are made yet.
    bool HasRegions() const { return m_regions.load(std::memory_order_acquire) != nullptr; }
    // Gives the record its merged texts instead of diffing (for records made by hand).
    void SetRegions(Fields regions) {
        delete m_regions.exchange(new Fields(std::move(regions)), std::memory_order_acq_rel);
    }

    E m_element{};     // the old file's element
    E m_newElement{};  // the new file's element of the same key

private:
    const Fields* MakeRegions() const {
        if (const Fields* made = m_regions.load(std::memory_order_acquire)) {
            return made;
        }
        auto fields = std::make_unique<Fields>();
        for (int field = 0; field < N; ++field) {
            DiffField(CElementFields<E>::Get(m_element, field),
                      CElementFields<E>::Get(m_newElement, field), (*fields)[field]);
        }
        Fields* expected = nullptr;
        if (m_regions.compare_exchange_strong(expected, fields.get(), std::memory_order_acq_rel,
                                              std::memory_order_acquire)) {
            return fields.release();
        }
        return expected;  // another thread was first; its result stays
    }

    void CopyRegions(const CElementDiff& other) {
        if (const Fields* source = other.m_regions.load(std::memory_order_acquire)) {
            m_regions.store(new Fields(*source), std::memory_order_release);
        }
    }

    mutable std::atomic<Fields*> m_regions{nullptr};  // owned; null until made
};
