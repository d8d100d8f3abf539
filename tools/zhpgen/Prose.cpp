#include "tools/zhpgen/Prose.h"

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

void CProse::AppendText(CRandom& random, size_t length, std::string& out) const {
    const size_t end = out.size() + length;
    out.reserve(end);
    while (out.size() < end) {
        const size_t sentenceStart = out.size();
        const unsigned words =
            kMinSentenceWords + unsigned(random.Below(kMaxSentenceWords - kMinSentenceWords + 1));
        for (unsigned i = 0; i < words && out.size() < end; ++i) {
            if (i)
                out += random.Chance(kCommaChance) ? ", " : " ";
            out += Word(random);
        }
        out[sentenceStart] = Capital(out[sentenceStart]);
        out += '.';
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
