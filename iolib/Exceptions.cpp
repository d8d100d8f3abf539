// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Exceptions.h"

namespace IOLib {

// Out-of-line destructors anchor each class's vtable in one translation unit.
IOLibException::~IOLibException() = default;
DeserializationException::~DeserializationException() = default;
RedundantDataException::~RedundantDataException() = default;
UnexpectedValueException::~UnexpectedValueException() = default;
BadSignatureException::~BadSignatureException() = default;

}  // namespace IOLib
