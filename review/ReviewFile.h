// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file that keeps the review of one pair of help files: the two files'
// content keys and the names they were last opened by, and the marks. A text
// file, one record a line, fields separated by one blank:
//
//   orvdiff-review 1
//   old 0123…(32 hex digits) /path/of/old.zhp
//   new 4567… /path/of/new.zhp
//   item F0:Folder/T0:Topic 1 note%20text
//   …
//   end 2 89abcdef01234567
//
// Each field is escaped so that it holds no blank or line break: a byte below
// 0x21, 0x7F and "%" are written as "%HH"; an empty field is a lone "%". An
// item's flag is 1 when it is checked. The last line gives the number of items
// and the XXH64 hash of every byte before it, so that a file cut short or
// changed by hand is known for damaged.

#include <string>
#include <string_view>

#include "review/ContentKey.h"
#include "review/ReviewMarks.h"

struct CReviewPair {
    CContentKey oldKey;
    CContentKey newKey;
    std::string oldName;  // as the files were opened; shown to the user only
    std::string newName;
    // Whether two pairs are of the same contents, whatever the names.
    bool SameContents(const CReviewPair& other) const {
        return oldKey == other.oldKey && newKey == other.newKey;
    }
};

struct CReviewFile {
    CReviewPair pair;
    CReviewMarks marks;
};

// The file's bytes.
std::string SerializeReview(const CReviewFile& file);

// Reads a file's bytes; false with `error` (where and what is wrong, in the
// user's words) for anything that is not such a file exactly.
bool ParseReview(std::string_view bytes, CReviewFile& file, std::string& error);
