// SPDX-License-Identifier: GPL-3.0-or-later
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

// git hands a difftool /dev/null for the missing side of an added or deleted file.
TEST(HelpPairLoadingNullDevice, IsAnEmptyHelpFileOnlyWhenAskedFor) {
    TestSupport::TempDir dir;
    const std::string valid = Make(dir, "valid.zhp", FileKind::Valid);
    const std::string missing = Make(dir, "missing.zhp", FileKind::Missing);
    const std::string bad = Make(dir, "bad.zhp", FileKind::BadSignature);
    struct Case {
        const char* proves;
        std::string oldName;
        std::string newName;
        NullDevice nullDevice;
        std::string error;  // empty: both loaded
    };
    const Case cases[] = {
        {"an added file", kNullDeviceName, valid, NullDevice::EmptyHelp, ""},
        {"a deleted file", valid, kNullDeviceName, NullDevice::EmptyHelp, ""},
        {"refused unless asked for", kNullDeviceName, valid, NullDevice::Refused,
         "Не удалось открыть /dev/null"},
        {"the other side still fails to open", kNullDeviceName, missing, NullDevice::EmptyHelp,
         "Не удалось открыть " + missing},
        {"the other side still fails to parse", bad, kNullDeviceName, NullDevice::EmptyHelp,
         "Deserialization error: bad help file signature! Offset is 0\n"},
        {"the name, not the device, counts", "/dev/./null", valid, NullDevice::EmptyHelp,
         "Не удалось открыть /dev/./null"},
    };
    for (const Case& c : cases) {
        CHelpPair pair;
        std::string error;
        const bool loaded = LoadHelpPair(c.oldName, c.newName, pair, error, c.nullDevice);
        EXPECT_EQ(loaded, c.error.empty()) << c.proves;
        EXPECT_EQ(error, c.error) << c.proves;
        if (!loaded) {
            EXPECT_FALSE(pair.oldHelp || pair.newHelp) << c.proves;
            continue;
        }
        ASSERT_TRUE(pair.oldHelp && pair.newHelp) << c.proves;
        const IOLib::Help& empty = c.oldName == kNullDeviceName ? *pair.oldHelp : *pair.newHelp;
        const IOLib::Help& other = c.oldName == kNullDeviceName ? *pair.newHelp : *pair.oldHelp;
        EXPECT_EQ(empty.root.subfolders.count, 0u) << c.proves;
        EXPECT_EQ(empty.root.topics.count, 0u) << c.proves;
        EXPECT_EQ(empty.root.name.View(), "") << c.proves;
        EXPECT_EQ(other.root.subfolders.GetAt(0)->topics.GetAt(0)->text.View(), "Hello")
            << c.proves;
    }
}

}  // namespace
