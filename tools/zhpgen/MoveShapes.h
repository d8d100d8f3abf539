// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <memory>

#include "iolib/Help.h"

// Pairs of help files shaped to try the search for moves where it is weakest.
// The same options always give the same pair.

struct HelpPair {
    std::unique_ptr<IOLib::Help> oldHelp;
    std::unique_ptr<IOLib::Help> newHelp;
};

// K folders removed and K others added, each the top of a chain of folders
// `depth` deep holding K short topics spread over its levels; the K topics of
// an old chain have their equal copies in K different new chains. No folder
// pair is a move, while every pair of folders at the same height above two
// equal topics is a candidate.
struct ChainOptions {
    uint64_t chains = 100;
    unsigned depth = 40;
    uint64_t seed = 1;
};

// Topics that share one template text and differ only in their number, each
// moved to another folder of the same name with one word of its text
// replaced: pairs more than 98 % alike whose only own stretch is the number.
struct TemplateOptions {
    uint64_t topics = 5000;
    uint64_t folders = 50;
    uint64_t templateBytes = 400;
    uint64_t seed = 1;
};

// A large reorganisation: a file as GenerateHelp makes it, and a version of
// it with some folders renamed and some topics edited, as DeriveHelp makes it.
struct ReorganiseOptions {
    uint64_t sizeBytes = 198'000'000;
    uint64_t renameFolders = 800;
    double editPercent = 5;
    uint64_t seed = 1;
};

// Throw std::invalid_argument for options that cannot make a pair.
HelpPair MakeChainPair(const ChainOptions& options);
HelpPair MakeTemplatePair(const TemplateOptions& options);
HelpPair MakeReorganisedPair(const ReorganiseOptions& options);
