// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/MoveRecords.h"

#include "compare/ParallelFor.h"

#include <algorithm>
#include <utility>

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

template <class Record, class KeyOf>
const Record* Find(const CRecordIndex& index, const void* item, const std::vector<Record>& records,
                   KeyOf keyOf) {
    const uint32_t found = index.Find(item, keyOf);
    return found == CRecordIndex::kNone ? nullptr : &records[found];
}

bool SameBytes(const IOLib::String& a, const IOLib::String& b) {
    return a.View() == b.View();
}

}  // namespace

static_assert(sizeof(CTopicMove) == 5 * IOLib::PackedPointer<Topic>::kBytes,
              "a topic move is its five pointers");

CFolderPath PathOf(const CMovePlace* place) {
    CFolderPath path;
    for (const CMovePlace* at = place; at; at = at->up) {
        path.push_back(at->folder->name.View());
    }
    std::reverse(path.begin(), path.end());
    return path;
}

int CTopicMove::GetSimilarityPercent() const {
    const CTopicEdit* edit = m_pEdit;
    if (!edit || edit->totalBytes == 0) {
        return 100;
    }
    return static_cast<int>(uint64_t(edit->commonBytes) * 2 * 100 / edit->totalBytes);
}

CFolderMove::CFolderMove(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff diff,
                         bool differs, const CMovePlace* oldPlace, const CMovePlace* newPlace)
    : m_pOld(oldFolder),
      m_pNew(newFolder),
      m_diff(std::move(diff)),
      m_bDiffers(differs),
      m_pOldPlace(oldPlace),
      m_pNewPlace(newPlace) {}

bool CFolderMove::Renamed() const {
    return !SameBytes(m_pOld->name, m_pNew->name);
}

const CTopicMove* CMoves::FindFrom(const Topic* oldTopic) const {
    return Find(m_topicFrom, oldTopic, m_topicMoves,
                [&](uint32_t r) -> const void* { return m_topicMoves[r].GetOld(); });
}
const CTopicMove* CMoves::FindTo(const Topic* newTopic) const {
    return Find(m_topicTo, newTopic, m_topicMoves,
                [&](uint32_t r) -> const void* { return m_topicMoves[r].GetNew(); });
}
const CFolderMove* CMoves::FindFrom(const HelpFolder* oldFolder) const {
    return Find(m_folderFrom, oldFolder, m_folderMoves,
                [&](uint32_t r) -> const void* { return m_folderMoves[r].GetOld(); });
}
const CFolderMove* CMoves::FindTo(const HelpFolder* newFolder) const {
    return Find(m_folderTo, newFolder, m_folderMoves,
                [&](uint32_t r) -> const void* { return m_folderMoves[r].GetNew(); });
}

const CMovePlace* CMoves::AddPlace(const HelpFolder* folder, const CMovePlace* up) {
    return &m_places.Emplace(CMovePlace{folder, up});
}

const CTopicEdit* CMoves::AddEdit(Topic* oldTopic, Topic* newTopic, uint32_t commonBytes,
                                  uint32_t totalBytes) {
    return &m_edits.Emplace(CTopicEdit{CTopicDiff(oldTopic, newTopic), commonBytes, totalBytes});
}

void CMoves::ReserveTopicMoves(std::size_t count) {
    m_topicMoves.reserve(count);
}

void CMoves::Index() {
    // Room left over is given back; copying the records is cheap when they
    // are far fewer than the room.
    if (m_topicMoves.capacity() / 2 > m_topicMoves.size()) {
        m_topicMoves.shrink_to_fit();
    }
    m_topicFrom.Make(m_topicMoves.size());
    m_topicTo.Make(m_topicMoves.size());
    ParallelTasks(2, [&](std::size_t end) {
        if (end == 0) {
            m_topicFrom.Fill([&](uint32_t r) -> const void* { return m_topicMoves[r].GetOld(); });
        } else {
            m_topicTo.Fill([&](uint32_t r) -> const void* { return m_topicMoves[r].GetNew(); });
        }
    });
}

void CMoves::Add(CFolderMove move) {
    m_folderMoves.push_back(std::move(move));
    const auto record = static_cast<uint32_t>(m_folderMoves.size() - 1);
    m_folderFrom.Add(record, [&](uint32_t r) -> const void* { return m_folderMoves[r].GetOld(); });
    m_folderTo.Add(record, [&](uint32_t r) -> const void* { return m_folderMoves[r].GetNew(); });
}

void CMoves::Clear() {
    *this = CMoves();
}
