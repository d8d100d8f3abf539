// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of failure that loading or comparing can throw gets one text, the
// same wherever it is shown; memory running out is always worded the same.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

#include "iolib/Exceptions.h"
#include "iolib/Progress.h"
#include "loading/FailureMessage.h"
#include "loading/UserMessages.h"

namespace {

constexpr uint32_t kLength = 100;  // the size of the help file being read

struct FailureCase {
    const char* what;
    std::function<void()> fail;
    std::string message;
};

std::exception_ptr Caught(const std::function<void()>& fail) {
    try {
        fail();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

TEST(FailureMessage, WordsEveryKindOfFailure) {
    const FailureCase cases[] = {
        {"memory running out", [] { throw std::bad_alloc(); }, kOutOfMemoryMessage},
        // Derived from std::bad_alloc: an array too large to be had.
        {"an array beyond any size", [] { throw std::bad_array_new_length(); },
         kOutOfMemoryMessage},
        {"the engine's text", [] { throw "error: diff failed"; }, "error: diff failed"},
        {"an empty text", [] { throw static_cast<const char*>(nullptr); },
         "Не удалось сравнить файлы"},
        // The reader's exceptions count the bytes left; the offset is from the start.
        {"a record cut short", [] { throw IOLib::DeserializationException(kLength - 46); },
         "Deserialization error! Offset is 46\n"},
        {"bytes after the content", [] { throw IOLib::RedundantDataException(kLength - 90); },
         "Deserialization error: redundant data! Offset is 90\n"},
        {"an unexpected value", [] { throw IOLib::UnexpectedValueException(kLength - 8, -3); },
         "Deserialization error: unexpected value! Offset is 8, value is -3\n"},
        {"a wrong signature", [] { throw IOLib::BadSignatureException(kLength); },
         "Deserialization error: bad help file signature! Offset is 0\n"},
        {"a stop", [] { throw IOLib::CCancelled(); }, "Сравнение остановлено"},
        {"a thread that cannot start",
         [] { throw std::system_error(EAGAIN, std::generic_category(), "pthread_create"); },
         "Не удалось сравнить файлы: pthread_create: " + std::generic_category().message(EAGAIN)},
        {"anything else", [] { throw 42; }, "Не удалось сравнить файлы"},
    };
    for (const FailureCase& c : cases) {
        const std::exception_ptr failure = Caught(c.fail);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(FailureMessage(failure, kLength), c.message) << c.what;
    }
}

}  // namespace
