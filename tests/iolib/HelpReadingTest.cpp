// SPDX-License-Identifier: GPL-3.0-or-later
// Reading help files: the worked example, every failure with its message and
// offset, the count and depth limits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "iolib/Help.h"
#include "loading/HelpLoading.h"
#include "tests/iolib/RecordBytes.h"

namespace {

using namespace RecordBytes;

// Feeds byte strings built in memory to the help reader and checks the tree, the error text or the
// rewritten bytes that come out. Many cases go through Load, which yields a null pointer and a
// filled error on failure; others call Deserialize directly to see the exception or the number of
// bytes consumed. Serialized closes the loop by turning a record back into bytes for comparison
// with the builders' output. The two parameterized suites take their inputs from tables, one for
// refused files and one for string forms.
std::unique_ptr<IOLib::Help> Load(const std::string& bytes, std::string& error) {
    return LoadHelp(reinterpret_cast<const unsigned char*>(bytes.data()),
                    static_cast<uint32_t>(bytes.size()), error);
}

// Copies by size rather than up to a terminator, because a record is full of zero bytes: Word(0)
// alone is four of them.
template <class Record>
std::string Serialized(const Record& record) {
    auto data = record.Serialize();
    return std::string(reinterpret_cast<const char*>(data->bytes), data->size);
}

// Reads up to the first zero byte, so a match also shows that the text is terminated. It cannot
// serve for texts with a zero byte inside, where "a\0b" would come back as "a", and the pointer
// must not be null.
std::string NullTerminated(const IOLib::String& s) {
    return s.GetData();
}

TEST(HelpReading, WorkedExampleBuildsTheTreeWithParents) {
    std::string error = "untouched";
    auto help = Load(WorkedExample(), error);
    ASSERT_TRUE(help) << error;
    EXPECT_EQ(error, "untouched");

    EXPECT_EQ(help->number, 1u);
    const IOLib::HelpFolder& root = help->root;
    EXPECT_EQ(root.number, 0u);
    EXPECT_EQ(root.parent, nullptr);
    // An empty name still has a buffer: the pointer is non-null with length 0, whereas an empty
    // array below has count 0 and null elements.
    ASSERT_NE(root.name.GetData(), nullptr);
    EXPECT_EQ(root.name.length, 0u);
    EXPECT_EQ(root.topics.count, 0u);
    EXPECT_EQ(root.topics.elements, nullptr);
    ASSERT_EQ(root.subfolders.count, 1u);

    const IOLib::HelpFolder* main = root.subfolders.GetAt(0);
    EXPECT_EQ(main->number, 5u);
    EXPECT_EQ(NullTerminated(main->name), "Main");
    // The root is a member of Help, so the child's parent must be the address of that very member,
    // not of a folder used while reading.
    EXPECT_EQ(main->parent, &root);
    EXPECT_EQ(main->subfolders.count, 0u);
    ASSERT_EQ(main->topics.count, 1u);

    const IOLib::Topic* topic = main->topics.GetAt(0);
    EXPECT_EQ(topic->number, 7u);
    EXPECT_EQ(NullTerminated(topic->title), "1 Intro");
    EXPECT_EQ(NullTerminated(topic->text), "Hello");
    EXPECT_EQ(topic->parent, main);
}

TEST(HelpReading, WorkedExampleWritesBackByteForByte) {
    std::string error;
    auto help = Load(WorkedExample(), error);
    ASSERT_TRUE(help) << error;
    // Holds because every string in the example is in the short form; a small text stored in the
    // long form is read but written back short, so such a file would change.
    EXPECT_EQ(Serialized(*help), WorkedExample());
    // The builders used by the other cases agree with the literal bytes.
    EXPECT_EQ(
        Help(1, Folder(0, "", 1, Folder(5, "Main", 0, "", 1, Topic(7, "1 Intro", "Hello")), 0, "")),
        WorkedExample());
}

std::string Prefix(const std::string& bytes, size_t n) {
    return bytes.substr(0, n);
}

std::string WithFirstByte(std::string bytes, char first) {
    bytes[0] = first;
    return bytes;
}

// A help file of `depth` folders nested one in the next below the root.
std::string NestedFolders(unsigned depth) {
    std::string bytes = Help(0, "");
    const std::string header = Word(0) + Short("") + Word(1);
    // Exact size: each of the depth + 1 folders costs 13 bytes, 4 for its number, 1 for the empty
    // name and 4 for each of its two counts. For depth 2 that is 8 + 39 = 47 bytes.
    bytes.reserve(bytes.size() + (depth + 1) * 13);
    for (unsigned i = 0; i < depth; ++i) {
        bytes += header;
    }
    bytes += EmptyFolder(0, "");
    for (unsigned i = 0; i < depth; ++i) {
        bytes += Word(0);  // the topics of each enclosing folder
    }
    return bytes;
}

const std::string kMessage = "Deserialization error! Offset is ";
const std::string kRedundant = "Deserialization error: redundant data! Offset is ";
const std::string kBadSignature = "Deserialization error: bad help file signature! Offset is ";

struct FailureCase {
    const char* what;
    std::string bytes;
    std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FailureCase. Without it a failing case would be printed as a raw dump of the object's bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.what;
}

class HelpReadingFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(HelpReadingFailure, ReportsTheKindAndOffset) {
    const FailureCase& c = GetParam();
    std::string error;
    EXPECT_EQ(Load(c.bytes, error), nullptr);
    EXPECT_EQ(error, c.message);
}

// Root "" holding one topic: at 8 root number, 12 name, 13 subfolders, 17 topics,
// 21 topic number, 25 title (6 bytes), 31 text (4 bytes), 35 bytes in all.
const std::string kRootWithTopic = Help(0, Folder(0, "", 0, "", 1, Topic(0, "Title", "abc")));

// Offsets name the start of the field that failed, not where the bytes ran out: with 48 bytes of
// the worked example the text begins at 46 and is reported there. Below eight bytes the offset is
// 0, and a wrong signature needs four bytes to be recognised. A count is checked against the
// smallest record, 6 bytes for a topic and 13 for a folder: two topics need 12 bytes, so 11 left
// fail at the count. In the deep files folder n starts at 8 + 9n, so both stop at 9017.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpReadingFailure,
    testing::Values(
        FailureCase{"empty file", "", kMessage + "0\n"},
        FailureCase{"one byte", Prefix(WorkedExample(), 1), kMessage + "0\n"},
        FailureCase{"three bytes", Prefix(WorkedExample(), 3), kMessage + "0\n"},
        FailureCase{"three bytes, not a signature", "abc", kMessage + "0\n"},
        FailureCase{"signature only", Prefix(WorkedExample(), 4), kMessage + "0\n"},
        FailureCase{"seven bytes with the signature", Prefix(WorkedExample(), 7), kMessage + "0\n"},
        FailureCase{"four bytes, wrong word", "\x04HZH", kBadSignature + "0\n"},
        FailureCase{"seven bytes, wrong word", "ABCDEFG", kBadSignature + "0\n"},
        FailureCase{"first byte 04", WithFirstByte(WorkedExample(), '\x04'), kBadSignature + "0\n"},
        FailureCase{"header without root", Prefix(WorkedExample(), 8), kMessage + "8\n"},
        FailureCase{"cut in the root's number", Prefix(WorkedExample(), 11), kMessage + "8\n"},
        FailureCase{"root without a name byte", Prefix(WorkedExample(), 12), kMessage + "12\n"},
        FailureCase{"long marker alone", Help(0, Word(0) + "\xFF"), kMessage + "12\n"},
        FailureCase{"long marker, one length byte", Help(0, Word(0) + "\xFF\x05"),
                    kMessage + "12\n"},
        FailureCase{"long string cut in its text", Help(0, Word(0) + Long("abcde")).substr(0, 19),
                    kMessage + "12\n"},
        FailureCase{"cut in the subfolder count", Prefix(WorkedExample(), 15), kMessage + "13\n"},
        FailureCase{"cut in a topic's title", Prefix(kRootWithTopic, 29), kMessage + "25\n"},
        FailureCase{"cut before a topic's text", Prefix(kRootWithTopic, 31), kMessage + "31\n"},
        FailureCase{"cut in a topic's text", Prefix(kRootWithTopic, 34), kMessage + "31\n"},
        // A cut that leaves fewer bytes than an array's elements need at the
        // least is refused at that array's count, before its records are read.
        FailureCase{"cut leaving less than a topic", Prefix(kRootWithTopic, 26), kMessage + "17\n"},
        FailureCase{"cut leaving less than a folder", Prefix(WorkedExample(), 0x17),
                    kMessage + "13\n"},
        FailureCase{"cut in the text (worked example at 48)", Prefix(WorkedExample(), 48),
                    kMessage + "46\n"},
        FailureCase{"cut in the folder name",
                    Help(0, Folder(0, "", 1, EmptyFolder(0, "Folder name"), 0, "")).substr(0, 30),
                    kMessage + "21\n"},
        FailureCase{"root topics count missing", Prefix(WorkedExample(), 52), kMessage + "52\n"},
        FailureCase{"two bytes appended", WorkedExample() + "xy", kRedundant + "56\n"},
        FailureCase{"an empty folder appended", WorkedExample() + EmptyFolder(0, ""),
                    kRedundant + "56\n"},
        FailureCase{"more topics than bytes can hold",
                    Help(0, Word(0) + Short("") + Word(0) + Word(2) + Topic(0, "", "") + "12345"),
                    kMessage + "17\n"},
        FailureCase{"more folders than bytes can hold",
                    Help(0, Word(0) + Short("") + Word(2) + EmptyFolder(0, "") + "123456789012"),
                    kMessage + "13\n"},
        FailureCase{"topic count of 2^32-1", Help(0, Word(0) + Short("") + Word(0) + Word(~0u)),
                    kMessage + "17\n"},
        FailureCase{"folder count of 2^32-1", Help(0, Word(0) + Short("") + Word(~0u)),
                    kMessage + "13\n"},
        // Counts that fit the bytes but whose records do not: the fault is found
        // in the record, not at the count.
        FailureCase{"enough bytes for the count, bad last topic",
                    Help(0, Word(0) + Short("") + Word(0) + Word(2) + Topic(0, "", "") + Word(0) +
                                "\x05" + "x"),
                    kMessage + "31\n"},
        FailureCase{"1001 folders deep", NestedFolders(1001),
                    kMessage + std::to_string(8 + 9 * 1001) + "\n"},
        FailureCase{"100000 folders deep", NestedFolders(100000),
                    kMessage + std::to_string(8 + 9 * 1001) + "\n"}),
    [](const testing::TestParamInfo<FailureCase>& info) {
        // GoogleTest accepts only letters, digits and underscores in such names, and they must be
        // unique, so two descriptions may not differ in punctuation alone. "four bytes, wrong
        // word" becomes four_bytes__wrong_word.
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(HelpReading, DepthLimitAllowsExactlyTheMaximum) {
    std::string error;
    auto help = Load(NestedFolders(IOLib::HelpFolder::kMaxDepth), error);
    ASSERT_TRUE(help) << error;
    unsigned depth = 0;
    // Walks down the first subfolder of each level until a folder has none, so depth counts the
    // folders below the root and the loop also checks each parent link on the way.
    for (const IOLib::HelpFolder* f = &help->root; f->subfolders.count;
         f = f->subfolders.GetAt(0)) {
        ++depth;
        EXPECT_EQ(f->subfolders.GetAt(0)->parent, f);
    }
    EXPECT_EQ(depth, IOLib::HelpFolder::kMaxDepth);
    EXPECT_EQ(Serialized(*help), NestedFolders(IOLib::HelpFolder::kMaxDepth));
}

TEST(HelpReading, DepthIsCountedAfreshForEachFile) {
    // A refused deep file must not leave the depth count raised for the next read.
    std::string error;
    // A file of the maximum depth leaves no slack, so a single level left over from the refused
    // one would make the second load fail. Repeating shows that nothing builds up over the rounds.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Load(NestedFolders(IOLib::HelpFolder::kMaxDepth + 1), error), nullptr);
        EXPECT_TRUE(Load(NestedFolders(IOLib::HelpFolder::kMaxDepth), error)) << error;
    }
}

TEST(HelpReading, ExceptionsCarryTheBytesLeft) {
    // The exact classes thrown, which the messages above only tell apart in part.
    IOLib::Help help;
    const std::string cut = Prefix(WorkedExample(), 48);
    // FAIL returns from the test if nothing is thrown. Handlers are tried in order, so the one for
    // redundant data stands first: behind a more general class it would never run.
    try {
        help.Deserialize(cut.data(), static_cast<unsigned>(cut.size()));
        FAIL();
    } catch (const IOLib::RedundantDataException&) {
        FAIL() << "a cut file is not redundant data";
    } catch (const IOLib::DeserializationException& e) {
        EXPECT_EQ(e.bytesLeft, 2u);
    }
    const std::string longer = WorkedExample() + "xy";
    try {
        help.Deserialize(longer.data(), static_cast<unsigned>(longer.size()));
        FAIL();
    } catch (const IOLib::RedundantDataException& e) {
        EXPECT_EQ(e.bytesLeft, 2u);
    }
    const std::string bad = WithFirstByte(WorkedExample(), '\x04');
    try {
        help.Deserialize(bad.data(), static_cast<unsigned>(bad.size()));
        FAIL();
    } catch (const IOLib::BadSignatureException& e) {
        EXPECT_EQ(e.bytesLeft, 56u);
    }
}

// Each record alone: nothing to read fails with bytesLeft 0; a record that fills
// its input exactly returns the whole length.
template <class Record>
void ExpectRecordBounds(const std::string& exact) {
    Record record;
    try {
        record.Deserialize("", 0);
        ADD_FAILURE() << "an empty input was accepted";
    } catch (const IOLib::DeserializationException& e) {
        EXPECT_EQ(e.bytesLeft, 0u);
    }
    // A new object keeps the failed read above from influencing the exact one, which must consume
    // everything: Topic(1, "t", "x") returns 4 + 2 + 2 = 8.
    Record fresh;
    EXPECT_EQ(fresh.Deserialize(exact.data(), static_cast<unsigned>(exact.size())), exact.size());
}

TEST(HelpReading, EveryRecordChecksItsBounds) {
    ExpectRecordBounds<IOLib::String>(Short("abc"));
    ExpectRecordBounds<IOLib::Topic>(Topic(1, "t", "x"));
    ExpectRecordBounds<IOLib::HelpFolder>(
        Folder(1, "f", 1, EmptyFolder(2, ""), 1, Topic(3, "", "")));
    ExpectRecordBounds<IOLib::Array<IOLib::Topic>>(Word(2) + Topic(1, "", "") + Topic(2, "", ""));
    ExpectRecordBounds<IOLib::Array<IOLib::HelpFolder>>(Word(0));
    ExpectRecordBounds<IOLib::Help>(WorkedExample());
}

struct StringCase {
    const char* what;
    std::string record;    // the string record as read
    std::string contents;  // its bytes
    // Differs from record only where a text of at most 254 bytes came in the long form: FF 05 00
    // abcde is written as 05 abcde.
    std::string written;   // the record Serialize writes back
};

void PrintTo(const StringCase& c, std::ostream* os) {
    *os << c.what;
}

class StringReading : public testing::TestWithParam<StringCase> {};

TEST_P(StringReading, ReadsAndWritesBack) {
    const StringCase& c = GetParam();
    // The extra bytes prove that the reader stops at its own length: "Main" takes 5 of the 9 bytes
    // given, and 5 is returned.
    const std::string input = c.record + "tail";
    IOLib::String s;
    EXPECT_EQ(s.Deserialize(input.data(), static_cast<unsigned>(input.size())), c.record.size());
    ASSERT_NE(s.GetData(), nullptr);
    EXPECT_EQ(s.length, c.contents.size());
    EXPECT_EQ(std::string(s.GetData(), s.length), c.contents);
    EXPECT_EQ(s.GetData()[s.length], '\0');
    EXPECT_EQ(Serialized(s), c.written);
}

// The lengths sit on the edges of the two forms: 254 (FE) is the last one-byte length because FF
// marks the long form, and 65535 (FF FF) is the most its two length bytes can hold.
const std::string k254(254, 'a');
const std::string k255(255, 'b');
const std::string kMax(65535, 'c');

INSTANTIATE_TEST_SUITE_P(
    Forms, StringReading,
    testing::Values(
        StringCase{"empty", Short(""), "", Short("")},
        StringCase{"short", Short("Main"), "Main", Short("Main")},
        StringCase{"254 bytes, the longest short form", "\xFE" + k254, k254, "\xFE" + k254},
        StringCase{"255 bytes, long form", std::string("\xFF\xFF\x00", 3) + k255, k255,
                   std::string("\xFF\xFF\x00", 3) + k255},
        StringCase{"65535 bytes", "\xFF\xFF\xFF" + kMax, kMax, "\xFF\xFF\xFF" + kMax},
        StringCase{"long form with a small length", Long("abcde"), "abcde", Short("abcde")},
        StringCase{"long form, empty", Long(""), "", Short("")},
        StringCase{"zero byte inside", Short(std::string("a\0b", 3)), std::string("a\0b", 3),
                   Short(std::string("a\0b", 3))},
        StringCase{"upper bytes kept as they are", Short("\xC0\xFF\x98"), "\xC0\xFF\x98",
                   Short("\xC0\xFF\x98")}));

// A text the format cannot hold is refused when it is given, so that no string
// ever writes a length that disagrees with its bytes; the string keeps its text.
TEST(HelpWriting, StringLongerThanTheFormatHoldsIsRefused) {
    IOLib::String s;
    s.Assign("kept");
    EXPECT_THROW(s.Assign(std::string(IOLib::String::kMaxLength + 1, 'x')), std::length_error);
    EXPECT_EQ(s.View(), "kept");
    s.Assign(std::string(IOLib::String::kMaxLength, 'x'));
    EXPECT_EQ(s.Serialize()->size, 3 + IOLib::String::kMaxLength);
}

// The number starts at 0 and the texts and arrays start empty, so a default Help is 8 + 13 = 21
// bytes.
TEST(HelpWriting, NewObjectsWriteEmptyRecords) {
    EXPECT_EQ(Serialized(IOLib::String()), Short(""));
    EXPECT_EQ(Serialized(IOLib::Topic()), Topic(0, "", ""));
    EXPECT_EQ(Serialized(IOLib::HelpFolder()), EmptyFolder(0, ""));
    EXPECT_EQ(Serialized(IOLib::Help()), Help(0, EmptyFolder(0, "")));
}

TEST(HelpReading, CanonicalFileWritesBackByteForByte) {
    // Several folders and topics at several levels, strings at both forms'
    // boundaries, numbers with every byte set.
    const std::string topics = Topic(0xFFFFFFFF, k254, k255) + Topic(0x01020304, "", "") +
                               Topic(9, "key rest of title", "line\r\nline");
    const std::string inner = Folder(3, "inner", 0, "", 3, topics);
    const std::string bytes =
        Help(0x80000000,
             Folder(0, "root", 3,
                    EmptyFolder(1, "a") + Folder(2, k254, 1, inner, 0, "") + EmptyFolder(4, ""), 1,
                    Topic(5, "x", "y")));
    std::string error;
    auto help = Load(bytes, error);
    ASSERT_TRUE(help) << error;
    EXPECT_EQ(Serialized(*help), bytes);
    // Index 1 is the folder numbered 2, whose only subfolder is inner. The links are compared with
    // the elements' addresses inside their arrays, so a folder moved after its children were
    // linked would show up here.
    const IOLib::HelpFolder* innerFolder = help->root.subfolders.GetAt(1)->subfolders.GetAt(0);
    EXPECT_EQ(innerFolder->topics.GetAt(2)->parent, innerFolder);
    EXPECT_EQ(innerFolder->parent, help->root.subfolders.GetAt(1));
}

TEST(HelpReading, ReadingAgainReplacesTheTree) {
    IOLib::Help help;
    const std::string first = WorkedExample();
    const std::string second = Help(2, EmptyFolder(9, "other"));
    help.Deserialize(first.data(), static_cast<unsigned>(first.size()));
    // The second file has no subfolders or topics where the first had "Main", so a read that added
    // to the old tree instead of replacing it would write extra records.
    help.Deserialize(second.data(), static_cast<unsigned>(second.size()));
    EXPECT_EQ(Serialized(help), second);
}

}  // namespace
