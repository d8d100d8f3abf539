// SPDX-License-Identifier: GPL-3.0-or-later
#include "compare/RuleFile.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "iolib/Cp1251.h"
#include "textdiff/TextMap.h"

namespace {

constexpr char kCommentMark = '#';
constexpr char kSeparator = '\t';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// How far ahead of where it stands a search for a rule's next match first
// reads, in bytes of UTF-8. RE2 finds the leftmost match, and where a
// preferred alternative might still match further on (a*b|a over a long run
// of a) it reads on to see: each search could read the rest of the text, and
// the work would grow with the square of it. A search is read within this
// window, and in one twice as large when no match ends inside it.
constexpr std::size_t kFirstSearchWindow = 256;
// The largest rule file read: far more rules than anyone writes by hand.
constexpr std::streamoff kMostFileBytes = 16 << 20;

struct CRule {
    std::unique_ptr<RE2> pattern;
    std::string replacement;  // UTF-8, as RE2 rewrites
    int groups = 0;  // how many of the match's groups the replacement needs, the whole included
    bool literal = false;  // the replacement names no group: `encoded` is all of it
    std::string encoded;   // the replacement in Windows-1251
};

// The rules, matched against the UTF-8 form of the Windows-1251 text, so
// that RE2 sees characters; replacements are turned back into Windows-1251.
class CRegexRules : public CReplaceRules {
public:
    explicit CRegexRules(std::vector<CRule> rules) : m_rules(std::move(rules)) {
        for (int b = 0; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            m_utf8[b] = IOLib::Cp1251ToUtf8(std::string_view(&byte, 1));
        }
    }

    std::size_t GetCount() const override { return m_rules.size(); }

    void Apply(std::size_t index, std::string_view text, CMapWriter& writer) const override {
        const CRule& rule = m_rules[index];
        std::string utf8;
        utf8.reserve(text.size() * 2);
        for (const char c : text) {
            utf8 += m_utf8[static_cast<unsigned char>(c)];
        }
        // A place in the UTF-8 text found by walking the original from the
        // last one; the matches come in order, so the walk is done once.
        std::size_t atText = 0;
        std::size_t atUtf8 = 0;
        auto toText = [&](std::size_t utf8Position) {
            while (atUtf8 < utf8Position) {
                atUtf8 += m_utf8[static_cast<unsigned char>(text[atText++])].size();
            }
            return atText;
        };
        std::array<re2::StringPiece, 10> groups;
        std::string rewritten;
        std::string replacement;
        std::size_t written = 0;  // bytes of `text` handed to the writer
        std::size_t from = 0;     // where the next search begins in `utf8`
        std::size_t lastEnd = std::string::npos;
        while (from <= utf8.size()) {
            if (!Search(*rule.pattern, utf8, from, groups.data(), rule.groups)) {
                break;
            }
            const auto start = static_cast<std::size_t>(groups[0].data() - utf8.data());
            const std::size_t end = start + groups[0].size();
            if (start == end && start == lastEnd) {
                // No empty match right behind a match: on by one character.
                if (start >= utf8.size()) {
                    break;
                }
                from = start + m_utf8[static_cast<unsigned char>(text[toText(start)])].size();
                continue;
            }
            const std::size_t textStart = toText(start);
            writer.Keep(text.substr(written, textStart - written));
            const std::size_t textEnd = toText(end);
            const auto consumed = static_cast<std::uint32_t>(textEnd - textStart);
            rewritten.clear();
            if (rule.literal) {
                writer.Put(rule.encoded, consumed);
            } else if (rule.pattern->Rewrite(&rewritten, rule.replacement, groups.data(),
                                             rule.groups) &&
                       IOLib::Utf8ToCp1251(rewritten, replacement)) {
                writer.Put(replacement, consumed);
            } else {
                writer.Keep(text.substr(textStart, textEnd - textStart));
            }
            written = textEnd;
            from = end;
            lastEnd = end;
        }
        writer.Keep(text.substr(written));
    }

private:
    // The next match at or after `from`, read in growing windows: a match that
    // ends inside its window is taken, one that reaches the window's end (and
    // none at all) is looked for again in a window twice as large.
    static bool Search(const RE2& pattern, const std::string& utf8, std::size_t from,
                       re2::StringPiece* groups, int count) {
        for (std::size_t window = kFirstSearchWindow;; window *= 2) {
            std::size_t end = std::min(utf8.size(), from + window);
            while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) {
                ++end;  // on a character's first byte
            }
            const bool found = pattern.Match(utf8, from, end, RE2::UNANCHORED, groups, count);
            if (end == utf8.size()) {
                return found;
            }
            if (found && groups[0].data() + groups[0].size() < utf8.data() + end) {
                return true;
            }
        }
    }

    std::vector<CRule> m_rules;
    std::array<std::string, 256> m_utf8;  // each byte's character in UTF-8
};

// One rule line, or false with `error` set to what is wrong with it.
bool ParseRule(std::string_view line, CRule& rule, std::string& error) {
    const std::size_t tab = line.find(kSeparator);
    if (tab == std::string_view::npos) {
        error = "нет табуляции между образцом и заменой";
        return false;
    }
    RE2::Options options;
    options.set_log_errors(false);
    rule.pattern = std::make_unique<RE2>(re2::StringPiece(line.data(), tab), options);
    if (!rule.pattern->ok()) {
        error = "ошибка в образце: " + rule.pattern->error();
        return false;
    }
    rule.replacement = std::string(line.substr(tab + 1));
    std::string rewriteError;
    if (!rule.pattern->CheckRewriteString(rule.replacement, &rewriteError)) {
        error = "ошибка в замене: " + rewriteError;
        return false;
    }
    if (!IOLib::Utf8ToCp1251(rule.replacement, rule.encoded)) {
        error = "замена не в UTF-8 или в ней есть знак, которого нет в Windows-1251";
        return false;
    }
    rule.groups = RE2::MaxSubmatch(rule.replacement) + 1;
    rule.literal = rule.replacement.find('\\') == std::string::npos;
    return true;
}

}  // namespace

std::shared_ptr<const CReplaceRules> ParseRules(std::string_view fileText, std::string& error) {
    if (fileText.starts_with(kByteOrderMark)) {
        fileText.remove_prefix(kByteOrderMark.size());
    }
    std::vector<CRule> rules;
    int number = 0;
    while (!fileText.empty()) {
        const std::size_t end = fileText.find('\n');
        std::string_view line = fileText.substr(0, end);
        fileText.remove_prefix(end == std::string_view::npos ? fileText.size() : end + 1);
        ++number;
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == kCommentMark) {
            continue;
        }
        CRule rule;
        std::string what;
        if (!ParseRule(line, rule, what)) {
            error = "строка " + std::to_string(number) + ": " + what;
            return nullptr;
        }
        rules.push_back(std::move(rule));
    }
    return std::make_shared<CRegexRules>(std::move(rules));
}

std::shared_ptr<const CReplaceRules> ReadRulesFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    if (file) {
        file.seekg(0, std::ios::end);
        const std::streamoff size = file.tellg();
        file.seekg(0);
        if (size > kMostFileBytes) {
            error = "Файл правил «" + path + "» слишком велик";
            return nullptr;
        }
        text << file.rdbuf();
    }
    if (!file) {
        error = "Не удалось прочитать файл правил «" + path + "»";
        return nullptr;
    }
    std::string what;
    auto rules = ParseRules(text.str(), what);
    if (!rules) {
        error = "Ошибка в файле правил «" + path + "», " + what;
    }
    return rules;
}
