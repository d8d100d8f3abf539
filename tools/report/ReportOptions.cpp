#include "tools/report/ReportOptions.h"

#include <string_view>

namespace {

constexpr std::string_view kColorPrefix = "--color=";
constexpr std::string_view kEndOfOptions = "--";

}  // namespace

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
        } else if (a == "--help" || a == "-h") {
            options.showHelp = true;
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
                error = "Неверное значение --color: «" + std::string(when) +
                        "» (допустимы auto, always, never)";
                return false;
            }
        } else {
            error = "Неизвестный параметр: " + arg;
            return false;
        }
    }
    if (operands.size() > 2) {
        error = "Лишний аргумент: " + *operands[2];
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
    return R"(Использование: orvdiff-report [--all] [--color=auto|always|never] СТАРЫЙ НОВЫЙ

Сравнивает два файла справки (.zhp) и выводит объединённое дерево их папок
и разделов, как его показывает окно сравнения.

Каждая строка: два пробела отступа на уровень, метка состояния, пробел и
подпись: имя папки с «/» на конце или первое слово заголовка раздела.
  =  без изменений      -  удалено
  +  добавлено          ~  изменено
Первая строка — корневая папка: «~», если файлы различаются, иначе «=».
Под изменённой папкой идут удалённые, неизменённые, добавленные и
изменённые папки, затем разделы в том же порядке. Удалённая или добавленная
папка выводится со всем содержимым, с меткой папки у каждого элемента.

Под изменённым разделом, на уровень глубже, идут строки «title: » и «text: »
с объединённым текстом поля: удалённое в [-…-], вставленное в {+…+}. Перевод
строки внутри поля продолжает текст со следующей строки с тем же отступом.
Управляющие символы выводятся как \xHH. Текст файлов (Windows-1251) выводится
в UTF-8.

Параметры:
  --all            выводить и неизменённые папки и разделы
                   (без него — только изменения и папки на пути к ним)
  --color=КОГДА    always: удалённое красным и зачёркнутым, вставленное синим
                   и подчёркнутым (ANSI SGR) вместо скобок, удалённый или
                   вставленный перевод строки — цветным знаком ↵; never: скобки;
                   auto (по умолчанию): цвет, если вывод идёт на терминал и
                   переменная NO_COLOR не задана. --color равно --color=always.
  --help, -h       эта справка
  --version        номер версии
  --               дальше только имена файлов

Код возврата: 0 — различий нет, 1 — есть различия, 2 — ошибка (сообщение
выводится в stderr).
)";
}
