// The JSON report read back with a real JSON parser: every byte of every text
// comes back exactly, and the document has the members its schema names.
#include "tools/report/JsonReport.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "compare/Matching.h"
#include "iolib/Cp1251.h"
#include "loading/HelpLoading.h"
#include "tests/support/TempFile.h"
#include "tests/tools/HelpTree.h"
#include "tools/report/JsonText.h"

namespace {

using nlohmann::json;

std::string Encoded(const std::string& utf8) {
    std::string bytes;
    EXPECT_TRUE(IOLib::Utf8ToCp1251(utf8, bytes)) << utf8;
    return bytes;
}

TEST(JsonText, EveryByteIsEscapedOrDecodedAndComesBack) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        const std::string bytes{static_cast<char>(b), 'x', static_cast<char>(b)};
        all += bytes;
        std::string out;
        AppendJsonString(out, bytes);
        for (const char c : out) {
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << "raw control for byte " << b;
        }
        EXPECT_EQ(out.find('\x7f'), std::string::npos) << b;
        const json parsed = json::parse(out);
        EXPECT_EQ(Encoded(parsed.get<std::string>()), bytes) << "byte " << b << ": " << out;
    }
    std::string out;
    AppendJsonString(out, all);
    EXPECT_EQ(Encoded(json::parse(out).get<std::string>()), all);
    // The one unassigned byte is carried as the character of the same number.
    EXPECT_EQ(IOLib::Cp1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_NE(json::parse(out).get<std::string>().find("\xC2\x98"), std::string::npos);
    EXPECT_NE(out.find("\\u0098"), std::string::npos);
}

TEST(JsonText, NamesFromOutsideStayValidUtf8) {
    std::string out;
    AppendJsonUtf8String(out, "имя\xff\x1b\"\\.zhp");
    EXPECT_EQ(json::parse(out).get<std::string>(), "имя\xEF\xBF\xBD\x1b\"\\.zhp");
}

std::string Join(const json& regions, const char* skipped) {
    std::string utf8;
    for (const json& region : regions) {
        EXPECT_EQ(region.size(), 2u);
        const std::string kind = region[0].get<std::string>();
        EXPECT_TRUE(kind == "=" || kind == "-" || kind == "+") << kind;
        if (kind != skipped) {
            utf8 += region[1].get<std::string>();
        }
    }
    return Encoded(utf8);
}

struct Sides {
    std::map<std::string, const IOLib::Topic*> oldTopics;
    std::map<std::string, const IOLib::Topic*> newTopics;
};

// Checks a node and its children; returns the number of changed topics seen.
int CheckNode(const json& node, const std::string& path, const Sides& sides) {
    const std::string kind = node.at("kind").get<std::string>();
    const std::string state = node.at("state").get<std::string>();
    EXPECT_TRUE(state == "same" || state == "removed" || state == "added" || state == "changed");
    EXPECT_EQ(node.contains("old"), state != "added") << path;
    EXPECT_EQ(node.contains("new"), state != "removed") << path;
    const std::string label = Encoded(node.at("label").get<std::string>());
    if (kind == "folder") {
        int changed = 0;
        for (const json& child : node.at("children")) {
            changed += CheckNode(
                child,
                path.empty() && label.empty() && node.contains("format") ? "" : path + label + "/",
                sides);
        }
        return changed;
    }
    EXPECT_EQ(kind, "topic");
    const std::string key = path + label;
    if (state != "changed") {
        EXPECT_FALSE(node.contains("text")) << key;
        return 0;
    }
    const auto oldTopic = sides.oldTopics.find(key);
    const auto newTopic = sides.newTopics.find(key);
    if (oldTopic == sides.oldTopics.end() || newTopic == sides.newTopics.end()) {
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
    return 1;
}

// Writes the document of a pair, parses it and checks every changed topic
// against both files; returns the parsed document.
json CheckDocument(IOLib::Help& oldHelp, IOLib::Help& newHelp, bool showAll) {
    CFolderDiff root;
    const bool differs = CompareHelp(&oldHelp, &newHelp, root);
    std::ostringstream out;
    WriteJsonDocumentStart(out, "old.zhp", "new.zhp");
    WriteJsonPair(out, root, differs, ReportStyle{showAll, FieldMarkup::Brackets, 3});
    out << "}";
    const json document = json::parse(out.str());
    EXPECT_EQ(document.at("format"), "orvdiff-report");
    EXPECT_EQ(document.at("version"), kJsonSchemaVersion);
    EXPECT_EQ(document.at("old"), "old.zhp");
    EXPECT_EQ(document.at("differs"), differs);
    Sides sides;
    TestTrees::TopicsByPath(oldHelp.root, "", sides.oldTopics);
    TestTrees::TopicsByPath(newHelp.root, "", sides.newTopics);
    int changed = 0;
    for (const json& child : document.at("root").at("children")) {
        changed += CheckNode(child, "", sides);
    }
    EXPECT_EQ(changed, document.at("counts").at("topics").at("changed").get<int>());
    return document;
}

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
    EXPECT_EQ(counts.at("topics").at("removed"), 6);
    EXPECT_EQ(counts.at("topics").at("added"), 7);
    EXPECT_EQ(counts.at("folders").at("removed"), 2);
    EXPECT_EQ(document.at("root").at("label"), "Справка");
    // Without --all the unchanged items stay out; with it they are in.
    EXPECT_EQ(document.dump().find("\"same\""), document.dump().find("\"same\":"));
    const json all = CheckDocument(*oldHelp, *newHelp, true);
    EXPECT_NE(all.dump().find("\"state\":\"same\""), std::string::npos);
}

// Random pairs of small trees whose texts and titles hold every byte value.
TEST(JsonReport, RandomPairsOverAllBytesComeBackByteForByte) {
    std::mt19937 random(13);
    auto bytes = [&](std::size_t most) {
        std::string s(random() % (most + 1), '\0');
        for (char& c : s) {
            c = static_cast<char>(random() % 4 == 0 ? "\r\n\x98\0"[random() % 4] : random() % 256);
        }
        return s;
    };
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
            TestTrees::Node newFolder{oldFolder.name, {}, {}};
            for (int t = 0; t < 4; ++t) {
                const std::string key = "k" + std::to_string(t) + noBlank(bytes(2));
                const std::string title = key + " " + bytes(6);
                const std::string text = bytes(40);
                const unsigned change = random() % 5;
                if (change != 1) {
                    oldFolder.topics.emplace_back(title, text);
                }
                if (change != 2) {
                    newFolder.topics.emplace_back(change == 3 ? key + " " + bytes(6) : title,
                                                  change >= 3 ? bytes(40) : text);
                }
            }
            oldRoot.folders.push_back(oldFolder);
            newRoot.folders.push_back(newFolder);
        }
        auto oldHelp = TestTrees::BuildHelp(oldRoot);
        auto newHelp = TestTrees::BuildHelp(newRoot);
        CheckDocument(*oldHelp, *newHelp, round % 2 == 0);
        if (HasFailure()) {
            break;
        }
    }
}

}  // namespace
