// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/MergedField.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "iolib/Cp1251.h"
#include "tests/support/MadeScript.h"
#include "tests/support/RandomTexts.h"
#include "textdiff/CharDiff.h"
#include "textdiff/TextDiff.h"

namespace {

constexpr EditKind C = EditKind::Copy;
constexpr EditKind D = EditKind::Deletion;
constexpr EditKind I = EditKind::Insertion;

struct FieldCase {
    const char* name;
    ScriptRuns runs;
    const char* brackets;  // with "  " as the continuation indent
    const char* ansi;
};

// clang-format off
const FieldCase kFieldCases[] = {
    {"Empty", {}, "", ""},
    {"CopyOnly", {{C, "abc"}}, "abc", "abc"},
    {"Replacement", {{C, "a"}, {D, "b"}, {I, "X"}, {C, "c"}},
     "a[-b-]{+X+}c",
     "a\x1b[9;31mb\x1b[0m\x1b[4;34mX\x1b[0mc"},
    // Every kind of line break continues at the indent, once.
    {"LineBreaks", {{C, "a\r\nb\rc\nd"}}, "a\n  b\n  c\n  d", "a\n  b\n  c\n  d"},
    {"EmptyLines", {{C, "a\r\n\r\nb"}}, "a\n  \n  b", "a\n  \n  b"},
    // Markers close before a break so the indent is plain, and open again; a
    // changed break is shown by its sign.
    {"BreakInsideInsertion", {{C, "a"}, {I, "x\r\ny"}},
     "a{+x↵+}\n  {+y+}",
     "a\x1b[4;34mx↵\x1b[0m\n  \x1b[4;34my\x1b[0m"},
    // A "\r\n" split between regions is still one break; each of its
    // characters shows its own sign when only one of them changed.
    {"CrLfAcrossRegions", {{C, "a\r"}, {I, "\nc\r"}, {C, "\nb"}},
     "a␍{+␊+}\n  {+c␍+}␊\n  b",
     "a␍\x1b[4;34m␊\x1b[0m\n  \x1b[4;34mc␍\x1b[0m␊\n  b"},
    {"DeletedBreak", {{C, "a"}, {D, "\r\n"}, {C, "b"}}, "a[-↵-]\n  b",
     "a\x1b[9;31m↵\x1b[0m\n  b"},
    // A carriage return added to or taken from a line feed is never hidden.
    {"CrInsertedBeforeLf", {{C, "a"}, {I, "\r"}, {C, "\nb"}}, "a{+␍+}␊\n  b",
     "a\x1b[4;34m␍\x1b[0m␊\n  b"},
    {"CrDeletedBeforeLf", {{C, "a"}, {D, "\r"}, {C, "\nb"}}, "a[-␍-]␊\n  b",
     "a\x1b[9;31m␍\x1b[0m␊\n  b"},
    {"CrReplacedByLf", {{C, "a"}, {D, "\r"}, {I, "\n"}, {C, "b"}}, "a[-␍-]{+␊+}\n  b",
     "a\x1b[9;31m␍\x1b[0m\x1b[4;34m␊\x1b[0m\n  b"},
    {"OneOfTwoCrsDeleted", {{C, "a"}, {D, "\r"}, {C, "\r\nb"}}, "a[-␍-]\n  \n  b",
     "a\x1b[9;31m␍\x1b[0m\n  \n  b"},
    // A change between the two halves of a "\r\n" of one text: neither half
    // changed, but each shows its sign, as the texts break there differently.
    {"CrLfSplitByAnInsertion", {{C, "a\r"}, {I, " "}, {C, "\nb"}}, "a␍\n  {+ +}␊\n  b",
     "a␍\n  \x1b[4;34m \x1b[0m␊\n  b"},
    {"CrLfSplitByADeletion", {{C, "a\r"}, {D, "x"}, {C, "\nb"}}, "a␍\n  [-x-]␊\n  b",
     "a␍\n  \x1b[9;31mx\x1b[0m␊\n  b"},
    {"LoneLfInserted", {{C, "a"}, {I, "\n"}, {C, "b"}}, "a{+␊+}\n  b",
     "a\x1b[4;34m␊\x1b[0m\n  b"},
    {"LoneCrBeforeInsertion", {{C, "a\r"}, {I, "x"}}, "a\n  {+x+}", "a\n  \x1b[4;34mx\x1b[0m"},
    // Marker text and backslashes of the help text are escaped in brackets only.
    {"MarkerTextEscaped", {{C, "x[-y-]z{+w+}\\"}, {D, "-]"}},
     "x\\[-y\\-]z\\{+w\\+}\\\\[-\\-]-]",
     "x[-y-]z{+w+}\\\x1b[9;31m-]\x1b[0m"},
    // Text is decoded from Windows-1251; controls cannot reach the terminal.
    {"DecodedAndEscaped", {{C, "\xcf\xf0\xe8\xe2\xe5\xf2\t\x1b[2J\x01\x7f\x98"}},
     "Привет\\x09\\x1B[2J\\x01\\x7F\\x98",
     "Привет\\x09\\x1B[2J\\x01\\x7F\\x98"},
};
// clang-format on

void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.name;
}

class MergedFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(MergedFieldTest, MarksRunsAndContinuesBrokenLines) {
    const FieldCase& c = GetParam();
    const CMadeScript made(c.runs);
    std::string brackets = "<";
    AppendMergedField(brackets, made.Script(), "  ", FieldMarkup::Brackets);
    EXPECT_EQ(brackets, std::string("<") + c.brackets);
    std::string ansi;
    AppendMergedField(ansi, made.Script(), "  ", FieldMarkup::Ansi);
    EXPECT_EQ(ansi, c.ansi);
}

INSTANTIATE_TEST_SUITE_P(Fields, MergedFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// Reads marked output back: the text inside the markers of `kind`, with the
// line ends (a line feed and the indent) dropped and the break signs turned
// back into their bytes.
std::string MarkedText(const std::string& out, std::string_view open, std::string_view close) {
    std::string marked;
    std::size_t at = 0;
    while ((at = out.find(open, at)) != std::string::npos) {
        const std::size_t from = at + open.size();
        const std::size_t to = out.find(close, from);
        if (to == std::string::npos) {
            ADD_FAILURE() << "unclosed marker in " << out;
            break;
        }
        std::string run = out.substr(from, to - from);
        EXPECT_FALSE(run.empty()) << "empty marked run in " << out;
        EXPECT_EQ(run.find('\n'), std::string::npos) << "marker across a line in " << out;
        for (const auto& [sign, bytes] :
             {std::pair{std::string(kCrLfSign), "\r\n"}, std::pair{std::string(kCrSign), "\r"},
              std::pair{std::string(kLfSign), "\n"}}) {
            for (std::size_t s = 0; (s = run.find(sign, s)) != std::string::npos;) {
                run.replace(s, sign.size(), bytes);
                s += std::string_view(bytes).size();
            }
        }
        marked += run;
        at = to + close.size();
    }
    return marked;
}

std::string RunsOfKind(const CEditScript& script, EditKind kind) {
    std::string text;
    for (const CEditRun& run : script.Runs()) {
        if (run.kind == kind) {
            text += script.Text(run);
        }
    }
    return text;
}

// For texts over "a", "\r" and "\n", where line breaks of every kind meet and
// split across regions, every deleted and inserted character can be read back
// from the markers, in both markups: no change is hidden in a line end.
TEST(MergedFieldProperty, EveryDeletedAndInsertedCharacterIsMarked) {
    std::mt19937 random(20261222);
    const char alphabet[] = {'a', '\r', '\n'};
    auto text = [&] {
        std::string t(random() % 9, 'a');
        for (char& c : t) {
            c = alphabet[random() % 3];
        }
        return t;
    };
    for (int round = 0; round < 5000; ++round) {
        const std::string oldText = text();
        const std::string newText = text();
        const CEditScript script = DiffCharacters(oldText, newText);
        const std::string deleted = RunsOfKind(script, EditKind::Deletion);
        const std::string inserted = RunsOfKind(script, EditKind::Insertion);
        const std::string where =
            ::testing::PrintToString(oldText) + " -> " + ::testing::PrintToString(newText);

        std::string brackets;
        AppendMergedField(brackets, script, "  ", FieldMarkup::Brackets);
        EXPECT_EQ(MarkedText(brackets, "[-", "-]"), deleted) << where << "\n" << brackets;
        EXPECT_EQ(MarkedText(brackets, "{+", "+}"), inserted) << where << "\n" << brackets;

        std::string ansi;
        AppendMergedField(ansi, script, "  ", FieldMarkup::Ansi);
        EXPECT_EQ(MarkedText(ansi, "\x1b[9;31m", "\x1b[0m"), deleted) << where;
        EXPECT_EQ(MarkedText(ansi, "\x1b[4;34m", "\x1b[0m"), inserted) << where;

        // A line is flagged as changed exactly when it shows a marker.
        for (const MergedLine& line : MergedLines(script, FieldMarkup::Brackets)) {
            const bool marked = line.text.find("[-") != std::string::npos ||
                                line.text.find("{+") != std::string::npos;
            EXPECT_EQ(line.changed, marked) << where << ": " << line.text;
        }
    }
}

// With differences set aside, the runs set aside are marked apart ("[-~",
// "{+~", grey) and every changed character can still be read back.
TEST(MergedFieldProperty, RunsSetAsideAreMarkedApartAndComeBack) {
    InstallDiffAllocator();
    std::mt19937 random(20261224);
    const std::string alphabet = "aA \r\n";  // no tab: controls are written as \xHH
    auto text = [&] {
        std::string t(random() % 12, 'a');
        for (char& c : t) {
            c = alphabet[random() % alphabet.size()];
        }
        return t;
    };
    CDiffOptions options;
    options.ignore = IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE;
    auto runs = [](const CEditScript& script, EditKind kind, bool minor) {
        std::string bytes;
        for (const CEditRun& run : script.Runs()) {
            bytes += run.kind == kind && run.minor == minor ? script.Text(run) : "";
        }
        return bytes;
    };
    auto withoutSigns = [](std::string marked) {
        marked.erase(std::remove(marked.begin(), marked.end(), '~'), marked.end());
        return marked;
    };
    int minorSeen = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string oldText = text();
        const std::string newText = text();
        const CEditScript script = DiffScript(oldText, newText, options);
        const std::string where =
            ::testing::PrintToString(oldText) + " -> " + ::testing::PrintToString(newText);
        std::string brackets;
        AppendMergedField(brackets, script, "  ", FieldMarkup::Brackets, true);
        EXPECT_EQ(MarkedText(brackets, "[-~", "-]"), runs(script, EditKind::Deletion, true))
            << where << "\n"
            << brackets;
        EXPECT_EQ(MarkedText(brackets, "{+~", "+}"), runs(script, EditKind::Insertion, true))
            << where << "\n"
            << brackets;
        EXPECT_EQ(withoutSigns(MarkedText(brackets, "[-", "-]")),
                  RunsOfKind(script, EditKind::Deletion))
            << where << "\n"
            << brackets;
        EXPECT_EQ(withoutSigns(MarkedText(brackets, "{+", "+}")),
                  RunsOfKind(script, EditKind::Insertion))
            << where << "\n"
            << brackets;
        std::string ansi;
        AppendMergedField(ansi, script, "  ", FieldMarkup::Ansi, true);
        EXPECT_EQ(MarkedText(ansi, "\x1b[9;90m", "\x1b[0m"), runs(script, EditKind::Deletion, true))
            << where;
        EXPECT_EQ(MarkedText(ansi, "\x1b[9;31m", "\x1b[0m"),
                  runs(script, EditKind::Deletion, false))
            << where;
        minorSeen += runs(script, EditKind::Deletion, true).empty() ? 0 : 1;
        if (HasFailure()) {
            break;
        }
    }
    EXPECT_GT(minorSeen, 500);
}

