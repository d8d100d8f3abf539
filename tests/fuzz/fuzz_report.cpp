// SPDX-License-Identifier: GPL-3.0-or-later
// Builds two small help trees from the input, with names, titles and texts over
// every byte value, compares them and writes the text report in brackets and
// in colour, with and without --all and context. Whatever the files hold, the
// report must be valid UTF-8, hold no control byte other than the line feed
// (and, in colour, the report's own SGR sequences), and show at least one
// marker for every changed topic, in characters and (every other input) in
// words. The JSON report must parse; with the moves
// found in the pair, it must show each end of every move once, and the HTML
// page with them must be valid UTF-8. The input taken as a file name must
// come out of TerminalSafe as one line of valid UTF-8 with no control
// character, separator or bidirectional control.
//
// Input: a stream of operations, one byte each, most followed by bytes of
// argument. The first "switch" operation ends the old tree and starts the new.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "tests/tools/HelpTree.h"
#include "textdiff/CharDiff.h"
#include "tools/report/HtmlReport.h"
#include "tools/report/JsonReport.h"
#include "tools/report/PrintableText.h"
#include "tools/report/ReportWriter.h"

namespace {

using TestTrees::Node;

constexpr unsigned kMaxFuzzDepth = 16;
constexpr std::size_t kMaxBytes = 24;
constexpr std::string_view kSgrSequences[] = {"\x1b[9;31m", "\x1b[4;34m", "\x1b[0m"};

[[noreturn]] void Fail(const char* what, const std::string& report) {
    std::fprintf(stderr, "fuzz_report: %s\n%s\n", what, report.c_str());
    std::abort();
}

// Takes up to `most` bytes after a length byte; a few keys and names repeat so
// that topics and folders pair up.
std::string Bytes(const uint8_t*& p, const uint8_t* end, std::size_t most) {
    if (p >= end) {
        return {};
    }
    const std::size_t n =
        std::min<std::size_t>({*p++ % (most + 1), kMaxBytes, static_cast<std::size_t>(end - p)});
    std::string bytes(reinterpret_cast<const char*>(p), n);
    p += n;
    return bytes;
}

const uint8_t* ReadTree(const uint8_t* p, const uint8_t* end, Node& root) {
    std::vector<Node*> path{&root};
    while (p < end) {
        const uint8_t op = *p++;
        switch (op % 5) {
            case 0:  // open a folder: one of a few names, or any bytes
                if (path.size() < kMaxFuzzDepth) {
                    std::string name = op & 0x80 ? Bytes(p, end, 4) : std::string(1, 'A' + op % 3);
                    path.back()->folders.push_back(Node{name, {}, {}});
                    path.push_back(&path.back()->folders.back());
                }
                break;
            case 1:  // close it
                if (path.size() > 1) {
                    path.pop_back();
                }
                break;
            case 2:  // a topic: a repeating key and any bytes for the rest
            case 3: {
                std::string title(1, 'x' + op % 3);
                title += Bytes(p, end, 8);
                std::string text = Bytes(p, end, kMaxBytes);
                path.back()->topics.emplace_back(title, text);
                break;
            }
            default:
                return p;
        }
    }
    return end;
}

std::size_t ChangedTopics(const CFolderDiff& record) {
    std::size_t n = record.m_changedElements.size();
    for (const CFolderDiff& sub : record.m_changedGroups) {
        n += ChangedTopics(sub);
    }
    return n;
}

// With `oneLine`, neither a line feed nor a character that breaks or reorders
// a line may stand in `report` either.
void CheckUtf8AndControls(const std::string& report, bool colour, bool oneLine = false) {
    for (std::size_t i = 0; i < report.size();) {
        const auto c = static_cast<unsigned char>(report[i]);
        if (c == 0x1b) {
            bool own = false;
            for (const std::string_view sgr : kSgrSequences) {
                if (colour && std::string_view(report).substr(i).starts_with(sgr)) {
                    i += sgr.size();
                    own = true;
                    break;
                }
            }
            if (!own) {
                Fail("an escape byte that is not the report's own", report);
            }
            continue;
        }
        if ((c < 0x20 && (c != '\n' || oneLine)) || c == 0x7f) {
            Fail("a control byte in the report", report);
        }
        std::size_t length = c < 0x80                 ? 1
                             : c >= 0xC2 && c <= 0xDF ? 2
                             : c >= 0xE0 && c <= 0xEF ? 3
                             : c >= 0xF0 && c <= 0xF4 ? 4
                                                      : 0;
        if (length == 0 || i + length > report.size()) {
            Fail("not UTF-8", report);
        }
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(report[i + k]);
            if ((b & 0xC0) != 0x80) {
                Fail("not UTF-8", report);
            }
            code = code << 6 | (b & 0x3F);
        }
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            Fail("not UTF-8", report);
        }
        if (code >= 0x80 && code <= 0x9F) {
            Fail("a C1 control in the report", report);
        }
        if (oneLine && ((code >= 0x2028 && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069))) {
            Fail("a separator or bidirectional control in a name", report);
        }
        i += length;
    }
}

