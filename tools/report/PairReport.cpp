// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/PairReport.h"

#include <exception>
#include <utility>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "loading/FailureMessage.h"
#include "loading/HelpPairLoading.h"
#include "tools/report/CsvReport.h"
#include "tools/report/HtmlReport.h"
#include "tools/report/JsonReport.h"
#include "tools/report/StatsReport.h"
#include "tools/report/XliffReport.h"

bool LoadAndCompare(const std::string& oldName, const std::string& newName, bool nullIsEmpty,
                    ComparedPair& pair, std::string& error) {
    try {
        CHelpPair loaded;
        if (!LoadHelpPair(oldName, newName, loaded, error,
                          nullIsEmpty ? NullDevice::EmptyHelp : NullDevice::Refused)) {
            return false;
        }
        pair.oldHelp = std::move(loaded.oldHelp);
        pair.newHelp = std::move(loaded.newHelp);
        pair.differs =
            CompareHelp(pair.oldHelp.get(), pair.newHelp.get(), pair.rootDiff, pair.options);
        if (pair.findMoves) {
            DetectMoves(*pair.oldHelp, *pair.newHelp, pair.rootDiff, pair.moves, pair.options);
        }
        return true;
    } catch (...) {
        error = FailureMessage(std::current_exception());
    }
    return false;
}

void WritePairBody(std::ostream& out, const ComparedPair& pair, ReportFormat format,
                   const ReportStyle& style, int pairIndex, std::string_view path) {
    const CMoves* moves = pair.findMoves ? &pair.moves : nullptr;
    if (style.stats) {
        // Without the search for moves the list of moves is empty.
        const CComparisonWords words =
            CountComparisonWords(pair.rootDiff, pair.moves, style.diffOptions);
        if (format == ReportFormat::Json) {
            WriteStatsJson(out, pair.differs, words);
        } else {
            WriteStatsText(out, words);
        }
        return;
    }
    WriteTreeBody(out, format, pair.rootDiff, pair.differs, style, pairIndex, moves, path);
}

void WriteTreeBody(std::ostream& out, ReportFormat format, const CFolderDiff& root, bool differs,
                   const ReportStyle& style, int pairIndex, const CMoves* moves,
                   std::string_view path) {
    switch (format) {
        case ReportFormat::Text:
            WriteReport(out, root, differs, style, moves);
            break;
        case ReportFormat::Json:
            WriteJsonPair(out, root, differs, style, moves);
            break;
        case ReportFormat::Html:
            WriteHtmlPair(out, root, differs, style, pairIndex, moves);
            break;
        case ReportFormat::Xliff:
            WriteXliffBody(out, root, differs, style, moves);
            break;
        case ReportFormat::Csv:
            WriteCsvPair(out, root, differs, style, moves, path);
            break;
    }
}
