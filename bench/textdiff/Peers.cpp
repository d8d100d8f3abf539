// SPDX-License-Identifier: GPL-3.0-or-later
#include "Peers.h"

#include <git2.h>

#include <dtl/dtl.hpp>

#include "textdiff/CharDiff.h"

namespace {

std::string EncodeRecords(const std::string& text) {
    std::string records(2 * text.size(), '\n');
    for (std::size_t k = 0; k < text.size(); ++k) {
        records[2 * k] = static_cast<char>(EncodeDiffChar(static_cast<unsigned char>(text[k])));
    }
    return records;
}

int CountChangedLine(const git_diff_delta*, const git_diff_hunk*, const git_diff_line* line,
                     void* payload) {
    if (line->origin == GIT_DIFF_LINE_ADDITION || line->origin == GIT_DIFF_LINE_DELETION) {
        ++*static_cast<long*>(payload);
    }
    return 0;
}

}  // namespace

void InitPeers() {
    git_libgit2_init();
    InstallDiffAllocator();
}

long OurScriptDistance(const std::string& oldText, const std::string& newText) {
    const CEditScript script = DiffCharacters(oldText, newText);
    long distance = 0;
    for (const CEditRun& run : script.Runs()) {
        if (run.IsChange()) {
            distance += run.length;
        }
    }
    return distance;
}

long OurRegionsDistance(const std::string& oldText, const std::string& newText) {
    CRegions regions;
    DiffTexts(oldText, newText, regions);
    long distance = 0;
    for (const CRegion& region : regions.m_aRegions) {
        if (region.m_nKind != REGION_COPY) {
            distance += region.m_nLength;
        }
    }
    return distance;
}

long LibgitDistance(const std::string& oldText, const std::string& newText) {
    const std::string oldRecords = EncodeRecords(oldText);
    const std::string newRecords = EncodeRecords(newText);
    git_diff_options options;
    git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
    options.flags = GIT_DIFF_MINIMAL | GIT_DIFF_FORCE_TEXT;
    options.context_lines = 0;
    options.interhunk_lines = 0;
    long distance = 0;
    if (git_diff_buffers(oldRecords.data(), oldRecords.size(), "old", newRecords.data(),
                         newRecords.size(), "new", &options, nullptr, nullptr, nullptr,
                         CountChangedLine, &distance) != 0) {
        return -1;
    }
    return distance;
}

long DtlScriptDistance(const std::string& oldText, const std::string& newText) {
    dtl::Diff<char, std::string> diff(oldText, newText);
    diff.compose();
    return static_cast<long>(diff.getEditDistance());
}

long DtlExactDistance(const std::string& oldText, const std::string& newText) {
    dtl::Diff<char, std::string> diff(oldText, newText);
    diff.onOnlyEditDistance();
    diff.compose();
    return static_cast<long>(diff.getEditDistance());
}
