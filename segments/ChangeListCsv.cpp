// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/ChangeListCsv.h"

#include "segments/ChangedWords.h"
#include "segments/ExchangeText.h"
#include "textdiff/WordTokens.h"

namespace {

constexpr char kRecordEnd[] = "\r\n";
constexpr char kQuote = '"';
constexpr char kFormulaGuard = '\'';
constexpr std::string_view kColumns[] = {"path",       "field",        "segment",  "state",
                                         "similarity", "old_text",     "new_text", "old_words",
                                         "new_words",  "changed_words"};
constexpr const char* kStateNames[] = {"unchanged", "changed", "new", "deleted"};
static_assert(std::size(kStateNames) == static_cast<std::size_t>(SegmentState::Deleted) + 1);

bool NeedsQuotes(std::string_view cell) {
    return cell.find_first_of(",\"\r\n") != std::string_view::npos;
}

bool LooksLikeFormula(std::string_view cell) {
    if (cell.empty()) {
        return false;
    }
    switch (cell.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r':
        case kFormulaGuard:
            return true;
        default:
            return false;
    }
}

void AppendNumberCell(std::string& out, std::uint64_t value) {
    out += ',';
    out += std::to_string(value);
}

void AppendCells(std::string& out, std::span<const std::string> cells) {
    for (const std::string& cell : cells) {
        out += ',';
        AppendCsvTextCell(out, cell);
    }
}

class CRowWriter {
public:
    CRowWriter(std::string& out, const CTopicRows& rows) : m_out(out), m_rows(rows) {
        AppendExchangeText(m_path, rows.path);
    }

    void Field(const char* name, const CFieldAlignment& alignment, std::string_view oldField,
               std::string_view newField, bool title) {
        for (const CSegmentStep& step : alignment.steps) {
            if (step.state == SegmentState::Unchanged && !m_rows.withUnchanged) {
                continue;
            }
            const bool deleted = step.state == SegmentState::Deleted;
            const std::string_view oldText =
                step.oldIndex == CSegmentStep::kNone
                    ? std::string_view()
                    : alignment.oldSegments[step.oldIndex].In(oldField);
            const std::string_view newText =
                deleted ? std::string_view() : alignment.newSegments[step.newIndex].In(newField);
            const std::uint32_t index = deleted ? step.oldIndex : step.newIndex;
            Row(name, title ? 0 : index + 1, step, oldText, newText);
        }
    }

private:
    void Row(const char* field, std::uint32_t number, const CSegmentStep& step,
             std::string_view oldText, std::string_view newText) {
        for (const std::string& cell : m_rows.leading) {
            AppendCsvTextCell(m_out, cell);
            m_out += ',';
        }
        AppendCsvTextCell(m_out, m_path);
        m_out += ',';
        m_out += field;
        AppendNumberCell(m_out, number);
        m_out += ',';
        m_out += kStateNames[static_cast<std::size_t>(step.state)];
        m_out += ',';
        if (step.state == SegmentState::Unchanged || step.state == SegmentState::Changed) {
            m_out += std::to_string(step.similarity);
        }
        TextCell(oldText);
        TextCell(newText);
        AppendNumberCell(m_out, CountWords(oldText));
        AppendNumberCell(m_out, CountWords(newText));
        AppendNumberCell(m_out, CountChangedWords(oldText, newText));
        AppendCells(m_out, m_rows.trailing);
        m_out += kRecordEnd;
    }

    void TextCell(std::string_view cp1251) {
        m_cell.clear();
        AppendExchangeText(m_cell, cp1251);
        m_out += ',';
        AppendCsvTextCell(m_out, m_cell);
    }

    std::string& m_out;
    const CTopicRows& m_rows;
    std::string m_path;
    std::string m_cell;
};

}  // namespace

void AppendCsvTextCell(std::string& out, std::string_view utf8) {
    const bool guard = LooksLikeFormula(utf8);
    if (!guard && !NeedsQuotes(utf8)) {
        out += utf8;
        return;
    }
    const bool quoted = NeedsQuotes(utf8);
    if (quoted) {
        out += kQuote;
    }
    if (guard) {
        out += kFormulaGuard;
    }
    for (const char c : utf8) {
        if (c == kQuote) {
            out += kQuote;
        }
        out += c;
    }
    if (quoted) {
        out += kQuote;
    }
}

void AppendChangeListHeader(std::string& out, std::span<const std::string> leading,
                            std::span<const std::string> trailing) {
    for (const std::string& name : leading) {
        AppendCsvTextCell(out, name);
        out += ',';
    }
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        if (c > 0) {
            out += ',';
        }
        out += kColumns[c];
    }
    AppendCells(out, trailing);
    out += kRecordEnd;
}

void AppendTopicRows(std::string& out, const CTopicRows& rows) {
    CRowWriter writer(out, rows);
    writer.Field("title", rows.alignment->title, FieldOf(rows.oldTopic, FieldKind::Title),
                 FieldOf(rows.newTopic, FieldKind::Title), true);
    writer.Field("text", rows.alignment->text, FieldOf(rows.oldTopic, FieldKind::Text),
                 FieldOf(rows.newTopic, FieldKind::Text), false);
}
