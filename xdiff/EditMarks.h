// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A script as marks: which old records it deletes and which new ones it
// inserts. The records without a mark are matched in order.
struct CEditMarks {
    char* m_pDeleted;   // one flag per old record
    char* m_pInserted;  // one flag per new record
};
