// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Progress.h"

namespace IOLib {

namespace {

thread_local CProgress* t_progress = nullptr;

}  // namespace

CProgressScope::CProgressScope(CProgress& progress) : m_previous(t_progress) {
    t_progress = &progress;
}

CProgressScope::~CProgressScope() {
    t_progress = m_previous;
}

CProgress* CurrentProgress() {
    return t_progress;
}

void ReportBytesRead(uint64_t bytes) {
    if (CProgress* progress = t_progress) {
        progress->AddBytesRead(bytes);
        progress->CheckCancel();
    }
}

void ReportBytesParsed(uint64_t bytes) {
    if (CProgress* progress = t_progress) {
        progress->AddBytesParsed(bytes);
        progress->CheckCancel();
    }
}

void ReportFolderParsed() {
    if (CProgress* progress = t_progress) {
        progress->AddFolderParsed();
        progress->CheckCancel();
    }
}

void ReportFolderCompared() {
    if (CProgress* progress = t_progress) {
        progress->AddFolderCompared();
        progress->CheckCancel();
    }
}

const CProgress* WatchedProgress() {
    return t_progress;
}

void CheckCancelled() {
    if (CProgress* progress = t_progress) {
        progress->CheckCancel();
    }
}

}  // namespace IOLib
