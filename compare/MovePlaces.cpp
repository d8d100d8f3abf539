// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/MovePlaces.h"

CSidePlaces::CSidePlaces(const CMoveSide& side, const CFileOrder& order, CMoves& moves)
    : m_side(side), m_order(order), m_moves(moves), m_ofFolder(side.FolderCount(), nullptr) {}

const CMovePlace* CSidePlaces::OfOutside(const IOLib::HelpFolder* folder) {
    // The folders up to the root or to one with a place, then their places
    // from the top down, each linked to its holder's. The root holds no name
    // in a path.
    std::vector<const IOLib::HelpFolder*> open;
    const CMovePlace* up = nullptr;
    for (const IOLib::HelpFolder* at = folder; at && m_order.Holder(at); at = m_order.Holder(at)) {
        const auto known = m_ofOutside.find(at);
        if (known != m_ofOutside.end()) {
            up = known->second;
            break;
        }
        open.push_back(at);
    }
    for (auto next = open.rbegin(); next != open.rend(); ++next) {
        up = m_ofOutside[*next] = m_moves.AddPlace(*next, up);
    }
    return up;
}

const CMovePlace* CSidePlaces::OfFolder(int32_t f) {
    if (const CMovePlace* made = m_ofFolder[std::size_t(f)]) {
        return made;
    }
    std::vector<int32_t> open;
    int32_t at = f;
    for (; at != CMoveSide::kNone && !m_ofFolder[std::size_t(at)];
         at = m_side.parent[std::size_t(at)]) {
        open.push_back(at);
    }
    const CMovePlace* up =
        at != CMoveSide::kNone
            ? m_ofFolder[std::size_t(at)]
            : OfOutside(m_order.Holder(m_side.folders[std::size_t(open.back())]));
    for (auto next = open.rbegin(); next != open.rend(); ++next) {
        up = m_ofFolder[std::size_t(*next)] =
            m_moves.AddPlace(m_side.folders[std::size_t(*next)], up);
    }
    return up;
}

const CMovePlace* CSidePlaces::OfTopic(uint32_t topic) {
    if (m_side.holder[topic] != CMoveSide::kNone) {
        return OfFolder(m_side.holder[topic]);
    }
    return OfOutside(m_side.PlaceOf(topic).holder);
}

const CMovePlace* CSidePlaces::AboveFolder(uint32_t folder) {
    const int32_t up = m_side.parent[folder];
    return up != CMoveSide::kNone ? OfFolder(up)
                                  : OfOutside(m_order.Holder(m_side.folders[folder]));
}
