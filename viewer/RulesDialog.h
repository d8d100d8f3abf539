// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// "Правила…": the user's rules of unimportant text edited as a rule file reads
// them (compare/RuleFile.h), with what is wrong with them, and a test field
// whose text shows as the comparison would see it, the kinds set aside in
// `ignore` taken out too. OK is only for rules that read.
class CRulesDialog : public QDialog {
    Q_OBJECT

public:
    CRulesDialog(const QString& rules, unsigned ignore, QWidget* parent = nullptr);

    QString GetRules() const;
    QPlainTextEdit* GetRulesEdit() const { return m_pRules; }
    QLineEdit* GetSample() const { return m_pSample; }
    QLineEdit* GetResult() const { return m_pResult; }
    QLabel* GetStatus() const { return m_pStatus; }
    QDialogButtonBox* GetButtons() const { return m_pButtons; }

private:
    // Reads the rules again and shows the test text after them.
    void Update();

    unsigned m_nIgnore;
    QPlainTextEdit* m_pRules;
    QLabel* m_pStatus;
    QLineEdit* m_pSample;
    QLineEdit* m_pResult;
    QDialogButtonBox* m_pButtons;
};
