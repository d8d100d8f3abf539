// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ReportRun.h"

#include <exception>
#include <filesystem>
#include <system_error>

#include "compare/RuleFile.h"
#include "loading/FailureMessage.h"
#include "loading/UserMessages.h"
#include "tools/report/PairReport.h"
#include "tools/report/PrintableText.h"
#include "tools/report/RegionsAhead.h"
#include "tools/report/ReleaseFolders.h"
#include "tools/report/ReportDocument.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/ReportWriter.h"

namespace {

constexpr char kWriteFailure[] = "Не удалось записать отчёт";
constexpr char kHelpHint[] = "Справка: orvdiff-report --help";

// One message, one line: what came from outside (names, arguments) cannot
// reach the terminal raw, nor start a line of its own.
int Fail(std::ostream& err, const std::string& message) {
    err << TerminalLine(message);
    return kExitTrouble;
}

int Fail(std::ostream& err, std::exception_ptr failure) {
    return Fail(err, FailureMessage(failure));
}

FieldMarkup ChooseMarkup(ColorMode mode, bool colorByDefault) {
    const bool color = mode == ColorMode::Always || (mode == ColorMode::Auto && colorByDefault);
    return color ? FieldMarkup::Ansi : FieldMarkup::Brackets;
}

bool IsDirectory(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_directory(name, ec);
}

void WriteSinglePair(std::ostream& out, const ComparedPair& pair, const ReportOptions& options,
                     const ReportStyle& style) {
    const std::string& oldName = options.gitExternalDiff ? options.gitPath : options.oldName;
    const std::string& newName = options.gitExternalDiff ? options.gitPath : options.newName;
    if (options.format == ReportFormat::Text && options.gitExternalDiff) {
        out << "=== " << TerminalSafe(options.gitPath) << '\n';
    }
    WriteReportDocument(out, options.format, oldName, newName, options.moves, options.diff,
                        options.rulesFile,
                        [&] { WritePairBody(out, pair, options.format, style, 0); });
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool colorByDefault) {
    ReportOptions options;
    std::string error;
    if (!ParseReportArguments(args, options, error)) {
        Fail(err, error);
        return Fail(err, kHelpHint);
    }
    if (options.showHelp || options.showVersion) {
        out << (options.showHelp ? ReportUsage() : "orvdiff-report " ORVDIFF_VERSION "\n");
        out.flush();
        return out ? kExitNoDifference : Fail(err, kWriteFailure);
    }
    if (!options.rulesFile.empty()) {
        options.diff.rules = ReadRulesFile(options.rulesFile, error);
        if (!options.diff.rules) {
            return Fail(err, error);
        }
    }
    // git names both sides of a new or deleted file /dev/null, so the names may match.
    if (!options.gitExternalDiff) {
        if (const char* message = CheckFileNames(options.oldName, options.newName)) {
            return Fail(err, message);
        }
    }
    const ReportStyle style{options.showAll, ChooseMarkup(options.color, colorByDefault),
                            options.context, UsableCores(),
                            options.diff,    options.stats};

    if (!options.gitExternalDiff && IsDirectory(options.oldName) && IsDirectory(options.newName)) {
        const int status =
            ReportFolders(options.oldName, options.newName, options, style, out, err);
        out.flush();
        return out ? status : Fail(err, kWriteFailure);
    }

    ComparedPair pair;
    pair.findMoves = options.moves;
    pair.options = options.diff;
    if (!LoadAndCompare(options.oldName, options.newName, options.gitExternalDiff, pair, error)) {
        return Fail(err, error);
    }
    // The merged texts are made as the report is written, so a diff may fail here.
    try {
        WriteSinglePair(out, pair, options, style);
    } catch (...) {
        out.flush();
        return Fail(err, std::current_exception());
    }
    out.flush();
    if (!out) {
        return Fail(err, kWriteFailure);
    }
    // git stops at an external diff that does not exit with 0.
    if (options.gitExternalDiff) {
        return kExitNoDifference;
    }
    return pair.differs ? kExitDifferences : kExitNoDifference;
}
