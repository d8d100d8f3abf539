// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/DiffOptionsSettings.h"

#include <QSettings>

#include "compare/RuleFile.h"
#include "textdiff/ReplaceRules.h"

namespace {

const char* const kIgnoreKey = "DiffOptions/ignore";
const char* const kRulesKey = "DiffOptions/rules";
constexpr unsigned kEveryKind =
    IGNORE_BLANKS | IGNORE_LINE_BREAKS | IGNORE_CASE | IGNORE_TYPOGRAPHY;

}  // namespace

std::shared_ptr<const CReplaceRules> RulesOfText(const QString& text, QString& error) {
    std::string what;
    std::shared_ptr<const CReplaceRules> rules = ParseRules(text.toStdString(), what);
    error = QString::fromStdString(what);
    if (rules && rules->GetCount() == 0) {
        return nullptr;
    }
    return rules;
}

CDiffOptions SavedDiffOptions() {
    CDiffOptions options;
    options.ignore = QSettings().value(kIgnoreKey, 0).toUInt() & kEveryKind;
    QString error;
    options.rules = RulesOfText(SavedRulesText(), error);
    return options;
}

QString SavedRulesText() {
    return QSettings().value(kRulesKey).toString();
}

void SaveDiffOptions(unsigned ignore, const QString& rulesText) {
    QSettings settings;
    settings.setValue(kIgnoreKey, ignore & kEveryKind);
    settings.setValue(kRulesKey, rulesText);
}
