// SPDX-License-Identifier: GPL-3.0-or-later
// The HTML page's merged texts read as its old and new views read them: with
// the insertions (or deletions) and the break signs hidden, what is left is the
// old (or new) text, each of its line breaks one line feed.
#include "tools/report/HtmlReport.h"

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "compare/Matching.h"
#include "compare/MoveDetection.h"
#include "iolib/Cp1251.h"
#include "loading/HelpLoading.h"
#include "tests/support/RandomTexts.h"
#include "tests/support/TempFile.h"
#include "tests/tools/HelpTree.h"
#include "tools/report/StateIcons.h"

namespace {

// The text field of the one changed topic of a page section, in the
// granularity whose class is `granularity` ("c" or "w"); a field shown alike
// in both is there once.
std::string TextField(const std::string& section, const char* granularity) {
    const std::string label = "<span class=cp>text</span>";
    const std::size_t from = section.find(label);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no merged text in " << section;
        return {};
    }
    const std::string single = "<div class=tx>";
    std::string start = "<div class=\"tx " + std::string(granularity) + "\">";
    std::size_t at = section.find(start, from);
    if (section.compare(from + label.size(), single.size(), single) == 0) {
        start = single;
        at = from + label.size();
    }
    if (at == std::string::npos) {
        ADD_FAILURE() << "no merged text of class " << granularity << " in " << section;
        return {};
    }
    const std::size_t begin = at + start.size();
    return section.substr(begin, section.find("</div>", begin) - begin);
}

// What a view shows: `hidden` is the kind of change it hides ("ins" in the old
// view); the <br> of the other text's line ends are hidden, its own are breaks.
// The signs of control bytes (<span class=x>) are kept for Decoded.
std::string View(std::string html, const char* hidden) {
    const bool old = std::string(hidden) == "ins";
    html = std::regex_replace(html, std::regex(old ? "<br class=n>" : "<br class=o>"), "");
    html = std::regex_replace(html, std::regex("<br class=[on]>"), "\n");
    html = std::regex_replace(
        html, std::regex(std::string("<") + hidden + "[^>]*>[\\s\\S]*?</" + hidden + ">"), "");
    html = std::regex_replace(html, std::regex("<b class=sg>[\\s\\S]*?</b>"), "");
    return std::regex_replace(html, std::regex("<(?!/?span)[^>]*>"), "");
}

// The Windows-1251 bytes a view's text stands for: entities and the signs of
// control bytes read back.
std::string Decoded(const std::string& view) {
    static const std::regex sign("<span class=x>\\\\x([0-9A-F]{2})</span>");
    std::string bytes;
    auto text = [&](std::string utf8) {
        for (const auto& [entity, c] :
             {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
            utf8 = std::regex_replace(utf8, std::regex(entity), c);
        }
        std::string cp1251;
        EXPECT_TRUE(IOLib::Utf8ToCp1251(utf8, cp1251)) << utf8;
        bytes += cp1251;
    };
    std::size_t at = 0;
    for (auto it = std::sregex_iterator(view.begin(), view.end(), sign);
         it != std::sregex_iterator(); ++it) {
        text(view.substr(at, static_cast<std::size_t>(it->position()) - at));
        bytes += static_cast<char>(std::stoi((*it)[1], nullptr, 16));
        at = static_cast<std::size_t>(it->position() + it->length());
    }
    text(view.substr(at));
    return bytes;
}

// As a browser reads the text: every "\r\n", lone "\r" and lone "\n" one line feed.
std::string Lines(const std::string& text) {
    return std::regex_replace(text, std::regex("\r\n|\r"), "\n");
}

// The page section of a pair of one-topic files whose texts differ, compared
// with the style's options.
std::string PairSection(const std::string& oldText, const std::string& newText,
                        const ReportStyle& style) {
    auto oldHelp = TestTrees::BuildHelp({"R", {}, {{"t", oldText}}});
    auto newHelp = TestTrees::BuildHelp({"R", {}, {{"t", newText}}});
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root, style.diffOptions);
    std::ostringstream out;
    WriteHtmlPair(out, root, differs, style, 0);
    return out.str();
}

