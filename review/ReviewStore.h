// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the reviews are kept: one file per pair of help files in a folder
// the caller names (the program passes its data folder), named by the two
// files' content keys, so that renaming a file keeps its review and a changed
// file starts another. Files are written whole and atomically (a temporary
// file, fsync, rename); one that is damaged is reported and never written
// over, unless the user has it set aside.

#include <string>

#include "review/ReviewFile.h"

enum class ReviewOpening {
    Fresh,         // no review of these contents yet
    Loaded,        // the review of these contents
    OtherVersion,  // none of these contents, but one of the same names (the files changed)
    Damaged,       // the file of these contents cannot be read
};

struct CReviewOpened {
    ReviewOpening state = ReviewOpening::Fresh;
    // For the user (UTF-8): what was found, for OtherVersion and Damaged.
    std::string message;
    // OtherVersion: that review, which CarryOver can take over.
    CReviewFile other;
};

class CReviewStore {
public:
    CReviewStore(std::string folder, CReviewPair pair);

    // Reads the review of the pair into `marks` (emptied first).
    CReviewOpened Open(CReviewMarks& marks);
    // Writes the marks; false with `error` set (for the user) when the file
    // cannot be written, or when it was found damaged and not set aside. An
    // empty review still writes its file, so that clearing every mark holds.
    bool Save(const CReviewMarks& marks, std::string& error);
    // Renames a damaged file to NAME.damaged (NAME.damaged-2, … when taken),
    // so that saving starts a new one and the old bytes stay for whoever wants them.
    bool SetAsideDamaged(std::string& error);

    // The file of this pair's review.
    const std::string& GetPath() const { return m_path; }

private:
    std::string m_folder;
    CReviewPair m_pair;
    std::string m_path;
    bool m_damaged = false;
};

// The file name of a pair's review: OLDKEY-NEWKEY.review.
std::string ReviewFileName(const CReviewPair& pair);

// Takes over every mark and note of another version's review: items keep
// their keys through most edits (paths of labels), and the marks of items
// that are gone match nothing.
void CarryOver(const CReviewFile& other, CReviewMarks& marks);
