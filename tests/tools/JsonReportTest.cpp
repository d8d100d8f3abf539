// SPDX-License-Identifier: GPL-3.0-or-later
// The JSON report read back with a real JSON parser: every byte of every text
// comes back exactly, and the document has the members its schema names.
#include "tools/report/JsonReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "iolib/Cp1251.h"
#include "loading/HelpLoading.h"
#include "tests/support/TempFile.h"
#include "tests/tools/HelpTree.h"
#include "tools/report/JsonText.h"

namespace {

using nlohmann::json;

// Turns parsed UTF-8 back into Windows-1251, so that the tests compare with the very bytes the
// files hold. A failed conversion is recorded as a failure, but the caller goes on with whatever
// was written.
std::string Encoded(const std::string& utf8) {
    std::string bytes;
    EXPECT_TRUE(IOLib::Utf8ToCp1251(utf8, bytes)) << utf8;
    return bytes;
}

// Each byte stands on both sides of an "x", so it is tried at the start and at the end of a
// string. The braces build the string from three characters, so byte 0 is held like the others.
TEST(JsonText, EveryByteIsEscapedOrDecodedAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string bytes{static_cast<char>(b), 'x', static_cast<char>(b)};
        all += bytes;
        std::string out;
        AppendJsonString(out, bytes);
        for (const char c : out) {
            // JSON allows no raw character below 0x20 in a string. The cast is needed because char
            // may be signed, and the bytes from 0x80 up would then compare as negative.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control for byte " << b;
        }
        EXPECT_EQ(out.find('\x7f'), std::string::npos) << b;
        const json parsed = json::parse(out);
        EXPECT_EQ(Encoded(parsed.get<std::string>()), bytes) << "byte " << b << ": " << out;
    }
    std::string out;
    AppendJsonString(out, all);
    // All 768 bytes in one string show that an escape does not swallow or change what follows it.
    EXPECT_EQ(Encoded(json::parse(out).get<std::string>()), all);
    // The one unassigned byte is carried as the character of the same number.
    EXPECT_EQ(IOLib::Cp1251ToUtf8("\x98"), "\xC2\x98");
    // The parsed text has the character U+0098 itself, while the raw output spells it as an
    // escape.
    EXPECT_NE(json::parse(out).get<std::string>().find("\xC2\x98"), std::string::npos);
    EXPECT_NE(out.find("\\u0098"), std::string::npos);
}

TEST(JsonText, NamesFromOutsideStayValidUtf8) {
    std::string out;
    AppendJsonUtf8String(out, "имя\xff\x1b\"\\.zhp");
    // 0xFF cannot occur in UTF-8 and comes back as U+FFFD (EF BF BD). The escape character, the
    // quote and the backslash come back as they were.
    EXPECT_EQ(json::parse(out).get<std::string>(), "имя\xEF\xBF\xBD\x1b\"\\.zhp");
}

// Puts together one side of a merged field: skipping "+" leaves the old text, skipping "-" the new
// one. From ["=","in "], ["-","a"], ["+","b"] the old side is "in a" and the new side "in b".
std::string Join(const json& regions, const char* skipped) {
    std::string utf8;
    for (const json& region : regions) {
        EXPECT_EQ(region.size(), 2u);
        std::string kind = region[0].get<std::string>();
        EXPECT_TRUE(kind == "=" || kind == "-" || kind == "+" || kind == "~-" || kind == "~+")
            << kind;
        if (kind.size() == 2) {
            // "~-" becomes "-" and "~+" becomes "+", so that a region set aside is skipped or kept
            // like a plain one.
            kind.erase(0, 1);  // set aside, but a deletion or insertion all the same
        }
        if (kind != skipped) {
            utf8 += region[1].get<std::string>();
        }
    }
    return Encoded(utf8);
}

// The topics of both files by path, as TopicsByPath fills them. The pointers lead into the two
// Help objects, which must outlive this.
struct Sides {
    std::map<std::string, const IOLib::Topic*> oldTopics;
    std::map<std::string, const IOLib::Topic*> newTopics;
};

