// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "iolib/Help.h"

// A readable text description of a help file, from which test fixtures, examples
// and users' files are written:
//
//   # comment                 blank lines and lines starting with '#' are ignored
//   help=1                    optional, first: the Help record's number
//   root=0 NAME               optional, before any folder or topic
//   folder=5 Main             a folder; lines indented deeper below it are its contents
//     topic=7 1 Intro         a topic of the folder it is indented under
//       | Hello               text lines of the topic above, joined with "\r\n"
//
// After a keyword come an optional "=N" (the record's number, default 0) and an
// optional blank followed by the name or title, verbatim. Nesting is by leading
// blanks only. Escapes: \\ \s \t \r \n and \xHH (one raw byte); everything else
// is UTF-8 and is converted to Windows-1251. A line may end in "\r\n".

// Throws std::runtime_error("line N: ...") on a malformed description.
std::unique_ptr<IOLib::Help> ParseHelpDescription(std::string_view description);

// The bytes of the .zhp file of `help` (its Serialize()).
std::string HelpToBytes(const IOLib::Help& help);

// The description of `help`, which ParseHelpDescription reads back to the same
// tree: two blanks of indentation per level, a folder's subfolders before its
// topics, texts split at "\r\n", and escapes for control bytes, backslashes, the
// byte 0x98 and blanks at either end of a name or title.
std::string DescribeHelp(const IOLib::Help& help);

// Bytes of a name, title or text line as description text: UTF-8 with escapes
// for what would not read back or not be seen (\\ \s \t \r \n \xHH; \s for blanks
// at either end only with `escapeEdgeBlanks`).
std::string EncodeDescriptionText(std::string_view bytes, bool escapeEdgeBlanks);

// A listing of `help` made to be compared line by line (git's textconv): a
// line per folder ("F=N /path/of/folder/") and per topic ("T=N /folder/path/"
// and its title), then the topic's text split at "\r\n", each line indented by
// two blanks and led by the topic's path and "| ". A "/" inside a name shows as
// "\/"; otherwise the escapes are the description's. Not read back by
// ParseHelpDescription: DescribeHelp is the form that is.
std::string ListHelp(const IOLib::Help& help);
