// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to LoadHelp. Whatever is accepted must write back to
// bytes that load again to the same tree: the writer's form is canonical, so the
// same tree means the same bytes on the second round.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "iolib/HelpFolder.h"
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
    // Read in place, the tree must be the one that folders read on their own
    // make, each string copying its text.
    IOLib::HelpFolder alone;
    if (alone.Deserialize(data + 8, static_cast<unsigned>(size - 8)) != size - 8) {
        Abort("the root folder alone does not take the rest of the file");
    }
    const auto inPlace = help->root.Serialize();
    const auto copied = alone.Serialize();
    if (inPlace->size != copied->size ||
        std::memcmp(inPlace->bytes, copied->bytes, copied->size) != 0) {
        Abort("reading in place gives another tree than copying the texts");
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
