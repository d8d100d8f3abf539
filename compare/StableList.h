// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Items that keep their addresses while more are added: blocks of a fixed
// number, each reserved whole and never grown past it, so that no item moves,
// nor when the list itself is moved.
template <class T, std::size_t kBlock = 256>
class CStableList {
public:
    template <class... Args>
    T& Emplace(Args&&... args) {
        if (m_blocks.empty() || m_blocks.back().size() == kBlock) {
            m_blocks.emplace_back().reserve(kBlock);
        }
        return m_blocks.back().emplace_back(std::forward<Args>(args)...);
    }

private:
    std::vector<std::vector<T>> m_blocks;
};
