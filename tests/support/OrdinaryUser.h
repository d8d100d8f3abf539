// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace TestSupport {

// Permission bits deny root nothing, so a test of a file or folder that may
// not be read runs in a child process made for it, which this turns into an
// ordinary user: when the process runs as root it becomes the user and group
// "nobody". True when the process is an ordinary user now (also when it was
// one already); false when root could not give up its rights. Never call it
// in the test process itself.
bool BecomeOrdinaryUser();

// The user id that BecomeOrdinaryUser takes on when the process is root.
constexpr unsigned kOrdinaryUserId = 65534;

}  // namespace TestSupport
