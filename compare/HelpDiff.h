#pragma once

#include "compare/ElementDiff.h"
#include "compare/GroupDiff.h"
#include "iolib/Help.h"

// Field indices of a topic's region lists.
enum { TOPIC_FIELD_TITLE = 0, TOPIC_FIELD_TEXT = 1, TOPIC_FIELD_COUNT = 2 };

using CTopicDiff = CElementDiff<IOLib::Topic*, TOPIC_FIELD_COUNT>;
using CFolderDiff = CGroupDiff<IOLib::HelpFolder*, IOLib::Topic*, TOPIC_FIELD_COUNT>;
