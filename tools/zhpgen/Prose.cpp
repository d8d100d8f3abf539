// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/zhpgen/Prose.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "iolib/Cp1251.h"

namespace {

constexpr std::string_view kVocabulary[] = {
    "справка",   "файл",       "папка",    "раздел",    "текст",    "окно",       "кнопка",
    "настройка", "параметр",   "документ", "запись",    "строка",   "таблица",    "список",
    "команда",   "меню",       "панель",   "режим",     "значение", "поле",       "пользователь",
    "программа", "система",    "данные",   "отчёт",     "выбор",    "сервис",     "шрифт",
    "печать",    "сохранение", "открытие", "изменение", "удаление", "добавление", "поиск",
    "замена",    "формат",     "вид",      "версия",    "ошибка",   "сообщение",  "диалог",
    "ключ",      "имя",        "путь",     "диск",      "сеть",     "сервер",     "адрес",
    "нажмите",   "выберите",   "укажите",  "откройте",  "закройте", "введите",    "проверьте",
    "можно",     "нужно",      "следует",  "если",      "когда",    "чтобы",      "или",
    "и",         "в",          "на",       "для",       "по",       "из",         "с",
    "новый",     "старый",     "основной", "общий",     "нужный",   "этот",       "каждый",
    "ёмкость",   "щелчок",     "подъезд",  "эхо",       "юг",       "явление",    "цифра",
    "«кавычки»", "№",          "—",        "Windows",   "Ctrl+S",   "F1",         "2026",
};

constexpr unsigned kMinSentenceWords = 3;
constexpr unsigned kMaxSentenceWords = 14;
constexpr double kCommaChance = 0.12;
constexpr double kParagraphEndChance = 0.25;  // after each sentence
constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

char CProse::Capital(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0xE0)
        return static_cast<char>(b - 0x20);  // а..я
    if (b == 0xB8)
        return static_cast<char>(0xA8);  // ё
    if (b >= 'a' && b <= 'z')
        return static_cast<char>(b - 0x20);
    return c;
}

CProse::CProse() {
    for (std::string_view utf8 : kVocabulary) {
        std::string word;
        if (!IOLib::Utf8ToCp1251(utf8, word)) {
            throw std::logic_error("vocabulary word without a Windows-1251 form");
        }
        m_words.push_back(std::move(word));
    }
}

const std::string& CProse::Word(CRandom& random) const {
    return m_words[random.Below(m_words.size())];
}

void CProse::AppendWords(CRandom& random, unsigned count, std::string& out) const {
    for (unsigned i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += Word(random);
    }
}

void CProse::AppendSentence(CRandom& random, unsigned words, std::string& out, size_t end) const {
    const size_t sentenceStart = out.size();
    for (unsigned i = 0; i < words && out.size() < end; ++i) {
        if (i)
            out += random.Chance(kCommaChance) ? ", " : " ";
        out += Word(random);
    }
    out[sentenceStart] = Capital(out[sentenceStart]);
    out += '.';
}

void CProse::AppendText(CRandom& random, size_t length, std::string& out) const {
    const size_t end = out.size() + length;
    out.reserve(end);
    while (out.size() < end) {
        const unsigned words =
            kMinSentenceWords + unsigned(random.Below(kMaxSentenceWords - kMinSentenceWords + 1));
        AppendSentence(random, words, out, end);
        if (out.size() < end) {
            if (random.Chance(kParagraphEndChance)) {
                out += kLineBreak;
            } else {
                out += ' ';
            }
        }
    }
    out.resize(end);
    if (length != 0 && out.back() == '\r') {
        out.back() = '.';  // never leave half a line break
    }
}

void CProse::AppendRevision(CRandom& random, std::string_view text, double rewriteChance,
                            double editChance, std::string& out) const {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('.', at);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view sentence = text.substr(at, end - at);
        if (random.Chance(rewriteChance)) {
            const unsigned words = 1 + unsigned(std::count(sentence.begin(), sentence.end(), ' '));
            AppendSentence(random, words, out);
        } else if (random.Chance(editChance)) {
            // The words of the sentence, each with the comma behind it.
            std::vector<std::string> words;
            for (size_t from = 0; from <= sentence.size();) {
                size_t blank = sentence.find(' ', from);
                blank = blank == std::string_view::npos ? sentence.size() : blank;
                words.emplace_back(sentence.substr(from, blank - from));
                from = blank + 1;
            }
            const size_t k = size_t(random.Below(words.size()));
            switch (random.Below(3)) {
                case 0:  // between the first word, which keeps its capital, and the last
                    words.insert(
                        words.begin() + ptrdiff_t(words.size() > 1
                                                      ? std::clamp<size_t>(k, 1, words.size() - 1)
                                                      : 0),
                        Word(random));
                    break;
                case 1:
                    if (words.size() > 1 && k + 1 < words.size()) {
                        words.erase(words.begin() + ptrdiff_t(k));
                        break;
                    }
                    [[fallthrough]];
                default:
                    words[k] = Word(random) + (words[k].ends_with(',') ? "," : "") +
                               (k + 1 == words.size() ? "." : "");
                    break;
            }
            const size_t start = out.size();
            for (size_t i = 0; i < words.size(); ++i) {
                out += i ? " " : "";
                out += words[i];
            }
            if (out.size() > start) {
                out[start] = Capital(out[start]);
            }
        } else {
            out += sentence;
        }
        // The break behind the sentence: a blank or a line break.
        at = end;
        while (at < text.size() && text[at] != '.' &&
               (text[at] == ' ' || text[at] == '\r' || text[at] == '\n')) {
            out += text[at++];
        }
    }
}
