// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "compare/HelpDiff.h"
#include "compare/RecordIndex.h"
#include "compare/StableList.h"
#include "iolib/Help.h"
#include "iolib/PackedPointer.h"

// Moves found among the folders and topics that a comparison lists as removed
// and added: a removed item and an added one that stand for the same content
// at another place, or under another name. The comparison's own record stays
// as it is; these records lie beside it and are found by the item.

// Where an item stands in a move, for a tree or a report that shows it.
enum EMoveEnd {
    MOVE_NONE = 0,
    MOVE_AWAY = 1,  // the old file's item: its content now lives elsewhere
    MOVE_HERE = 2,  // the new file's item: its content came from elsewhere
};

// The names of the folders from below the root down to the folder that holds
// an item (empty for an item of the root).
using CFolderPath = std::vector<std::string_view>;

// A folder that holds an end of a move, linked to the one above it: the moves
// of one comparison share these (CMoves::AddPlace), one per folder, so that a
// move keeps its places in two pointers and its paths are read only when
// asked for. Null stands for the root.
struct CMovePlace {
    const IOLib::HelpFolder* folder;
    const CMovePlace* up;
};

// The path of a place.
CFolderPath PathOf(const CMovePlace* place);

// What an edited topic move holds beyond its ends: the merged title and text,
// and how alike the two are.
struct CTopicEdit {
    CTopicDiff diff;
    uint32_t commonBytes;
    uint32_t totalBytes;
};

// A removed topic and the added topic it became: 30 bytes, as a reorganisation
// may move hundreds of thousands of topics, most of them unchanged. Its places
// and its edit (an unchanged move has none) are kept by the moves that it is
// added to.
class CTopicMove {
public:
    CTopicMove(IOLib::Topic* oldTopic, IOLib::Topic* newTopic, const CTopicEdit* edit,
               const CMovePlace* oldPlace, const CMovePlace* newPlace)
        : m_pOld(oldTopic),
          m_pNew(newTopic),
          m_pEdit(edit),
          m_pOldPlace(oldPlace),
          m_pNewPlace(newPlace) {}

    IOLib::Topic* GetOld() const { return m_pOld; }
    IOLib::Topic* GetNew() const { return m_pNew; }
    // True when the title or the text changed on the way.
    bool TextsDiffer() const { return m_pEdit.Get() != nullptr; }
    // 2 * common bytes / all bytes (titles and texts of both), in percent,
    // rounded down; 100 when equal.
    int GetSimilarityPercent() const;
    // The merged title and text, as for a changed topic (GetScript makes them
    // when first asked for); only where TextsDiffer().
    const CTopicDiff& GetDiff() const { return m_pEdit->diff; }
    // The folders that hold either side.
    CFolderPath GetOldPath() const { return PathOf(m_pOldPlace); }
    CFolderPath GetNewPath() const { return PathOf(m_pNewPlace); }
    // The same as places, for a walk up from the nearest folder.
    const CMovePlace* GetOldPlace() const { return m_pOldPlace; }
    const CMovePlace* GetNewPlace() const { return m_pNewPlace; }

private:
    IOLib::PackedPointer<IOLib::Topic> m_pOld;
    IOLib::PackedPointer<IOLib::Topic> m_pNew;
    IOLib::PackedPointer<const CTopicEdit> m_pEdit;
    IOLib::PackedPointer<const CMovePlace> m_pOldPlace;
    IOLib::PackedPointer<const CMovePlace> m_pNewPlace;
};

// A removed folder and the added folder it became (moved, renamed or both),
// with the comparison of the two as if their names had matched.
class CFolderMove {
public:
    CFolderMove(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder, CFolderDiff diff,
                bool differs, const CMovePlace* oldPlace, const CMovePlace* newPlace);

    IOLib::HelpFolder* GetOld() const { return m_pOld; }
    IOLib::HelpFolder* GetNew() const { return m_pNew; }
    // The comparison of the two folders' contents; its group is the old folder.
    const CFolderDiff& GetDiff() const { return m_diff; }
    // True when anything inside differs (the name aside).
    bool ContentsDiffer() const { return m_bDiffers; }
    bool Renamed() const;
    // The folders that hold either side.
    CFolderPath GetOldPath() const { return PathOf(m_pOldPlace); }
    CFolderPath GetNewPath() const { return PathOf(m_pNewPlace); }
    const CMovePlace* GetOldPlace() const { return m_pOldPlace; }
    const CMovePlace* GetNewPlace() const { return m_pNewPlace; }

private:
    IOLib::HelpFolder* m_pOld;
    IOLib::HelpFolder* m_pNew;
    CFolderDiff m_diff;
    bool m_bDiffers;
    const CMovePlace* m_pOldPlace;
    const CMovePlace* m_pNewPlace;
};

// Every move of one comparison, found by either end.
class CMoves {
public:
    CMoves() = default;
    CMoves(CMoves&&) noexcept = default;
    CMoves& operator=(CMoves&&) noexcept = default;
    virtual ~CMoves() = default;

    bool IsEmpty() const { return m_topicMoves.empty() && m_folderMoves.empty(); }
    const std::vector<CTopicMove>& GetTopicMoves() const { return m_topicMoves; }
    const std::vector<CFolderMove>& GetFolderMoves() const { return m_folderMoves; }

    // The move whose old (FindFrom) or new (FindTo) end is the item, or null.
    const CTopicMove* FindFrom(const IOLib::Topic* oldTopic) const;
    const CTopicMove* FindTo(const IOLib::Topic* newTopic) const;
    const CFolderMove* FindFrom(const IOLib::HelpFolder* oldFolder) const;
    const CFolderMove* FindTo(const IOLib::HelpFolder* newFolder) const;

    // Keeps a place, or an edit, for the moves added later to name, for as
    // long as these moves live.
    const CMovePlace* AddPlace(const IOLib::HelpFolder* folder, const CMovePlace* up);
    const CTopicEdit* AddEdit(IOLib::Topic* oldTopic, IOLib::Topic* newTopic, uint32_t commonBytes,
                              uint32_t totalBytes);
    // Room for `count` topic moves in all; the room not used takes no memory
    // until it is written.
    void ReserveTopicMoves(std::size_t count);
    // Topic moves added with Add are found once Index has run.
    void Add(CTopicMove move) { m_topicMoves.push_back(move); }
    void Index();
    void Add(CFolderMove move);
    void Clear();

private:
    CStableList<CMovePlace> m_places;
    CStableList<CTopicEdit> m_edits;
    std::vector<CTopicMove> m_topicMoves;
    std::vector<CFolderMove> m_folderMoves;
    CRecordIndex m_topicFrom, m_topicTo;
    CRecordIndex m_folderFrom, m_folderTo;
};