// Checks a node and its children; returns the number of changed topics seen.
int CheckNode(const json& node, const std::string& path, const Sides& sides) {
    const std::string kind = node.at("kind").get<std::string>();
    const std::string state = node.at("state").get<std::string>();
    EXPECT_TRUE(state == "same" || state == "removed" || state == "added" || state == "changed" ||
                state == "changed-ignored");
    // A node has a member for each file it stands in: only an added one lacks "old" and only a
    // removed one lacks "new".
    EXPECT_EQ(node.contains("old"), state != "added") << path;
    EXPECT_EQ(node.contains("new"), state != "removed") << path;
    const std::string label = Encoded(node.at("label").get<std::string>());
    if (kind == "folder") {
        int changed = 0;
        for (const json& child : node.at("children")) {
            // The path grows as in TopicsByPath, from "A/" to "A/B/", so that the keys below match
            // those of Sides. A node with a "format" member and an empty label at an empty path
            // adds no part.
            changed += CheckNode(
                child,
                path.empty() && label.empty() && node.contains("format") ? "" : path + label + "/",
                sides);
        }
        return changed;
    }
    EXPECT_EQ(kind, "topic");
    const std::string key = path + label;
    // Merged fields are expected only where the topic differs; a topic the same in both files, or
    // in one file only, must have none.
    if (state != "changed" && state != "changed-ignored") {
        EXPECT_FALSE(node.contains("text")) << key;
        return 0;
    }
    const auto oldTopic = sides.oldTopics.find(key);
    const auto newTopic = sides.newTopics.find(key);
    if (oldTopic == sides.oldTopics.end() || newTopic == sides.newTopics.end()) {
        // ADD_FAILURE does not leave the function, so the return is what keeps the end iterators
        // from being dereferenced below.
        ADD_FAILURE() << "no topic " << key << " on both sides";
        return 0;
    }
    EXPECT_EQ(Join(node.at("title"), "+"), oldTopic->second->title.View()) << key;
    EXPECT_EQ(Join(node.at("title"), "-"), newTopic->second->title.View()) << key;
    EXPECT_EQ(Join(node.at("text"), "+"), oldTopic->second->text.View()) << key;
    EXPECT_EQ(Join(node.at("text"), "-"), newTopic->second->text.View()) << key;
    EXPECT_EQ(Encoded(node.at("old").at("title").get<std::string>()),
              oldTopic->second->title.View());
    EXPECT_EQ(Encoded(node.at("new").at("title").get<std::string>()),
              newTopic->second->title.View());
    // Topics changed only in ignored ways are checked like the others but not counted, since the
    // caller compares the sum with the "changed" count alone.
    return state == "changed" ? 1 : 0;
}

// Writes the document of a pair in a granularity, parses it and checks every
// changed topic against both files; returns the parsed document.
json CheckDocument(IOLib::Help& oldHelp, IOLib::Help& newHelp, bool showAll,
                   DiffGranularity granularity = DiffGranularity::Character,
                   unsigned ignore = IGNORE_NONE) {
    CDiffOptions options;
    options.granularity = granularity;
    options.ignore = ignore;
    CFolderDiff root;
    const bool differs = CompareHelp(&oldHelp, &newHelp, root, options);
    std::ostringstream out;
    WriteJsonDocumentStart(out, "old.zhp", "new.zhp", false, options);
    ReportStyle style{showAll, FieldMarkup::Brackets, 3};
    // The comparison, the head of the document and the style all get the same options, so the
    // regions written are of the granularity the head names.
    style.diffOptions = options;
    WriteJsonPair(out, root, differs, style);
    // The writers leave the outermost object open; without this brace the parse would throw.
    out << "}";
    const json document = json::parse(out.str());
    EXPECT_EQ(document.at("format"), "orvdiff-report");
    EXPECT_EQ(document.at("version"), kJsonSchemaVersion);
    EXPECT_EQ(document.at("old"), "old.zhp");
    EXPECT_EQ(document.at("granularity"), granularity == DiffGranularity::Word ? "word" : "char");
    EXPECT_EQ(document.at("differs"), differs);
    // The "ignore" member is there only when the options set some kind of difference aside.
    EXPECT_EQ(document.contains("ignore"), options.SetsAside());
    Sides sides;
    TestTrees::TopicsByPath(oldHelp.root, "", sides.oldTopics);
    TestTrees::TopicsByPath(newHelp.root, "", sides.newTopics);
    int changed = 0;
    // The walk starts at the root's children because TopicsByPath leaves the root's own name out
    // of its keys.
    for (const json& child : document.at("root").at("children")) {
        changed += CheckNode(child, "", sides);
    }
    EXPECT_EQ(changed, document.at("counts").at("topics").at("changed").get<int>());
    return document;
}

