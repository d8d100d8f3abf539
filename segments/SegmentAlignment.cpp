// SPDX-License-Identifier: GPL-3.0-or-later
#include "segments/SegmentAlignment.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "segments/SegmentPairing.h"
#include "textdiff/Normalise.h"
#include "textdiff/RecordDiff.h"

namespace {

// Equal segments get equal keys and different ones different keys, so that the
// diff over keys is exact.
class CSegmentKeys {
public:
    std::vector<std::uint32_t> Of(std::string_view field, const std::vector<CSegment>& segments) {
        std::vector<std::uint32_t> keys;
        keys.reserve(segments.size());
        for (const CSegment& segment : segments) {
            const auto [it, added] =
                m_keys.try_emplace(segment.In(field), static_cast<std::uint32_t>(m_keys.size()));
            keys.push_back(it->second);
        }
        return keys;
    }

private:
    std::unordered_map<std::string_view, std::uint32_t> m_keys;
};

// The segments of a field as the options compare them: each normalised, one
// after another in a field of their own, so that the k-th segment here stands
// for the k-th of the original field.
struct CComparedSegments {
    std::string field;
    std::vector<CSegment> segments;

    CComparedSegments(std::string_view original, const std::vector<CSegment>& originals,
                      const CDiffOptions& options) {
        segments.reserve(originals.size());
        CMappedText normalised;
        for (const CSegment& segment : originals) {
            NormaliseText(segment.In(original), options, normalised, false);
            const auto start = static_cast<std::uint32_t>(field.size());
            field += normalised.text;
            segments.push_back({start, static_cast<std::uint32_t>(field.size())});
        }
    }
};

// One change of the diff over segments: deleted old segments, inserted new ones.
struct CChange {
    std::uint32_t oldFirst = 0;
    std::uint32_t oldCount = 0;
    std::uint32_t newFirst = 0;
    std::uint32_t newCount = 0;
};

// What each segment became: an old segment's new index, a new segment's old
// index and similarity; kNone while unpaired.
class CPairing {
public:
    CPairing(std::size_t oldCount, std::size_t newCount)
        : m_newOf(oldCount, CSegmentStep::kNone),
          m_oldOf(newCount, CSegmentStep::kNone),
          m_similarity(newCount, 0) {}

    void Pair(std::uint32_t oldIndex, std::uint32_t newIndex, int similarity) {
        m_newOf[oldIndex] = newIndex;
        m_oldOf[newIndex] = oldIndex;
        m_similarity[newIndex] = similarity;
    }
    bool OldPaired(std::uint32_t oldIndex) const {
        return m_newOf[oldIndex] != CSegmentStep::kNone;
    }
    bool NewPaired(std::uint32_t newIndex) const {
        return m_oldOf[newIndex] != CSegmentStep::kNone;
    }

    CSegmentStep StepOfNew(std::uint32_t newIndex) const {
        if (!NewPaired(newIndex)) {
            return {SegmentState::New, CSegmentStep::kNone, newIndex, 0};
        }
        const int similarity = m_similarity[newIndex];
        // A segment that moved into another change is the one it was.
        const SegmentState state =
            similarity == kEqualSimilarity ? SegmentState::Unchanged : SegmentState::Changed;
        return {state, m_oldOf[newIndex], newIndex, similarity};
    }

private:
    std::vector<std::uint32_t> m_newOf;
    std::vector<std::uint32_t> m_oldOf;
    std::vector<int> m_similarity;
};

// The changes between the copies of a diff over segments.
std::vector<CChange> ChangesOf(const std::vector<CEditRun>& runs) {
    std::vector<CChange> changes;
    bool open = false;
    for (const CEditRun& run : runs) {
        if (run.kind == EditKind::Copy) {
            open = false;
            continue;
        }
        if (!open) {
            changes.push_back({run.oldStart, 0, run.newStart, 0});
            open = true;
        }
        (run.kind == EditKind::Deletion ? changes.back().oldCount : changes.back().newCount) +=
            run.length;
    }
    return changes;
}

// New segments left unpaired that equal a deleted segment of another change
// (a paragraph moved): each takes the first such one still free.
void PairMovedSegments(const std::vector<CSegment>& oldSegments,
                       const std::vector<CSegment>& newSegments, std::string_view oldField,
                       std::string_view newField, const std::vector<CChange>& changes,
                       CPairing& pairing) {
    std::unordered_map<std::string_view, std::vector<std::uint32_t>> freeOld;
    for (const CChange& change : changes) {
        for (std::uint32_t d = change.oldFirst; d < change.oldFirst + change.oldCount; ++d) {
            if (!pairing.OldPaired(d)) {
                freeOld[oldSegments[d].In(oldField)].push_back(d);
            }
        }
    }
    if (freeOld.empty()) {
        return;
    }
    for (auto& [text, indices] : freeOld) {
        std::reverse(indices.begin(), indices.end());  // taken from the back, first one first
    }
    for (const CChange& change : changes) {
        for (std::uint32_t i = change.newFirst; i < change.newFirst + change.newCount; ++i) {
            if (pairing.NewPaired(i)) {
                continue;
            }
            const auto found = freeOld.find(newSegments[i].In(newField));
            if (found != freeOld.end() && !found->second.empty()) {
                pairing.Pair(found->second.back(), i, kEqualSimilarity);
                found->second.pop_back();
            }
        }
    }
}

}  // namespace

