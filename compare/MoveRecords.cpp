#include "compare/MoveRecords.h"

#include <utility>

using IOLib::HelpFolder;
using IOLib::Topic;

namespace {

template <class Map, class Record>
const Record* Find(const Map& map, const void* item, const std::vector<Record>& records) {
    const auto found = map.find(item);
    return found == map.end() ? nullptr : &records[found->second];
}

bool SameBytes(const IOLib::String& a, const IOLib::String& b) {
    return a.View() == b.View();
}

}  // namespace

CTopicMove::CTopicMove(Topic* oldTopic, Topic* newTopic, uint32_t commonBytes, uint32_t totalBytes,
                       CFolderPath oldPath, CFolderPath newPath)
    : m_pOld(oldTopic),
      m_pNew(newTopic),
      m_nCommon(commonBytes),
      m_nTotal(totalBytes),
      m_bDiffers(!SameBytes(oldTopic->title, newTopic->title) ||
                 !SameBytes(oldTopic->text, newTopic->text)),
      m_oldPath(std::move(oldPath)),
      m_newPath(std::move(newPath)),
      m_diff(oldTopic, newTopic) {}

int CTopicMove::GetSimilarityPercent() const {
    if (m_nTotal == 0) {
        return 100;
    }
    return static_cast<int>(uint64_t(m_nCommon) * 2 * 100 / m_nTotal);
}

CFolderMove::CFolderMove(HelpFolder* oldFolder, HelpFolder* newFolder, CFolderDiff diff,
                         bool differs, CFolderPath oldPath, CFolderPath newPath)
    : m_pOld(oldFolder),
      m_pNew(newFolder),
      m_diff(std::move(diff)),
      m_bDiffers(differs),
      m_oldPath(std::move(oldPath)),
      m_newPath(std::move(newPath)) {}

bool CFolderMove::Renamed() const {
    return !SameBytes(m_pOld->name, m_pNew->name);
}

const CTopicMove* CMoves::FindFrom(const Topic* oldTopic) const {
    return Find(m_topicFrom, oldTopic, m_topicMoves);
}
const CTopicMove* CMoves::FindTo(const Topic* newTopic) const {
    return Find(m_topicTo, newTopic, m_topicMoves);
}
const CFolderMove* CMoves::FindFrom(const HelpFolder* oldFolder) const {
    return Find(m_folderFrom, oldFolder, m_folderMoves);
}
const CFolderMove* CMoves::FindTo(const HelpFolder* newFolder) const {
    return Find(m_folderTo, newFolder, m_folderMoves);
}

void CMoves::Add(CTopicMove move) {
    m_topicFrom.emplace(move.GetOld(), m_topicMoves.size());
    m_topicTo.emplace(move.GetNew(), m_topicMoves.size());
    m_topicMoves.push_back(std::move(move));
}

void CMoves::Add(CFolderMove move) {
    m_folderFrom.emplace(move.GetOld(), m_folderMoves.size());
    m_folderTo.emplace(move.GetNew(), m_folderMoves.size());
    m_folderMoves.push_back(std::move(move));
}

void CMoves::Clear() {
    *this = CMoves();
}