// Reads an example file whole and parses it from memory; the loader's error text becomes the
// failure message.
std::unique_ptr<IOLib::Help> LoadExample(const char* name) {
    const std::string bytes =
        TestSupport::ReadFileBytes(std::string(ORVDIFF_EXAMPLES_DIR) + "/" + name);
    std::string error;
    auto help = LoadHelp(reinterpret_cast<const unsigned char*>(bytes.data()),
                         static_cast<uint32_t>(bytes.size()), error);
    EXPECT_TRUE(help) << error;
    return help;
}

TEST(JsonReport, ExamplesComeBackByteForByte) {
    auto oldHelp = LoadExample("old.zhp");
    auto newHelp = LoadExample("new.zhp");
    const json document = CheckDocument(*oldHelp, *newHelp, false);
    const json& counts = document.at("counts");
    EXPECT_EQ(counts.at("topics").at("changed"), 3);
    // No moves are detected here, so a moved topic counts as one removed and one added. With moves
    // the same two files give 2 removed topics instead of 6.
    EXPECT_EQ(counts.at("topics").at("removed"), 6);
    EXPECT_EQ(counts.at("topics").at("added"), 7);
    EXPECT_EQ(counts.at("folders").at("removed"), 2);
    EXPECT_EQ(document.at("root").at("label"), "Справка");
    // Without --all the unchanged items stay out; with it they are in.
    EXPECT_EQ(document.dump().find("\"same\""), document.dump().find("\"same\":"));
    const json all = CheckDocument(*oldHelp, *newHelp, true);
    EXPECT_NE(all.dump().find("\"state\":\"same\""), std::string::npos);
    // In words a changed word is one region: "имя файла" -> "имя документа".
    const json words = CheckDocument(*oldHelp, *newHelp, false, DiffGranularity::Word);
    // dump() without arguments writes no blanks between elements, so two neighbouring regions can
    // be sought as one piece of text.
    EXPECT_NE(words.dump().find(R"(["-","файла"],["+","документа"])"), std::string::npos);
    // The granularity decides how a text is cut into regions, not which topics count as changed.
    EXPECT_EQ(words.at("counts"), counts);
}

