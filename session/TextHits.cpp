// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/TextHits.h"

#include <algorithm>
#include <string_view>

namespace {

void FindIn(const CTreeSearcher& searcher, std::string_view text, int field, bool inNew,
            std::vector<CTextHit>& hits) {
    const std::size_t length = searcher.GetLength();
    for (std::size_t at = searcher.Find(text); at != std::string_view::npos;
         at = searcher.Find(text, at + length)) {
        hits.push_back(CTextHit{field, inNew, static_cast<std::uint32_t>(at),
                                static_cast<std::uint32_t>(at + length)});
    }
}

// Where the bytes of either text stand in the merged text, run by run.
class CMergedOrder {
public:
    explicit CMergedOrder(const CEditScript& script) : m_script(script) {
        std::uint32_t merged = 0;
        for (const CEditRun& run : script.Runs()) {
            m_mergedStarts.push_back(merged);
            merged += run.length;
        }
    }

    // The merged index of a byte of one text; for a byte of the old text in a
    // copy, also the new text's byte that the copy keeps (else UINT32_MAX).
    std::uint32_t IndexOf(bool inNew, std::uint32_t byte, std::uint32_t* kept = nullptr) const {
        const std::vector<CEditRun>& runs = m_script.Runs();
        for (std::size_t run = 0; run < runs.size(); ++run) {
            const CEditRun& at = runs[run];
            if (at.kind == (inNew ? EditKind::Deletion : EditKind::Insertion)) {
                continue;
            }
            const std::uint32_t start = inNew ? at.newStart : at.oldStart;
            if (byte >= start && byte < start + at.length) {
                if (kept) {
                    *kept = at.kind == EditKind::Copy ? at.newStart + (byte - start) : UINT32_MAX;
                }
                return m_mergedStarts[run] + (byte - start);
            }
        }
        if (kept) {
            *kept = UINT32_MAX;
        }
        return UINT32_MAX;
    }

private:
    const CEditScript& m_script;
    std::vector<std::uint32_t> m_mergedStarts;
};

}  // namespace

std::vector<CTextHit> FindHits(const CTreeSearcher& searcher, const CTopicDiff::Fields& scripts,
                               HitsOf shown) {
    std::vector<CTextHit> hits;
    if (!searcher.CanMatch()) {
        return hits;
    }
    for (const int field : {TOPIC_FIELD_TITLE, TOPIC_FIELD_TEXT}) {
        const CEditScript& script = scripts[field];
        if (shown != HitsOf::BothTexts) {
            const bool inNew = shown == HitsOf::NewText;
            FindIn(searcher, inNew ? script.NewText() : script.OldText(), field, inNew, hits);
            continue;
        }
        std::vector<CTextHit> newHits;
        std::vector<CTextHit> oldHits;
        FindIn(searcher, script.NewText(), field, true, newHits);
        FindIn(searcher, script.OldText(), field, false, oldHits);
        const CMergedOrder order(script);
        std::vector<std::pair<std::uint32_t, CTextHit>> ordered;
        for (const CTextHit& hit : newHits) {
            ordered.emplace_back(order.IndexOf(true, hit.start), hit);
        }
        for (const CTextHit& hit : oldHits) {
            // Kept whole in a copy, the new text's hit at the same place stands for it.
            std::uint32_t keptStart = 0;
            std::uint32_t keptLast = 0;
            const std::uint32_t merged = order.IndexOf(false, hit.start, &keptStart);
            order.IndexOf(false, hit.end - 1, &keptLast);
            const bool kept =
                keptStart != UINT32_MAX && keptLast == keptStart + (hit.end - 1 - hit.start) &&
                std::any_of(newHits.begin(), newHits.end(),
                            [&](const CTextHit& other) { return other.start == keptStart; });
            if (!kept) {
                ordered.emplace_back(merged, hit);
            }
        }
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [merged, hit] : ordered) {
            hits.push_back(hit);
        }
    }
    return hits;
}

std::vector<CTextHit> FindHits(const CTreeSearcher& searcher, const IOLib::Topic& topic) {
    std::vector<CTextHit> hits;
    if (searcher.CanMatch()) {
        FindIn(searcher, topic.title.View(), TOPIC_FIELD_TITLE, true, hits);
        FindIn(searcher, topic.text.View(), TOPIC_FIELD_TEXT, true, hits);
    }
    return hits;
}
