// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmark file generator: the shape it promises and the changes it derives.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/zhpdesc/HelpDescription.h"
#include "tools/zhpgen/HelpGenerator.h"

namespace {

// Generates help trees, flattens them into maps and sets, and checks the numbers in
// GeneratorReport against what the trees hold. ShapeOf, by way of Walk, files topics under their
// key, so that an old and a new file can be matched even where a folder's new name has changed the
// path. DeriveHelp changes the tree it is given, so the tests copy the texts first or generate a
// second tree from the same options to compare with.
std::string Bytes(const IOLib::String& s) {
    return std::string(s.GetData(), s.length);
}

// The key is the title up to its first blank, or the whole title if it has none. Matching old and
// new topics works only while edits leave this part alone.
std::string Key(const IOLib::Topic& t) {
    const std::string title = Bytes(t.title);
    return title.substr(0, title.find(' '));
}

std::string Serialized(const IOLib::Help& help) {
    auto data = help.Serialize();
    return std::string(reinterpret_cast<const char*>(data->bytes), data->size);
}

struct Shape {
    uint64_t folders = 0;
    unsigned maxDepth = 0;
    std::map<std::string, std::string> topics;  // folder path + key -> title and text
    std::set<std::string> folderPaths;
    bool parentsRight = true;
};

// The root has depth 0 and its direct subfolders depth 1, so maxDepth counts the levels below the
// root.
void Walk(const IOLib::HelpFolder& f, const std::string& path, unsigned depth, Shape& s) {
    s.maxDepth = std::max(s.maxDepth, depth);
    for (uint32_t i = 0; i < f.subfolders.count; ++i) {
        const IOLib::HelpFolder& child = *f.subfolders.GetAt(i);
        // Collected with &=, so a single wrong link anywhere in the tree leaves the flag false.
        s.parentsRight &= child.parent == &f;
        ++s.folders;
        const std::string childPath = path + "/" + Bytes(child.name);
        s.folderPaths.insert(childPath);
        Walk(child, childPath, depth + 1, s);
    }
    for (uint32_t i = 0; i < f.topics.count; ++i) {
        const IOLib::Topic& t = *f.topics.GetAt(i);
        s.parentsRight &= t.parent == &f;
        // Path, title and text are joined with LF, and the tests cut at the first or second LF to
        // get a part back. Topics with equal keys overwrite each other, so a duplicate shows as a
        // map smaller than the number of topics asked for.
        s.topics[Key(t)] = path + "\n" + Bytes(t.title) + "\n" + Bytes(t.text);
    }
}

Shape ShapeOf(const IOLib::Help& help) {
    Shape s;
    Walk(help.root, "", 0, s);
    return s;
}

TEST(HelpGenerator, MakesWhatItIsAskedFor) {
    GenerateOptions o;
    o.seed = 11;
    o.topics = 3000;
    o.folders = 120;
    o.maxDepth = 5;
    o.sizeBytes = 1'000'000;
    GeneratorReport report;
    const auto help = GenerateHelp(o, &report);
    const Shape s = ShapeOf(*help);
    EXPECT_EQ(s.folders, 120u);
    EXPECT_EQ(s.maxDepth, 5u);
    EXPECT_EQ(s.topics.size(), 3000u) << "every key is unique";
    EXPECT_TRUE(s.parentsRight);
    EXPECT_EQ(report.topics, 3000u);

    const std::string bytes = Serialized(*help);
    // The size asked for is a target, not a promise: anything between half and double of it
    // passes.
    EXPECT_GT(bytes.size(), 500'000u);
    EXPECT_LT(bytes.size(), 2'000'000u);
    size_t longest = 0;
    for (const auto& [key, entry] : s.topics) {
        // The text starts after the second LF. In "/A\nk1 T\nHi" the inner find gives 2, the outer
        // one 7, and the text begins at 8.
        const std::string text = entry.substr(entry.find('\n', entry.find('\n') + 1) + 1);
        longest = std::max(longest, text.size());
        for (size_t i = 0; i < text.size(); ++i) {
            // Line breaks only as CR LF pairs.
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << key;
            } else if (text[i] == '\n') {
                ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << key;
            }
        }
    }
    EXPECT_GT(longest, 1000u) << "some texts are long";
}

// A flat file of 40 topics whose texts are 3,000 bytes each, and its texts.
std::unique_ptr<IOLib::Help> FlatTexts(uint64_t seed, std::vector<std::string>& texts) {
    GenerateOptions o;
    o.seed = seed;
    o.topics = 40;
    o.flat = true;
    o.textBytes = 3000;
    auto help = GenerateHelp(o);
    for (uint32_t i = 0; i < help->root.topics.count; ++i) {
        // A text's index here is its topic's index under the root, which the callers use to
        // compare before and after, so `texts` must come in empty.
        texts.push_back(Bytes(help->root.topics.GetAt(i)->text));
    }
    return help;
}

// The crafted pairs of the benchmarks: a flat file, and texts of one length
// that a derived file replaces with other prose of the same length.
TEST(HelpGenerator, MakesFlatFilesTextsOfOneLengthAndRewrittenTexts) {
    std::vector<std::string> before;
    const auto help = FlatTexts(5, before);
    EXPECT_EQ(help->root.subfolders.count, 0u);
    ASSERT_EQ(help->root.topics.count, 40u);
    for (const std::string& text : before) {
        EXPECT_EQ(text.size(), 3000u);
    }

    DeriveOptions d;
    // Half of the 40 topics, hence the 20 expected in the report and again in the count made from
    // the texts.
    d.rewritePercent = 50;
    GeneratorReport report;
    DeriveHelp(*help, d, &report);
    EXPECT_EQ(report.rewritten, 20u);
    int rewritten = 0;
    for (uint32_t i = 0; i < help->root.topics.count; ++i) {
        const std::string after = Bytes(help->root.topics.GetAt(i)->text);
        EXPECT_EQ(after.size(), 3000u);
        if (after != before[i]) {
            ++rewritten;
            // Nothing of the old text is kept in place but by chance.
            int same = 0;
            for (std::size_t k = 0; k < after.size(); ++k) {
                same += after[k] == before[i][k];
            }
            // Unrelated prose still agrees in some places, on blanks and common letters, so up to
            // a fifth of the 3000 positions is let through.
            EXPECT_LT(same, 600) << i;
        }
    }
    EXPECT_EQ(rewritten, 20);
    EXPECT_THROW(GenerateHelp(GenerateOptions{.textBytes = 70000}), std::invalid_argument);
}

// Splits after each full stop and drops the blanks and line breaks that follow it, so sentences
// compare equal whatever stands between them. "Ab. Cd" gives "Ab." and "Cd".
std::vector<std::string> Sentences(const std::string& text) {
    std::vector<std::string> sentences;
    for (std::size_t at = 0; at < text.size();) {
        // Without a further full stop, find gives npos and the minimum picks the last byte, so the
        // rest of the text becomes the final sentence. The loop does not run for an empty text, so
        // size() - 1 cannot wrap.
        const std::size_t dot = std::min(text.find('.', at), text.size() - 1);
        sentences.push_back(text.substr(at, dot + 1 - at));
        at = dot + 1;
        while (at < text.size() && (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) {
            ++at;
        }
    }
    return sentences;
}

// Revised texts, as an author revises prose: the same paragraphs, most
// sentences kept, the others rewritten or given a word more or less.
TEST(HelpGenerator, RevisedTextsKeepTheirParagraphsAndMostSentences) {
    std::vector<std::string> before;
    const auto help = FlatTexts(6, before);
    DeriveOptions d;
    d.revisePercent = 50;
    GeneratorReport report;
    DeriveHelp(*help, d, &report);
    EXPECT_EQ(report.revised, 20u);
    int revised = 0;
    for (uint32_t i = 0; i < help->root.topics.count; ++i) {
        const std::string after = Bytes(help->root.topics.GetAt(i)->text);
        if (after == before[i]) {
            continue;
        }
        ++revised;
        auto breaks = [](const std::string& text) {
            // Counting LF is enough to count paragraph breaks, as the generator writes line breaks
            // as CR LF pairs.
            return std::count(text.begin(), text.end(), '\n');
        };
        EXPECT_EQ(breaks(after), breaks(before[i])) << i;
        const std::vector<std::string> oldSentences = Sentences(before[i]);
        const std::vector<std::string> newSentences = Sentences(after);
        // An assertion that stops the test, because the loop below uses one index for both lists.
        ASSERT_EQ(newSentences.size(), oldSentences.size()) << i;
        std::size_t kept = 0;
        for (std::size_t k = 0; k < oldSentences.size(); ++k) {
            kept += newSentences[k] == oldSentences[k];
        }
        // Sentences are compared by position. The bounds are loose: more than a quarter must be
        // unchanged, and at least one must differ.
        EXPECT_GT(kept, oldSentences.size() / 4) << i;
        EXPECT_LT(kept, oldSentences.size()) << i;
    }
    EXPECT_EQ(revised, 20);
}

TEST(HelpGenerator, SameSeedSameFileOtherSeedOtherFile) {
    GenerateOptions o;
    o.topics = 500;
    const std::string first = Serialized(*GenerateHelp(o));
    EXPECT_EQ(Serialized(*GenerateHelp(o)), first);
    // The default seed must not be 2, or the last check would compare a file with itself.
    o.seed = 2;
    EXPECT_NE(Serialized(*GenerateHelp(o)), first);
}

TEST(HelpGenerator, RefusesImpossibleOptions) {
    GenerateOptions o;
    o.topics = 10;
    o.maxDepth = 0;
    EXPECT_THROW(GenerateHelp(o), std::invalid_argument);
    o.maxDepth = IOLib::HelpFolder::kMaxDepth + 1;
    EXPECT_THROW(GenerateHelp(o), std::invalid_argument);
    // The tree is empty, so the refusal must come from the percentage alone and not from a lack of
    // topics to edit.
    IOLib::Help help;
    DeriveOptions d;
    d.editPercent = 101;
    EXPECT_THROW(DeriveHelp(help, d), std::invalid_argument);
}

TEST(HelpGenerator, DerivedFileHasExactlyTheReportedChanges) {
    GenerateOptions o;
    o.seed = 5;
    o.topics = 2000;
    o.folders = 60;
    const auto oldHelp = GenerateHelp(o);
    // The same options give the same tree, so this one can be changed in place while oldHelp stays
    // as the original.
    auto newHelp = GenerateHelp(o);
    DeriveOptions d;
    d.seed = 9;
    d.editPercent = 10;
    d.removePercent = 5;
    d.addPercent = 7;
    d.renameFolders = 3;
    GeneratorReport report;
    DeriveHelp(*newHelp, d, &report);
    // Each share is taken of the original 2000 topics: 10, 5 and 7 % are 200, 100 and 140. Were
    // additions reckoned after the removals, 7 % of 1900 would give 133.
    EXPECT_EQ(report.edited, 200u);
    EXPECT_EQ(report.removed, 100u);
    EXPECT_EQ(report.added, 140u);
    EXPECT_EQ(report.renamed, 3u);

    // Compare by key, ignoring folder renames (which only change paths).
    const Shape before = ShapeOf(*oldHelp);
    const Shape after = ShapeOf(*newHelp);
    EXPECT_TRUE(after.parentsRight);
    uint64_t removed = 0, edited = 0, added = 0;
    for (const auto& [key, entry] : before.topics) {
        const auto it = after.topics.find(key);
        if (it == after.topics.end()) {
            ++removed;
        } else if (it->second.substr(it->second.find('\n')) != entry.substr(entry.find('\n'))) {
            // The path, up to the first LF, is cut from both entries before they are compared, so
            // a topic that only lies under a renamed folder is not counted as edited.
            ++edited;
        }
    }
    for (const auto& [key, entry] : after.topics) {
        added += !before.topics.count(key);
    }
    EXPECT_EQ(removed, 100u);
    // Edits are counted only among topics still present, so finding all 200 shows that no edited
    // topic was also removed.
    EXPECT_EQ(edited, 200u);
    EXPECT_EQ(added, 140u);

    uint64_t pathsGone = 0;
    for (const std::string& path : before.folderPaths) {
        pathsGone += !after.folderPaths.count(path);
    }
    EXPECT_GE(pathsGone, 3u);  // a renamed folder moves its subfolders' paths too
    EXPECT_EQ(after.folders, before.folders);

    // Deterministic for its seed.
    auto again = GenerateHelp(o);
    // Called without a report this time: the result must not depend on whether one is asked for.
    DeriveHelp(*again, d);
    EXPECT_EQ(Serialized(*again), Serialized(*newHelp));
}

TEST(HelpGenerator, GeneratedAndDerivedFilesDescribeAndReadBack) {
    GenerateOptions o;
    o.seed = 21;
    o.topics = 400;
    o.maxDepth = 4;
    auto help = GenerateHelp(o);
    const std::string bytes = Serialized(*help);
    EXPECT_EQ(HelpToBytes(*ParseHelpDescription(DescribeHelp(*help))), bytes);
    DeriveOptions d;
    d.editPercent = 50;
    d.addPercent = 20;
    d.renameFolders = 2;
    // Changes the tree in place, so the check below serializes it afresh and does not use `bytes`,
    // which holds the state before.
    DeriveHelp(*help, d);
    EXPECT_EQ(HelpToBytes(*ParseHelpDescription(DescribeHelp(*help))), Serialized(*help));
}

}  // namespace
