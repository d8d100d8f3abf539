// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/MergedText.h"

#include <string>
#include <string_view>

#include "viewer/HelpText.h"

namespace {

bool IsBreak(char byte) {
    return byte == '\r' || byte == '\n';
}

}  // namespace

QString DecodeMergedText(const CEditScript& script, std::vector<int>& positions) {
    std::string bytes;
    std::vector<EditKind> kinds;
    for (const CEditRun& run : script.Runs()) {
        bytes += script.Text(run);
        kinds.insert(kinds.end(), run.length, run.kind);
    }
    const std::size_t count = bytes.size();
    positions.assign(count + 1, 0);
    QString text;
    text.reserve(static_cast<qsizetype>(count));

    std::vector<int> runPositions;
    std::size_t i = 0;
    while (i < count) {
        if (!IsBreak(bytes[i])) {
            // A run without breaks decodes as any field's text does.
            std::size_t end = i;
            while (end < count && !IsBreak(bytes[end])) {
                ++end;
            }
            const int base = static_cast<int>(text.size());
            text += DecodeFieldText(std::string_view(bytes).substr(i, end - i), &runPositions);
            for (std::size_t k = i; k < end; ++k) {
                positions[k] = base + runPositions[k - i];
            }
            i = end;
            continue;
        }
        const EditKind kind = kinds[i];
        positions[i] = static_cast<int>(text.size());
        const bool crlf = bytes[i] == '\r' && i + 1 < count && bytes[i + 1] == '\n';
        if (crlf && kinds[i + 1] == kind) {
            if (kind != EditKind::Copy) {
                text += QChar(kBreakSign);
            }
            positions[i + 1] = static_cast<int>(text.size());
            text += QChar('\n');
            i += 2;
        } else if (crlf) {
            // Split between kinds: the "\r" shows, its "\n" makes the break.
            text += QChar(kReturnSign);
            positions[i + 1] = static_cast<int>(text.size());
            if (kinds[i + 1] != EditKind::Copy) {
                text += QChar(kLineFeedSign);
            }
            text += QChar('\n');
            i += 2;
        } else {
            text += QChar(bytes[i] == '\r' ? kReturnSign : kLineFeedSign);
            text += QChar('\n');
            i += 1;
        }
    }
    positions[count] = static_cast<int>(text.size());
    return text;
}
