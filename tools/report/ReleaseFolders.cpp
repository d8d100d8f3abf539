// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ReleaseFolders.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "loading/FailureMessage.h"
#include "loading/ReleasePairing.h"
#include "tools/report/CsvReport.h"
#include "tools/report/HtmlReport.h"
#include "tools/report/JsonReport.h"
#include "tools/report/JsonText.h"
#include "tools/report/PairReport.h"
#include "tools/report/PrintableText.h"
#include "tools/report/RegionsAhead.h"
#include "tools/report/ReportRun.h"
#include "tools/report/XliffReport.h"

namespace fs = std::filesystem;

namespace {

// The name by which LoadAndCompare takes an empty help file.
constexpr char kNoFile[] = "/dev/null";

std::string Join(const std::string& dir, const std::string& relative) {
    return (fs::path(dir) / relative).string();
}

// What one entry of the folders gives: its part of the report and its status.
struct EntryReport {
    std::string text;
    std::string error;  // the message of a file that failed
    int status = kExitNoDifference;
    bool done = false;
};

class FolderReport {
public:
    FolderReport(const std::string& oldDir, const std::string& newDir, const ReportOptions& options,
                 const ReportStyle& style)
        : m_oldDir(oldDir), m_newDir(newDir), m_options(options), m_style(style) {}

    void Entry(const CReleaseEntry& entry, int index, EntryReport& report) const {
        if (entry.Failed()) {
            Failed(entry, entry.failure, report);
            return;
        }
        std::ostringstream out;
        const std::string oldPath = Join(m_oldDir, entry.path);
        const std::string newPath = Join(m_newDir, entry.path);
        // A change list counts a file of one side as compared with an empty one:
        // all its words are new, or deleted.
        const bool oneSide = entry.side != CReleaseEntry::Side::Both;
        if (oneSide && !IsChangeList()) {
            report.status = kExitDifferences;
            OneSide(out, entry, entry.side == CReleaseEntry::Side::OldOnly ? oldPath : newPath);
            report.text = out.str();
            return;
        }
        ComparedPair pair;
        pair.findMoves = m_options.moves;
        pair.options = m_options.diff;
        std::string error;
        const bool oldMissing = entry.side == CReleaseEntry::Side::NewOnly;
        const bool newMissing = entry.side == CReleaseEntry::Side::OldOnly;
        if (!LoadAndCompare(oldMissing ? kNoFile : oldPath, newMissing ? kNoFile : newPath, oneSide,
                            pair, error)) {
            Failed(entry, error, report);
            return;
        }
        report.status = pair.differs ? kExitDifferences : kExitNoDifference;
        // The merged texts are made as the pair is written, so a diff may fail here;
        // the pair then stands as a failed one.
        try {
            Header(out, entry, oldPath, newPath, pair.differs);
            WritePairBody(out, pair, m_options.format, m_style, index, entry.path);
            Footer(out);
            report.text = out.str();
        } catch (...) {
            Failed(entry, FailureMessage(std::current_exception()), report);
        }
    }

private:
    // The formats that list segments or count words, for which a file of one
    // side is a comparison too.
    bool IsChangeList() const {
        return m_style.stats || m_options.format == ReportFormat::Xliff ||
               m_options.format == ReportFormat::Csv;
    }

    void Failed(const CReleaseEntry& entry, std::string error, EntryReport& report) const {
        if (!error.empty() && error.back() == '\n') {
            error.pop_back();
        }
        std::ostringstream out;
        Failure(out, entry, error);
        report.status = kExitTrouble;
        report.error = error;
        report.text = out.str();
    }

    void Header(std::ostream& out, const CReleaseEntry& entry, const std::string& oldPath,
                const std::string& newPath, bool differs) const {
        switch (m_options.format) {
            case ReportFormat::Text:
                if (entry.side == CReleaseEntry::Side::Both) {
                    out << "=== " << TerminalSafe(oldPath) << ' ' << TerminalSafe(newPath) << '\n';
                } else {
                    OneSide(out, entry,
                            entry.side == CReleaseEntry::Side::OldOnly ? oldPath : newPath);
                }
                break;
            case ReportFormat::Json: {
                std::string head = "{\"path\":";
                AppendJsonUtf8String(head, entry.path);
                head += entry.side == CReleaseEntry::Side::Both      ? ",\"status\":\"compared\","
                        : entry.side == CReleaseEntry::Side::OldOnly ? ",\"status\":\"old-only\","
                                                                     : ",\"status\":\"new-only\",";
                out << head;
                break;
            }
            case ReportFormat::Xliff:
                WriteXliffFileStart(out, entry.path, entry.path);
                break;
            case ReportFormat::Csv:
                break;
            case ReportFormat::Html:
                WriteHtmlLine(out, differs ? "pair differs" : "pair",
                              "=== " + oldPath + " " + newPath, true);
                break;
        }
    }

    void Footer(std::ostream& out) const {
        if (m_options.format == ReportFormat::Json) {
            out << '}';
        } else if (m_options.format == ReportFormat::Xliff) {
            WriteXliffFileEnd(out);
        }
    }