// Random pairs of small trees whose texts and titles hold every byte value,
// in words and in characters.
// With `ignore`, a topic's text often changes only in the ways set aside.
void CheckRandomPairs(unsigned ignore) {
    int setAside = 0;  // topics changed only in ignored ways
    // The seed is fixed, so a round that fails comes back in the next run.
    std::mt19937 random(13);
    // Gives 0 to `most` bytes, so empty texts and titles with nothing after the key are tried too.
    auto bytes = [&](std::size_t most) {
        std::string s(random() % (most + 1), '\0');
        for (char& c : s) {
            // One byte in four is drawn from CR, LF, 0x98 and NUL. Each of these so comes about
            // once in 15 bytes, where an even draw would give it once in 256.
            c = static_cast<char>(random() % 4 == 0 ? "\r\n\x98\0"[random() % 4] : random() % 256);
        }
        return s;
    };
    // A key ends at the first blank of its title, so a blank among the key's random bytes would
    // cut it short.
    auto noBlank = [&](std::string s) {
        for (char& c : s) {
            c = c == ' ' ? '_' : c;
        }
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        TestTrees::Node oldRoot{"root", {}, {}};
        TestTrees::Node newRoot{"root", {}, {}};
        for (int f = 0; f < 3; ++f) {
            TestTrees::Node oldFolder{"F" + std::to_string(f) + noBlank(bytes(3)), {}, {}};
            // Both files get the same folder names, so the differences lie in the topics alone.
            TestTrees::Node newFolder{oldFolder.name, {}, {}};
            for (int t = 0; t < 4; ++t) {
                const std::string key = "k" + std::to_string(t) + noBlank(bytes(2));
                const std::string title = key + " " + bytes(6);
                const std::string text = bytes(40);
                // Case 0 leaves the topic alike in both files, 1 puts it in the new file only, 2
                // in the old file only, 3 changes title and text, 4 the text alone, and 5 makes
                // the cosmetic changes below. The key stays the same in each case.
                const unsigned change = random() % 6;
                if (change != 1) {
                    oldFolder.topics.emplace_back(title, text);
                }
                if (change == 5) {  // cosmetic changes only
                    std::string cosmetic = text;
                    for (char& c : cosmetic) {
                        c = c == 'a' ? 'A' : c == ' ' ? '\t' : c == '\n' ? '\r' : c;
                    }
                    // The two blanks at the end make the texts differ even when the loop found
                    // nothing to replace.
                    newFolder.topics.emplace_back(title, cosmetic + "  ");
                } else if (change != 2) {
                    newFolder.topics.emplace_back(change == 3 ? key + " " + bytes(6) : title,
                                                  change >= 3 ? bytes(40) : text);
                }
            }
            oldRoot.folders.push_back(oldFolder);
            newRoot.folders.push_back(newFolder);
        }
        auto oldHelp = TestTrees::BuildHelp(oldRoot);
        auto newHelp = TestTrees::BuildHelp(newRoot);
        // Rounds 0 to 3 already go through the four pairings of showing all or not with characters
        // or words.
        const json document =
            CheckDocument(*oldHelp, *newHelp, round % 2 == 0,
                          round % 3 ? DiffGranularity::Word : DiffGranularity::Character, ignore);
        const json& topics = document.at("counts").at("topics");
        // The count may be missing from the document, and at() throws on a missing member, so its
        // presence is asked first.
        setAside +=
            topics.contains("changed-ignored") ? topics.at("changed-ignored").get<int>() : 0;
        // Stops at the first bad round, so that its messages are not buried under those of the
        // rounds after it.
        if (::testing::Test::HasFailure()) {
            break;
        }
    }
    // Holds both ways: with nothing ignored no topic may be set aside, and with kinds ignored at
    // least one must be, or the run would have proved nothing about them.
    EXPECT_EQ(setAside > 0, ignore != IGNORE_NONE);
}

TEST(JsonReport, RandomPairsOverAllBytesComeBackByteForByte) {
    CheckRandomPairs(IGNORE_NONE);
}

TEST(JsonReport, RandomPairsWithEveryKindSetAsideComeBackByteForByte) {
    CheckRandomPairs(IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE | IGNORE_TYPOGRAPHY);
}

// The document with moves, read back. Every topic of either file stands on its
// side of exactly one node (with --all), each end of a move names the other,
// and a moved topic's fields give back both of its sides byte for byte.
class MovesChecker {
public:
    // Keeps a reference only, so the sides must outlive the checker.
    explicit MovesChecker(const Sides& sides) : m_sides(sides) {}

    // Two paths go down together because below a moved folder the old and the new place of a topic
    // differ. The node passed in is not counted itself, only what lies under it.
    void Folder(const json& node, const std::string& oldPath, const std::string& newPath) {
        for (const json& child : node.at("children")) {
            const std::string state = child.at("state").get<std::string>();
            ++m_states[child.at("kind").get<std::string>() + " " + state];
            if (child.at("kind") == "folder") {
                Subfolder(child, state, oldPath, newPath);
            } else {
                Topic(child, state, oldPath, newPath);
            }
        }
    }

    // Checks that the ends of the moves name each other, that every topic was
    // seen once on each side and that the counts are those of the nodes.
    void Finish(const json& counts) {
        // Each new place must lead to an old place that leads back to it. A missing end reads as
        // an empty string from the map and fails the comparison.
        for (const auto& [newKey, oldKey] : m_hereFrom) {
            EXPECT_EQ(m_awayTo[oldKey], newKey) << oldKey;
        }
        // Equal sizes rule out an away end that no here end names, which the loop above cannot
        // see.
        EXPECT_EQ(m_hereFrom.size(), m_awayTo.size());
        for (const auto& [newPath, oldPath] : m_folderHereFrom) {
            EXPECT_EQ(m_folderAwayTo[oldPath], newPath) << oldPath;
        }
        EXPECT_EQ(m_folderHereFrom.size(), m_folderAwayTo.size());
        for (const auto& [key, topic] : m_sides.oldTopics) {
            EXPECT_EQ(m_oldSeen[key], 1) << "old " << key;
        }
        for (const auto& [key, topic] : m_sides.newTopics) {
            EXPECT_EQ(m_newSeen[key], 1) << "new " << key;
        }
        // The loops find topics that the document lacks or repeats; the sizes find keys in the
        // document that the file does not have.
        EXPECT_EQ(m_oldSeen.size(), m_sides.oldTopics.size());
        EXPECT_EQ(m_newSeen.size(), m_sides.newTopics.size());
        for (const char* kind : {"folder", "topic"}) {
            const json& byState = counts.at(std::string(kind) + "s");
            EXPECT_EQ(byState.size(), 6u);
            for (const auto& [state, count] : byState.items()) {
                // A state that no node had reads as 0 from m_states, so a count of zero matches
                // too.
                EXPECT_EQ(m_states[std::string(kind) + " " + state], count.get<int>())
                    << kind << " " << state;
            }
        }
    }

