#include "tools/report/ReportWriter.h"

#include <gtest/gtest.h>

#include <sstream>

#include "compare/Matching.h"
#include "tools/zhpdesc/HelpDescription.h"

namespace {

struct WriterCase {
    const char* name;
    const char* oldFile;
    const char* newFile;
    bool showAll;
    const char* report;
};

// clang-format off
const WriterCase kWriterCases[] = {
    {"IdenticalFilesShowOnlyTheRoot",
     "root R\nfolder A\n  topic t\n", "root R\nfolder A\n  topic t\n", false,
     "= R/\n"},
    {"IdenticalFilesWithAllShowEverythingUnchanged",
     "root R\nfolder A\n  folder B\n  topic t x\ntopic u\n",
     "root R\nfolder A\n  folder B\n  topic t x\ntopic u\n", true,
     "= R/\n  = A/\n    = B/\n    = t\n  = u\n"},
    // A folder on one side only comes with its whole subtree under its mark.
    {"OneSidedFoldersShowTheirWholeSubtree",
     "folder Gone\n  folder Inner\n    topic deep\n  topic t\n",
     "folder New\n  topic n one\n", false,
     "~ /\n"
     "  - Gone/\n    - Inner/\n      - deep\n    - t\n"
     "  + New/\n    + n\n"},
    // Unchanged items are left out unless asked for; the path to a change stays.
    {"UnchangedItemsOnlyWithAll",
     "folder A\n  topic same\n  topic t\n    | 1\nfolder B\n",
     "folder A\n  topic same\n  topic t\n    | 2\nfolder B\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: [-1-]{+2+}\n"},
    {"UnchangedItemsWithAll",
     "folder A\n  topic same\n  topic t\n    | 1\nfolder B\n",
     "folder A\n  topic same\n  topic t\n    | 2\nfolder B\n", true,
     "~ /\n  = B/\n  ~ A/\n    = same\n    ~ t\n      title: t\n      text: [-1-]{+2+}\n"},
    // A multi-line text continues at the indentation of its caption.
    {"MultiLineTextKeepsItsIndentation",
     "folder A\n  topic t\n    | one\n    | two\n",
     "folder A\n  topic t\n    | one\n    | 2\n", false,
     "~ /\n  ~ A/\n    ~ t\n      title: t\n      text: one\n      [-two-]{+2+}\n"},
    // Labels are decoded, and their control characters escaped.
    {"LabelsAreDecodedAndEscaped",
     "root Справка\\x1b\ntopic a\\nb\\tc rest\n", "root Справка\\x1b\n", false,
     "~ Справка\\x1B/\n  - a\\x0Ab\\x09c\n"},
};
// clang-format on

void PrintTo(const WriterCase& c, std::ostream* os) {
    *os << c.name;
}

class ReportWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(ReportWriterTest, WritesTheMergedTreeInTheTreesOrder) {
    const WriterCase& c = GetParam();
    auto oldHelp = ParseHelpDescription(c.oldFile);
    auto newHelp = ParseHelpDescription(c.newFile);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    std::ostringstream out;
    WriteReport(out, root, differs, ReportStyle{c.showAll, FieldMarkup::Brackets});
    EXPECT_EQ(out.str(), c.report);
}

INSTANTIATE_TEST_SUITE_P(Trees, ReportWriterTest, ::testing::ValuesIn(kWriterCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
