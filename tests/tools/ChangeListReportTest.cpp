// SPDX-License-Identifier: GPL-3.0-or-later
// The change list's writers: options, the escaping of XML and CSV, and the
// reports of two release folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "segments/ChangeListCsv.h"
#include "tests/support/TempFile.h"
#include "tools/report/ReportOptions.h"
#include "tools/report/ReportRun.h"
#include "tools/report/XmlText.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

TEST(ChangeListReport, ReadsTheFormatsAndStats) {
    const struct {
        std::vector<std::string> args;
        bool ok;
        ReportFormat format;
        bool stats;
    } kCases[] = {
        {{"--format=xliff", "a", "b"}, true, ReportFormat::Xliff, false},
        {{"--format=csv", "--all", "a", "b"}, true, ReportFormat::Csv, false},
        {{"--stats", "a", "b"}, true, ReportFormat::Text, true},
        {{"--format=json", "--stats", "a", "b"}, true, ReportFormat::Json, true},
        // Word counts are a table or a document, not a page or a change list.
        {{"--stats", "--format=html", "a", "b"}, false, ReportFormat::Text, false},
        {{"--stats", "--format=xliff", "a", "b"}, false, ReportFormat::Text, false},
        {{"--stats", "--format=csv", "a", "b"}, false, ReportFormat::Text, false},
        {{"--format=xlf", "a", "b"}, false, ReportFormat::Text, false},
    };
    for (const auto& c : kCases) {
        ReportOptions options;
        std::string error;
        const std::string where = ::testing::PrintToString(c.args);
        ASSERT_EQ(ParseReportArguments(c.args, options, error), c.ok) << where;
        if (c.ok) {
            EXPECT_EQ(options.format, c.format) << where;
            EXPECT_EQ(options.stats, c.stats) << where;
        } else {
            EXPECT_FALSE(error.empty()) << where;
        }
    }
}

TEST(ChangeListReport, EscapesTextForXml) {
    const struct {
        const char* why;
        std::string cp1251;
        std::string text;
        std::string attribute;
    } kCases[] = {
        {"markup signs", "a&b<c>d\"e'", "a&amp;b&lt;c&gt;d\"e'", "a&amp;b&lt;c&gt;d&quot;e'"},
        // A reader turns a raw CR into a LF, and raw blanks of an attribute into spaces.
        {"line breaks and tabs", "a\r\nb\tc", "a&#13;\nb\tc", "a&#13;&#10;b&#9;c"},
        {"Cyrillic", "\xCF\xF0\xE8", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        // Controls XML cannot hold become U+2400 + byte; 0x98 is U+0098; DEL stays.
        {"controls", std::string("\x00\x01\x1F\x7F\x98", 5),
         "\xE2\x90\x80\xE2\x90\x81\xE2\x90\x9F\x7F\xC2\x98",
         "\xE2\x90\x80\xE2\x90\x81\xE2\x90\x9F\x7F\xC2\x98"},
        {"empty", "", "", ""},
    };
    for (const auto& c : kCases) {
        std::string text;
        AppendXmlText(text, c.cp1251);
        EXPECT_EQ(text, c.text) << c.why;
        std::string attribute;
        AppendXmlAttribute(attribute, c.cp1251);
        EXPECT_EQ(attribute, c.attribute) << c.why;
    }
    // A file name is UTF-8 from outside: bad bytes become U+FFFD.
    std::string name;
    AppendXmlUtf8Attribute(name, "\xD0\x9F&\xFF\x01.zhp");
    EXPECT_EQ(name, "\xD0\x9F&amp;\xEF\xBF\xBD\xE2\x90\x81.zhp");
}

TEST(ChangeListReport, QuotesAndGuardsCsvCells) {
    const struct {
        const char* why;
        std::string cell;
        std::string written;
    } kCases[] = {
        {"plain", "abc", "abc"},
        {"a comma, a quote and line breaks are quoted", "a,\"b\"\r\nc", "\"a,\"\"b\"\"\r\nc\""},
        {"a lone LF", "a\nb", "\"a\nb\""},
        {"a formula", "=SUM(A1)", "'=SUM(A1)"},
        {"a plus, a minus, an at", "+7", "'+7"},
        {"a list dash", "- item", "'- item"},
        {"an at sign", "@user", "'@user"},
        {"a leading tab", "\tx", "'\tx"},
        {"a leading CR is quoted too", "\rx", "\"'\rx\""},
        {"an apostrophe of its own, so that the mark reads back", "'x", "''x"},
        {"a formula with a comma", "=A1,B1", "\"'=A1,B1\""},
        {"a sign inside is no formula", "a=b", "a=b"},
        {"empty", "", ""},
    };
    for (const auto& c : kCases) {
        std::string out;
        AppendCsvTextCell(out, c.cell);
        EXPECT_EQ(out, c.written) << c.why;
    }
}

// Two release folders: a pair, a file of each side only, a file that cannot be read.
class ChangeListFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto write = [&](const std::string& dir, const std::string& name,
                               const std::string& description) {
            m_dir.Write(dir + "/" + name, HelpToBytes(*ParseHelpDescription(description)));
        };
        std::filesystem::create_directory(m_dir.File("old"));
        std::filesystem::create_directory(m_dir.File("new"));
        write("old", "both.zhp", "topic T Title\n  | Old words here.\n");
        write("new", "both.zhp", "topic T Title\n  | Old words here!\n");
        write("old", "gone.zhp", "topic G Gone\n  | Three old words\n");
        write("new", "fresh.zhp", "topic F Fresh\n  | Four brand new words\n");
        m_dir.Write("old/bad.zhp", "not a help file");
        m_dir.Write("new/bad.zhp", "not a help file");
    }

    struct Result {
        int status;
        std::string out;
        std::string err;
    };
    Result Run(std::vector<std::string> args) {
        args.push_back(m_dir.File("old"));
        args.push_back(m_dir.File("new"));
        std::ostringstream out;
        std::ostringstream err;
        const int status = RunReport(args, out, err, false);
        return {status, out.str(), err.str()};
    }

    TestSupport::TempDir m_dir;
};

