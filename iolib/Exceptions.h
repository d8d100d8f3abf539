// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace IOLib {

// The reader's exceptions carry no text: the catcher composes the message.
// bytesLeft counts input bytes to the end of the whole input, so the position of
// the failing record is (total length - bytesLeft).
class IOLibException {
public:
    IOLibException() = default;
    IOLibException(const IOLibException&) = default;
    IOLibException& operator=(const IOLibException&) = default;
    virtual ~IOLibException();
};

class DeserializationException : public IOLibException {
public:
    explicit DeserializationException(uint32_t bytesLeft) : bytesLeft(bytesLeft) {}
    ~DeserializationException() override;

    uint32_t bytesLeft;
};

class RedundantDataException : public DeserializationException {
public:
    explicit RedundantDataException(uint32_t bytesLeft) : DeserializationException(bytesLeft) {}
    ~RedundantDataException() override;
};

class UnexpectedValueException : public DeserializationException {
public:
    UnexpectedValueException(uint32_t bytesLeft, int32_t value)
        : DeserializationException(bytesLeft), value(value) {}
    ~UnexpectedValueException() override;

    int32_t value;
};

class BadSignatureException : public UnexpectedValueException {
public:
    explicit BadSignatureException(uint32_t bytesLeft) : UnexpectedValueException(bytesLeft, 0) {}
    ~BadSignatureException() override;
};

}  // namespace IOLib
