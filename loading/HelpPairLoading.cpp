#include "loading/HelpPairLoading.h"

#include <cstdint>

#include "loading/HelpLoading.h"

bool LoadHelpPair(const std::string& oldName, const std::string& newName, CHelpPair& pair,
                  std::string& errorText) {
    pair = CHelpPair();
    uint32_t oldLength = 0;
    uint32_t newLength = 0;
    std::unique_ptr<unsigned char[]> oldBlock = ReadWholeFile(oldName, oldLength, errorText);
    if (!oldBlock) {
        return false;
    }
    std::unique_ptr<unsigned char[]> newBlock = ReadWholeFile(newName, newLength, errorText);
    if (!newBlock) {
        return false;
    }
    CHelpPair loaded;
    loaded.oldHelp = LoadHelp(std::move(oldBlock), oldLength, errorText);
    if (!loaded.oldHelp) {
        return false;
    }
    loaded.newHelp = LoadHelp(std::move(newBlock), newLength, errorText);
    if (!loaded.newHelp) {
        return false;
    }
    pair = std::move(loaded);
    return true;
}
