#include "app/HelpLoading.h"

// Placeholder until the reader lands.
std::unique_ptr<unsigned char[]> ReadWholeFile(std::string, uint32_t&, std::string& errorText) {
    errorText = "not implemented";
    return nullptr;
}

std::unique_ptr<IOLib::Help> LoadHelp(const unsigned char*, uint32_t, std::string& errorText) {
    errorText = "not implemented";
    return nullptr;
}
