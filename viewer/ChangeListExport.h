// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "compare/HelpDiff.h"
#include "review/ReviewMarks.h"
#include "textdiff/DiffOptions.h"

// Writes the change list of every topic that differs (segments/ChangeListCsv.h)
// with two more columns, "reviewed" (1 or 0) and "note", to `path`, whole or
// not at all, its segments compared as `options` compare texts; false with
// `error` set for the user.
bool ExportChangeList(const CFolderDiff& root, const CDiffOptions& options,
                      const CReviewMarks& marks, const QString& path, QString& error);
