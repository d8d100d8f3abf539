#include "tools/report/ReportRun.h"

#include <memory>
#include <new>
#include <stdexcept>

#include "compare/Matching.h"
#include "loading/HelpLoading.h"
#include "loading/UserMessages.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/ReportWriter.h"

namespace {

constexpr char kWriteFailure[] = "Не удалось записать отчёт";
constexpr char kHelpHint[] = "Справка: orvdiff-report --help";

// One message a line; the loader's messages already end with a line feed.
int Fail(std::ostream& err, const std::string& message) {
    err << message;
    if (message.empty() || message.back() != '\n') {
        err << '\n';
    }
    return kExitTrouble;
}

struct LoadedPair {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
};

// Both files are read before either is parsed, so the first failure reported
// is the one the start dialog would show. The blocks go as soon as both are parsed.
bool LoadPair(const ReportOptions& options, LoadedPair& pair, std::string& error) {
    uint32_t oldLength = 0;
    uint32_t newLength = 0;
    std::unique_ptr<unsigned char[]> oldBytes = ReadWholeFile(options.oldName, oldLength, error);
    if (!oldBytes) {
        return false;
    }
    std::unique_ptr<unsigned char[]> newBytes = ReadWholeFile(options.newName, newLength, error);
    if (!newBytes) {
        return false;
    }
    pair.oldHelp = LoadHelp(oldBytes.get(), oldLength, error);
    if (!pair.oldHelp) {
        return false;
    }
    pair.newHelp = LoadHelp(newBytes.get(), newLength, error);
    return pair.newHelp != nullptr;
}

FieldMarkup ChooseMarkup(ColorMode mode, bool colorByDefault) {
    const bool color = mode == ColorMode::Always || (mode == ColorMode::Auto && colorByDefault);
    return color ? FieldMarkup::Ansi : FieldMarkup::Brackets;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              bool colorByDefault) {
    ReportOptions options;
    std::string error;
    if (!ParseReportArguments(args, options, error)) {
        return Fail(err, error + "\n" + kHelpHint);
    }
    if (options.showHelp || options.showVersion) {
        out << (options.showHelp ? ReportUsage() : "orvdiff-report " ORVDIFF_VERSION "\n");
        out.flush();
        return out ? kExitNoDifference : Fail(err, kWriteFailure);
    }
    if (const char* message = CheckFileNames(options.oldName, options.newName)) {
        return Fail(err, message);
    }

    try {
        LoadedPair pair;
        if (!LoadPair(options, pair, error)) {
            return Fail(err, error);
        }
        CFolderDiff root;
        const bool differs = CompareHelp(pair.oldHelp.get(), pair.newHelp.get(), root);
        const ReportStyle style{options.showAll, ChooseMarkup(options.color, colorByDefault)};
        WriteReport(out, root, differs, style);
        out.flush();
        if (!out) {
            return Fail(err, kWriteFailure);
        }
        return differs ? kExitDifferences : kExitNoDifference;
    } catch (const char* message) {  // the character diff's failures
        return Fail(err, message ? message : "");
    } catch (const std::bad_alloc&) {
        return Fail(err, kOutOfMemoryMessage);
    } catch (const std::exception& e) {
        return Fail(err, e.what());
    }
}
