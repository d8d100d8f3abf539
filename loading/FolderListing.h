// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>

// What the names inside one folder are, symbolic links followed, as the
// pairing of release folders needs to know it.

// A folder as the system knows it, whatever the path to it.
using CRealFolder = std::pair<dev_t, ino_t>;

// What one name inside a folder is, links followed.
struct CFolderItem {
    enum class Kind {
        HelpFile,   // a regular file whose name ends in ".zhp" in any case
        OtherFile,  // any other regular file
        Folder,
        Failing,  // neither, or not to be looked at: `failure` says why
    } kind = Kind::OtherFile;
    bool link = false;    // the name itself is a symbolic link
    CRealFolder real{};   // of a folder
    std::string failure;  // of a failing item, in the user's words, with its path
};

using CFolderListing = std::map<std::string, CFolderItem>;  // by name, in byte order

// Every name in the folder at `path` ("." and ".." aside) with what it is;
// false when the folder cannot be read to its end.
bool ListFolder(const std::string& path, CFolderListing& listing);

// `folder` and `name` with one "/" between them.
std::string JoinPath(const std::string& folder, std::string_view name);
