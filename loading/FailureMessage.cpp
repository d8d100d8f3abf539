// SPDX-License-Identifier: GPL-3.0-or-later
#include "loading/FailureMessage.h"

#include <cstdio>
#include <new>

#include "iolib/Exceptions.h"
#include "iolib/Progress.h"
#include "loading/UserMessages.h"

namespace {

constexpr char kHelpFileSignatureName[] = "help file";
constexpr char kCancelled[] = "Сравнение остановлено";
constexpr char kUnknownFailure[] = "Не удалось сравнить файлы";
constexpr char kDetailSeparator[] = ": ";
// The longest message, with two 11-character numbers, is under 100 characters.
constexpr std::size_t kMessageBufferSize = 128;

int32_t Offset(uint32_t length, const IOLib::DeserializationException& e) {
    return static_cast<int32_t>(length - e.bytesLeft);
}

}  // namespace

std::string FailureMessage(std::exception_ptr failure, uint32_t readLength) {
    char message[kMessageBufferSize];
    try {
        std::rethrow_exception(failure);
    } catch (const std::bad_alloc&) {
        return kOutOfMemoryMessage;
    } catch (const IOLib::BadSignatureException& e) {
        std::snprintf(message, sizeof message,
                      "Deserialization error: bad %s signature! Offset is %d\n",
                      kHelpFileSignatureName, Offset(readLength, e));
    } catch (const IOLib::UnexpectedValueException& e) {
        std::snprintf(message, sizeof message,
                      "Deserialization error: unexpected value! Offset is %d, value is %d\n",
                      Offset(readLength, e), e.value);
    } catch (const IOLib::RedundantDataException& e) {
        std::snprintf(message, sizeof message,
                      "Deserialization error: redundant data! Offset is %d\n",
                      Offset(readLength, e));
    } catch (const IOLib::DeserializationException& e) {
        std::snprintf(message, sizeof message, "Deserialization error! Offset is %d\n",
                      Offset(readLength, e));
    } catch (const char* text) {
        return text && *text ? text : kUnknownFailure;
    } catch (const IOLib::CCancelled&) {
        return kCancelled;
    } catch (const std::exception& e) {
        // The standard library's own words say what went wrong, after ours.
        const char* what = e.what();
        return what && *what ? std::string(kUnknownFailure) + kDetailSeparator + what
                             : kUnknownFailure;
    } catch (...) {
        return kUnknownFailure;
    }
    return message;
}
