// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

// Two release folders side by side: the help files below them, paired by their
// path relative to each folder, and every entry that cannot be compared, with
// the reason in the user's words. Free of any window, so that the report tool
// and the program list the same pairs.

// One relative path of the two folders.
struct CReleaseEntry {
    enum class Side {
        Both,     // found below both folders
        OldOnly,  // below the old folder only
        NewOnly,  // below the new folder only
    };

    // Relative to both folders, with "/" between its parts; for a failing
    // folder the folder's own path, which stands for everything below it.
    std::string path;
    Side side = Side::Both;
    // Empty for a help file (or pair of them) that can be compared; otherwise
    // the message for the user, naming the entry by its full path.
    std::string failure;

    bool Failed() const { return !failure.empty(); }
};

// Lists both folders recursively and pairs what they hold, in byte order of
// the relative paths. Taken as help files: regular files whose name ends in
// ".zhp" in any case; other regular files are left out. Symbolic links are
// followed; each real folder (by device and inode) is listed once on each side,
// so a link back into its own folders (a loop), or a second way into a folder
// already listed, is a failing entry and is not followed. Every other entry
// that is neither a regular file nor a folder on either side (FIFO, socket,
// device, dangling link), a help file's name that is a folder on the other
// side, and a subfolder that cannot be read are failing entries too, each of
// them with nothing listed below it; the rest is listed as usual.
//
// Returns false with `error` set, and no entries, only when one of the two
// folders itself cannot be read.
bool PairReleaseFolders(const std::string& oldDir, const std::string& newDir,
                        std::vector<CReleaseEntry>& entries, std::string& error);
