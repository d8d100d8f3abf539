#include "tools/report/MergedField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int C = REGION_COPY;
constexpr int D = REGION_DELETION;
constexpr int I = REGION_INSERTION;

CRegions Regions(const std::vector<std::pair<int, std::string>>& runs) {
    CRegions regions;
    int position = 0;
    for (const auto& [kind, text] : runs) {
        regions.m_aRegions.emplace_back(kind, text, position);
        if (kind != REGION_INSERTION) {
            position += static_cast<int>(text.size());
        }
    }
    return regions;
}

struct FieldCase {
    const char* name;
    std::vector<std::pair<int, std::string>> runs;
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
    const CRegions regions = Regions(c.runs);
    std::string brackets = "<";
    AppendMergedField(brackets, regions, "  ", FieldMarkup::Brackets);
    EXPECT_EQ(brackets, std::string("<") + c.brackets);
    std::string ansi;
    AppendMergedField(ansi, regions, "  ", FieldMarkup::Ansi);
    EXPECT_EQ(ansi, c.ansi);
}

INSTANTIATE_TEST_SUITE_P(Fields, MergedFieldTest, ::testing::ValuesIn(kFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
