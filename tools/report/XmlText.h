// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

// Help-file text (Windows-1251) as XML 1.0: UTF-8 with the control pictures of
// segments/ExchangeText.h for the controls XML cannot carry, "&" "<" ">" as
// entities, and a CR as the reference &#13;, which a reader gives back as a CR
// (one it reads raw becomes a LF).
void AppendXmlText(std::string& out, std::string_view cp1251);

// The same as an attribute value in double quotes: also "\"" as &quot;, and a
// tab and a LF as &#9; and &#10;, which a reader would read raw as blanks.
void AppendXmlAttribute(std::string& out, std::string_view cp1251);

// Text from outside the help files (a file name) as an attribute value: valid
// UTF-8 stays, a byte that is not UTF-8 becomes U+FFFD, a C0 control its
// control picture, and the escapes are as above.
void AppendXmlUtf8Attribute(std::string& out, std::string_view utf8);
