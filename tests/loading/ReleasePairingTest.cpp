// SPDX-License-Identifier: GPL-3.0-or-later
// Pairing two release folders on real folders: help files by relative path,
// links followed, and every entry that cannot be compared named with its
// reason, so that nothing below either folder is left out without a word.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "loading/ReleasePairing.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/TempFile.h"

namespace {

constexpr int kSkipped = 77;  // the child could not set up its case
constexpr mode_t kFolderMode = 0755;
constexpr int kDiamondDepth = 24;

// An entry as one line: path, side ("=" both, "-" old only, "+" new only) and,
// for a failing one, "! " and the message with the two folders as OLD and NEW.
std::vector<std::string> Describe(const std::vector<CReleaseEntry>& entries,
                                  const std::string& oldDir, const std::string& newDir) {
    std::vector<std::string> lines;
    for (const CReleaseEntry& entry : entries) {
        std::string line = entry.path + " ";
        line += entry.side == CReleaseEntry::Side::Both      ? "="
                : entry.side == CReleaseEntry::Side::OldOnly ? "-"
                                                             : "+";
        if (entry.Failed()) {
            std::string message = entry.failure;
            for (auto [dir, name] : {std::pair{oldDir, "OLD"}, std::pair{newDir, "NEW"}}) {
                for (std::size_t at; (at = message.find(dir + "/")) != std::string::npos;) {
                    message.replace(at, dir.size(), name);
                }
            }
            line += " ! " + message;
        }
        lines.push_back(line);
    }
    return lines;
}

class ReleasePairing : public ::testing::Test {
protected:
    void SetUp() override {
        // Open to the ordinary user of the tests that need one.
        ASSERT_EQ(::chmod(m_dir.Path().c_str(), kFolderMode), 0);
        Folder("old");
        Folder("new");
        m_old = m_dir.File("old");
        m_new = m_dir.File("new");
    }

    void Folder(const std::string& name) {
        ASSERT_EQ(::mkdir(m_dir.File(name).c_str(), kFolderMode), 0) << name;
    }
    void File(const std::string& name) { m_dir.Write(name, "help"); }
    void Link(const std::string& target, const std::string& name) {
        ASSERT_EQ(::symlink(target.c_str(), m_dir.File(name).c_str()), 0) << name;
    }
    void Fifo(const std::string& name) {
        ASSERT_EQ(::mkfifo(m_dir.File(name).c_str(), 0600), 0) << name;
    }
    void Socket(const std::string& name) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = m_dir.File(name);
        ASSERT_LT(path.size(), sizeof address.sun_path);
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        ::close(fd);  // the socket's file stays
    }

    std::vector<std::string> Pair() {
        std::vector<CReleaseEntry> entries;
        std::string error;
        EXPECT_TRUE(PairReleaseFolders(m_old, m_new, entries, error)) << error;
        return Describe(entries, m_old, m_new);
    }

    TestSupport::TempDir m_dir;
    std::string m_old;
    std::string m_new;
};

TEST_F(ReleasePairing, PairsHelpFilesByRelativePathInByteOrder) {
    for (const char* name : {"old/a", "new/a", "old/sub", "new/sub", "old/sub/deeper"}) {
        Folder(name);
    }
    for (const char* name : {"old/a.zhp", "new/a.zhp", "old/a-c.zhp", "new/a-c.zhp", "old/a/b.zhp",
                             "new/a/b.zhp", "old/gone.zhp", "new/fresh.ZHP", "old/notes.txt",
                             "new/notes.txt", "old/sub/deeper/in.Zhp", "new/sub/x.zhp.bak"}) {
        File(name);
    }
    EXPECT_EQ(Pair(), (std::vector<std::string>{
                          "a-c.zhp =",  // '-' comes before '.' and '/'
                          "a.zhp =", "a/b.zhp =",
                          "fresh.ZHP +",  // any case of the extension
                          "gone.zhp -",
                          "sub/deeper/in.Zhp -",  // other files are not help files
                      }));
}