    int Moves() const { return static_cast<int>(m_hereFrom.size()); }
    int EditedMoves() const { return m_edited; }
    int FolderMoves() const { return static_cast<int>(m_folderHereFrom.size()); }

private:
    // Joins the names of a "from" or "to" list into a key like those of Sides: ["A","B","k1"]
    // gives "A/B/k1", with no slash at the end.
    static std::string Place(const json& names) {
        std::string place;
        for (const json& name : names) {
            place += (place.empty() ? "" : "/") + Encoded(name.get<std::string>());
        }
        return place;
    }

    void Subfolder(const json& node, const std::string& state, const std::string& oldPath,
                   const std::string& newPath) {
        const std::string label = Encoded(node.at("label").get<std::string>());
        EXPECT_EQ(node.contains("old"), state != "added") << newPath << label;
        EXPECT_EQ(node.contains("new"), state != "removed" && state != "moved-away")
            << oldPath << label;
        // The away end of a folder must be empty: its topics stand under the here end, and listing
        // them twice would break the count of one per side.
        if (state == "moved-away") {
            EXPECT_TRUE(node.at("children").empty()) << oldPath << label;
            m_folderAwayTo[oldPath + label] = Place(node.at("to"));
        }
        std::string oldHere = oldPath + label + "/";
        // Below a moved folder the old paths start from its former place. With "F1" renamed to
        // "G1", the topic k10 is looked up as "F1/k10" in the old file and "G1/k10" in the new.
        if (state == "moved-here") {
            const std::string from = Place(node.at("from"));
            oldHere = from + "/";
            m_folderHereFrom[newPath + label] = from;
            // The old name is the last part of the former place. Without a slash rfind gives npos,
            // and npos + 1 wraps to 0, so that the whole string is taken.
            EXPECT_EQ(Encoded(node.at("old").at("name").get<std::string>()),
                      from.substr(from.rfind('/') + 1));
        }
        Folder(node, oldHere, newPath + label + "/");
    }

