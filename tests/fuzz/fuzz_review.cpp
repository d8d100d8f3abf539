// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the reader of review files, as they are and sealed
// with a right last line (the count of item lines and the hash), so that the
// items are read too and not only refused by the hash. What is accepted must
// write back to a file that reads again to the same review; what is refused
// must leave no mark behind and say why.
#include <xxhash.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "review/ReviewFile.h"

namespace {

[[noreturn]] void Abort(const char* why) {
    __builtin_printf("fuzz_review: %s\n", why);
    std::abort();
}

void Check(std::string_view bytes) {
    CReviewFile file;
    std::string error;
    if (!ParseReview(bytes, file, error)) {
        if (error.empty() || !file.marks.IsEmpty()) {
            Abort("a refused file must say why and keep no mark");
        }
        return;
    }
    const std::string written = SerializeReview(file);
    CReviewFile again;
    if (!ParseReview(written, again, error)) {
        Abort("what was read must write back to a file that reads");
    }
    if (!(again.marks == file.marks) || !again.pair.SameContents(file.pair) ||
        again.pair.oldName != file.pair.oldName || again.pair.newName != file.pair.newName) {
        Abort("the file written back must read to the same review");
    }
    if (SerializeReview(again) != written) {
        Abort("writing must be canonical");
    }
}

// The bytes with the last line a writer would add: the items it sees and the hash.
std::string Sealed(std::string_view bytes) {
    std::size_t items = 0;
    for (std::size_t at = 0; at < bytes.size(); at = bytes.find('\n', at) + 1) {
        items += bytes.substr(at).starts_with("item ");
        if (bytes.find('\n', at) == std::string_view::npos) {
            break;
        }
    }
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx",
                  static_cast<unsigned long long>(XXH64(bytes.data(), bytes.size(), 0)));
    return std::string(bytes) + "end " + std::to_string(items) + " " + hash + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);
    Check(Sealed(bytes));
    return 0;
}
