// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "compare/FileOrder.h"
#include "compare/HelpDiff.h"
#include "compare/TopicPrint.h"
#include "iolib/Help.h"

// Which lists of a record name the items of one side.
enum class EOnly { Removed, Added };

// The removed (or added) items of one file, for the search for moves: every
// topic and folder that a comparison lists so, and everything inside such
// folders, each kind in file order, with what the search learns of them.
//
// The folders of one removed folder's tree follow one another, each before
// those inside it, and the topics below a folder are a run of the topics, its
// own last: so a folder's contents are two ranges of positions.
class CMoveSide {
public:
    static constexpr int32_t kNone = -1;

    // The items of this side that `record` and the records inside it leave
    // unpaired, added to those gathered so far.
    void Gather(const CFolderDiff& record, EOnly only);
    bool IsEmpty() const { return m_trees.empty() && m_runs.empty(); }

    // Puts the gathered items in file order and learns where each lies; then
    // makes room for what is known of them.
    void Sort(const CFileOrder& order);

    std::size_t TopicCount() const { return topics.size(); }
    std::size_t FolderCount() const { return folders.size(); }

    // The position of a folder of this side, or kNone.
    int32_t FolderAt(const IOLib::HelpFolder* folder) const;
    // The position of a topic of a folder of this side.
    uint32_t TopicOf(uint32_t folder, const IOLib::Topic* topic) const {
        const IOLib::HelpFolder& f = *folders[folder];
        return topicEnd[folder] - f.topics.count + uint32_t(topic - f.topics.GetAt(0));
    }
    // The folders that a folder holds at any depth, with it: [f, folderEnd[f]).
    // The topics below it: [topicBegin[f], topicEnd[f]).
    uint32_t TopicsBelow(uint32_t folder) const { return topicEnd[folder] - topicBegin[folder]; }

    // The positions of the topics not taken yet.
    std::vector<uint32_t> Untaken() const;

    // The topics of one folder that this side holds: a run of positions.
    struct CPlace {
        uint32_t begin;
        uint32_t end;
        const IOLib::HelpFolder* holder;
    };
    // The runs, in order of position.
    const std::vector<CPlace>& Places() const { return m_places; }
    // The run that holds a topic's position.
    const CPlace& PlaceOf(uint32_t topic) const;
    // Whether topics `a` and `b` are neighbours in their folder, `b` next.
    bool AreNeighbours(uint32_t a, uint32_t b) const {
        // Both in one folder's array, so their addresses tell.
        return a >= PlaceOf(b).begin && topics[a] + 1 == topics[b];
    }

    std::vector<IOLib::Topic*> topics;
    std::vector<int32_t> holder;  // per topic: its folder's position, or kNone for a listed one
    std::vector<IOLib::HelpFolder*> folders;
    std::vector<int32_t> parent;  // per folder: the position of its holder, or kNone
    std::vector<uint32_t> depth;  // per folder: how far below the top of its tree
    std::vector<uint32_t> folderEnd;
    std::vector<uint32_t> topicBegin;
    std::vector<uint32_t> topicEnd;

    // What is known of the topics, set by whoever fills them (left unset
    // until then, so that the threads that make them touch the pages first).
    std::unique_ptr<uint64_t[]> exact;         // ExactTopicHash
    std::unique_ptr<uint64_t[]> text;          // TextHash
    std::unique_ptr<CTopicSketch[]> sketches;  // SketchTopic, made only where needed
    std::vector<char> topicTaken;
    std::vector<char> folderTaken;

private:
    // Topics as they are gathered: a run of them in file order, either the
    // topics of a gathered folder or a list of some of one folder's topics.
    struct CRun {
        IOLib::Topic* array;        // the folder's topics, or null
        IOLib::Topic* const* list;  // or the list
        uint32_t count;
        int32_t folder;  // while gathering: the folder's place in the folders gathered

        IOLib::Topic* At(uint32_t i) const { return array ? array + i : list[i]; }
    };
    // Where a run begins in the file: a gathered folder's run (`holder` its
    // folder) is that folder's topics; a list's holder is found too.
    static uint64_t FirstOf(const CRun& run, const CFileOrder& order, std::size_t& hint,
                            const IOLib::HelpFolder*& holder);
    // A removed or added folder with all it holds: a run of the folders gathered.
    struct CTree {
        uint32_t first;
        uint32_t count;
    };

    void AddTree(IOLib::HelpFolder* top);
    void AddList(const std::vector<IOLib::Topic*>& list);

    std::vector<CRun> m_runs;
    std::vector<CTree> m_trees;
    std::vector<CPlace> m_places;
    std::vector<std::pair<const IOLib::HelpFolder*, int32_t>> m_byAddress;
};
