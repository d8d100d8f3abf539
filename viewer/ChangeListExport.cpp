// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/ChangeListExport.h"

#include <string>
#include <vector>

#include <QSaveFile>

#include "loading/FailureMessage.h"
#include "review/ItemKeyText.h"
#include "segments/ChangeListCsv.h"
#include "segments/ComparisonWords.h"

namespace {

const char* const kReviewedColumn = "reviewed";
const char* const kNoteColumn = "note";

}  // namespace

bool ExportChangeList(const CFolderDiff& root, const CDiffOptions& options,
                      const CReviewMarks& marks, const QString& path, QString& error) {
    std::string csv = "\xEF\xBB\xBF";  // UTF-8, as spreadsheets want it marked
    const std::vector<std::string> trailing{kReviewedColumn, kNoteColumn};
    AppendChangeListHeader(csv, {}, trailing);
    const CMoves noMoves;
    try {
        ForEachItemKey(root, [&](const CDiffItem& item, const CItemKeyWalk& at) {
            if (item.IsFolder() || !at.difference) {
                return;
            }
            const CTopicSides sides = SidesOf(CMoveItem(item, noMoves));
            const CTopicAlignment alignment = AlignTopic(sides.oldTopic, sides.newTopic, options);
            const std::vector<std::string> cells{marks.IsChecked(at.key) ? "1" : "0",
                                                 std::string(marks.GetNote(at.key))};
            CTopicRows rows;
            rows.path = at.path;
            rows.oldTopic = sides.oldTopic;
            rows.newTopic = sides.newTopic;
            rows.alignment = &alignment;
            rows.trailing = cells;
            AppendTopicRows(csv, rows);
        });
    } catch (...) {
        error = QString::fromStdString(FailureMessage(std::current_exception()));
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.data(), static_cast<qint64>(csv.size())) !=
            static_cast<qint64>(csv.size()) ||
        !file.commit()) {
        error = QString::fromUtf8("Не удалось записать %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
