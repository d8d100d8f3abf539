#include "viewer/TextChangePlaces.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

bool IsChanged(const QTextCharFormat& format) {
    return format.fontStrikeOut() || format.fontUnderline();
}

}  // namespace

std::vector<CTextPlace> ChangePlaces(const QTextDocument& document) {
    std::vector<CTextPlace> places;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        bool firstInBlock = true;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int start = fragment.position();
            const int end = start + fragment.length();
            const bool changed = IsChanged(fragment.charFormat());
            if (changed) {
                // Joined to the place before when only a line break lies between.
                const bool joins =
                    !places.empty() &&
                    (places.back().end == start ||
                     (firstInBlock && places.back().end == start - 1 && start == block.position()));
                if (joins) {
                    places.back().end = end;
                } else {
                    places.push_back(CTextPlace{start, end});
                }
            }
            firstInBlock = false;
        }
    }
    return places;
}

void SelectPlace(QTextEdit& edit, const CTextPlace& place) {
    QTextCursor cursor(edit.document());
    cursor.setPosition(place.end);
    cursor.setPosition(place.start, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    edit.ensureCursorVisible();
}
