// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A replacement of the global operator new for the test binary that can be
// told to throw std::bad_alloc from a given allocation on, so that the paths
// where C++ allocations fail inside a diff can be walked one by one.

class CFailingNew {
public:
    // Allocations count from 0 on; from `failFrom` on, each one throws.
    explicit CFailingNew(long failFrom);
    CFailingNew(const CFailingNew&) = delete;
    CFailingNew& operator=(const CFailingNew&) = delete;
    ~CFailingNew();  // allocations succeed again

    bool Failed() const;  // whether an allocation was refused
};
