// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every folder and topic of a help-file tree, by address. Header-only, so that
// the fuzz targets can use it too.

#include <cstdint>
#include <unordered_set>

#include "iolib/HelpFolder.h"

inline void CollectTreeItems(const IOLib::HelpFolder& folder,
                             std::unordered_set<const void*>& items) {
    items.insert(&folder);
    for (uint32_t i = 0; i < folder.subfolders.count; ++i) {
        CollectTreeItems(*folder.subfolders.GetAt(i), items);
    }
    for (uint32_t i = 0; i < folder.topics.count; ++i) {
        items.insert(folder.topics.GetAt(i));
    }
}
