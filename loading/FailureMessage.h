// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// The user's words for a failure of reading, loading or comparing help files,
// the one text that every box and every line on stderr shows for it:
// - memory running out (std::bad_alloc, wherever it is thrown):
//   kOutOfMemoryMessage;
// - the reader's exceptions (IOLib::DeserializationException and the classes
//   derived from it): the kind of error and its offset, counted as
//   `readLength` minus the bytes left that the exception carries, so
//   `readLength` is the size of the help file being read;
// - the text that the character diff throws (a const char*), as it stands;
// - a stopped comparison (IOLib::CCancelled): a sentence that says so;
// - any other exception: that the files could not be compared, followed by
//   the exception's what() for a std::exception.
// `failure` must not be null.
std::string FailureMessage(std::exception_ptr failure, uint32_t readLength = 0);
