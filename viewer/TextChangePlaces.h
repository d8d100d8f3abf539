#pragma once

#include <vector>

class QTextDocument;
class QTextEdit;

// A changed place of a merged text: a run of deleted and inserted characters
// with nothing unchanged between them, as character positions of the field.
struct CTextPlace {
    int start = 0;
    int end = 0;
    friend bool operator==(const CTextPlace&, const CTextPlace&) = default;
};

// The changed places of a field that shows a merged text, found by their
// formats (struck through or underlined), in order. A line break between two
// changed characters joins them into one place.
std::vector<CTextPlace> ChangePlaces(const QTextDocument& document);

// Selects a place in the field and scrolls its start into view.
void SelectPlace(QTextEdit& edit, const CTextPlace& place);