// One row per kind of entry that is neither a help file nor a folder that can
// be listed; each fails alone, and the files beside it are paired as usual.
TEST_F(ReleasePairing, ReportsEveryEntryThatCannotBeCompared) {
    for (const char* name : {"shared", "old/sub", "new/sub", "new/linked", "old/b", "old/both.zhp",
                             "old/dir.zhp", "new/dangling"}) {
        Folder(name);
    }
    for (const char* name : {"shared/x.zhp", "new/linked/x.zhp", "old/sub/in.zhp", "new/sub/in.zhp",
                             "new/pipe.zhp", "old/b/y.zhp", "old/both.zhp/inner.zhp",
                             "new/both.zhp", "old/dir.zhp/in.zhp", "new/dangling/d.zhp"}) {
        File(name);
    }
    Link("../shared", "old/linked");  // a folder elsewhere, followed
    Link("..", "old/sub/back");       // the folder that holds it
    Link("b", "old/a-link");          // a second way into old/b
    Link("missing", "old/dangling");
    Link("self", "old/self");
    Link("/dev/null", "old/null.zhp");
    Fifo("old/pipe.zhp");
    Fifo("old/fifo");
    Socket("old/sock.zhp");
    EXPECT_EQ(Pair(),
              (std::vector<std::string>{
                  // Reached through a link after old/b itself: the folder's own path lists it.
                  "a-link - ! Та же папка уже сравнивается как b: OLD/a-link",
                  "b/y.zhp -",
                  // A help file's name that is a folder on the other side.
                  "both.zhp = ! Папка, а не файл справки: OLD/both.zhp",
                  // Nothing below a failing name is listed, on either side.
                  "dangling = ! Ссылка ведёт в никуда: OLD/dangling",
                  // A folder named like a help file is a folder.
                  "dir.zhp/in.zhp -",
                  // Whatever its name, a FIFO is neither a file nor a folder.
                  "fifo - ! Это канал, а не файл и не папка: OLD/fifo",
                  "linked/x.zhp =",
                  "null.zhp - ! Это устройство, а не файл и не папка: OLD/null.zhp",
                  "pipe.zhp = ! Это канал, а не файл и не папка: OLD/pipe.zhp",
                  "self - ! Ссылки ведут друг на друга по кругу: OLD/self",
                  "sock.zhp - ! Это сокет, а не файл и не папка: OLD/sock.zhp",
                  "sub/back - ! Ссылка ведёт по кругу в папку, которая её содержит: OLD/sub/back",
                  "sub/in.zhp =",
              }));
}

// Two links from each folder to the next: without each real folder listed
// once, the paths would double at every level.
TEST_F(ReleasePairing, ListsEachRealFolderOnceHoweverManyLinksLeadToIt) {
    for (int level = 1; level <= kDiamondDepth; ++level) {
        Folder("l" + std::to_string(level));
        const std::string from = level == 1 ? "old" : "l" + std::to_string(level - 1);
        Link("../l" + std::to_string(level), from + "/a");
        Link("../l" + std::to_string(level), from + "/b");
    }
    File("l" + std::to_string(kDiamondDepth) + "/deep.zhp");
    const std::vector<std::string> lines = Pair();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kDiamondDepth) + 1);
    const std::string deepest = [] {
        std::string path;
        for (int level = 1; level <= kDiamondDepth; ++level) {
            path += "a/";
        }
        return path + "deep.zhp -";
    }();
    EXPECT_NE(std::find(lines.begin(), lines.end(), deepest), lines.end());
    for (const std::string& line : lines) {
        EXPECT_TRUE(line == deepest ||
                    line.find(" - ! Та же папка уже сравнивается как ") != std::string::npos)
            << line;
    }
}

// A subfolder that cannot be read fails alone, named by its relative path,
// and hides nothing of the other side as a one-sided file. Root reads any
// folder, so the pairing runs in a child that is an ordinary user.
TEST_F(ReleasePairing, AnUnreadableSubfolderFailsAloneAndTheRestIsPaired) {
    Folder("old/locked");
    Folder("new/locked");
    for (const char* name : {"old/locked/hidden.zhp", "new/locked/hidden.zhp",
                             "new/locked/more.zhp", "old/ok.zhp", "new/ok.zhp"}) {
        File(name);
    }
    ASSERT_EQ(::chmod(m_dir.File("old/locked").c_str(), 0), 0);
    int channel[2];
    ASSERT_EQ(::pipe(channel), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(channel[0]);
        if (!TestSupport::BecomeOrdinaryUser() ||
            ::access(m_dir.File("old/locked").c_str(), R_OK) == 0) {
            _exit(kSkipped);
        }
        std::vector<CReleaseEntry> entries;
        std::string error;
        std::string text;
        if (!PairReleaseFolders(m_old, m_new, entries, error)) {
            text = "error: " + error;
        }
        for (const std::string& line : Describe(entries, m_old, m_new)) {
            text += line + "\n";
        }
        const bool written =
            ::write(channel[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        _exit(written ? 0 : 1);
    }
    ::close(channel[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chmod(m_dir.File("old/locked").c_str(), kFolderMode);  // so that it can be removed
    if (WIFEXITED(status) && WEXITSTATUS(status) == kSkipped) {
        GTEST_SKIP() << "no ordinary user to whom a folder can be denied";
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(text,
              "locked = ! Не удалось прочитать папку OLD/locked\n"
              "ok.zhp =\n");
}

TEST_F(ReleasePairing, FailsWholeOnlyWhenATopFolderCannotBeRead) {
    File("old/a.zhp");
    std::vector<CReleaseEntry> entries{{"kept", CReleaseEntry::Side::Both, ""}};
    std::string error;
    const std::string missing = m_dir.File("missing");
    EXPECT_FALSE(PairReleaseFolders(m_old, missing, entries, error));
    EXPECT_EQ(error, "Не удалось прочитать папку " + missing);
    EXPECT_EQ(entries.size(), 1u);  // untouched
    EXPECT_FALSE(PairReleaseFolders(m_dir.File("old/a.zhp"), m_new, entries, error));
    EXPECT_EQ(error, "Не удалось прочитать папку " + m_dir.File("old/a.zhp"));
}

}  // namespace
