// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include <string_view>

namespace {

constexpr std::string_view kEndOfOptions = "--";
constexpr std::size_t kMostNames = 2;

bool IsOption(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

}  // namespace

CCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CCommandLine line;
    bool help = false;
    bool version = false;
    bool optionsEnded = false;
    for (const std::string& argument : arguments) {
        if (optionsEnded || !IsOption(argument)) {
            line.names.push_back(argument);
        } else if (argument == kEndOfOptions) {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            help = true;
        } else if (argument == "--version") {
            version = true;
        } else if (line.unknownOption.empty()) {
            line.unknownOption = argument;
        }
    }
    if (help) {
        line.action = CCommandLine::Action::Help;
    } else if (version) {
        line.action = CCommandLine::Action::Version;
    } else if (!line.unknownOption.empty() || line.names.size() > kMostNames) {
        line.action = CCommandLine::Action::BadUsage;
    }
    return line;
}

int OptionsEnd(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == kEndOfOptions) {
            return i;
        }
    }
    return argc;
}

const char* CommandLineUsage() {
    return R"(Использование: orvdiff [ПАРАМЕТРЫ] [--] [СТАРЫЙ_ФАЙЛ [НОВЫЙ_ФАЙЛ]]

Сравнивает два файла справки (.zhp) и показывает, что изменилось.
Без имён файлов открывается окно «Orv DIFF», в котором их выбирают; с одним
именем — то же окно с ним в поле старого файла; с двумя — сразу окно их
сравнения, и программа завершается, когда его закроют. Имя /dev/null — пустой
файл справки (так git называет сторону добавленного или удалённого файла).
Две папки сравниваются как два выпуска: окно перечисляет пары файлов справки
в них; программа завершается, когда закрыто последнее её окно.

Параметры:
  --help, -h   эта справка
  --version    номер версии
  --           дальше только имена файлов (для имён, начинающихся с «-»)
Принимаются и параметры любой программы на Qt, например -platform ИМЯ
и -style СТИЛЬ.

Клавиши окон описаны в man orvdiff.
Код возврата: 0 — окно закрыто; 1 — сравнение отменено в окне хода
сравнения; 2 — сравнение не удалось (или папку не удалось прочитать) или
аргументы неверны.
)";
}
