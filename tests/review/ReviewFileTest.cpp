// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/ReviewFile.h"

#include <gtest/gtest.h>
#include <xxhash.h>

#include <cstdio>

#include <string>

namespace {

CReviewFile Sample() {
    CReviewFile file;
    CContentKey::FromHex("0123456789abcdef0123456789abcdef", file.pair.oldKey);
    CContentKey::FromHex("fedcba9876543210fedcba9876543210", file.pair.newKey);
    file.pair.oldName = "/home/u/old 1.zhp";
    file.pair.newName = "/home/u/новый%.zhp";
    // Labels are Windows-1251 bytes; a key may hold blanks, escapes, anything.
    file.marks.SetChecked("F0:\xD0\xE0\xE1\xEE\xF2\xE0 \xF1/T0:Key", true);
    file.marks.SetNote("F0:\xD0\xE0\xE1\xEE\xF2\xE0 \xF1/T0:Key",
                       "проверено, но см. пункт 3\n100%");
    file.marks.SetNote("T1:a\\/b", "только заметка");
    file.marks.SetChecked("T0:\t\r\n%\x7F", true);
    return file;
}

TEST(ReviewFile, ReadsBackWhatItWrites) {
    const CReviewFile file = Sample();
    const std::string bytes = SerializeReview(file);
    CReviewFile back;
    std::string error;
    ASSERT_TRUE(ParseReview(bytes, back, error)) << error;
    EXPECT_TRUE(back.pair.SameContents(file.pair));
    EXPECT_EQ(back.pair.oldName, file.pair.oldName);
    EXPECT_EQ(back.pair.newName, file.pair.newName);
    EXPECT_EQ(back.marks, file.marks);
    EXPECT_EQ(back.marks.GetEntries().size(), 3u);
    // One record a line, nothing raw that would break one.
    std::size_t lines = 0;
    for (const char c : bytes) {
        lines += c == '\n';
    }
    EXPECT_EQ(lines, 3u + 3u + 1u);
    EXPECT_EQ(SerializeReview(back), bytes);

    // A review with no marks left is a file too.
    CReviewFile empty;
    ASSERT_TRUE(ParseReview(SerializeReview(empty), back, error)) << error;
    EXPECT_TRUE(back.marks.IsEmpty());
}

// Whatever is not such a file exactly is damaged, with a line to look at.
TEST(ReviewFile, TellsADamagedFileByWhereItIs) {
    const std::string good = SerializeReview(Sample());
    const std::size_t lastLine = good.rfind("end ");
    std::string flipped = good;
    flipped[good.find("T0:Key") + 3] = 'X';  // a changed key: the hash no longer matches
    std::string reordered = good;
    const struct {
        const char* why;
        std::string bytes;
        const char* line;
    } kCases[] = {
        {"empty", "", "строка 0"},
        {"another file", "hello\n", "строка 1"},
        {"cut in the middle", good.substr(0, good.size() / 2), ""},
        {"cut before its last line", good.substr(0, lastLine), ""},
        {"no line feed at the end", good.substr(0, good.size() - 1), ""},
        {"a byte changed", flipped, "строка 7"},
        {"data after the end", good + "item T0:x 1 %\n", "строка 7"},
        {"a wrong count", good.substr(0, lastLine) + "end 2 " + good.substr(good.size() - 17),
         "строка 7"},
        {"a bad key", std::string(good).replace(good.find(" 0123"), 5, " 0z23"), "строка 2"},
        {"a bad escape", std::string(good).replace(good.find("%25"), 3, "%2G"), "строка 3"},
        {"a bare control byte", std::string(good).replace(good.find("%25"), 3, "\t"), "строка 3"},
        {"a flag that is not 0 or 1", std::string(good).replace(good.find(" 1 "), 3, " 2 "), ""},
    };
    for (const auto& c : kCases) {
        CReviewFile file;
        std::string error;
        EXPECT_FALSE(ParseReview(c.bytes, file, error)) << c.why;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.why << ": " << error;
        EXPECT_TRUE(file.marks.IsEmpty()) << c.why;
    }
}

// A file whose hash is right but whose items are not as a writer makes them:
// the same item twice, out of order, or an item with neither mark nor note.
TEST(ReviewFile, RefusesItemsAWriterWouldNotWrite) {
    const std::string empty = SerializeReview(CReviewFile{});
    const std::string head = empty.substr(0, empty.rfind("end "));
    auto sealed = [&](const std::string& items, int count) {
        const std::string body = head + items;
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx",
                      static_cast<unsigned long long>(XXH64(body.data(), body.size(), 0)));
        return body + "end " + std::to_string(count) + " " + hash + "\n";
    };
    CReviewFile file;
    std::string error;
    ASSERT_TRUE(ParseReview(sealed("item T0:a 1 %\nitem T0:b 0 note\n", 2), file, error)) << error;
    EXPECT_TRUE(file.marks.IsChecked("T0:a"));
    EXPECT_EQ(file.marks.GetNote("T0:b"), "note");
    const struct {
        const char* why;
        std::string items;
        int count;
        const char* line;  // the line at fault
    } kCases[] = {
        {"twice", "item T0:a 1 %\nitem T0:a 1 %\n", 2, "строка 5"},
        {"out of order", "item T0:b 1 %\nitem T0:a 1 %\n", 2, "строка 5"},
        {"neither mark nor note", "item T0:a 0 %\n", 1, "строка 4"},
        {"an empty key", "item % 1 %\n", 1, "строка 4"},
        {"a field too many", "item T0:a 1 % x\n", 1, "строка 4"},
    };
    for (const auto& c : kCases) {
        EXPECT_FALSE(ParseReview(sealed(c.items, c.count), file, error)) << c.why;
        EXPECT_NE(error.find(c.line), std::string::npos) << c.why << ": " << error;
    }
}

}  // namespace