// A changed topic's fields are the lines from its "title: " line on that are
// indented at least as deep; no later item is indented that deep.
void CheckEveryChangedTopicIsMarked(const std::string& report, bool colour,
                                    std::size_t changedTopics) {
    std::vector<std::string_view> lines;
    for (std::size_t at = 0; at < report.size();) {
        const std::size_t end = report.find('\n', at);
        lines.push_back(std::string_view(report).substr(at, end - at));
        at = end + 1;
    }
    const std::string_view open[] = {colour ? kSgrSequences[0] : "[-",
                                     colour ? kSgrSequences[1] : "{+"};
    std::size_t topics = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t indent = lines[i].find_first_not_of(' ');
        if (indent == std::string_view::npos || !lines[i].substr(indent).starts_with("title: ")) {
            continue;
        }
        ++topics;
        bool marked = false;
        for (std::size_t k = i; k < lines.size(); ++k) {
            if (k > i && lines[k].find_first_not_of(' ') < indent) {
                break;
            }
            marked = marked || lines[k].find(open[0]) != std::string_view::npos ||
                     lines[k].find(open[1]) != std::string_view::npos;
        }
        if (!marked) {
            Fail("a changed topic shows no marker", report);
        }
    }
    if (topics != changedTopics) {
        Fail("not every changed topic has its fields", report);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = (InstallDiffAllocator(), true);
    (void)installed;
    CheckUtf8AndControls(TerminalSafe(std::string_view(reinterpret_cast<const char*>(data), size)),
                         false, true);
    Node oldRoot{"R", {}, {}};
    Node newRoot{"R", {}, {}};
    const uint8_t* rest = ReadTree(data, data + size, oldRoot);
    ReadTree(rest, data + size, newRoot);
    auto oldHelp = TestTrees::BuildHelp(oldRoot);
    auto newHelp = TestTrees::BuildHelp(newRoot);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    const std::size_t changedTopics = ChangedTopics(root);
    const CDiffOptions options =
        CDiffOptions{}.With(size % 4 < 2 ? DiffGranularity::Word : DiffGranularity::Character);
    for (const bool colour : {false, true}) {
        for (const int context : {0, kWholeText}) {
            const ReportStyle style{size % 2 == 0,
                                    colour ? FieldMarkup::Ansi : FieldMarkup::Brackets, context, 0,
                                    options};
            std::ostringstream out;
            WriteReport(out, root, differs, style);
            const std::string report = out.str();
            CheckUtf8AndControls(report, colour);
            CheckEveryChangedTopicIsMarked(report, colour, changedTopics);
        }
    }
    std::ostringstream json;
    json << '{';
    WriteJsonPair(json, root, differs,
                  ReportStyle{true, FieldMarkup::Brackets, kWholeText, 0, options});
    json << '}';
    if (!nlohmann::json::accept(json.str())) {
        Fail("the JSON report does not parse", json.str());
    }

    CMoves moves;
    DetectMoves(*oldHelp, *newHelp, root, moves);
    std::ostringstream movesJson;
    WriteJsonDocumentStart(movesJson, "old", "new", true);
    WriteJsonPair(movesJson, root, differs, ReportStyle{true, FieldMarkup::Brackets, 3, 0}, &moves);
    movesJson << '}';
    const auto document = nlohmann::json::parse(movesJson.str(), nullptr, false);
    if (document.is_discarded()) {
        Fail("the JSON report with moves does not parse", movesJson.str());
    }
    std::size_t ends[2] = {};
    const auto count = [&](const auto& self, const nlohmann::json& node) -> void {
        const std::string& state = node.at("state").get_ref<const std::string&>();
        ends[0] += state == "moved-away";
        ends[1] += state == "moved-here";
        if (node.contains("children")) {
            for (const nlohmann::json& child : node.at("children")) {
                self(self, child);
            }
        }
    };
    count(count, document.at("root"));
    const std::size_t moveCount = moves.GetTopicMoves().size() + moves.GetFolderMoves().size();
    if (ends[0] != moveCount || ends[1] != moveCount) {
        Fail("not every move shows both of its ends once", movesJson.str());
    }
    std::ostringstream page;
    WriteHtmlPageStart(page, "old", "new", true);
    WriteHtmlPair(page, root, differs, ReportStyle{size % 2 == 0, FieldMarkup::Brackets, 3, 0}, 0,
                  &moves);
    WriteHtmlPageEnd(page, true);
    try {
        (void)nlohmann::json(page.str()).dump();
    } catch (const nlohmann::json::exception&) {
        Fail("the HTML page with moves is not UTF-8", page.str());
    }
    return 0;
}
