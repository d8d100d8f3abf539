// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The change list of a comparison as an XLIFF 1.2 document, for translation
// tools. One <file> per compared pair, its source the new file's text (Russian,
// plain text), with a <group> for each folder and topic that holds units (its
// resname the path of labels) and a <trans-unit> for each segment of the new
// release that is new or changed (with --all, every segment):
//
//   <trans-unit id="7" resname="Папка/Раздел#2" xml:space="preserve">
//     <source>new text</source>
//     <target state="needs-review-translation"/>
//     <alt-trans match-quality="87" xml:space="preserve"><source>old text</source><target/>
//     </alt-trans>
//   </trans-unit>
//
// The unit's resname is the topic's path and the segment's number (the title
// 0, the text's segments 1, 2, …). The state is "needs-translation" for a new
// segment, "needs-review-translation" for a changed one, whose old text and
// similarity are in the <alt-trans>, and "final" for an unchanged one. The
// target is left empty: the translation is the translator's. Texts are
// written as segments/ExchangeText.h and tools/report/XmlText.h say.

#include <ostream>
#include <string_view>

#include "compare/HelpDiff.h"
#include "compare/MoveRecords.h"
#include "tools/report/ReportWriter.h"

void WriteXliffDocumentStart(std::ostream& out);
// Opens the <file> of one pair: `original` is the name the new file goes by,
// `oldName` the old one's, kept in a note of the header.
void WriteXliffFileStart(std::ostream& out, std::string_view original, std::string_view oldName);
// The <body> of one pair. With `moves`, a topic moved here is aligned with
// the one it came from. Lets a diff's failure through (std::bad_alloc).
void WriteXliffBody(std::ostream& out, const CFolderDiff& root, bool differs,
                    const ReportStyle& style, const CMoves* moves = nullptr);
void WriteXliffFileEnd(std::ostream& out);
void WriteXliffDocumentEnd(std::ostream& out);
