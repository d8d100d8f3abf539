// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "tests/support/TempFile.h"

namespace fs = std::filesystem;

namespace {

// Saves, reopens and damages review files in temporary folders to check what CReviewStore keeps
// and what it refuses. A store is made for a folder and a pair of content keys; Save writes the
// marks to the file named by ReviewFileName, and Open reports Fresh, Loaded, OtherVersion or
// Damaged. After Damaged, Save fails until SetAsideDamaged has moved the file away. Key, Pair and
// Marks supply fixed input, a key being one hexadecimal digit repeated 32 times, and FilesIn shows
// what is left on disk.
CContentKey Key(char digit) {
    CContentKey key;
    CContentKey::FromHex(std::string(32, digit), key);
    return key;
}

// The default names are the same for every pair, so two pairs that differ only in a digit stand
// for two versions of the same files.
CReviewPair Pair(char oldDigit, char newDigit, std::string oldName = "/a/old.zhp",
                 std::string newName = "/a/new.zhp") {
    return {Key(oldDigit), Key(newDigit), std::move(oldName), std::move(newName)};
}

// Covers a checked folder, a checked topic inside it and a note without a check, so a loss of any
// of these kinds shows when the marks are compared.
CReviewMarks Marks() {
    CReviewMarks marks;
    marks.SetChecked("F0:Folder", true);
    marks.SetChecked("F0:Folder/T0:Topic", true);
    marks.SetNote("T0:Other", "see the screenshot");
    return marks;
}

// The files of a folder, by name.
std::set<std::string> FilesIn(const std::string& folder) {
    std::set<std::string> names;
    // The iterator also lists names that begin with a dot, so a leftover temporary file would
    // appear in the set whatever it is called.
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(ReviewStore, KeepsTheMarksOfAPairAcrossOpenings) {
    TestSupport::TempDir dir;
    const std::string folder = dir.File("data/review");  // made when first saved
    {
        // This store is gone before the next one opens, so the marks found later can only have
        // come from the disk.
        CReviewStore store(folder, Pair('1', '2'));
        CReviewMarks marks;
        // The folder does not exist yet, and that counts as a new review, not as an error.
        EXPECT_EQ(store.Open(marks).state, ReviewOpening::Fresh);
        EXPECT_TRUE(marks.IsEmpty());
        std::string error;
        ASSERT_TRUE(store.Save(Marks(), error)) << error;
    }
    // Written whole, nothing left beside it, readable by the user only.
    EXPECT_EQ(FilesIn(folder), (std::set<std::string>{ReviewFileName(Pair('1', '2'))}));
    struct stat info {};
    ASSERT_EQ(::stat((folder + "/" + ReviewFileName(Pair('1', '2'))).c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // Other names, same contents (the files renamed): the same review.
    CReviewStore renamed(folder, Pair('1', '2', "/b/renamed-old.zhp", "/b/renamed-new.zhp"));
    CReviewMarks marks;
    const CReviewOpened opened = renamed.Open(marks);
    EXPECT_EQ(opened.state, ReviewOpening::Loaded);
    EXPECT_EQ(marks, Marks());

    // Clearing every mark is saved too.
    std::string error;
    ASSERT_TRUE(renamed.Save(CReviewMarks(), error)) << error;
    // Loaded, not Fresh: a review without marks still has its file. The variable still holds the
    // marks of the opening above, so Open must also empty it.
    EXPECT_EQ(renamed.Open(marks).state, ReviewOpening::Loaded);
    EXPECT_TRUE(marks.IsEmpty());
}

TEST(ReviewStore, SaysWhenTheMarksAreForAnotherVersionOfTheFiles) {
    TestSupport::TempDir dir;
    std::string error;
    ASSERT_TRUE(CReviewStore(dir.Path(), Pair('1', '2')).Save(Marks(), error)) << error;
    // Another pair of other names does not count.
    ASSERT_TRUE(CReviewStore(dir.Path(), Pair('5', '6', "/x.zhp", "/y.zhp")).Save(Marks(), error));

    // The new file changed: same names, another key.
    CReviewStore changed(dir.Path(), Pair('1', '3'));
    CReviewMarks marks;
    const CReviewOpened opened = changed.Open(marks);
    EXPECT_EQ(opened.state, ReviewOpening::OtherVersion);
    EXPECT_NE(opened.message.find("другой их версии"), std::string::npos) << opened.message;
    // The marks of the other version are only offered, in opened.other; none is applied until
    // CarryOver is called.
    EXPECT_TRUE(marks.IsEmpty());
    EXPECT_TRUE(opened.other.pair.SameContents(Pair('1', '2')));
    // Taken over on request, saved under the new contents; the old review stays.
    CarryOver(opened.other, marks);
    EXPECT_EQ(marks, Marks());
    ASSERT_TRUE(changed.Save(marks, error)) << error;
    // The files of the pairs 1-2, 5-6 and 1-3.
    EXPECT_EQ(FilesIn(dir.Path()).size(), 3u);
    // Once the pair has a file of its own, that file is loaded and the other version under the
    // same names no longer matters.
    EXPECT_EQ(CReviewStore(dir.Path(), Pair('1', '3')).Open(marks).state, ReviewOpening::Loaded);
}

TEST(ReviewStore, NeverWritesOverADamagedReview) {
    TestSupport::TempDir dir;
    const CReviewPair pair = Pair('1', '2');
    std::string error;
    ASSERT_TRUE(CReviewStore(dir.Path(), pair).Save(Marks(), error)) << error;
    const std::string path = dir.Path() + "/" + ReviewFileName(pair);
    const std::string good = TestSupport::ReadFileBytes(path);
    // The last five bytes are the line feed and the final four digits of the hash that closes the
    // file.
    const std::string damaged = good.substr(0, good.size() - 5);  // cut short
    dir.Write(ReviewFileName(pair), damaged);

    CReviewStore store(dir.Path(), pair);
    CReviewMarks marks;
    const CReviewOpened opened = store.Open(marks);
    EXPECT_EQ(opened.state, ReviewOpening::Damaged);
    EXPECT_NE(opened.message.find("повреждён"), std::string::npos) << opened.message;
    EXPECT_NE(opened.message.find(path), std::string::npos) << opened.message;
    EXPECT_TRUE(marks.IsEmpty());
    // The refusal follows from the Damaged opening of this same store; the file must keep its
    // damaged bytes.
    EXPECT_FALSE(store.Save(Marks(), error));
    EXPECT_NE(error.find("не перезаписывается"), std::string::npos) << error;
    EXPECT_EQ(TestSupport::ReadFileBytes(path), damaged);

    // Set aside at the user's word: the bytes stay, a new review starts.
    ASSERT_TRUE(store.SetAsideDamaged(error)) << error;
    EXPECT_EQ(TestSupport::ReadFileBytes(path + ".damaged"), damaged);
    ASSERT_TRUE(store.Save(Marks(), error)) << error;
    // The same pair and marks give the same bytes again, so nothing that changes between two
    // saves, such as a time, may go into the file.
    EXPECT_EQ(TestSupport::ReadFileBytes(path), good);
    // A second damaged file is set aside beside the first.
    dir.Write(ReviewFileName(pair), "x");
    // The store has saved successfully since, so it must read the file again to notice the new
    // damage.
    EXPECT_EQ(store.Open(marks).state, ReviewOpening::Damaged);
    ASSERT_TRUE(store.SetAsideDamaged(error)) << error;
    EXPECT_EQ(TestSupport::ReadFileBytes(path + ".damaged-2"), "x");
    EXPECT_EQ(TestSupport::ReadFileBytes(path + ".damaged"), damaged);
}

TEST(ReviewStore, ReportsAFolderItCannotWriteAndLeavesNothingBehind) {
    TestSupport::TempDir dir;
    // A regular file where a parent folder is needed, so the folder for the review cannot be
    // created.
    const std::string notAFolder = dir.Write("file", "x");
    CReviewStore store(notAFolder + "/review", Pair('1', '2'));
    std::string error;
    EXPECT_FALSE(store.Save(Marks(), error));
    EXPECT_NE(error.find(notAFolder), std::string::npos) << error;
    EXPECT_EQ(FilesIn(dir.Path()), (std::set<std::string>{"file"}));

    // A folder that cannot be written to (root may write anywhere: skipped then).
    const std::string locked = dir.File("locked");
    fs::create_directory(locked);
    // Reading and searching stay allowed, so that FilesIn can still list the folder; only writing
    // is taken away.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(locked.c_str(), W_OK) != 0) {
        CReviewStore lockedStore(locked, Pair('1', '2'));
        EXPECT_FALSE(lockedStore.Save(Marks(), error));
        EXPECT_NE(error.find("Не удалось сохранить"), std::string::npos) << error;
        EXPECT_TRUE(FilesIn(locked).empty());
    }
    // Deleting entries from a folder needs write permission on it, so it is given back before dir
    // goes. The checks above are EXPECT, which go on after a failure, so this line is still
    // reached.
    fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
