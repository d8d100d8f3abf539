// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/SegmentAlignment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segments/SegmentPairing.h"
#include "tests/segments/Cp1251Text.h"

namespace {

using TestText::Cp;
using TestText::Utf8;
using List = std::vector<std::string>;

// The steps of an alignment: "= new" unchanged, "~NN old > new" changed with
// its similarity, "+ new" new, "- old" deleted.
List Steps(FieldKind kind, const std::string& oldUtf8, const std::string& newUtf8,
           const CDiffOptions& options = CDiffOptions()) {
    const std::string oldText = Cp(oldUtf8);
    const std::string newText = Cp(newUtf8);
    const CFieldAlignment alignment = AlignField(kind, oldText, newText, options);
    List steps;
    for (const CSegmentStep& step : alignment.steps) {
        auto oldOne = [&] { return Utf8(alignment.oldSegments[step.oldIndex].In(oldText)); };
        auto newOne = [&] { return Utf8(alignment.newSegments[step.newIndex].In(newText)); };
        switch (step.state) {
            case SegmentState::Unchanged:
                EXPECT_EQ(step.similarity, kEqualSimilarity);
                steps.push_back("= " + newOne());
                break;
            case SegmentState::Changed:
                steps.push_back("~" + std::to_string(step.similarity) + " " + oldOne() + " > " +
                                newOne());
                break;
            case SegmentState::New:
                steps.push_back("+ " + newOne());
                break;
            case SegmentState::Deleted:
                steps.push_back("- " + oldOne());
                break;
        }
    }
    // Every segment of either side is in exactly one step.
    std::vector<int> oldSeen(alignment.oldSegments.size());
    std::vector<int> newSeen(alignment.newSegments.size());
    for (const CSegmentStep& step : alignment.steps) {
        if (step.oldIndex != CSegmentStep::kNone) {
            ++oldSeen.at(step.oldIndex);
        }
        if (step.newIndex != CSegmentStep::kNone) {
            ++newSeen.at(step.newIndex);
        }
    }
    for (int seen : oldSeen) {
        EXPECT_EQ(seen, 1) << oldUtf8;
    }
    for (int seen : newSeen) {
        EXPECT_EQ(seen, 1) << newUtf8;
    }
    return steps;
}

TEST(SegmentAlignment, GivesEachSegmentItsState) {
    const struct {
        const char* why;
        std::string oldText;
        std::string newText;
        List steps;
    } kCases[] = {
        {"equal texts", "Один.\r\nДва.", "Один.\r\nДва.", {"= Один.", "= Два."}},
        {"only the breaks and blanks differ",
         "Один.\r\n\r\n  Два.",
         "Один.\nДва. ",
         {"= Один.", "= Два."}},
        // "Открыть файл" > "Открыть файлы": 2 x 12 / 25 = 96 %.
        {"a changed paragraph keeps its old form",
         "Начало.\r\nОткрыть файл\r\nКонец.",
         "Начало.\r\nОткрыть файлы\r\nКонец.",
         {"= Начало.", "~96 Открыть файл > Открыть файлы", "= Конец."}},
        {"an inserted paragraph is new",
         "Один.\r\nТри.",
         "Один.\r\nДва.\r\nТри.",
         {"= Один.", "+ Два.", "= Три."}},
        {"a removed paragraph is deleted",
         "Один.\r\nДва.\r\nТри.",
         "Один.\r\nТри.",
         {"= Один.", "- Два.", "= Три."}},
        {"a rewritten paragraph is deleted and new, not changed",
         "Старый абзац.",
         "Совсем иной текст",
         {"- Старый абзац.", "+ Совсем иной текст"}},
        {"deleted segments of a change come before its new and changed ones",
         "Один.\r\nВторой абзац\r\nЛишний\r\nКонец.",
         "Один.\r\nВторой абзац!\r\nНовый абзац\r\nКонец.",
         {"= Один.", "- Лишний", "~96 Второй абзац > Второй абзац!", "+ Новый абзац", "= Конец."}},
        // The best pairing, not the first one alike enough: "Абзац один" is
        // alike to both, but more to the second.
        {"the most alike pairs win",
         "Абзац один",
         "Абзац о\r\nАбзац один!",
         {"+ Абзац о", "~95 Абзац один > Абзац один!"}},
        // Where the diff over segments keeps another, an equal one that moved
        // is found among the deleted ones; a changed one stays apart.
        {"a segment moved unchanged is unchanged",
         "А1.\r\nБ2.\r\nВ3.\r\nГ4.",
         "Б2.\r\nА1.\r\nВ3.\r\nГ4!",
         {"= Б2.", "= А1.", "= В3.", "~66 Г4. > Г4!"}},
        {"a segment moved and changed is deleted and new",
         "А1.\r\nБ2.",
         "Б2.\r\nА1!",
         {"- А1.", "= Б2.", "+ А1!"}},
        {"an added text is all new", "", "Один.\r\nДва.", {"+ Один.", "+ Два."}},
        {"a removed text is all deleted", "Один.\r\nДва.", "", {"- Один.", "- Два."}},
        {"sentences of a long paragraph align one by one",
         "Откройте меню «Файл». Выберите команду «Открыть». Затем укажите файл в списке файлов.",
         "Откройте меню «Файл». Выберите команду «Открыть файл». Затем укажите файл в списке "
         "файлов.",
         {"= Откройте меню «Файл».",
          "~91 Выберите команду «Открыть». > Выберите команду «Открыть файл».",
          "= Затем укажите файл в списке файлов."}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Steps(FieldKind::Text, c.oldText, c.newText), c.steps) << c.why;
    }
}

TEST(SegmentAlignment, AlignsTitlesAsOneSegment) {
    EXPECT_EQ(Steps(FieldKind::Title, "Открытие файла", "Открытие файлов"),
              (List{"~89 Открытие файла > Открытие файлов"}));
    EXPECT_EQ(Steps(FieldKind::Title, " Лицензия", "Лицензия "), (List{"= Лицензия"}));
    EXPECT_EQ(Steps(FieldKind::Title, "Язык", "Настройки"), (List{"- Язык", "+ Настройки"}));
    EXPECT_EQ(Steps(FieldKind::Title, "", "Новый"), (List{"+ Новый"}));
}

// A change of more candidate pairs than are tried at their best: every new
// paragraph still finds the old one it was made from, a few places off.
TEST(SegmentAlignment, PairsLargeChangesInAWindow) {
    std::string oldText;
    std::string newText;
    List expected;
    const int kParagraphs = 40;
    static_assert(kParagraphs * kParagraphs > kFullPairingCells);
    for (int p = 0; p < kParagraphs; ++p) {
        const std::string body = "Paragraph number " + std::to_string(p) + " of the old text";
        oldText += body + "\r\n";
        if (p % 10 == 3) {
            newText += "New " + std::to_string(p) + "\r\n";
            expected.push_back("+ New " + std::to_string(p));
        }
        newText += body + "!\r\n";
        const int similarity = static_cast<int>(2 * body.size() * 100 / (2 * body.size() + 1));
        expected.push_back("~" + std::to_string(similarity) + " " + body + " > " + body + "!");
    }
    EXPECT_EQ(Steps(FieldKind::Text, oldText, newText), expected);
}

// With differences set aside, a segment that differs only in them is
// unchanged (a translator is not sent it again), and a changed one is as
// similar as its normalised forms; the steps still name the original bytes.
TEST(SegmentAlignment, SegmentsAreComparedAsTheOptionsCompareTexts) {
    CDiffOptions options;
    options.ignore = IGNORE_CASE | IGNORE_BLANKS | IGNORE_TYPOGRAPHY;
    EXPECT_EQ(Steps(FieldKind::Text, "Ёлка  стоит.\r\nВторой абзац.",
                    "ёлка стоит.\r\nвторой абзац.", options),
              (List{"= ёлка стоит.", "= второй абзац."}));
    EXPECT_EQ(Steps(FieldKind::Title, "«Заголовок» — ДА", "\"заголовок\" - да", options),
              (List{"= \"заголовок\" - да"}));
    // The same change without options: every byte counts.
    EXPECT_EQ(Steps(FieldKind::Text, "Ёлка стоит.", "ёлка стоит."),
              (List{"~90 Ёлка стоит. > ёлка стоит."}));
    // A real change beside an ignored one: similar as the normalised forms are.
    EXPECT_EQ(Steps(FieldKind::Text, "ABCD EFGH", "abcd efgX", options),
              (List{"~88 ABCD EFGH > abcd efgX"}));
}

}  // namespace
