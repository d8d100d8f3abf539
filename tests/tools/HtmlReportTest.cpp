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
#include "tests/tools/HelpTree.h"

namespace {

// The text field of the one changed topic of a page section.
std::string TextField(const std::string& section) {
    const std::string start = "<span class=cp>text</span><div class=tx>";
    const std::size_t from = section.find(start);
    if (from == std::string::npos) {
        ADD_FAILURE() << "no merged text in " << section;
        return {};
    }
    const std::size_t begin = from + start.size();
    return section.substr(begin, section.find("</div></div>", begin) - begin);
}

// What a view shows: `hidden` is the kind of change it hides ("ins" in the old
// view); the <br> of the other text's line ends are hidden, its own are breaks.
std::string View(std::string html, const char* hidden) {
    const bool old = std::string(hidden) == "ins";
    html = std::regex_replace(html, std::regex(old ? "<br class=n>" : "<br class=o>"), "");
    html = std::regex_replace(html, std::regex("<br class=[on]>"), "\n");
    html = std::regex_replace(
        html, std::regex(std::string("<") + hidden + ">[\\s\\S]*?</" + hidden + ">"), "");
    html = std::regex_replace(html, std::regex("<b class=sg>[\\s\\S]*?</b>"), "");
    return std::regex_replace(html, std::regex("<[^>]*>"), "");
}

// As a browser reads the text: every "\r\n", lone "\r" and lone "\n" one line feed.
std::string Lines(const std::string& text) {
    return std::regex_replace(text, std::regex("\r\n|\r"), "\n");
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
        auto oldHelp = TestTrees::BuildHelp({"R", {}, {{"t", oldText}}});
        auto newHelp = TestTrees::BuildHelp({"R", {}, {{"t", newText}}});
        CFolderDiff root;
        const bool differs = CompareHelp(oldHelp.get(), newHelp.get(), root);
        std::ostringstream out;
        WriteHtmlPair(out, root, differs, ReportStyle{}, 0);
        const std::string field = TextField(out.str());
        const std::string where = ::testing::PrintToString(oldText) + " -> " +
                                  ::testing::PrintToString(newText) + ": " + field;
        ASSERT_EQ(View(field, "ins"), Lines(oldText)) << where;
        ASSERT_EQ(View(field, "del"), Lines(newText)) << where;
        ++checked;
    }
    EXPECT_GT(checked, 2000);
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

}  // namespace
