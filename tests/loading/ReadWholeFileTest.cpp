// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a file whole from disk, with the user's texts for what cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "loading/HelpLoading.h"
#include "tests/support/TempFile.h"

namespace {

const std::string kOpenFailure = "Не удалось открыть ";
const std::string kReadFailure = "Не удалось прочитать ";

TEST(ReadWholeFile, ReadsTheWholeFile) {
    TestSupport::TempDir dir;
    std::string bytes;
    for (int i = 0; i < 300000; ++i) {
        bytes += static_cast<char>(i * 7);
    }
    const std::string path = dir.Write("big.zhp", bytes);
    uint32_t length = 0;
    std::string error = "untouched";
    auto block = ReadWholeFile(path, length, error);
    ASSERT_TRUE(block);
    EXPECT_EQ(error, "untouched");
    ASSERT_EQ(length, bytes.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.get()), length), bytes);
}

TEST(ReadWholeFile, EmptyFileGivesAnEmptyBlock) {
    TestSupport::TempDir dir;
    uint32_t length = 99;
    std::string error = "untouched";
    auto block = ReadWholeFile(dir.Write("empty.zhp", ""), length, error);
    EXPECT_TRUE(block);
    EXPECT_EQ(length, 0u);
    EXPECT_EQ(error, "untouched");
}

TEST(ReadWholeFile, WhatIsNotARegularFileCannotBeOpened) {
    TestSupport::TempDir dir;
    const std::string fifo = dir.File("pipe.zhp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string unreadable = dir.Write("locked.zhp", "x");
    ::chmod(unreadable.c_str(), 0);
    const bool isRoot = ::geteuid() == 0;  // root reads whatever the mode says

    const std::string names[] = {dir.File("missing.zhp"),
                                 dir.Path(),
                                 fifo,
                                 "/dev/null",
                                 "",
                                 isRoot ? dir.File("also-missing.zhp") : unreadable};
    for (const std::string& name : names) {
        uint32_t length = 77;
        std::string error;
        EXPECT_FALSE(ReadWholeFile(name, length, error)) << name;
        EXPECT_EQ(error, kOpenFailure + name);
        EXPECT_EQ(length, 77u) << "the length is only set once the file is open";
    }
}

TEST(ReadWholeFile, FileTooLargeForA32BitLengthIsAReadFailure) {
    TestSupport::TempDir dir;
    const std::string path = dir.File("huge.zhp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    // Sparse: no disk space is used.
    const bool made = ::ftruncate(fd, off_t(UINT32_MAX) + 1) == 0;
    ::close(fd);
    if (!made) {
        GTEST_SKIP() << "the file system does not hold sparse files of 4 GiB";
    }
    uint32_t length = 0;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(path, length, error));
    EXPECT_EQ(error, kReadFailure + path);
    EXPECT_EQ(length, UINT32_MAX);
}

TEST(ReadWholeFile, FileShorterThanItsSizeIsAReadFailure) {
    // Files of sysfs announce a size of one page and deliver only a few bytes,
    // as a file that shrank after it was measured would.
    const std::string path = "/sys/devices/system/cpu/online";
    struct stat status;
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size == 0) {
        GTEST_SKIP() << "no sysfs file to read";
    }
    uint32_t length = 0;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(path, length, error));
    EXPECT_EQ(error, kReadFailure + path);
    EXPECT_EQ(length, static_cast<uint32_t>(status.st_size));
}

TEST(ReadWholeFile, NameStandsInTheMessageAsEntered) {
    TestSupport::TempDir dir;
    const std::string name = dir.Path() + "/./нет такого файла 'x'.zhp";
    uint32_t length = 0;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(name, length, error));
    EXPECT_EQ(error, kOpenFailure + name);
}

}  // namespace