// A "~" that begins an ordinary run's text is escaped, so that it does not
// read as the sign of a run set aside.
TEST(MergedField, ATildeThatBeginsAnOrdinaryRunIsEscaped) {
    const CMadeScript made({{EditKind::Copy, "a"}, {EditKind::Deletion, "~b"}});
    std::string plain;
    AppendMergedField(plain, made.Script(), "", FieldMarkup::Brackets);
    EXPECT_EQ(plain, "a[-~b-]");  // as before when nothing is set aside
    std::string marked;
    AppendMergedField(marked, made.Script(), "", FieldMarkup::Brackets, true);
    EXPECT_EQ(marked, "a[-\\~b-]");
}

// The old and new texts a field in brackets stands for, read back as a person
// reads it, from left to right: escapes and signs turned back into their
// bytes; a line that ends without a sign ends with an unchanged line break,
// whose kind the report does not tell, read as a line feed (as a lone "\r"
// behind one, which it does not pair with).
struct ReadBack {
    std::string oldText;
    std::string newText;
};

ReadBack ReadBrackets(const std::string& out, const std::string& indent) {
    ReadBack back;
    EditKind kind = EditKind::Copy;
    std::string pending;  // UTF-8 of the current kind, not yet decoded
    bool signLast = false;
    auto add = [&](const std::string& bytes) {
        if (kind != EditKind::Insertion) {
            back.oldText += bytes;
        }
        if (kind != EditKind::Deletion) {
            back.newText += bytes;
        }
    };
    auto flush = [&] {
        std::string bytes;
        EXPECT_TRUE(IOLib::Utf8ToCp1251(pending, bytes)) << pending;
        add(bytes);
        pending.clear();
    };
    const std::pair<std::string, const char*> signs[] = {
        {kCrLfSign, "\r\n"}, {kCrSign, "\r"}, {kLfSign, "\n"}};
    for (std::size_t at = 0; at < out.size();) {
        const std::string_view rest = std::string_view(out).substr(at);
        if (rest.starts_with("\\x")) {
            flush();
            add(std::string(
                1, static_cast<char>(std::stoi(std::string(rest.substr(2, 2)), nullptr, 16))));
            at += 4;
            signLast = false;
            continue;
        }
        if (rest.starts_with("\\")) {
            pending += rest.substr(1, rest.size() > 2 && rest[1] != '\\' ? 2 : 1);
            at += rest[1] == '\\' ? 2 : 3;
            signLast = false;
            continue;
        }
        // Only the markers that may follow: an opening one in unchanged text,
        // the closing one of the open kind inside a change.
        bool matched = false;
        for (const auto& [marker, from, to] : {std::tuple{"[-", EditKind::Copy, EditKind::Deletion},
                                               {"{+", EditKind::Copy, EditKind::Insertion},
                                               {"-]", EditKind::Deletion, EditKind::Copy},
                                               {"+}", EditKind::Insertion, EditKind::Copy}}) {
            if (kind == from && rest.starts_with(marker)) {
                flush();
                kind = to;
                at += 2;
                matched = true;
                break;
            }
        }
        for (const auto& [sign, bytes] : signs) {
            if (!matched && rest.starts_with(sign)) {
                flush();
                add(bytes);
                at += sign.size();
                matched = signLast = true;
            }
        }
        if (matched) {
            continue;
        }
        if (rest.starts_with("\n" + indent)) {
            flush();
            if (!signLast) {
                // An unchanged break of a kind the report does not tell; behind
                // a lone "\r" that a sign gave back it is a break of its own,
                // not the "\n" of a "\r\n" (that would show a sign too).
                const std::string& side = kind == EditKind::Insertion ? back.newText : back.oldText;
                add(side.ends_with('\r') ? "\r" : "\n");
            }
            at += 1 + indent.size();
            signLast = false;
            continue;
        }
        pending += out[at++];
        signLast = false;
    }
    flush();
    return back;
}

