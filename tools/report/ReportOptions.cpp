// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/report/ReportOptions.h"

#include <charconv>
#include <string_view>

#include "tools/report/PrintableText.h"

namespace {

constexpr std::string_view kColorPrefix = "--color=";
constexpr std::string_view kContextPrefix = "--context=";
constexpr std::string_view kFormatPrefix = "--format=";
constexpr std::string_view kIgnorePrefix = "--ignore=";
constexpr std::string_view kRulesPrefix = "--rules=";

// The kinds of difference --ignore sets aside, by name.
struct KindName {
    std::string_view name;
    DiffIgnore bit;
};
constexpr KindName kKindNames[] = {{"blanks", IGNORE_BLANKS},
                                   {"line-breaks", IGNORE_LINE_BREAKS},
                                   {"case", IGNORE_CASE},
                                   {"typography", IGNORE_TYPOGRAPHY}};
constexpr std::string_view kEndOfOptions = "--";
// Unchanged lines around a change beyond which --context means the whole text.
constexpr int kMostContext = 1000000;

// git's operands: path, old file, hash, mode, new file, hash, mode, and for a
// rename also the new path and a message.
constexpr std::size_t kGitOperands = 7;
constexpr std::size_t kGitRenameOperands = 9;
constexpr std::size_t kGitOldFile = 1;
constexpr std::size_t kGitNewFile = 4;

std::string Quoted(std::string_view value) {
    return "«" + TerminalSafe(value) + "»";
}

bool ParseContext(std::string_view value, int& context) {
    if (value == "all") {
        context = -1;
        return true;
    }
    int n = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (value.empty() || error != std::errc() || end != value.data() + value.size() || n < 0) {
        return false;
    }
    context = n > kMostContext ? kMostContext : n;
    return true;
}

// The bits of a comma-separated list of kind names; false at an unknown name.
bool ParseIgnore(std::string_view list, unsigned& ignore, std::string_view& wrong) {
    for (;;) {
        const std::size_t comma = list.find(',');
        const std::string_view name = list.substr(0, comma);
        const KindName* found = nullptr;
        for (const KindName& kind : kKindNames) {
            found = kind.name == name ? &kind : found;
        }
        if (!found) {
            wrong = name;
            return false;
        }
        ignore |= found->bit;
        if (comma == std::string_view::npos) {
            return true;
        }
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

std::vector<std::string_view> IgnoredKindNames(unsigned ignore) {
    std::vector<std::string_view> names;
    for (const KindName& kind : kKindNames) {
        if (ignore & kind.bit) {
            names.push_back(kind.name);
        }
    }
    return names;
}

bool ParseReportArguments(const std::vector<std::string>& args, ReportOptions& options,
                          std::string& error) {
    std::vector<const std::string*> operands;
    bool optionsEnded = false;
    for (const std::string& arg : args) {
        const std::string_view a = arg;
        if (optionsEnded || a.size() < 2 || a[0] != '-') {
            operands.push_back(&arg);  // includes "" and "-"
        } else if (a == kEndOfOptions) {
            optionsEnded = true;
        } else if (a == "--all") {
            options.showAll = true;
        } else if (a == "--moves") {
            options.moves = true;
        } else if (a == "--stats") {
            options.stats = true;
        } else if (a == "--words") {
            options.diff.granularity = DiffGranularity::Word;
        } else if (a == "--help" || a == "-h") {
            options.showHelp = true;
        } else if (a == "--git-external-diff") {
            options.gitExternalDiff = true;
        } else if (a == "--version") {
            options.showVersion = true;
        } else if (a == "--color") {
            options.color = ColorMode::Always;
        } else if (a.starts_with(kColorPrefix)) {
            const std::string_view when = a.substr(kColorPrefix.size());
            if (when == "auto") {
                options.color = ColorMode::Auto;
            } else if (when == "always") {
                options.color = ColorMode::Always;
            } else if (when == "never") {
                options.color = ColorMode::Never;
            } else {
                error = "Неверное значение --color: " + Quoted(when) +
                        " (допустимы auto, always, never)";
                return false;
            }
        } else if (a.starts_with(kContextPrefix)) {
            if (!ParseContext(a.substr(kContextPrefix.size()), options.context)) {
                error = "Неверное значение --context: " + Quoted(a.substr(kContextPrefix.size())) +
                        " (допустимы число строк и all)";
                return false;
            }
        } else if (a.starts_with(kIgnorePrefix)) {
            std::string_view wrong;
            if (!ParseIgnore(a.substr(kIgnorePrefix.size()), options.diff.ignore, wrong)) {
                error = "Неверное значение --ignore: " + Quoted(wrong) +
                        " (допустимы blanks, line-breaks, case, typography через запятую)";
                return false;
            }
        } else if (a.starts_with(kRulesPrefix) && a.size() > kRulesPrefix.size()) {
            options.rulesFile = std::string(a.substr(kRulesPrefix.size()));
        } else if (a.starts_with(kFormatPrefix)) {
            const std::string_view format = a.substr(kFormatPrefix.size());
            if (format == "text") {
                options.format = ReportFormat::Text;
            } else if (format == "json") {
                options.format = ReportFormat::Json;
            } else if (format == "html") {
                options.format = ReportFormat::Html;
            } else if (format == "xliff") {
                options.format = ReportFormat::Xliff;
            } else if (format == "csv") {
                options.format = ReportFormat::Csv;
            } else {
                error = "Неверное значение --format: " + Quoted(format) +
                        " (допустимы text, json, html, xliff, csv)";
                return false;
            }
        } else {
            error = "Неизвестный параметр: " + TerminalSafe(arg);
            return false;
        }
    }
    if (options.stats && options.format != ReportFormat::Text &&
        options.format != ReportFormat::Json) {
        error = "--stats выводится только как text или json";
        return false;
    }
    if (options.gitExternalDiff) {
        if (operands.size() != kGitOperands && operands.size() != kGitRenameOperands) {
            error = "--git-external-diff: git передаёт 7 или 9 аргументов, получено " +
                    std::to_string(operands.size());
            return false;
        }
        for (const std::string* operand : operands) {
            options.gitOperands.push_back(*operand);
        }
        options.gitPath = *operands[0];
        options.oldName = *operands[kGitOldFile];
        options.newName = *operands[kGitNewFile];
        return true;
    }
    if (operands.size() > 2) {
        error = "Лишний аргумент: " + TerminalSafe(*operands[2]);
        return false;
    }
    if (!operands.empty()) {
        options.oldName = *operands[0];
    }
    if (operands.size() > 1) {
        options.newName = *operands[1];
    }
    return true;
}

const char* ReportUsage() {
    return R"(Использование: orvdiff-report [ПАРАМЕТРЫ] СТАРЫЙ НОВЫЙ
       orvdiff-report [ПАРАМЕТРЫ] СТАРАЯ_ПАПКА НОВАЯ_ПАПКА
       orvdiff-report --git-external-diff ПУТЬ СТАРЫЙ ХЕШ РЕЖИМ НОВЫЙ ХЕШ РЕЖИМ

Сравнивает два файла справки (.zhp) и выводит объединённое дерево их папок
и тем, как его показывает окно сравнения.

Каждая строка: два пробела отступа на уровень, метка состояния, пробел и
подпись: имя папки с «/» на конце или первое слово заголовка темы.
  =  без изменений      -  удалено
  +  добавлено          ~  изменено
  <  перемещено отсюда  >  перемещено сюда (только с --moves)
  ≈  изменено только в том, что не учитывается (только с --ignore и --rules)
Первая строка — корневая папка: «~», если файлы различаются, «≈», если
только в том, что не учитывается, иначе «=».
Под изменённой папкой идут удалённые, неизменённые, добавленные и
изменённые папки, затем темы в том же порядке. Удалённая или добавленная
папка выводится со всем содержимым, с меткой папки у каждого элемента.

Под изменённой темой, на уровень глубже, идут строки «title: » и «text: »
с объединённым текстом поля: удалённое в [-…-], вставленное в {+…+}; по
умолчанию поля сравниваются по символам, с --words — по словам. Перевод
строки внутри поля продолжает текст со следующей строки с тем же отступом.
Удалённый или вставленный перевод строки показан знаком: ↵ — пара \r\n,
␍ — одиночный \r, ␊ — одиночный \n. Заголовок выводится целиком, из текста —
изменённые строки и по 3 строки вокруг них (см. --context); каждый пропуск —
строка «… N строк без изменений …».

С --moves удалённая тема или папка, содержимое которых нашлось в другом
месте или под другим именем, помечены «<» на старом месте, а добавленные —
«>» на новом; строкой ниже, на уровень глубже, — «to: НОВЫЙ/ПУТЬ/подпись» или
«from: СТАРЫЙ/ПУТЬ/подпись». Тема перемещена, если её заголовок и текст
совпадают со старыми хотя бы наполовину (2 × общие байты / все байты ≥ 50 %);
у перемещённой темы с изменённым текстом под «>» идут и строки «title: » и
«text: ». Папка перемещена или переименована, если хотя бы половина тем
меньшей из двух папок есть без изменений и в другой; под «>» идёт её
сравнение со старой папкой, под «<» — ничего. В JSON это состояния
«moved-away» и «moved-here» с другим местом в «to» или «from» и сходством
(см. схему); в HTML — свои значки, строка со ссылкой на другое место и
перемещения в счётчиках и в переходах по изменениям.

Управляющие символы (и табуляция) выводятся как \xHH. В скобочной разметке
обратная косая черта текста выводится как \\, а встретившиеся в тексте
[- -] {+ +} — как \[- \-] \{+ \+}, так что каждая скобка в выводе — разметка.
Текст файлов (Windows-1251) выводится в UTF-8.

Если оба аргумента — папки, сравниваются все файлы .zhp в них (и во вложенных
папках) с одинаковыми относительными путями: для каждой пары — строка
«=== СТАРЫЙ НОВЫЙ» и её отчёт; файлы, которые есть только с одной стороны,
перечислены строками «--- только в старой: ПУТЬ» и «+++ только в новой: ПУТЬ»;
файл, который не удалось прочитать, — строкой «!!! ПУТЬ: сообщение».
По символьным ссылкам программа переходит, каждую папку просматривает один раз;
ссылка по кругу, канал, сокет, устройство, ссылка в никуда и папка, которую
не удалось прочитать, тоже выводятся строкой «!!! ПУТЬ: сообщение».
В именах файлов управляющие символы (и перевод строки), U+2028, U+2029 и знаки
направления письма выводятся как \xHH.

Параметры:
  --all            выводить и неизменённые папки и темы
                   (без него — только изменения и папки на пути к ним)
  --moves          искать перемещённые и переименованные темы и папки
                   (во всех форматах)
  --words          сравнивать поля по словам: слово — буквы (латиница и вся
                   кириллица Windows-1251, с Ё) и цифры подряд, а пробелы,
                   переводы строк и прочие знаки — каждый сам по себе, так что
                   изменение не начинается и не кончается внутри слова;
                   короткий общий кусок между двумя изменениями (не длиннее
                   их или из одних пробелов) входит в одну замену, а строка,
                   у которой в старом и новом виде общего меньше половины,
                   показана одной заменой (без него — по символам: наименьшая
                   разница)
  --context=N      строк без изменений вокруг каждой изменённой строки текста
                   (по умолчанию 3); --context=all — весь текст
  --ignore=ВИДЫ    не учитывать различия этих видов (через запятую):
                   blanks — пробелы и табуляции: ряд из них равен одному,
                     в начале и в конце текста и перед переводом строки их нет;
                   line-breaks — переводы строк \r\n, \r и \n равны;
                   case — прописные и строчные буквы, кириллица тоже;
                   typography — кавычки " « » „ “ ” ' ‘ ’ равны, дефис и
                     тире - – — равны, неразрывный пробел равен пробелу,
                     мягкий перенос не учитывается, ё равна е.
                   Раздел, изменённый только так, помечен «≈» и не делает
                   файлы различными; его объединённый текст выводится, а
                   различия, которые не учитываются, — в [-~…-] и {+~…+}
                   (серым с --color); «~» в начале обычного удаления или
                   вставки выводится как \~. В JSON — состояние
                   «changed-ignored» и области «~-» и «~+», в HTML — свой
                   значок, серый цвет и переключатель.
  --rules=ФАЙЛ     свои правила: перед сравнением в обоих текстах каждое
                   совпадение с образцом заменяется заменой, правило за
                   правилом, и различия, которые от этого пропадают, не
                   учитываются, как с --ignore. Файл в UTF-8, одно правило в
                   строке: образец (регулярное выражение RE2), табуляция,
                   замена (\0 — всё совпадение, \1…\9 — группы, \\ —
                   обратная косая черта); пустые строки и строки с «#» в
                   начале пропускаются. Например: https?://<TAB>http://
                   Ошибка в правиле — сообщение с номером строки и код 2.
  --format=ФОРМАТ  text (по умолчанию); json — один документ JSON (схема в
                   tools/report/JSON-SCHEMA.md); html — одна страница без
                   внешних ссылок: дерево со значками, объединённые тексты,
                   переключатели «слияние / исходный / окончательный» и «по
                   словам / по символам» (тексты целиком, без --context; на
                   странице обе разбивки, --words выбирает начальную); xliff —
                   XLIFF 1.2 для программ перевода: новые и изменённые сегменты
                   (абзацы, предложения длинных абзацев) новой версии, у
                   изменённых — старый текст и сходство; csv — список изменений
                   по сегментам (RFC 4180, UTF-8); с --all — и неизменённые
                   сегменты
  --stats          вместо дерева — слова новой версии по сходству сегментов
                   (100%, 95–99, 85–94, 75–84, 50–74%, новые) и удалённые слова:
                   всего и по папкам верхнего уровня (text или json)
  --color=КОГДА    always: удалённое красным и зачёркнутым, вставленное синим
                   и подчёркнутым (ANSI SGR) вместо скобок; never: скобки;
                   auto (по умолчанию): цвет, если вывод идёт на терминал и
                   переменная NO_COLOR не задана. --color равно --color=always.
  --git-external-diff
                   вызов из git как diff.zhp.command: семь аргументов git
                   (девять при переименовании); отчёт о паре под строкой
                   «=== ПУТЬ», /dev/null — пустой файл; код 0 и при различиях
  --help, -h       эта справка
  --version        номер версии
  --               дальше только имена файлов

Код возврата: 0 — различий нет, 1 — есть различия, 2 — ошибка (сообщение
выводится в stderr; для папок — после отчёта о всех остальных парах).
)";
}
