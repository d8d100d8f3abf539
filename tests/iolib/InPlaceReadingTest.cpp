// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a help file in place: the texts stay in the file's block, moved to its
// front. Every text must still read exactly (zero bytes included), end in a zero
// byte and write back; a Help read from a caller's bytes keeps none of them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "iolib/Help.h"
#include "loading/HelpLoading.h"
#include "tests/iolib/RecordBytes.h"

namespace {

using namespace RecordBytes;

enum class Source { CallersBytes, AdoptedBlock };

std::unique_ptr<IOLib::Help> Load(const std::string& bytes, Source source, std::string& error) {
    const auto length = static_cast<uint32_t>(bytes.size());
    if (source == Source::CallersBytes) {
        return LoadHelp(reinterpret_cast<const unsigned char*>(bytes.data()), length, error);
    }
    auto block = std::make_unique<unsigned char[]>(length);
    std::memcpy(block.get(), bytes.data(), length);
    return LoadHelp(std::move(block), length, error);
}

std::string Written(const IOLib::Help& help) {
    auto data = help.Serialize();
    return std::string(reinterpret_cast<const char*>(data->bytes), data->size);
}

void ExpectText(const IOLib::String& s, const std::string& expected) {
    ASSERT_NE(s.GetData(), nullptr);
    EXPECT_EQ(s.View(), expected);
    EXPECT_EQ(s.GetData()[s.length], '\0');
}

// Texts of every form, side by side in one folder: empty, short, zero bytes,
// both forms' limits, and the long form with a small length.
struct FieldCase {
    std::string record;  // as it stands in the file
    std::string text;
};

std::vector<FieldCase> EveryForm() {
    return {
        {Short(""), ""},
        {Long(""), ""},
        {Short("a"), "a"},
        {Short(std::string("\0", 1)), std::string("\0", 1)},
        {Short(std::string("same\0old", 8)), std::string("same\0old", 8)},
        {Short(std::string(254, 'x')), std::string(254, 'x')},
        {Long(std::string(255, 'y')), std::string(255, 'y')},
        {Long(std::string(65535, 'z')), std::string(65535, 'z')},
        {Long("abcde"), "abcde"},
        {Short("\xC0\xFF\x98"), "\xC0\xFF\x98"},
    };
}

class InPlaceReading : public testing::TestWithParam<Source> {};

TEST_P(InPlaceReading, EveryTextReadsEndsInZeroAndWritesBack) {
    const std::vector<FieldCase> cases = EveryForm();
    std::string topics, canonical;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each text once as a title and once as a text, next to another form.
        const FieldCase& next = cases[(i + 1) % cases.size()];
        topics += Word(uint32_t(i)) + cases[i].record + next.record;
        canonical += Topic(uint32_t(i), cases[i].text, next.text);
    }
    const std::string bytes = Help(
        7, Folder(1, "root", 1, Folder(2, "inner", 0, "", uint32_t(cases.size()), topics), 0, ""));
    std::string error;
    auto help = Load(bytes, GetParam(), error);
    ASSERT_TRUE(help) << error;

    ExpectText(help->root.name, "root");
    const IOLib::HelpFolder& inner = *help->root.subfolders.GetAt(0);
    ExpectText(inner.name, "inner");
    ASSERT_EQ(inner.topics.count, cases.size());
    for (uint32_t i = 0; i < inner.topics.count; ++i) {
        SCOPED_TRACE(i);
        ExpectText(inner.topics.GetAt(i)->title, cases[i].text);
        ExpectText(inner.topics.GetAt(i)->text, cases[(i + 1) % cases.size()].text);
        EXPECT_EQ(inner.topics.GetAt(i)->number, i);
        EXPECT_EQ(inner.topics.GetAt(i)->parent, &inner);
    }
    EXPECT_EQ(Written(*help),
              Help(7, Folder(1, "root", 1,
                             Folder(2, "inner", 0, "", uint32_t(cases.size()), canonical), 0, "")));
}

// A file of nothing but small records keeps a block of just its texts; every
// text must be found at its place in that block.
TEST_P(InPlaceReading, AFileOfMostlyEmptyRecordsKeepsItsTexts) {
    constexpr uint32_t kTopics = 3000;
    std::string topics;
    for (uint32_t i = 0; i < kTopics; ++i) {
        topics +=
            i % 100 == 0 ? Topic(i, std::to_string(i), "t" + std::to_string(i)) : Topic(i, "", "");
    }
    const std::string bytes = Help(1, Folder(0, "", 0, "", kTopics, topics));
    std::string error;
    auto help = Load(bytes, GetParam(), error);
    ASSERT_TRUE(help) << error;
    for (uint32_t i = 0; i < kTopics; ++i) {
        const IOLib::Topic& topic = *help->root.topics.GetAt(i);
        if (i % 100 == 0) {
            ExpectText(topic.title, std::to_string(i));
            ExpectText(topic.text, "t" + std::to_string(i));
        } else {
            ExpectText(topic.title, "");
            ExpectText(topic.text, "");
        }
    }
    EXPECT_EQ(Written(*help), bytes);
}