    void OneSide(std::ostream& out, const CReleaseEntry& entry, const std::string& path) const {
        const bool old = entry.side == CReleaseEntry::Side::OldOnly;
        switch (m_options.format) {
            case ReportFormat::Text:
                out << (old ? "--- только в старой: " : "+++ только в новой: ")
                    << TerminalSafe(path) << '\n';
                break;
            case ReportFormat::Json: {
                std::string item = "{\"path\":";
                AppendJsonUtf8String(item, entry.path);
                item += old ? ",\"status\":\"old-only\"}" : ",\"status\":\"new-only\"}";
                out << item;
                break;
            }
            case ReportFormat::Html:
                WriteHtmlLine(out, old ? "line removed" : "line added",
                              (old ? "--- только в старой: " : "+++ только в новой: ") + path,
                              false);
                break;
            case ReportFormat::Xliff:
            case ReportFormat::Csv:
                break;  // compared with an empty file instead
        }
    }

    void Failure(std::ostream& out, const CReleaseEntry& entry, const std::string& error) const {
        switch (m_options.format) {
            case ReportFormat::Text:
                out << "!!! " << TerminalSafe(entry.path) << ": " << TerminalSafe(error) << '\n';
                break;
            case ReportFormat::Json: {
                std::string item = "{\"path\":";
                AppendJsonUtf8String(item, entry.path);
                item += ",\"status\":\"error\",\"message\":";
                AppendJsonUtf8String(item, error);
                item += '}';
                out << item;
                break;
            }
            case ReportFormat::Html:
                WriteHtmlLine(out, "line failed", "!!! " + entry.path + ": " + error, false);
                break;
            case ReportFormat::Xliff:
            case ReportFormat::Csv:
                break;  // a change list lists segments only; the message goes to stderr
        }
    }

    const std::string& m_oldDir;
    const std::string& m_newDir;
    const ReportOptions& m_options;
    const ReportStyle& m_style;
};

}  // namespace

int ReportFolders(const std::string& oldDir, const std::string& newDir,
                  const ReportOptions& options, const ReportStyle& style, std::ostream& out,
                  std::ostream& err) {
    std::vector<CReleaseEntry> entries;
    std::string error;
    if (!PairReleaseFolders(oldDir, newDir, entries, error)) {
        err << TerminalLine(error);
        return kExitTrouble;
    }
    // The pairs share the cores: each pair's diffs get what the pairs leave.
    const unsigned cores = UsableCores();
    const auto workerCount = static_cast<unsigned>(std::min<std::size_t>(cores, entries.size()));
    ReportStyle pairStyle = style;
    pairStyle.diffThreads = workerCount > 0 && cores / workerCount > 1 ? cores / workerCount : 0;
    const FolderReport folderReport(oldDir, newDir, options, pairStyle);
    std::vector<EntryReport> reports(entries.size());
    std::mutex mutex;
    std::condition_variable ready;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < entries.size(); i = next++) {
            EntryReport report;
            folderReport.Entry(entries[i], static_cast<int>(i), report);
            std::lock_guard lock(mutex);
            reports[i] = std::move(report);
            reports[i].done = true;
            ready.notify_all();
        }
    };
    std::vector<std::jthread> workers;
    try {
        for (unsigned t = 0; t < workerCount; ++t) {
            workers.emplace_back(work);
        }
    } catch (const std::exception&) {
        // Fewer workers share the pairs; with none, the loop below compares
        // each pair itself before writing it.
    }

    if (options.format == ReportFormat::Json) {
        WriteJsonDocumentStart(out, oldDir, newDir, options.moves, options.diff, options.rulesFile);
        out << "\"files\":[";
    } else if (options.format == ReportFormat::Html) {
        WriteHtmlPageStart(out, oldDir, newDir, options.moves, options.diff);
    } else if (options.format == ReportFormat::Xliff) {
        WriteXliffDocumentStart(out);
    } else if (options.format == ReportFormat::Csv) {
        WriteCsvHeader(out, true);
    }
    int status = kExitNoDifference;
    int failed = 0;
    bool differs = false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EntryReport report;
        if (workers.empty()) {
            folderReport.Entry(entries[i], static_cast<int>(i), report);
        } else {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return reports[i].done; });
            report = std::move(reports[i]);
            reports[i].text.clear();
        }
        if (options.format == ReportFormat::Json && i > 0) {
            out << ',';
        }
        out << report.text;
        if (!report.error.empty() || report.status == kExitTrouble) {
            ++failed;
            // The pair's relative path, as on the report's own "!!!" line: the
            // message does not say which of the two files it is about.
            err << TerminalSafe(entries[i].path) << ": " << TerminalSafe(report.error) << '\n';
        }
        differs = differs || report.status == kExitDifferences;
        status = std::max(status, report.status);
    }
    workers.clear();
    if (options.format == ReportFormat::Json) {
        out << "],\"differs\":" << (differs ? "true" : "false") << ",\"failed\":" << failed
            << "}\n";
    } else if (options.format == ReportFormat::Html) {
        WriteHtmlLine(out, "summary",
                      "Файлов: " + std::to_string(entries.size()) +
                          ", не удалось сравнить: " + std::to_string(failed),
                      false);
        WriteHtmlPageEnd(out, options.moves, options.diff.SetsAside());
    } else if (options.format == ReportFormat::Xliff) {
        WriteXliffDocumentEnd(out);
    }
    return status;
}
