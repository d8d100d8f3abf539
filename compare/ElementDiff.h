// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <string_view>

#include "compare/FieldDiff.h"
#include "textdiff/DiffOptions.h"
#include "textdiff/EditScript.h"

// The compared fields of an element type, as bytes: `Get(element, field)` for
// 0 <= field < N, empty for a null element. Specialised next to each type.
template <class E>
struct CElementFields;

// An element present in both files whose compared fields differ: the old
// file's element, its partner in the new file, and one edit script per
// compared field and granularity. The scripts are made when first asked for
// and then kept: telling that the fields differ needs only their bytes, and
// most changed elements are never looked at. A record belongs to one
// comparison and so to one set of options: every call passes the options of
// that comparison, whose granularity picks the scripts (both may be kept).
template <class E, int N>
class CElementDiff {
public:
    using Fields = std::array<CEditScript, N>;
    static constexpr std::size_t kGranularities = 2;

    CElementDiff() = default;
    CElementDiff(E oldElement, E newElement) : m_element(oldElement), m_newElement(newElement) {}
    CElementDiff(const CElementDiff& other)
        : m_element(other.m_element), m_newElement(other.m_newElement) {
        for (std::size_t g = 0; g < kGranularities; ++g) {
            if (const Fields* source = other.m_scripts[g].load(std::memory_order_acquire)) {
                m_scripts[g].store(new Fields(*source), std::memory_order_release);
            }
        }
    }
    CElementDiff(CElementDiff&& other) noexcept
        : m_element(other.m_element), m_newElement(other.m_newElement) {
        for (std::size_t g = 0; g < kGranularities; ++g) {
            m_scripts[g].store(other.m_scripts[g].exchange(nullptr));
        }
    }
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
            for (std::size_t g = 0; g < kGranularities; ++g) {
                delete m_scripts[g].exchange(other.m_scripts[g].exchange(nullptr));
            }
        }
        return *this;
    }
    virtual ~CElementDiff() {
        for (auto& scripts : m_scripts) {
            delete scripts.load();
        }
    }

    E GetElement() const { return m_element; }
    E GetNewElement() const { return m_newElement; }

    // The edit script of one field (0 <= field < N) in the options'
    // granularity. The first call for a granularity diffs every field of the
    // two elements; later calls return what it made. Lets the diff's failures
    // through (std::bad_alloc), keeping nothing, so that a later call tries
    // again. Records may be filled from several threads at once, also the same
    // record (the first result is kept).
    const CEditScript& GetScript(int field, const CDiffOptions& options) const {
        return (*MakeScripts(options))[field];
    }
    // The scripts of every field, made as GetScript makes them.
    const Fields& GetScripts(const CDiffOptions& options) const { return *MakeScripts(options); }
    // Whether the scripts of that granularity are made yet.
    bool HasScripts(DiffGranularity granularity = DiffGranularity::Character) const {
        return Slot(granularity).load(std::memory_order_acquire) != nullptr;
    }
    // Gives the record its scripts of a granularity instead of diffing (for
    // scripts made elsewhere); they must read the two elements' fields.
    void SetScripts(Fields scripts, DiffGranularity granularity = DiffGranularity::Character) {
        delete Slot(granularity)
            .exchange(new Fields(std::move(scripts)), std::memory_order_acq_rel);
    }

    E m_element{};     // the old file's element
    E m_newElement{};  // the new file's element of the same key

private:
    std::atomic<Fields*>& Slot(DiffGranularity granularity) const {
        return m_scripts[static_cast<std::size_t>(granularity)];
    }

    const Fields* MakeScripts(const CDiffOptions& options) const {
        std::atomic<Fields*>& slot = Slot(options.granularity);
        if (const Fields* made = slot.load(std::memory_order_acquire)) {
            return made;
        }
        auto fields = std::make_unique<Fields>();
        for (int field = 0; field < N; ++field) {
            (*fields)[field] = DiffField(CElementFields<E>::Get(m_element, field),
                                         CElementFields<E>::Get(m_newElement, field), options);
        }
        Fields* expected = nullptr;
        if (slot.compare_exchange_strong(expected, fields.get(), std::memory_order_acq_rel,
                                         std::memory_order_acquire)) {
            return fields.release();
        }
        return expected;  // another thread was first; its result stays
    }

    // Owned; null until made. One per granularity.
    mutable std::array<std::atomic<Fields*>, kGranularities> m_scripts{};
};