std::string Lines(const std::string& text) {
    std::string lines;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r') {
            lines += '\n';
            at += at + 1 < text.size() && text[at + 1] == '\n';
        } else {
            lines += text[at];
        }
    }
    return lines;
}

// Random texts of every byte value, Cyrillic words and all three line breaks,
// diffed in characters and in words: the field in brackets gives back both
// texts, each unchanged line break as a line break.
TEST(MergedFieldProperty, BothTextsComeBackInBothGranularities) {
    CRandomTexts texts(21);
    const std::string indent = "    ";
    for (int round = 0; round < 400; ++round) {
        const std::string oldText = texts.Text(texts.Below(40));
        const std::string newText = texts.Edited(oldText, 1 + round % 6);
        for (const DiffGranularity granularity :
             {DiffGranularity::Character, DiffGranularity::Word}) {
            const CEditScript script =
                DiffScript(oldText, newText, CDiffOptions{}.With(granularity));
            std::string out;
            AppendMergedField(out, script, indent, FieldMarkup::Brackets);
            const ReadBack back = ReadBrackets(out, indent);
            ASSERT_EQ(Lines(back.oldText), Lines(oldText)) << round << ": " << out;
            ASSERT_EQ(Lines(back.newText), Lines(newText)) << round << ": " << out;
        }
    }
}

}  // namespace
