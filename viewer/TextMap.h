// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "textdiff/EditScript.h"

// The two texts of a topic's field, as TEXT_OLD and TEXT_NEW.
enum TextSide { TEXT_OLD = 0, TEXT_NEW = 1 };

// Where the bytes of a field's old and new text stand in the document that
// shows them in one mode: the merged text shows both, the old or the new text
// one, a side of the side-by-side view its own. From it the view selects a
// range of either text, keeps its place when the mode changes, and copies a
// side's own bytes.
class CTextMap {
public:
    CTextMap() = default;
    // A map of the texts that shows none of their bytes yet.
    CTextMap(std::string_view oldText, std::string_view newText);

    // The merged text of a script: positions as DecodeMergedText gives them.
    static CTextMap OfMerged(const CEditScript& script, const std::vector<int>& positions);
    // A topic's own text shown plainly, as the new text: positions as
    // DecodeFieldText gives them.
    static CTextMap OfPlain(std::string_view text, const std::vector<int>& positions);
    // One text of a script shown alone: positions as DecodeFieldText gives them.
    static CTextMap OfText(const CEditScript& script, TextSide side,
                           const std::vector<int>& positions);

    // Byte `byte` of a side shows as the document's characters [start, end).
    void Place(TextSide side, std::uint32_t byte, int start, int end);
    bool Shows(TextSide side, std::uint32_t byte) const;

    // The document's range that shows the bytes [first, last) of a side; where
    // it shows none of them, an empty range where they would stand.
    std::pair<int, int> RangeOf(TextSide side, std::uint32_t first, std::uint32_t last) const;
    // The first byte of a side shown at or after a document position; the
    // side's length when there is none.
    std::uint32_t ByteAt(TextSide side, int position) const;
    // The bytes of a side shown in the document's range [start, end), as a
    // field shows a text (DecodeFieldText).
    QString TextIn(TextSide side, int start, int end) const;

private:
    std::string_view m_texts[2];
    std::vector<int> m_starts[2];  // -1 where a byte does not show
    std::vector<int> m_ends[2];
};
