// Loading the two files of a comparison: both are read before either is made
// into a Help, and the first failure in that order is the one reported.
#include <gtest/gtest.h>

#include <string>

#include "loading/HelpPairLoading.h"
#include "tests/iolib/RecordBytes.h"
#include "tests/support/TempFile.h"

namespace {

enum class FileKind { Valid, Missing, Cut, BadSignature };

struct PairCase {
    const char* what;
    FileKind oldFile;
    FileKind newFile;
    std::string expected;  // the message, with OLD and NEW standing for the names
};

void PrintTo(const PairCase& c, std::ostream* os) {
    *os << c.what;
}

std::string Make(TestSupport::TempDir& dir, const std::string& name, FileKind kind) {
    const std::string valid = RecordBytes::WorkedExample();
    switch (kind) {
        case FileKind::Valid:
            return dir.Write(name, valid);
        case FileKind::Cut:
            return dir.Write(name, valid.substr(0, 48));
        case FileKind::BadSignature:
            return dir.Write(name, "\x04" + valid.substr(1));
        case FileKind::Missing:
            break;
    }
    return dir.File(name);
}

std::string Expand(std::string text, const std::string& oldName, const std::string& newName) {
    for (const auto& [word, name] : {std::pair{"OLD", oldName}, std::pair{"NEW", newName}}) {
        if (const size_t at = text.find(word); at != std::string::npos) {
            text.replace(at, 3, name);
        }
    }
    return text;
}

class HelpPairLoading : public testing::TestWithParam<PairCase> {};

TEST_P(HelpPairLoading, ReportsTheFirstFailureInTheProgramsOrder) {
    const PairCase& c = GetParam();
    TestSupport::TempDir dir;
    const std::string oldName = Make(dir, "old.zhp", c.oldFile);
    const std::string newName = Make(dir, "new.zhp", c.newFile);
    CHelpPair pair;
    std::string error;
    EXPECT_FALSE(LoadHelpPair(oldName, newName, pair, error));
    EXPECT_EQ(error, Expand(c.expected, oldName, newName));
    EXPECT_FALSE(pair.oldHelp);
    EXPECT_FALSE(pair.newHelp);
}

const std::string kCut = "Deserialization error! Offset is 46\n";

INSTANTIATE_TEST_SUITE_P(
    Failures, HelpPairLoading,
    testing::Values(
        PairCase{"both missing", FileKind::Missing, FileKind::Missing, "Не удалось открыть OLD"},
        PairCase{"new missing", FileKind::Valid, FileKind::Missing, "Не удалось открыть NEW"},
        PairCase{"old cut, new missing: reading comes first", FileKind::Cut, FileKind::Missing,
                 "Не удалось открыть NEW"},
        PairCase{"old cut, new bad: the old file is made first", FileKind::Cut,
                 FileKind::BadSignature, kCut},
        PairCase{"new bad", FileKind::Valid, FileKind::BadSignature,
                 "Deserialization error: bad help file signature! Offset is 0\n"}));

TEST(HelpPairLoadingSuccess, MakesBothHelps) {
    TestSupport::TempDir dir;
    const std::string oldName = Make(dir, "old.zhp", FileKind::Valid);
    const std::string newName =
        dir.Write("new.zhp", RecordBytes::Help(2, RecordBytes::EmptyFolder(0, "root")));
    CHelpPair pair;
    std::string error = "untouched";
    ASSERT_TRUE(LoadHelpPair(oldName, newName, pair, error));
    EXPECT_EQ(error, "untouched");
    ASSERT_TRUE(pair.oldHelp && pair.newHelp);
    EXPECT_EQ(pair.oldHelp->root.subfolders.GetAt(0)->topics.GetAt(0)->text.View(), "Hello");
    EXPECT_EQ(pair.newHelp->root.name.View(), "root");
    EXPECT_EQ(pair.newHelp->number, 2u);
}

}  // namespace
