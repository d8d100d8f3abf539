// SPDX-License-Identifier: GPL-3.0-or-later
#include "iolib/Serializable.h"

namespace IOLib {

SerializedData::SerializedData(unsigned char* bytes, uint32_t size) : size(size), bytes(bytes) {}

SerializedData::~SerializedData() {
    delete[] bytes;
}

}  // namespace IOLib