    void Topic(const json& node, const std::string& state, const std::string& oldPath,
               const std::string& newPath) {
        const std::string label = Encoded(node.at("label").get<std::string>());
        std::string oldKey = oldPath + label;
        const std::string newKey = newPath + label;
        const bool hasOld = state != "added";
        const bool hasNew = state != "removed" && state != "moved-away";
        EXPECT_EQ(node.contains("old"), hasOld) << oldKey;
        EXPECT_EQ(node.contains("new"), hasNew) << newKey;
        if (state == "moved-away") {
            m_awayTo[oldKey] = Place(node.at("to"));
        }
        if (state == "moved-here") {
            oldKey = Place(node.at("from"));
            m_hereFrom[newKey] = oldKey;
        }
        // The old side of a moved topic is counted at its away end; counting it here as well would
        // make it 2.
        if (hasOld && state != "moved-here") {
            ++m_oldSeen[oldKey];
        }
        if (hasNew) {
            ++m_newSeen[newKey];
        }
        // Only a changed topic and the here end of a move may carry merged fields, so the work for
        // the other states ends here.
        if (state != "moved-here" && state != "changed") {
            EXPECT_FALSE(node.contains("text")) << oldKey;
            return;
        }
        const auto oldTopic = m_sides.oldTopics.find(oldKey);
        const auto newTopic = m_sides.newTopics.find(newKey);
        if (oldTopic == m_sides.oldTopics.end() || newTopic == m_sides.newTopics.end()) {
            ADD_FAILURE() << "no topic " << oldKey << " -> " << newKey;
            return;
        }
        const IOLib::Topic& oldOne = *oldTopic->second;
        const IOLib::Topic& newOne = *newTopic->second;
        EXPECT_EQ(Encoded(node.at("old").at("title").get<std::string>()), oldOne.title.View());
        EXPECT_EQ(Encoded(node.at("new").at("title").get<std::string>()), newOne.title.View());
        if (state == "moved-here") {
            const int similarity = node.at("similarity").get<int>();
            EXPECT_GE(similarity, kMoveSimilarityPercent) << newKey;
            // Equality is taken from the bytes of the files, not from the report, so it can judge
            // both the merged text and the percentage.
            const bool equal = oldOne.title.View() == newOne.title.View() &&
                               oldOne.text.View() == newOne.text.View();
            EXPECT_EQ(node.contains("text"), !equal) << newKey;
            // 100 is kept for identical topics: one changed byte in a long text must still give
            // less.
            EXPECT_EQ(similarity == 100, equal) << newKey;
            if (equal) {
                return;
            }
            ++m_edited;
        }
        // Reached by changed topics and by moves with an edit; the old side is read from the
        // former place, the new one from the present place.
        EXPECT_EQ(Join(node.at("title"), "+"), oldOne.title.View()) << newKey;
        EXPECT_EQ(Join(node.at("title"), "-"), newOne.title.View()) << newKey;
        EXPECT_EQ(Join(node.at("text"), "+"), oldOne.text.View()) << newKey;
        EXPECT_EQ(Join(node.at("text"), "-"), newOne.text.View()) << newKey;
    }

    const Sides& m_sides;
    // m_states is keyed by kind and state, as in "topic moved-here"; the other two by the path of
    // a topic.
    std::map<std::string, int> m_oldSeen, m_newSeen, m_states;
    // The "away" maps lead from the old place to the new, the "here" maps from the new place to
    // the old.
    std::map<std::string, std::string> m_awayTo, m_hereFrom, m_folderAwayTo, m_folderHereFrom;
    int m_edited = 0;
};

// The parsed document with the number of moves found in it, so that a test can also demand that
// there were some.
struct MovesRead {
    json document;
    int moves = 0;
    int editedMoves = 0;
    int folderMoves = 0;
};

// Writes the document of a pair with its moves, with --all, and checks it.
MovesRead CheckDocumentWithMoves(IOLib::Help& oldHelp, IOLib::Help& newHelp) {
    CFolderDiff root;
    const bool differs = CompareHelp(&oldHelp, &newHelp, root);
    CMoves moves;
    // DetectMoves works on the result of the comparison, so CompareHelp has to fill root first.
    DetectMoves(oldHelp, newHelp, root, moves);
    std::ostringstream out;
    WriteJsonDocumentStart(out, "old.zhp", "new.zhp", true);
    // Showing all is needed here: Finish expects each topic of both files once, the unchanged ones
    // included.
    WriteJsonPair(out, root, differs, ReportStyle{true, FieldMarkup::Brackets, 3}, &moves);
    out << "}";
    MovesRead read{json::parse(out.str())};
    EXPECT_EQ(read.document.at("version"), kJsonSchemaVersion);
    EXPECT_EQ(read.document.at("moves"), true);
    Sides sides;
    TestTrees::TopicsByPath(oldHelp.root, "", sides.oldTopics);
    TestTrees::TopicsByPath(newHelp.root, "", sides.newTopics);
    MovesChecker check(sides);
    // The root's name is in no path, so both paths start empty.
    check.Folder(read.document.at("root"), "", "");
    check.Finish(read.document.at("counts"));
    read.moves = check.Moves();
    read.editedMoves = check.EditedMoves();
    read.folderMoves = check.FolderMoves();
    return read;
}

TEST(JsonReport, ExamplesWithMovesComeBackByteForByte) {
    auto oldHelp = LoadExample("old.zhp");
    auto newHelp = LoadExample("new.zhp");
    const MovesRead read = CheckDocumentWithMoves(*oldHelp, *newHelp);
    // Two topics moved, one of them edited on the way, and one folder: the same three moves whose
    // six ends the HTML test counts.
    EXPECT_EQ(read.moves, 2);
    EXPECT_EQ(read.editedMoves, 1);
    EXPECT_EQ(read.folderMoves, 1);
    const json& topics = read.document.at("counts").at("topics");
    EXPECT_EQ(topics.at("moved-here"), 2);
    EXPECT_EQ(topics.at("removed"), 2);
}

