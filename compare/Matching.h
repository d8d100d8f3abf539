// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"
#include "textdiff/DiffOptions.h"

// Compares two help files level by level into `root`; true when they differ
// anywhere. With options that set differences aside, a pair of topics whose
// fields differ only in those ways is listed as changed only in ignored ways,
// and so is a folder pair in which nothing else differs; neither makes the
// files differ. Without such options every byte counts.
bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root,
                 const CDiffOptions& options);
bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root);

bool CompareFolder(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder, CFolderDiff& result,
                   const CDiffOptions& options = {});
bool CompareSubfolders(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder,
                       CFolderDiff& result, const CDiffOptions& options = {});
bool CompareTopics(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder, CFolderDiff& result,
                   const CDiffOptions& options = {});
// Fills the record of a pair of topics of the same key (the old topic and its
// partner); true when their titles or texts differ in any byte. The record's
// edit scripts are made when first asked for (CElementDiff::GetScript).
bool CompareTopic(IOLib::Topic* oldTopic, IOLib::Topic* newTopic, CTopicDiff& result);
// Whether the titles and texts of two topics are equal once the options'
// kinds of difference are set aside (every byte counts without options).
bool SameTopicsUnder(const IOLib::Topic& oldTopic, const IOLib::Topic& newTopic,
                     const CDiffOptions& options);

// The part of `text` before its first blank (0x20), every byte counting: a
// topic's key and tree label. The view points into `text`.
std::string_view FirstWordOf(const IOLib::String& text);
std::string GetFirstWord(const IOLib::String& text);