CFieldAlignment AlignField(FieldKind kind, std::string_view originalOld,
                           std::string_view originalNew, const CDiffOptions& options) {
    CFieldAlignment alignment;
    SegmentField(kind, originalOld, alignment.oldSegments);
    SegmentField(kind, originalNew, alignment.newSegments);
    alignment.steps.reserve(alignment.oldSegments.size() + alignment.newSegments.size());
    // Compared as the options see them; the steps' indices are the same.
    std::unique_ptr<CComparedSegments> normalisedOld;
    std::unique_ptr<CComparedSegments> normalisedNew;
    if (options.SetsAside() && originalOld != originalNew) {
        normalisedOld =
            std::make_unique<CComparedSegments>(originalOld, alignment.oldSegments, options);
        normalisedNew =
            std::make_unique<CComparedSegments>(originalNew, alignment.newSegments, options);
    }
    const std::string_view oldField = normalisedOld ? normalisedOld->field : originalOld;
    const std::string_view newField = normalisedNew ? normalisedNew->field : originalNew;
    const std::vector<CSegment>& oldSegments =
        normalisedOld ? normalisedOld->segments : alignment.oldSegments;
    const std::vector<CSegment>& newSegments =
        normalisedNew ? normalisedNew->segments : alignment.newSegments;

    std::vector<CEditRun> runs;
    if (oldField == newField) {
        runs.push_back(
            {EditKind::Copy, false, 0, 0, static_cast<std::uint32_t>(oldSegments.size())});
    } else {
        CSegmentKeys keys;
        const std::vector<std::uint32_t> oldKeys = keys.Of(oldField, oldSegments);
        const std::vector<std::uint32_t> newKeys = keys.Of(newField, newSegments);
        runs = DiffRecordKeys(oldKeys, newKeys);
    }
    const std::vector<CChange> changes = ChangesOf(runs);
    CPairing pairing(oldSegments.size(), newSegments.size());
    for (const CChange& change : changes) {
        const CChangeSide deleted{oldField, oldSegments, change.oldFirst, change.oldCount};
        const CChangeSide inserted{newField, newSegments, change.newFirst, change.newCount};
        for (const CSegmentPair& pair : PairChangedSegments(deleted, inserted)) {
            pairing.Pair(pair.oldIndex, pair.newIndex, pair.similarity);
        }
    }
    PairMovedSegments(oldSegments, newSegments, oldField, newField, changes, pairing);

    // The steps in the order of the merged field: a change's deleted segments
    // that nothing replaces, then its new and changed ones.
    std::size_t next = 0;
    bool inChange = false;
    for (const CEditRun& run : runs) {
        if (run.kind == EditKind::Copy) {
            inChange = false;
            for (std::uint32_t k = 0; k < run.length; ++k) {
                alignment.steps.push_back({SegmentState::Unchanged, run.oldStart + k,
                                           run.newStart + k, kEqualSimilarity});
            }
            continue;
        }
        if (inChange) {
            continue;  // the insertion of a change, whose steps its deletion gave
        }
        inChange = true;
        const CChange& change = changes[next++];
        for (std::uint32_t d = change.oldFirst; d < change.oldFirst + change.oldCount; ++d) {
            if (!pairing.OldPaired(d)) {
                alignment.steps.push_back({SegmentState::Deleted, d, CSegmentStep::kNone, 0});
            }
        }
        for (std::uint32_t i = change.newFirst; i < change.newFirst + change.newCount; ++i) {
            alignment.steps.push_back(pairing.StepOfNew(i));
        }
    }
    return alignment;
}
