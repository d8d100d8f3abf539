// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/Segmenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/segments/Cp1251Text.h"

namespace {

using TestText::Cp;
using TestText::Utf8;

// The segments of a text (or title), each in UTF-8.
std::vector<std::string> Segments(const std::string& utf8, bool title = false) {
    const std::string bytes = Cp(utf8);
    const FieldKind kind = title ? FieldKind::Title : FieldKind::Text;
    std::vector<CSegment> segments;
    SegmentField(kind, bytes, segments);
    EXPECT_EQ(CountSegments(kind, bytes), segments.size()) << utf8;
    std::vector<std::string> texts;
    for (const CSegment& segment : segments) {
        texts.push_back(Utf8(segment.In(bytes)));
    }
    return texts;
}

using List = std::vector<std::string>;

TEST(Segmenter, CutsTextsIntoParagraphsAtEveryKindOfLineBreak) {
    const struct {
        const char* why;
        std::string text;
        List segments;
    } kCases[] = {
        {"one line", "Открытие файла", {"Открытие файла"}},
        {"CR LF between paragraphs", "Первый.\r\nВторой.", {"Первый.", "Второй."}},
        {"a lone CR and a lone LF", "а\rб\nв", {"а", "б", "в"}},
        {"LF CR is two breaks, the line between them blank", "а\n\rб", {"а", "б"}},
        {"a run of blank lines separates once", "а\r\n\r\n\r\n\r\nб", {"а", "б"}},
        {"lines of blanks are blank lines", "а\r\n \t\u00A0\r\nб", {"а", "б"}},
        {"blanks at either end are between segments", "  \tотступ  \r\n", {"отступ"}},
        {"breaks at both ends", "\r\n\r\nа\r\n", {"а"}},
        {"nothing but breaks and blanks", "\r\n  \n\r", {}},
        {"empty", "", {}},
        {"blanks inside stay", "a  b\tc", {"a  b\tc"}},
        // A short paragraph of two sentences is read as one unit.
        {"short paragraphs are kept whole", "Внимание! Файл изменён.", {"Внимание! Файл изменён."}},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(Segments(c.text), c.segments) << c.why;
    }
}

TEST(Segmenter, CutsLongParagraphsIntoSentences) {
    const struct {
        const char* why;
        std::string text;
        List segments;
    } kCases[] = {
        {"Russian sentences",
         "Откройте меню «Файл». Выберите команду «Открыть». Затем укажите нужный файл в списке.",
         {"Откройте меню «Файл».", "Выберите команду «Открыть».",
          "Затем укажите нужный файл в списке."}},
        {"every sign of an end, runs of them included",
         "Готово! Файл сохранён на диске без ошибок?! Нет… Всё же проверьте его снова... Потом "
         "закройте.",
         {"Готово!", "Файл сохранён на диске без ошибок?!", "Нет…", "Всё же проверьте его снова...",
          "Потом закройте."}},
        {"other Cyrillic capitals and Latin ones",
         "Перевод на украинский готов полностью. Їжак прийшов додому. Ёлка стоит у окна. Windows "
         "тоже.",
         {"Перевод на украинский готов полностью.", "Їжак прийшов додому.", "Ёлка стоит у окна.",
          "Windows тоже."}},
        {"a small letter after the dot goes on",
         "Нажмите кнопку «ОК». после этого окно закроется, а изменения будут сохранены на диске.",
         {"Нажмите кнопку «ОК». после этого окно закроется, а изменения будут сохранены на "
          "диске."}},
        {"no blank after the dot goes on (numbers, names)",
         "Скорость выросла в 2.5 раза по сравнению с версией 1.0.Теперь она работает быстрее всех.",
         {"Скорость выросла в 2.5 раза по сравнению с версией 1.0.Теперь она работает быстрее "
          "всех."}},
        {"closing quotes and brackets stay with their sentence",
         "Он сказал: «Файл готов.» Потом он ушёл домой (это было поздно.) Наутро он вернулся.",
         {"Он сказал: «Файл готов.»", "Потом он ушёл домой (это было поздно.)",
          "Наутро он вернулся."}},
        {"a sentence may open with a quote, a bracket or a dash",
         "Вопрос задан пользователем. — Да, ответил он. «Хорошо», сказал тот. (Конец разговора.)",
         {"Вопрос задан пользователем.", "— Да, ответил он.", "«Хорошо», сказал тот.",
          "(Конец разговора.)"}},
        {"single letters: initials and Russian abbreviations",
         "Программу написал А. С. Иванов в 2005 г. Это описано т. е. подробно, и т. д. Далее идёт "
         "рассказ.",
         {"Программу написал А. С. Иванов в 2005 г. Это описано т. е. подробно, и т. д. Далее идёт "
          "рассказ."}},
        {"known abbreviations before a capital",
         "Подробности см. Приложение к справке, а также рис. Б и ул. Ленина; спросите проф. "
         "Петрова. Ответ придёт.",
         {"Подробности см. Приложение к справке, а также рис. Б и ул. Ленина; спросите проф. "
          "Петрова.",
          "Ответ придёт."}},
        {"English abbreviations",
         "See the manual, e.g. Chapter Two, and ask Dr. Smith or Mr. Brown about it all. Then "
         "restart.",
         {"See the manual, e.g. Chapter Two, and ask Dr. Smith or Mr. Brown about it all.",
          "Then restart."}},
        {"a number before the dot: list items",
         "1. Установите программу на компьютер, следуя указаниям мастера установки. 2. Запустите "
         "её.",
         {"1. Установите программу на компьютер, следуя указаниям мастера установки. 2. "
          "Запустите её."}},
        {"a word that only looks like an abbreviation ends the sentence",
         "Откройте окно настроек программы и выберите там раздел Стиль. Стиль задаёт вид окна.",
         {"Откройте окно настроек программы и выберите там раздел Стиль.",
          "Стиль задаёт вид окна."}},
        {"blanks of every kind between sentences belong to neither",
         "Первое предложение этого абзаца довольно длинное.\t \u00A0Второе предложение тоже "
         "длинное.",
         {"Первое предложение этого абзаца довольно длинное.", "Второе предложение тоже длинное."}},
        {"the end of the paragraph is no sentence start",
         "Последнее предложение этого абзаца заканчивается точкой, за которой больше ничего нет.",
         {"Последнее предложение этого абзаца заканчивается точкой, за которой больше ничего "
          "нет."}},
    };
    for (const auto& c : kCases) {
        ASSERT_GT(Cp(c.text).size(), kLongParagraphBytes) << c.why;
        EXPECT_EQ(Segments(c.text), c.segments) << c.why;
    }
}

TEST(Segmenter, KeepsEveryByteOfASegmentAndOrdersThem) {
    // Zero bytes and other control bytes are text like any other.
    const std::string text(
        "\x01\x00"
        "a\x98. B\r\n\r\nc",
        12);
    std::vector<CSegment> segments;
    SegmentField(FieldKind::Text, text, segments);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].In(text), std::string_view("\x01\x00"
                                                     "a\x98. B",
                                                     7));
    EXPECT_EQ(segments[1].In(text), "c");
    EXPECT_LT(segments[0].end, segments[1].start);
}

TEST(Segmenter, MakesTheTitleOneSegment) {
    EXPECT_EQ(Segments("  Открытие файла. Второе предложение заголовка тоже здесь, он длинный "
                       "и длинный, очень длинный.  ",
                       true),
              (List{"Открытие файла. Второе предложение заголовка тоже здесь, он длинный и "
                    "длинный, очень длинный."}));
    EXPECT_EQ(Segments(" \t ", true), List{});
    EXPECT_EQ(Segments("", true), List{});
}

}  // namespace
