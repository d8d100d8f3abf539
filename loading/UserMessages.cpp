// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/UserMessages.h"

namespace {

constexpr char kNoOldName[] = "Введите имя старого файла!";
constexpr char kNoNewName[] = "Введите имя нового файла!";
constexpr char kSameNames[] = "Имена файлов должны быть разными";

}  // namespace

const char* CheckFileNames(const std::string& oldName, const std::string& newName) {
    if (oldName.empty()) {
        return kNoOldName;
    }
    if (newName.empty()) {
        return kNoNewName;
    }
    if (oldName == newName) {
        return kSameNames;
    }
    return nullptr;
}