TEST_F(ChangeListFoldersTest, XliffHasAFilePerPairAndPerFileOfOneSide) {
    const Result result = Run({"--format=xliff"});
    EXPECT_EQ(result.status, 2);  // the broken pair
    EXPECT_NE(result.err.find("bad.zhp"), std::string::npos);
    const std::string& x = result.out;
    EXPECT_EQ(x.rfind("<?xml", 0), 0u);
    EXPECT_NE(x.find("<file original=\"both.zhp\""), std::string::npos);
    EXPECT_NE(x.find("<file original=\"fresh.zhp\""), std::string::npos);
    EXPECT_NE(x.find("<file original=\"gone.zhp\""), std::string::npos);
    EXPECT_EQ(x.find("bad.zhp"), std::string::npos);
    EXPECT_NE(x.find("<source>Four brand new words</source>"), std::string::npos);
    EXPECT_NE(x.find("<source>Old words here!</source>"), std::string::npos);
    EXPECT_EQ(x.find("Three old words"), std::string::npos);  // deleted: no source
    EXPECT_TRUE(x.ends_with("</xliff>\n"));
}

TEST_F(ChangeListFoldersTest, CsvLeadsEveryRowWithTheFile) {
    const Result result = Run({"--format=csv"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out.rfind("\xEF\xBB\xBF"
                               "file,path,field,",
                               0),
              0u)
        << result.out;
    EXPECT_NE(result.out.find("both.zhp,T,text,1,changed,"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("fresh.zhp,F,text,1,new,,,Four brand new words,0,4,4\r\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("gone.zhp,G,text,1,deleted,,Three old words,,3,0,3\r\n"),
              std::string::npos)
        << result.out;
}

TEST_F(ChangeListFoldersTest, StatsCountTheWordsOfFilesOfOneSide) {
    const Result result = Run({"--stats", "--format=json"});
    EXPECT_EQ(result.status, 2);
    const nlohmann::json json = nlohmann::json::parse(result.out);
    std::map<std::string, nlohmann::json> files;
    for (const nlohmann::json& file : json["files"]) {
        files[file["path"]] = file;
    }
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files["bad.zhp"]["status"], "error");
    EXPECT_EQ(files["both.zhp"]["status"], "compared");
    EXPECT_EQ(files["fresh.zhp"]["status"], "new-only");
    EXPECT_EQ(files["fresh.zhp"]["stats"]["total"]["words"]["new"], 2 + 4);
    EXPECT_EQ(files["gone.zhp"]["status"], "old-only");
    EXPECT_EQ(files["gone.zhp"]["stats"]["total"]["deleted"]["words"], 2 + 3);
    const nlohmann::json& both = files["both.zhp"]["stats"]["total"];
    EXPECT_EQ(both["words"]["100"], 2);  // the title
    EXPECT_EQ(both["words"]["85-94"], 3);

    const Result text = Run({"--stats"});
    EXPECT_NE(text.out.find("+++ только в новой: "), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("(всё сравнение)"), std::string::npos) << text.out;
}

// With differences set aside, a topic that differs only in them is no work
// for a translator: no unit in XLIFF, no row in CSV, unchanged words in the
// counts; a real change still is.
TEST_F(ChangeListFoldersTest, WhatIsSetAsideIsNoChangeOfASegment) {
    const auto write = [&](const std::string& dir, const std::string& description) {
        m_dir.Write(dir + "/cased.zhp", HelpToBytes(*ParseHelpDescription(description)));
    };
    write("old", "topic C Cased\n  | Hello World, once again.\n");
    write("new", "topic C Cased\n  | hello   world, once again.\n");
    const Result xliff = Run({"--format=xliff", "--ignore=case,blanks"});
    EXPECT_EQ(xliff.out.find("hello   world"), std::string::npos) << xliff.out;
    EXPECT_NE(xliff.out.find("<source>Old words here!</source>"), std::string::npos);
    const Result csv = Run({"--format=csv", "--ignore=case,blanks"});
    EXPECT_EQ(csv.out.find("cased.zhp,"), std::string::npos) << csv.out;
    const Result stats = Run({"--stats", "--format=json", "--ignore=case,blanks"});
    const nlohmann::json document = nlohmann::json::parse(stats.out);
    for (const nlohmann::json& file : document["files"]) {
        if (file["path"] == "cased.zhp") {
            EXPECT_EQ(file["stats"]["total"]["words"]["100"], 2 + 4) << file.dump();  // "C Cased"
        }
    }
    // Without the options every byte counts.
    const Result plain = Run({"--format=csv"});
    EXPECT_NE(plain.out.find("cased.zhp,C,text,1,changed,"), std::string::npos) << plain.out;
}

}  // namespace
