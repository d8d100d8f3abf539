// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "compare/ElementDiff.h"
#include "compare/GroupDiff.h"
#include "iolib/Help.h"

// Field indices of a topic's region lists.
enum { TOPIC_FIELD_TITLE = 0, TOPIC_FIELD_TEXT = 1, TOPIC_FIELD_COUNT = 2 };

// A topic is compared on its title and its text, every byte of each.
template <>
struct CElementFields<IOLib::Topic*> {
    static std::string_view Get(const IOLib::Topic* topic, int field) {
        if (!topic) {
            return {};
        }
        return field == TOPIC_FIELD_TITLE ? topic->title.View() : topic->text.View();
    }
};

using CTopicDiff = CElementDiff<IOLib::Topic*, TOPIC_FIELD_COUNT>;
using CFolderDiff = CGroupDiff<IOLib::HelpFolder*, IOLib::Topic*, TOPIC_FIELD_COUNT>;