TEST(HtmlReport, OldAndNewViewsShowEachTextsLineBreaks) {
    std::mt19937 random(11);
    auto text = [&] {
        std::string t(random() % 10, 'a');
        for (char& c : t) {
            c = "a\r\n"[random() % 3];
        }
        return t;
    };
    int checked = 0;
    for (int round = 0; round < 3000; ++round) {
        const std::string oldText = text();
        const std::string newText = text();
        if (oldText == newText) {
            continue;
        }
        const std::string field = TextField(PairSection(oldText, newText, ReportStyle{}), "c");
        const std::string where = ::testing::PrintToString(oldText) + " -> " +
                                  ::testing::PrintToString(newText) + ": " + field;
        ASSERT_EQ(View(field, "ins"), Lines(oldText)) << where;
        ASSERT_EQ(View(field, "del"), Lines(newText)) << where;
        ++checked;
    }
    EXPECT_GT(checked, 2000);
}

// Random texts of every byte value, Cyrillic words and all three line breaks:
// the old and the new view of the merged text give back each text, in words
// and in characters, whichever the page opens with.
TEST(HtmlReport, BothTextsComeBackInBothGranularities) {
    CRandomTexts texts(17);
    int checked = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string oldText = texts.Text(texts.Below(40));
        const std::string newText = texts.Edited(oldText, 1 + round % 6);
        if (oldText == newText) {
            continue;
        }
        ReportStyle style;
        style.diffOptions.granularity =
            round % 2 ? DiffGranularity::Word : DiffGranularity::Character;
        // And every third with the differences of these kinds set aside,
        // shown all the same (in grey).
        style.diffOptions.ignore =
            round % 3 ? IGNORE_NONE : IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE;
        const std::string section = PairSection(oldText, newText, style);
        for (const char* granularity : {"c", "w"}) {
            const std::string field = TextField(section, granularity);
            const std::string where = std::to_string(round) + " " + granularity + ": " + field;
            ASSERT_EQ(Decoded(View(field, "ins")), Lines(oldText)) << where;
            ASSERT_EQ(Decoded(View(field, "del")), Lines(newText)) << where;
        }
        ++checked;
    }
    EXPECT_GT(checked, 250);
}

// The switch between words and characters opens on the granularity asked
// for; a field is there in both when they differ, once when they are alike.
TEST(HtmlReport, CarriesBothGranularitiesBehindTheSwitch) {
    for (const DiffGranularity granularity : {DiffGranularity::Character, DiffGranularity::Word}) {
        std::ostringstream page;
        WriteHtmlPageStart(page, "old.zhp", "new.zhp", false, CDiffOptions().With(granularity));
        const bool words = granularity == DiffGranularity::Word;
        EXPECT_NE(page.str().find(words ? "data-granularity=word" : "data-granularity=char"),
                  std::string::npos);
        EXPECT_NE(page.str().find(words ? "value=word checked> По словам"
                                        : "value=char checked> По символам"),
                  std::string::npos);
        ReportStyle style;
        style.diffOptions.granularity = granularity;
        const std::string section = PairSection("in one colour here", "in one color here", style);
        EXPECT_NE(section.find("<div class=\"tx c\">in one colo<del>u</del>r here</div>"
                               "<div class=\"tx w\">in one <del>colour</del><ins>color</ins> "
                               "here</div>"),
                  std::string::npos)
            << section;
        const std::string alike = PairSection("one", "xyz", style);
        EXPECT_NE(
            alike.find("<span class=cp>text</span><div class=tx><del>one</del><ins>xyz</ins>"),
            std::string::npos)
            << alike;
    }
}

