// Feeds arbitrary bytes to LoadHelp. Whatever is accepted must write back to
// bytes that load again to the same tree: the writer's form is canonical, so the
// same tree means the same bytes on the second round.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "loading/HelpLoading.h"

namespace {

[[noreturn]] void Abort(const char* why) {
    __builtin_printf("fuzz_loadhelp: %s\n", why);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto help = LoadHelp(data, static_cast<uint32_t>(size), error);
    if (!help) {
        if (error.empty() || error.back() != '\n') {
            Abort("a refused input must give a message ending in a line feed");
        }
        return 0;
    }
    if (!error.empty()) {
        Abort("an accepted input must leave the error text untouched");
    }
    const auto first = help->Serialize();
    if (first->size > size) {
        Abort("the canonical form is never longer than what was read");
    }
    auto again = LoadHelp(first->bytes, first->size, error);
    if (!again) {
        Abort("the written bytes do not load");
    }
    const auto second = again->Serialize();
    if (second->size != first->size || std::memcmp(second->bytes, first->bytes, first->size) != 0) {
        Abort("the written bytes load to another tree");
    }
    return 0;
}
