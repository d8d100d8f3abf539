// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "segments/ComparisonWords.h"
#include "segments/TopicSegments.h"
#include "tools/report/ComparisonWalk.h"
#include "tools/report/ReportWriter.h"

// The old and new form of a topic of the report's walk, as SidesOf gives them
// for the tree with moves.
CTopicSides SidesOf(const ReportItem& topic);

// Receives the walk of a comparison as a change list: every folder with its
// path of labels (compare/LabelPath.h), every topic with its path, its two
// sides and its segments aligned. The root has the empty path. The topics are
// aligned on the worker pool a batch at a time, ahead of the hooks, which
// are called in the order of the walk on the walk's thread.
class CChangeListSink : public CReportSink {
public:
    struct TopicChange {
        const ReportItem& item;
        std::string_view path;
        CTopicSides sides;
        const CTopicAlignment& alignment;
    };

    // Aligns the topics' segments as `options` (which must outlive this)
    // compare texts.
    explicit CChangeListSink(const CDiffOptions& options) : m_options(options) {}

    void EnterFolder(const ReportItem& folder) final;
    void LeaveFolder(const ReportItem& folder) final;
    void Topic(const ReportItem& topic) final;
    // Aligns and hands on what the walk gave so far. Lets a failure of an
    // alignment through (std::bad_alloc), after which nothing is handed on.
    void Finish();

protected:
    virtual void FolderEntered(const ReportItem& folder, std::string_view path) = 0;
    virtual void FolderLeft(const ReportItem& folder) = 0;
    // Not called for the old end of a move, which has no segments of its own.
    virtual void TopicAligned(const TopicChange& topic) = 0;

private:
    enum class EventKind { Enter, Leave, Topic };
    struct Event {
        EventKind kind;
        ReportItem item;   // without the merged texts, which do not last
        std::string path;  // of a folder entered or a topic
        CTopicSides sides;
    };

    void Push(EventKind kind, const ReportItem& item, CTopicSides sides = {});

    const CDiffOptions& m_options;
    std::string m_path;
    std::vector<std::size_t> m_pathEnds;  // the length of the path before each open folder
    std::vector<Event> m_events;          // not handed on yet
    std::size_t m_topics = 0;             // among them
};

// Walks a pair into a change list: with `moves` the tree with moves, else the
// plain one, each with the unchanged items when the style shows all.
void WalkChangeList(const CFolderDiff& root, bool differs, const ReportStyle& style,
                    const CMoves* moves, CChangeListSink& sink);
