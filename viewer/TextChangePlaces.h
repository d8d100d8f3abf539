// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTextEdit;

// A changed place of a merged text as character positions of the field that
// shows it (see ChangePlaces in textdiff/ChangePlaces.h).
struct CTextPlace {
    int start = 0;
    int end = 0;
    friend bool operator==(const CTextPlace&, const CTextPlace&) = default;
};

// Selects a place in the field and scrolls its start into view.
void SelectPlace(QTextEdit& edit, const CTextPlace& place);
