// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Edit distances of a character diff, by our engine and by the two peers.
// Each runs the whole job of its library, including any encoding, and gives
// back the distance of the script it made.

#include <string>

// DiffCharacters: the edit script.
long OurScriptDistance(const std::string& oldText, const std::string& newText);
// DiffTexts: the script's regions, each with a copy of its bytes.
long OurRegionsDistance(const std::string& oldText, const std::string& newText);
// libgit2's minimal diff over one record per character, as DiffTexts encodes them.
long LibgitDistance(const std::string& oldText, const std::string& newText);
// dtl on the raw bytes with the edit script composed.
long DtlScriptDistance(const std::string& oldText, const std::string& newText);
// dtl's distance-only mode, which is exact.
long DtlExactDistance(const std::string& oldText, const std::string& newText);

void InitPeers();
