// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "compare/HelpDiff.h"

// The merged texts of a report's changed topics, made on worker threads ahead
// of the writer, which takes them in the same order. Diffs dominate a report
// of texts that changed much, and each topic's diff is independent of the
// others, so they run on all cores while the output stays in tree order. The
// workers stay at most a window ahead and each topic's texts are dropped once
// written, so memory holds a window of merged texts, not all of them. A record
// that already has its merged texts is used as it is. The workers start only
// once the writer has spent a while diffing, so that a report whose diffs are
// quick (most are) costs no threads at all, and only as many as the rest of
// the diffs, judged by the writer's so far, keeps busy.
class CRegionsAhead {
public:
    using Fields = CTopicDiff::Fields;
    // A changed topic's merged title and text; with both granularities also
    // those of the other one (else null).
    struct Texts {
        const CEditScript* title;
        const CEditScript* text;
        const CEditScript* otherTitle = nullptr;
        const CEditScript* otherText = nullptr;
    };

    // `records` in the order the writer will ask for them, diffed as `options`
    // ask (which must outlive this), and with `bothGranularities` also in the
    // other granularity; at most `threads` workers (none: the writer diffs
    // each topic itself when it gets there).
    CRegionsAhead(std::vector<const CTopicDiff*> records, unsigned threads,
                  const CDiffOptions& options, bool bothGranularities = false);
    ~CRegionsAhead();
    CRegionsAhead(const CRegionsAhead&) = delete;
    CRegionsAhead& operator=(const CRegionsAhead&) = delete;

    // The merged texts of record `index`, which must be the next one not yet
    // released. Lets a failure of its diff through (std::bad_alloc), as the
    // record's own accessor does.
    Texts Get(std::size_t index);
    // Frees the texts of record `index` once written.
    void Release(std::size_t index);

private:
    struct Slot {
        std::unique_ptr<Fields> fields;
        std::unique_ptr<Fields> otherFields;  // in the other granularity
        std::exception_ptr failure;
        bool done = false;
    };

    void Work();
    void StartWorkers(unsigned workers);
    void Make(const CTopicDiff& record, Slot& slot) const;

    std::vector<const CTopicDiff*> m_records;
    const CDiffOptions& m_options;
    CDiffOptions m_otherOptions;  // the same in the other granularity
    bool m_bBoth;
    std::vector<Slot> m_slots;
    std::size_t m_window;
    unsigned m_threads;
    double m_writerDiffSeconds = 0;  // spent by the writer before the workers start
    std::size_t m_writerMade = 0;    // and the topics it made in that time
    std::mutex m_mutex;
    std::condition_variable m_workReady;  // a worker may take the next record
    std::condition_variable m_slotDone;   // the writer's record may be ready
    std::size_t m_next = 0;               // the next record a worker takes
    std::size_t m_written = 0;            // records before this one are released
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

// The cores this process may run on (its affinity), at least 1.
unsigned UsableCores();