TEST_P(InPlaceReading, AFileWithoutAnyTextHasEmptyTextsNotNull) {
    const std::string bytes =
        Help(1, Folder(0, "", 1, EmptyFolder(1, ""), 2, Topic(1, "", "") + Topic(2, "", "")));
    std::string error;
    auto help = Load(bytes, GetParam(), error);
    ASSERT_TRUE(help) << error;
    ExpectText(help->root.name, "");
    ExpectText(help->root.subfolders.GetAt(0)->name, "");
    ExpectText(help->root.topics.GetAt(1)->text, "");
}

// A file that fails after some of its texts were moved reports the record where
// it failed, as every other reading does.
TEST_P(InPlaceReading, AFailureAfterMovedTextsReportsItsOffset) {
    const std::string good = Topic(1, "title", "text");
    const std::string bytes = Help(1, Folder(0, "name", 0, "", 2, good + Word(2) + Short("x")));
    std::string error;
    EXPECT_FALSE(Load(bytes, GetParam(), error));
    EXPECT_EQ(error, "Deserialization error! Offset is " + std::to_string(bytes.size()) + "\n");
}

INSTANTIATE_TEST_SUITE_P(BothSources, InPlaceReading,
                         testing::Values(Source::CallersBytes, Source::AdoptedBlock));

// Random trees, with strings of every length class in both forms, read in place
// must give the same tree as folders read on their own, whose strings each copy
// their text.
std::string RandomText(std::mt19937& random) {
    static const unsigned kLengths[] = {0, 1, 2, 5, 253, 254, 255, 256, 3000};
    std::string text(kLengths[random() % std::size(kLengths)], '\0');
    for (char& c : text) {
        c = static_cast<char>(random());
    }
    return text;
}

std::string RandomString(std::mt19937& random) {
    const std::string text = RandomText(random);
    return random() % 3 == 0 ? Long(text) : Str(text);
}

std::string RandomFolder(std::mt19937& random, int depth) {
    const uint32_t subfolders = depth < 3 ? random() % 4 : 0;
    const uint32_t topics = random() % 6;
    std::string bytes = Word(random()) + RandomString(random) + Word(subfolders);
    for (uint32_t i = 0; i < subfolders; ++i) {
        bytes += RandomFolder(random, depth + 1);
    }
    bytes += Word(topics);
    for (uint32_t i = 0; i < topics; ++i) {
        bytes += Word(random()) + RandomString(random) + RandomString(random);
    }
    return bytes;
}

TEST_P(InPlaceReading, RandomTreesReadAsFoldersReadOnTheirOwn) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 200; ++round) {
        const std::string root = RandomFolder(random, 0);
        std::string error;
        auto help = Load(Help(1, root), GetParam(), error);
        ASSERT_TRUE(help) << error;
        IOLib::HelpFolder alone;
        ASSERT_EQ(alone.Deserialize(root.data(), static_cast<unsigned>(root.size())), root.size());
        const auto expected = alone.Serialize();
        const auto actual = help->root.Serialize();
        ASSERT_EQ(std::string(reinterpret_cast<const char*>(actual->bytes), actual->size),
                  std::string(reinterpret_cast<const char*>(expected->bytes), expected->size))
            << "round " << round;
    }
}

// A Help keeps no pointer into the bytes it was read from.
TEST(InPlaceReadingFromBytes, TheCallersBytesAreNotKept) {
    std::string bytes = WorkedExample();
    std::string error;
    auto help = Load(bytes, Source::CallersBytes, error);
    ASSERT_TRUE(help) << error;
    std::fill(bytes.begin(), bytes.end(), '\xEE');
    const IOLib::HelpFolder& main = *help->root.subfolders.GetAt(0);
    ExpectText(main.name, "Main");
    ExpectText(main.topics.GetAt(0)->title, "1 Intro");
    ExpectText(main.topics.GetAt(0)->text, "Hello");
    EXPECT_EQ(Written(*help), WorkedExample());
}

}  // namespace