// Random reorganisations: topics moved to other folders (some edited on the
// way, some beyond recognition), folders renamed or moved under another, over
// texts that hold every byte value.
TEST(JsonReport, RandomReorganisationsComeBackByteForByte) {
    std::mt19937 random(12);
    auto bytes = [&](std::size_t length) {
        std::string s(length, '\0');
        for (char& c : s) {
            // One byte in three comes from CR, LF, 0x98, NUL and the blank. A blank is harmless
            // here because these bytes stand after the key.
            c = static_cast<char>(random() % 3 == 0 ? "\r\n\x98\0 "[random() % 5] : random() % 256);
        }
        return s;
    };
    // Overwrites one to three bytes at random places and keeps the length; an empty string is
    // returned as it came.
    auto edited = [&](std::string s) {
        for (int k = static_cast<int>(random() % 3); k >= 0 && !s.empty(); --k) {
            s[random() % s.size()] = static_cast<char>(random() % 256);
        }
        return s;
    };
    int moves = 0;
    int editedMoves = 0;
    int folderMoves = 0;
    for (int round = 0; round < 150; ++round) {
        constexpr int kFolders = 4;
        TestTrees::Node oldRoot{"root", {}, {}};
        TestTrees::Node newRoot{"root", {}, {}};
        for (int f = 0; f < kFolders; ++f) {
            oldRoot.folders.push_back({"F" + std::to_string(f), {}, {}});
            // A folder may be renamed; the last may go under the first.
            newRoot.folders.push_back(
                {(random() % 4 == 0 ? "G" : "F") + std::to_string(f), {}, {}});
        }
        for (int f = 0; f < kFolders; ++f) {
            for (int t = 0; t < 5; ++t) {
                // The folder's number is part of the key, so a topic moved to another folder
                // cannot meet one with the same key there.
                const std::string key = "k" + std::to_string(f) + std::to_string(t);
                const std::string title = key + " " + bytes(random() % 6);
                const std::string text = bytes(20 + random() % 30);
                oldRoot.folders[f].topics.emplace_back(title, text);
                // 0 removes the topic, 1 moves it to the root, 2 puts it edited into a random
                // folder, which may be its own. The others stay: 3 and 4 as they are, 5 with a new
                // text, 6 with a new title, 7 edited.
                const unsigned fate = random() % 8;
                if (fate == 0) {
                    continue;  // removed
                }
                // Moved: to another folder or the root, some edited on the way.
                auto& to = fate <= 2 ? (fate == 1 ? newRoot : newRoot.folders[random() % kFolders])
                                     : newRoot.folders[f];
                const bool edit = fate == 2 || fate == 7;
                to.topics.emplace_back(fate == 6 ? key + " " + bytes(3) : title, edit ? edited(text)
                                                                                 : fate == 5
                                                                                     ? bytes(30)
                                                                                     : text);
            }
        }
        newRoot.topics.emplace_back("fresh " + bytes(4), bytes(10));
        if (random() % 3 == 0) {
            // A copy is taken before pop_back destroys the folder. This waits until the topics are
            // handed out, because the loop above reaches all four new folders by index.
            TestTrees::Node last = newRoot.folders.back();
            newRoot.folders.pop_back();
            newRoot.folders.front().folders.push_back(last);
        }
        auto oldHelp = TestTrees::BuildHelp(oldRoot);
        auto newHelp = TestTrees::BuildHelp(newRoot);
        const MovesRead read = CheckDocumentWithMoves(*oldHelp, *newHelp);
        moves += read.moves;
        editedMoves += read.editedMoves;
        folderMoves += read.folderMoves;
        if (HasFailure()) {
            break;
        }
    }
    // A report without a single move would pass the checks of each round, so these totals make
    // sure that moves, edited moves and folder moves were really tried.
    EXPECT_GT(moves, 300);
    EXPECT_GT(editedMoves, 50);
    EXPECT_GT(folderMoves, 50);
}

}  // namespace