// Names from outside (the command line, a folder's files) are text of the page:
// valid UTF-8 stays, markup becomes entities, a byte that is not UTF-8 becomes
// U+FFFD and a control character "?".
TEST(HtmlReport, NamesFromOutsideAreEscapedAndValid) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"имя.zhp", "имя.zhp"},
        {"<i>&\"", "&lt;i&gt;&amp;&quot;"},
        {"a\xff"
         "b",
         "a\uFFFDb"},
        {"\xd0", "\uFFFD"},                      // a sequence cut short
        {"\xc0\xaf", "\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},  // a surrogate
        {"\x1b[31m\x7f\xc2\x9b", "?[31m??"},     // controls: C0, DEL, C1
    };
    for (const auto& c : cases) {
        std::ostringstream page;
        WriteHtmlPageStart(page, c.name, "new.zhp");
        const std::string html = page.str();
        EXPECT_NO_THROW(nlohmann::json(html).dump()) << c.name << " gives a page that is not UTF-8";
        EXPECT_NE(html.find("<title>Сравнение '" + c.shown + "' и 'new.zhp'</title>"),
                  std::string::npos)
            << c.name;
        std::ostringstream line;
        WriteHtmlLine(line, "line", c.name, false);
        EXPECT_EQ(line.str(), "<p class=\"line\">" + c.shown + "</p>\n") << c.name;
    }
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

// The page of the examples with moves: each end of a move is a change of its own
// state, with a line whose link leads to the line of the other end and back.
TEST(HtmlReport, EachEndOfAMoveLinksToTheOther) {
    auto oldHelp = LoadExample("old.zhp");
    auto newHelp = LoadExample("new.zhp");
    CFolderDiff root;
    const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
    CMoves moves;
    DetectMoves(*oldHelp, *newHelp, root, moves);
    std::ostringstream out;
    WriteHtmlPageStart(out, "old.zhp", "new.zhp", true);
    WriteHtmlPair(out, root, differs, ReportStyle{}, 3, &moves);
    WriteHtmlPageEnd(out, true);
    const std::string page = out.str();

    // id of a move line -> the id its link leads to, and the item's classes.
    std::map<std::string, std::string> links;
    const std::regex item(
        R"re(<(?:div|details open) class="([^"]*)" id="p3c\d+"[^\n]*(?:\n)?<div class=mv id="([^"]+)">[^<]*<a class=mvl href="#([^"]+)">)re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), item);
         it != std::sregex_iterator(); ++it) {
        const std::string classes = (*it)[1];
        const std::string id = (*it)[2];
        EXPECT_TRUE(links.emplace(id, (*it)[3]).second) << "two lines " << id;
        const bool here = id.back() == 'h';
        EXPECT_NE(classes.find(here ? "movedhere chg" : "movedaway chg"), std::string::npos)
            << id << ": " << classes;
        EXPECT_EQ(id.rfind("p3m", 0), 0u) << id;
    }
    const std::size_t ends = 2 * (moves.GetTopicMoves().size() + moves.GetFolderMoves().size());
    EXPECT_EQ(ends, 6u);
    EXPECT_EQ(links.size(), ends);
    for (const auto& [id, target] : links) {
        ASSERT_TRUE(links.count(target)) << id << " leads to " << target;
        EXPECT_EQ(links[target], id);
    }
    EXPECT_NE(page.find("Тема перемещена сюда из: <a class=mvl href=\"#p3mt1a\">Работа с "
                        "файлами/Поиск</a>; тема изменена, сходство 92 %"),
              std::string::npos);
    EXPECT_NE(
        page.find("Папка переименована, прежнее имя: <a class=mvl href=\"#p3mf0a\">Правка/</a>"),
        std::string::npos);
    // The edited move has its merged text; the counts have the moved states.
    EXPECT_NE(page.find("введите искомое слово<ins> или фразу</ins>."), std::string::npos);
    EXPECT_NE(page.find("Темы: изменено 3, удалено 2, добавлено 3, без изменений 7, перемещено "
                        "сюда 2, перемещено отсюда 2."),
              std::string::npos);
    // Each of the four moved pictures is drawn in front of its kind of label.
    for (const auto& [selector, icon] :
         std::vector<std::pair<std::string, int>>{{".f.movedhere>summary", ICON_MOVED_HERE_FOLDER},
                                                  {".f.movedaway>summary", ICON_MOVED_AWAY_FOLDER},
                                                  {".t.movedhere", ICON_MOVED_HERE_TOPIC},
                                                  {".t.movedaway", ICON_MOVED_AWAY_TOPIC}}) {
        const std::string uri = StateIconDataUri(icon);
        EXPECT_FALSE(uri.empty());
        EXPECT_NE(page.find(selector + ">.lb::before{background:url(" + uri + ")}"),
                  std::string::npos)
            << selector;
    }
}

}  // namespace
