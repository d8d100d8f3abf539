// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "compare/HelpComparison.h"
#include "compare/MoveRecords.h"
#include "iolib/Progress.h"
#include "session/Mailbox.h"

// The search for the moves of a comparison on a thread of its own. The thread
// shares the comparison it reads, so that it may outlive whoever started it:
// nobody ever waits for it. Cancelled, it stops at the search's next check;
// its end is handed to the owner's thread through a mailbox.
class CMovesSearch {
public:
    // The search itself, run on the thread with the search's progress as the
    // one its checks watch (IOLib::CheckCancelled); DetectMoves by default.
    using Search = std::function<void(const CHelpComparison& comparison, CMoves& moves)>;
    // The end, on the owner's thread: the moves found, or null when the search
    // was cancelled or failed (then `failure` holds what it threw).
    using Done = std::function<void(std::unique_ptr<CMoves> found, std::exception_ptr failure)>;

    static void DetectAll(const CHelpComparison& comparison, CMoves& moves);

    // Starts the thread; `done` is called once, through `mailbox`, unless the
    // search was cancelled or the mailbox closed first. Throws
    // std::system_error when no thread can be started.
    CMovesSearch(std::shared_ptr<const CHelpComparison> comparison, const Search& search,
                 const CMailbox& mailbox, Done done);
    // Cancels the search; does not wait for it.
    ~CMovesSearch();
    CMovesSearch(const CMovesSearch&) = delete;
    CMovesSearch& operator=(const CMovesSearch&) = delete;

    void Cancel();

private:
    struct Job;
    std::shared_ptr<Job> m_job;
};
