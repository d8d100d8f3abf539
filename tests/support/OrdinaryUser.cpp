// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/OrdinaryUser.h"

#include <grp.h>
#include <unistd.h>

namespace TestSupport {

bool BecomeOrdinaryUser() {
    if (::geteuid() != 0) {
        return true;
    }
    const auto id = static_cast<uid_t>(kOrdinaryUserId);
    return ::setgroups(0, nullptr) == 0 && ::setresgid(id, id, id) == 0 &&
           ::setresuid(id, id, id) == 0 && ::geteuid() == id;
}

}  // namespace TestSupport
