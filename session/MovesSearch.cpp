// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MovesSearch.h"

#include <utility>

#include "compare/MoveDetection.h"
#include "loading/WorkerThread.h"

// What the thread and the owner share. The members go in reverse order, so
// that the moves found go before the comparison they point into.
struct CMovesSearch::Job {
    IOLib::CProgress progress;
    std::shared_ptr<const CHelpComparison> comparison;
    std::unique_ptr<CMoves> found;  // written by the thread before it hands on its end
    std::exception_ptr failure;
    Done done;  // called on the owner's thread only
};

void CMovesSearch::DetectAll(const CHelpComparison& comparison, CMoves& moves) {
    DetectMoves(*comparison.oldHelp, *comparison.newHelp, comparison.rootDiff, moves);
}

CMovesSearch::CMovesSearch(std::shared_ptr<const CHelpComparison> comparison, const Search& search,
                           const CMailbox& mailbox, Done done)
    : m_job(std::make_shared<Job>()) {
    m_job->comparison = std::move(comparison);
    m_job->done = std::move(done);
    StartDetachedThread([job = m_job, search = search ? search : Search(DetectAll), mailbox] {
        {
            const IOLib::CProgressScope watched(job->progress);
            auto found = std::make_unique<CMoves>();
            try {
                search(*job->comparison, *found);
                job->found = std::move(found);
            } catch (const IOLib::CCancelled&) {
            } catch (...) {
                job->failure = std::current_exception();
            }
        }
        const bool handedOn = mailbox.Send([job] {
            // Cancelled since, the owner wants nothing of it.
            if (!job->progress.IsCancelled()) {
                job->done(std::move(job->found), job->failure);
            }
        });
        if (!handedOn) {
            job->found.reset();
        }
        // The thread's share of the comparison ends here, so that a comparison
        // whose owner has gone is freed on this thread.
        job->comparison.reset();
    });
}

CMovesSearch::~CMovesSearch() {
    Cancel();
}

void CMovesSearch::Cancel() {
    m_job->progress.Cancel();
}
