#pragma once

#include <string>

#include "compare/HelpDiff.h"
#include "iolib/Help.h"

// Compares two help files level by level into `root`; true when they differ anywhere.
bool CompareHelp(IOLib::Help* oldHelp, IOLib::Help* newHelp, CFolderDiff& root);

bool CompareFolder(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder, CFolderDiff& result);
bool CompareSubfolders(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder,
                       CFolderDiff& result);
bool CompareTopics(IOLib::HelpFolder* oldFolder, IOLib::HelpFolder* newFolder, CFolderDiff& result);
bool CompareTopic(IOLib::Topic* oldTopic, IOLib::Topic* newTopic, CTopicDiff& result);

// The part of `text` before its first blank (0x20): a topic's key and tree label.
std::string GetFirstWord(const IOLib::String& text);
