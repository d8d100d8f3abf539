// SPDX-License-Identifier: GPL-3.0-or-later
#include "viewer/RulesDialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QVBoxLayout>

#include "textdiff/Normalise.h"
#include "textdiff/ReplaceRules.h"
#include "viewer/DiffOptionsSettings.h"
#include "viewer/HelpText.h"

namespace {

const char* const kTitle = "Правила";
const char* const kFormat =
    "Одно правило в строке: образец (регулярное выражение RE2), табуляция и "
    "замена; в замене \\1…\\9 — группы образца, \\0 — всё совпадение. Перед "
    "сравнением каждое правило заменяет в обоих текстах всё, что подходит под "
    "образец, и различия, которые от этого пропадают, не учитываются. Правила "
    "видят текст как он есть, до остальных пунктов меню: для букв любого "
    "регистра — (?i). Строки с # в начале — примечания.";
const char* const kFine = "Правила в порядке";
const char* const kNone = "Правил нет";
const char* const kSampleLabel = "Текст:";
const char* const kResultLabel = "Для сравнения:";
constexpr int kRulesLines = 8;
constexpr int kDialogWidth = 560;

}  // namespace

CRulesDialog::CRulesDialog(const QString& rules, unsigned ignore, QWidget* parent)
    : QDialog(parent), m_nIgnore(ignore) {
    setWindowTitle(QString::fromUtf8(kTitle));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    auto* format = new QLabel(QString::fromUtf8(kFormat), this);
    format->setWordWrap(true);
    layout->addWidget(format);

    m_pRules = new QPlainTextEdit(rules, this);
    m_pRules->setAccessibleName(QString::fromUtf8(kTitle));
    m_pRules->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pRules->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pRules->setTabChangesFocus(false);  // a tab separates a pattern from its replacement
    m_pRules->setMinimumHeight(m_pRules->fontMetrics().lineSpacing() * kRulesLines);
    layout->addWidget(m_pRules);

    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("rulesStatus"));
    m_pStatus->setWordWrap(true);
    layout->addWidget(m_pStatus);

    auto* test = new QFormLayout;
    m_pSample = new QLineEdit(this);
    m_pSample->setAccessibleName(QString::fromUtf8(kSampleLabel).chopped(1));
    m_pResult = new QLineEdit(this);
    m_pResult->setReadOnly(true);
    m_pResult->setAccessibleName(QString::fromUtf8(kResultLabel).chopped(1));
    test->addRow(QString::fromUtf8(kSampleLabel), m_pSample);
    test->addRow(QString::fromUtf8(kResultLabel), m_pResult);
    layout->addLayout(test);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Cancel)->setText(QString::fromUtf8("Отмена"));
    layout->addWidget(m_pButtons);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pRules, &QPlainTextEdit::textChanged, this, &CRulesDialog::Update);
    connect(m_pSample, &QLineEdit::textChanged, this, &CRulesDialog::Update);
    resize(kDialogWidth, sizeHint().height());
    Update();
}

QString CRulesDialog::GetRules() const {
    return m_pRules->toPlainText();
}

void CRulesDialog::Update() {
    QString error;
    CDiffOptions options;
    options.ignore = m_nIgnore;
    options.rules = RulesOfText(GetRules(), error);
    const bool fine = error.isEmpty();
    m_pStatus->setText(fine ? QString::fromUtf8(options.rules ? kFine : kNone) : error);
    m_pStatus->setAccessibleName(m_pStatus->text());
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(fine);
    // The test text as a help file holds it (a character that Windows-1251
    // lacks becomes "?"), then as the comparison sees it.
    QStringEncoder encoder("windows-1251");
    const QByteArray bytes = encoder.encode(m_pSample->text());
    CMappedText made;
    NormaliseText(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                  options, made, false);
    m_pResult->setText(DecodeFieldText(made.text));
}
