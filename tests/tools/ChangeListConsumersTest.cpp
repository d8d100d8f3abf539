// SPDX-License-Identifier: GPL-3.0-or-later
// The change list as the programs that read it see it: XLIFF read by
// translate-toolkit and checked against the schema of the XLIFF we write with
// xmllint, CSV read by Python's csv module. Every segment's text must come
// back byte for byte, whatever bytes the help file holds.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "compare/LabelPath.h"
#include "iolib/Cp1251.h"
#include "segments/ChangedWords.h"
#include "segments/ExchangeText.h"
#include "segments/TopicSegments.h"
#include "tests/segments/Cp1251Text.h"
#include "tests/support/TempFile.h"
#include "tests/tools/HelpTree.h"
#include "textdiff/CharDiff.h"
#include "textdiff/WordTokens.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

using TestText::Cp;
using TestTrees::Node;

const std::string kTool = ORVDIFF_REPORT_TOOL;
const std::string kPython = "/usr/bin/python3";
const std::string kScripts = ORVDIFF_CHANGE_LIST_SCRIPTS;
constexpr int kSkipped = 77;

std::string Quoted(const std::string& arg) {
    std::string quoted = "'";
    for (const char c : arg) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Runs a command, its output to `out`; the exit status.
int RunCommand(const std::vector<std::string>& argv, const std::string& out) {
    std::string command;
    for (const std::string& arg : argv) {
        command += Quoted(arg) + " ";
    }
    command += "> " + Quoted(out) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Text as a consumer gives it back (UTF-8), as Windows-1251 bytes again: the
// control pictures are the control bytes they stand for.
std::string BackToBytes(const std::string& utf8) {
    std::string bytes;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string character = utf8.substr(i, length);
        char32_t code = 0;
        if (length == 3) {
            code = ((lead & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        }
        if (code >= kFirstControlPicture && code < kFirstControlPicture + 0x20) {
            bytes += static_cast<char>(code - kFirstControlPicture);
        } else {
            std::string one;
            EXPECT_TRUE(IOLib::Utf8ToCp1251(character, one)) << character;
            bytes += one;
        }
        i += length;
    }
    return bytes;
}

// Two releases with every kind of change and the bytes that are hard to carry:
// markup signs, quotes, CR and LF alone, controls, the zero byte, 0x98, DEL,
// and texts that a spreadsheet would take for formulas.
const std::string kControls = std::string(
                                  "a\x01"
                                  "b\x1F\tc\x98"
                                  "d\x7F\"q\" & <k>",
                                  18) +
                              std::string(1, '\0') + "z";
Node OldTree() {
    return {
        "",
        {{Cp("Глава & <1>"),
          {},
          {{Cp("Раздел Заголовок раздела"),
            Cp("Первый абзац не меняется.\r\nВторой абзац «старый» & <тег>.\r\nУдаляемый "
               "абзац.\r\n\r\nДлинный абзац, в котором есть два предложения и много слов. "
               "Второе предложение остаётся без изменений.")},
           {Cp("Формулы"), Cp("=SUM(A1:A3)\r\n-пункт списка\r\n+7 495 000\r\n@имя\r\n'кавычка")},
           {"Controls x", kControls + "\rlone CR\nlone LF"},
           {Cp("Старый раздел"), Cp("Его больше нет.")}}}},
        {}};
}
Node NewTree() {
    return {
        "",
        {{Cp("Глава & <1>"),
          {},
          {{Cp("Раздел Заголовок раздела!"),
            Cp("Первый абзац не меняется.\r\nВторой абзац «новый» & <тег>.\r\nНовый абзац."
               "\r\n\r\nДлинный абзац, в котором есть два предложения и очень много слов. "
               "Второе предложение остаётся без изменений.")},
           {Cp("Формулы"), Cp("=SUM(A1:A4)\r\n-пункт списка!\r\n+7 495 001\r\n@имя2\r\n'кавычка2")},
           {"Controls x", kControls + "!\rlone CR\nlone LF"}}},
         {Cp("Новая глава"), {}, {{Cp("Новый раздел"), Cp("Весь текст нов.")}}}},
        {}};
}

struct Pair {
    TestSupport::TempDir dir;
    std::unique_ptr<IOLib::Help> oldHelp = TestTrees::BuildHelp(OldTree());
    std::unique_ptr<IOLib::Help> newHelp = TestTrees::BuildHelp(NewTree());
    std::string oldFile = dir.Write("old.zhp", HelpToBytes(*oldHelp));
    std::string newFile = dir.Write("new.zhp", HelpToBytes(*newHelp));
    std::map<std::string, const IOLib::Topic*> oldTopics;
    std::map<std::string, const IOLib::Topic*> newTopics;

    Pair() {
        InstallDiffAllocator();
        TestTrees::TopicsByPath(oldHelp->root, "", oldTopics);
        TestTrees::TopicsByPath(newHelp->root, "", newTopics);
    }

    // Every topic path of either file.
    std::set<std::string> Paths() const {
        std::set<std::string> paths;
        for (const auto& [path, topic] : oldTopics) {
            paths.insert(path);
        }
        for (const auto& [path, topic] : newTopics) {
            paths.insert(path);
        }
        return paths;
    }
    const IOLib::Topic* Old(const std::string& path) const {
        const auto it = oldTopics.find(path);
        return it == oldTopics.end() ? nullptr : it->second;
    }
    const IOLib::Topic* New(const std::string& path) const {
        const auto it = newTopics.find(path);
        return it == newTopics.end() ? nullptr : it->second;
    }
};

// The path of the consumers' files: the labels of HelpTree's path, escaped.
std::string LabelPath(const std::string& slashed) {
    std::string path;
    for (std::size_t start = 0; start <= slashed.size();) {
        const std::size_t end = std::min(slashed.find('/', start), slashed.size());
        AppendPathLabel(path, slashed.substr(start, end - start));
        start = end + 1;
    }
    return path;
}

struct Segment {
    std::string field;
    std::uint32_t number;
    SegmentState state;
    int similarity;
    std::string oldText;
    std::string newText;
};

// What the alignment of each topic says the change list holds, by path.
std::map<std::string, std::vector<Segment>> Expected(const Pair& pair) {
    std::map<std::string, std::vector<Segment>> expected;
    for (const std::string& path : pair.Paths()) {
        const IOLib::Topic* oldTopic = pair.Old(path);
        const IOLib::Topic* newTopic = pair.New(path);
        const CTopicAlignment alignment = AlignTopic(oldTopic, newTopic, CDiffOptions());
        for (const FieldKind kind : {FieldKind::Title, FieldKind::Text}) {
            const CFieldAlignment& field =
                kind == FieldKind::Title ? alignment.title : alignment.text;
            for (const CSegmentStep& step : field.steps) {
                Segment s{kind == FieldKind::Title ? "title" : "text",
                          0,
                          step.state,
                          step.similarity,
                          "",
                          ""};
                if (step.oldIndex != CSegmentStep::kNone) {
                    s.oldText = field.oldSegments[step.oldIndex].In(FieldOf(oldTopic, kind));
                }
                if (step.newIndex != CSegmentStep::kNone) {
                    s.newText = field.newSegments[step.newIndex].In(FieldOf(newTopic, kind));
                }
                const std::uint32_t index =
                    step.state == SegmentState::Deleted ? step.oldIndex : step.newIndex;
                s.number = kind == FieldKind::Title ? 0 : index + 1;
                expected[LabelPath(path)].push_back(s);
            }
        }
    }
    return expected;
}

nlohmann::json ReadJson(const std::string& path) {
    return nlohmann::json::parse(TestSupport::ReadFileBytes(path));
}

TEST(ChangeListConsumers, TranslateToolkitReadsEverySegmentOfTheXliff) {
    Pair pair;
    const std::string xliff = pair.dir.File("out.xlf");
    ASSERT_EQ(RunCommand({kTool, "--format=xliff", "--all", pair.oldFile, pair.newFile}, xliff), 1);
    const std::string units = pair.dir.File("units.json");
    const int read = RunCommand({kPython, kScripts + "/xliff/read_xliff.py", xliff}, units);
    if (read == kSkipped) {
        GTEST_SKIP() << "translate-toolkit (python3-translate) is not installed";
    }
    ASSERT_EQ(read, 0) << TestSupport::ReadFileBytes(units);
    const nlohmann::json got = ReadJson(units);
    ASSERT_EQ(got["files"], nlohmann::json::array({pair.newFile}));

    // Each unit by its resname: the new release's segments, none deleted.
    std::map<std::string, nlohmann::json> byName;
    for (const nlohmann::json& unit : got["units"]) {
        EXPECT_TRUE(byName.emplace(unit["resname"].get<std::string>(), unit).second)
            << unit["resname"];
    }
    std::size_t expectedUnits = 0;
    for (const auto& [path, segments] : Expected(pair)) {
        for (const Segment& s : segments) {
            if (s.state == SegmentState::Deleted) {
                continue;
            }
            ++expectedUnits;
            std::string utf8Path;
            AppendExchangeText(utf8Path, path);
            const std::string name = utf8Path + "#" + std::to_string(s.number);
            ASSERT_TRUE(byName.count(name)) << name;
            const nlohmann::json& unit = byName[name];
            EXPECT_EQ(BackToBytes(unit["source"]), s.newText) << name;
            const char* state = s.state == SegmentState::New       ? "needs-translation"
                                : s.state == SegmentState::Changed ? "needs-review-translation"
                                                                   : "final";
            EXPECT_EQ(unit["state"], state) << name;
            if (s.state == SegmentState::Changed) {
                ASSERT_EQ(unit["alt"].size(), 1u) << name;
                EXPECT_EQ(BackToBytes(unit["alt"][0]["source"]), s.oldText) << name;
                EXPECT_EQ(unit["alt"][0]["quality"], std::to_string(s.similarity)) << name;
            } else {
                EXPECT_TRUE(unit["alt"].empty()) << name;
            }
        }
    }
    EXPECT_EQ(byName.size(), expectedUnits);
}

TEST(ChangeListConsumers, XliffFollowsTheSchemaOfWhatWeWrite) {
    Pair pair;
    const std::string schema = kScripts + "/xliff/change-list-xliff.xsd";
    for (const char* all : {"--all", "--moves"}) {
        const std::string xliff = pair.dir.File("out.xlf");
        ASSERT_EQ(RunCommand({kTool, "--format=xliff", all, pair.oldFile, pair.newFile}, xliff), 1);
        const std::string log = pair.dir.File("xmllint.log");
        EXPECT_EQ(RunCommand({"xmllint", "--nonet", "--noout", "--schema", schema, xliff}, log), 0)
            << TestSupport::ReadFileBytes(log);
    }
    // The schema does refuse what XLIFF forbids: an empty group.
    const std::string broken =
        pair.dir.Write("broken.xlf",
                       "<?xml version=\"1.0\"?><xliff version=\"1.2\" "
                       "xmlns=\"urn:oasis:names:tc:xliff:document:1.2\"><file original=\"x\" "
                       "source-language=\"ru\" datatype=\"plaintext\"><body><group "
                       "resname=\"a\"/></body></file></xliff>");
    EXPECT_NE(RunCommand({"xmllint", "--nonet", "--noout", "--schema", schema, broken},
                         pair.dir.File("log")),
              0);
}

// The formula mark of segments/ChangeListCsv.h, taken off as a reader does.
std::string Unmarked(const std::string& cell) {
    return cell.starts_with("'") ? cell.substr(1) : cell;
}

TEST(ChangeListConsumers, PythonsCsvReadsEveryRowOfTheChangeList) {
    Pair pair;
    const std::string csv = pair.dir.File("out.csv");
    ASSERT_EQ(RunCommand({kTool, "--format=csv", "--all", pair.oldFile, pair.newFile}, csv), 1);
    const std::string rowsFile = pair.dir.File("rows.json");
    ASSERT_EQ(RunCommand({kPython, kScripts + "/csv/read_csv.py", csv}, rowsFile), 0)
        << TestSupport::ReadFileBytes(rowsFile);
    const nlohmann::json rows = ReadJson(rowsFile);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0], nlohmann::json::parse(R"(["path","field","segment","state","similarity",
        "old_text","new_text","old_words","new_words","changed_words"])"));

    std::vector<std::vector<std::string>> expected;
    std::size_t formulas = 0;
    for (const auto& [path, segments] : Expected(pair)) {
        for (const Segment& s : segments) {
            const char* states[] = {"unchanged", "changed", "new", "deleted"};
            const bool similar =
                s.state == SegmentState::Unchanged || s.state == SegmentState::Changed;
            expected.push_back(
                {path, s.field, std::to_string(s.number), states[static_cast<int>(s.state)],
                 similar ? std::to_string(s.similarity) : "", s.oldText, s.newText,
                 std::to_string(CountWords(s.oldText)), std::to_string(CountWords(s.newText)),
                 std::to_string(CountChangedWords(s.oldText, s.newText))});
            for (const std::string* text : {&s.oldText, &s.newText}) {
                formulas +=
                    !text->empty() && std::string("=+-@'").find((*text)[0]) != std::string::npos;
            }
        }
    }
    std::vector<std::vector<std::string>> got;
    std::size_t marked = 0;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<std::string> row = rows[r].get<std::vector<std::string>>();
        for (const std::size_t text : {0u, 5u, 6u}) {
            marked += text > 0 && row[text].starts_with("'");
            row[text] = BackToBytes(Unmarked(row[text]));
        }
        got.push_back(row);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, expected);
    // Every text that a spreadsheet would take for a formula was marked.
    EXPECT_EQ(marked, formulas);
    EXPECT_GT(formulas, 8u);
}

}  // namespace
