// SPDX-License-Identifier: GPL-3.0-or-later
// The counts the comparison window shows agree with the lines of the report:
// the totals, and for every folder what lies below it.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "compare/DiffCounts.h"
#include "compare/Matching.h"
#include "loading/HelpLoading.h"
#include "tools/report/ReportWriter.h"
#include "tools/zhpdesc/HelpDescription.h"
#include "tools/zhpgen/HelpGenerator.h"

namespace {

// One item line of a report: its depth, mark and whether it is a folder.
struct ReportLine {
    std::size_t depth;
    char mark;
    bool folder;
};

// The item lines of a report with every item shown, in order; the merged
// fields of changed topics are left out (their lines hold no mark and blank).
std::vector<ReportLine> ItemLines(const std::string& report) {
    std::vector<ReportLine> lines;
    std::istringstream in(report);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t indent = line.find_first_not_of(' ');
        if (indent == std::string::npos || indent % 2 != 0 || line.size() < indent + 2 ||
            std::string("=-+~").find(line[indent]) == std::string::npos ||
            line[indent + 1] != ' ') {
            continue;
        }
        lines.push_back(ReportLine{indent / 2, line[indent], line.back() == '/'});
    }
    return lines;
}

void CountLine(CDiffCounts& counts, const ReportLine& line) {
    switch (line.mark) {
        case '~':
            ++(line.folder ? counts.changedFolders : counts.changedTopics);
            break;
        case '-':
            ++(line.folder ? counts.removedFolders : counts.removedTopics);
            break;
        case '+':
            ++(line.folder ? counts.addedFolders : counts.addedTopics);
            break;
        default:
            break;
    }
}

// Compares the counts of every folder and the totals with the report's lines.
void ExpectCountsOfReport(const CFolderDiff& root, bool differs) {
    std::ostringstream out;
    WriteReport(out, root, differs, ReportStyle{true, FieldMarkup::Brackets});
    const std::vector<ReportLine> lines = ItemLines(out.str());
    std::vector<CDiffItem> items;
    WalkComparison(root, [&](const CDiffItem& item, int) { items.push_back(item); });
    ASSERT_EQ(lines.size(), items.size());

    const CComparisonCounts counts(root);
    CDiffCounts totals;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        CountLine(totals, lines[i]);
    }
    EXPECT_EQ(counts.GetTotals(), totals);
    EXPECT_EQ(counts.GetTotals().Any(), differs);

    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].folder, items[i].IsFolder()) << "line " << i;
        CDiffCounts below;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].depth > lines[i].depth; ++j) {
            CountLine(below, lines[j]);
        }
        EXPECT_EQ(counts.GetBelow(items[i]), below) << "line " << i;
    }
}

std::unique_ptr<IOLib::Help> LoadExample(const char* name) {
    std::string error;
    uint32_t length = 0;
    auto block = ReadWholeFile(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name, length, error);
    EXPECT_NE(block, nullptr) << error;
    auto help = block ? LoadHelp(block.get(), length, error) : nullptr;
    EXPECT_NE(help, nullptr) << error;
    return help;
}

TEST(DiffCounts, ExamplesAgreeWithTheReport) {
    auto oldHelp = LoadExample("old.zhp");
    auto newHelp = LoadExample("new.zhp");
    ASSERT_TRUE(oldHelp && newHelp);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    ExpectCountsOfReport(root, differs);
    const CDiffCounts totals = CComparisonCounts(root).GetTotals();
    EXPECT_EQ(totals.changedTopics, 3u);
    EXPECT_EQ(totals.removedTopics, 6u);
    EXPECT_EQ(totals.addedTopics, 7u);
    EXPECT_EQ(totals.removedFolders, 2u);
    EXPECT_EQ(totals.addedFolders, 3u);
    EXPECT_EQ(totals.changedFolders, 3u);
}

TEST(DiffCounts, GeneratedPairAgreesWithTheReport) {
    GenerateOptions generate;
    generate.seed = 11;
    generate.topics = 3000;
    generate.folders = 120;
    generate.maxDepth = 5;
    generate.sizeBytes = 600'000;
    auto oldHelp = GenerateHelp(generate);
    auto newHelp = GenerateHelp(generate);
    DeriveOptions derive;
    derive.seed = 12;
    derive.editPercent = 3;
    derive.removePercent = 2;
    derive.addPercent = 2;
    derive.renameFolders = 3;
    DeriveHelp(*newHelp, derive);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    ASSERT_TRUE(differs);
    ExpectCountsOfReport(root, differs);
    const CDiffCounts totals = CComparisonCounts(root).GetTotals();
    EXPECT_GT(totals.changedTopics, 0u);
    EXPECT_GT(totals.removedFolders, 0u);  // the renamed folders
    EXPECT_GT(totals.addedFolders, 0u);
}

TEST(DiffCounts, EqualFilesCountNothing) {
    const char* const help = "root R\nfolder A\n  topic t x\ntopic u\n";
    auto oldHelp = ParseHelpDescription(help);
    auto newHelp = ParseHelpDescription(help);
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    ExpectCountsOfReport(root, differs);
    EXPECT_FALSE(CComparisonCounts(root).GetTotals().Any());
}

// Only the items below folder records are differences of their own; the
// items inside a folder on one side only belong to that folder's change.
TEST(DiffCounts, DifferenceItemsAreTheChangesBelowRecords) {
    auto oldHelp = ParseHelpDescription(
        "folder Gone\n  topic in\nfolder Kept\n  topic k\ntopic t\n  | 1\ntopic same\n");
    auto newHelp = ParseHelpDescription("folder Kept\n  topic k\ntopic t\n  | 2\ntopic same\n");
    CFolderDiff root;
    CompareHelp(oldHelp.get(), newHelp.get(), root);
    std::vector<std::string> differences;
    WalkComparison(root, [&](const CDiffItem& item, int) {
        if (IsDifferenceItem(item)) {
            differences.push_back(
                GetFirstWord(item.IsFolder() ? item.GetFolder()->name : item.GetTopic()->title));
        }
        return item.GetKind() == DiffItemKind::FolderRecord;
    });
    EXPECT_EQ(differences, (std::vector<std::string>{"Gone", "t"}));
}

}  // namespace
