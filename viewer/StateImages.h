#pragma once

// The pictures of the tree's image strip (res/TreeStates.xpm), by index. Images
// 0..6 are plain and 7..13 the same marked as changed, seven places later.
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
};

constexpr int kStateImageCount = 20;
constexpr int kStateImageSize = 16;  // each picture is square
