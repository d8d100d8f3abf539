// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// The pictures of the comparison window's tree (res/TreeStates.xpm), as data
// URIs of small SVG images that a page can hold without any file beside it.
// `index` counts the pictures of the strip from 0; white stays transparent.
// Empty when the index lies outside the strip.
std::string StateIconDataUri(int index);

// The strip's pictures that the report's states use.
enum ReportIcon {
    ICON_FOLDER = 2,
    ICON_TOPIC = 5,
    ICON_CHANGED_FOLDER = 9,
    ICON_CHANGED_TOPIC = 12,
    ICON_REMOVED_FOLDER = 14,
    ICON_ADDED_FOLDER = 15,
    ICON_REMOVED_TOPIC = 16,
    ICON_ADDED_TOPIC = 17,
    ICON_MOVED_HERE_FOLDER = 20,
    ICON_MOVED_AWAY_FOLDER = 21,
    ICON_MOVED_HERE_TOPIC = 22,
    ICON_MOVED_AWAY_TOPIC = 23,
    ICON_IGNORED_FOLDER = 24,
    ICON_IGNORED_TOPIC = 25,
};
