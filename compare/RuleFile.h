// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The user's rules of unimportant text, as a file of them reads:
//
//   # a comment
//   https?://<TAB>http://
//   (\d+) шт\.<TAB>\1 штук
//
// One rule a line: a pattern in RE2's syntax, a tab, and the replacement, in
// which \0 is the whole match, \1 to \9 the pattern's groups and \\ a
// backslash. Empty lines and lines that start with # are left out. The file
// is UTF-8 (a byte-order mark at its start is skipped); the patterns match
// the help files' text by its characters, so classes like [а-яё] and \pL, and
// (?i), know Cyrillic letters (\w and \b, as RE2 has them, only ASCII ones).
// RE2 never backtracks: each search takes time linear in the text. A search
// reads 256 bytes ahead first and further only when no match ends there, so
// that a pattern whose preferred alternative would need to read far on
// (a*b|a over a long run of a) stays linear; such a pattern then takes the
// other alternative where the preferred one would match only further on.

#include <memory>
#include <string>
#include <string_view>

#include "textdiff/ReplaceRules.h"

// The rules of a file's text; null with `error` set on the first malformed
// rule: "строка N: " and what is wrong (RE2's own words for a pattern).
std::shared_ptr<const CReplaceRules> ParseRules(std::string_view fileText, std::string& error);

// The rules of the file at `path`: null with `error` set when it cannot be
// read or a rule is malformed, the message naming the file and the line.
std::shared_ptr<const CReplaceRules> ReadRulesFile(const std::string& path, std::string& error);
