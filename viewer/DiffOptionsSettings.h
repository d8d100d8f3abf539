// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include <QString>

#include "textdiff/DiffOptions.h"

// The kinds of difference the user set aside last and the text of their rules
// (in the rule file's form, compare/RuleFile.h), kept in the user's settings:
// every comparison started from now on is made with them.

// The options kept; rules that no longer read are left out.
CDiffOptions SavedDiffOptions();
QString SavedRulesText();
void SaveDiffOptions(unsigned ignore, const QString& rulesText);

// The rules of a text in the rule file's form: null for a text of no rule
// (empty, or comments only) and for a malformed one, with `error` set then to
// what is wrong ("строка N: …").
std::shared_ptr<const CReplaceRules> RulesOfText(const QString& text, QString& error);
