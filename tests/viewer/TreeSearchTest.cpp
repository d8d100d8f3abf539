// SPDX-License-Identifier: GPL-3.0-or-later
// Finding a string in help-file bytes ignoring case, as typed into the find
// field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QTextCursor>
#include <QTextDocument>

#include "iolib/Cp1251.h"
#include "session/TreeSearch.h"
#include "viewer/HelpText.h"
#include "viewer/TreeSearchBar.h"

namespace {

CTreeSearcher SearcherOf(const char* utf8) {
    return CTreeSearcher(SearchQueryOf(QString::fromUtf8(utf8), SearchScope::Labels));
}

std::string Bytes(const char* utf8) {
    std::string bytes;
    if (*utf8 == '\0') {
        return bytes;
    }
    EXPECT_TRUE(IOLib::Utf8ToCp1251(utf8, bytes)) << utf8;
    return bytes;
}

TEST(TreeSearcher, ComparesTheCharactersTheBytesShowIgnoringCase) {
    const struct {
        const char* needle;
        const char* text;
        bool found;
    } cases[] = {
        {"шрифт", "Выбор ШРИФТА", true},
        {"ШРИФТ", "выбор шрифта", true},
        {"ёлка", "ЁЛКА", true},
        {"Ё", "ель", false},  // not the same letter as "е"
        {"abc", "xxABCxx", true},
        {"aab", "aaab", true},  // a shift must not skip the match after a near one
        {"abab", "abaabab", true},
        {"ab", "a", false},  // longer than the text
        {"z", "", false},
        {"a b", "a\r\nb", false},
    };
    for (const auto& c : cases) {
        const CTreeSearcher searcher = SearcherOf(c.needle);
        EXPECT_TRUE(searcher.CanMatch()) << c.needle;
        EXPECT_EQ(searcher.Contains(Bytes(c.text)), c.found) << c.needle << " in " << c.text;
    }
    // A zero byte shows as the symbol for null, and is found as that.
    EXPECT_TRUE(SearcherOf("x\xE2\x90\x80y").Contains(std::string("x\0y", 3)));
}

TEST(TreeSearcher, ANeedleNoByteShowsMatchesNothing) {
    EXPECT_TRUE(SearchQueryOf(QString(), SearchScope::Texts).IsNone());
    EXPECT_FALSE(SearcherOf("").CanMatch());
    const CSearchQuery arrows = SearchQueryOf(QString::fromUtf8("a→"), SearchScope::Labels);
    EXPECT_FALSE(arrows.IsNone());
    EXPECT_FALSE(CTreeSearcher(arrows).CanMatch());
    EXPECT_FALSE(CTreeSearcher(arrows).Contains("a\xE0"));
}

// The session's own table of cases, which needs no Qt, against Qt's folding
// of the characters the bytes show: two bytes are one class exactly when
// their characters fold alike.
TEST(TreeSearcher, CaseClassesAgreeWithQtsCaseFolding) {
    for (int a = 0; a < 256; ++a) {
        const QChar foldedA = DecodeHelpByte(static_cast<char>(a)).toCaseFolded();
        for (int b = 0; b < 256; ++b) {
            const QChar foldedB = DecodeHelpByte(static_cast<char>(b)).toCaseFolded();
            EXPECT_EQ(CaseClassOf(static_cast<unsigned char>(a)) ==
                          CaseClassOf(static_cast<unsigned char>(b)),
                      foldedA == foldedB)
                << a << " " << b;
        }
    }
}

}  // namespace
