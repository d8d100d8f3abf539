// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iterator>

#include "compare/DiffWalk.h"

// The pictures of the tree's image strip (res/TreeStates.xpm), by index. Images
// 0..6 are plain and 7..13 the same marked as changed, seven places later;
// 20..23 mark the two ends of a move (they look the same selected); 24..26 are
// the changed pictures 9, 12 and 13 pale, for what changed only in the ways
// the comparison's options set aside.
enum StateImage {
    IMAGE_FOLDER = 2,
    IMAGE_TOPIC = 5,
    IMAGE_FOLDER_SELECTED = 6,
    IMAGE_CHANGED_FOLDER = 9,
    IMAGE_CHANGED_TOPIC = 12,
    IMAGE_CHANGED_FOLDER_SELECTED = 13,
    IMAGE_REMOVED_FOLDER = 14,
    IMAGE_ADDED_FOLDER = 15,
    IMAGE_REMOVED_TOPIC = 16,
    IMAGE_ADDED_TOPIC = 17,
    IMAGE_REMOVED_FOLDER_SELECTED = 18,
    IMAGE_ADDED_FOLDER_SELECTED = 19,
    IMAGE_MOVED_HERE_FOLDER = 20,
    IMAGE_MOVED_AWAY_FOLDER = 21,
    IMAGE_MOVED_HERE_TOPIC = 22,
    IMAGE_MOVED_AWAY_TOPIC = 23,
    IMAGE_IGNORED_FOLDER = 24,
    IMAGE_IGNORED_TOPIC = 25,
    IMAGE_IGNORED_FOLDER_SELECTED = 26,
};

constexpr int kStateImageCount = 27;

// The pictures of each DiffState, in its order: a folder's, a folder's while
// selected, a topic's (the same selected).
struct CStatePictures {
    int folder;
    int folderSelected;
    int topic;
};
inline constexpr CStatePictures kStatePictures[] = {
    {IMAGE_FOLDER, IMAGE_FOLDER_SELECTED, IMAGE_TOPIC},
    {IMAGE_REMOVED_FOLDER, IMAGE_REMOVED_FOLDER_SELECTED, IMAGE_REMOVED_TOPIC},
    {IMAGE_ADDED_FOLDER, IMAGE_ADDED_FOLDER_SELECTED, IMAGE_ADDED_TOPIC},
    {IMAGE_CHANGED_FOLDER, IMAGE_CHANGED_FOLDER_SELECTED, IMAGE_CHANGED_TOPIC},
    {IMAGE_IGNORED_FOLDER, IMAGE_IGNORED_FOLDER_SELECTED, IMAGE_IGNORED_TOPIC},
};
static_assert(std::size(kStatePictures) == kDiffStateCount);
constexpr int kStateImageSize = 16;  // each picture is square
