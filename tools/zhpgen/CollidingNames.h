// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "compare/KeyHash.h"
#include "iolib/Help.h"

// Names crafted to collide in a hash table, and random names of the same shape,
// to show how the matching copes with a file made to flood its hash tables.
// Every name is 16 bytes and holds neither a blank nor a zero byte, so it serves
// as a folder's name and as a topic's first word alike.

constexpr std::size_t kCollidingNameLength = 16;

// `count` distinct names with one and the same std::hash<std::string_view>, as
// a file crafted against the standard library's public seed would hold them.
// Throws std::runtime_error where that hash is not the one this code inverts.
std::vector<std::string> NamesCollidingUnderStdHash(std::size_t count);

// `count` distinct names whose SipHash-1-3 under `key` falls into bucket
// `bucket` of a table with `buckets` buckets: what an attacker who knew the key
// could make. Costs about count * buckets hashes.
std::vector<std::string> NamesInOneBucket(const SipHashKey& key, std::size_t buckets,
                                          std::size_t bucket, std::size_t count);

// `count` distinct random names of the same shape.
std::vector<std::string> RandomNames(uint64_t seed, std::size_t count);

// A help file whose root holds one empty folder (or one topic, titled by the
// name alone) per name, in the given order.
std::unique_ptr<IOLib::Help> HelpOfNames(const std::vector<std::string>& names, bool asTopics);
