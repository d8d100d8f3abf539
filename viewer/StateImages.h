#pragma once

// The pictures of the tree's image strip (res/TreeStates.xpm), by index. Images
// 0..6 are plain and 7..13 the same marked as changed, seven places later;
// 20..23 mark the two ends of a move (they look the same selected).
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
};

constexpr int kStateImageCount = 24;
constexpr int kStateImageSize = 16;  // each picture is square
