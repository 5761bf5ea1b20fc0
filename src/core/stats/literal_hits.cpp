/*
 * Finds the hits of a simple query directly in a page's stored runs. IsSingleLiteralQuery decides
 * once per query whether this way is open and yields the keyword's bytes; ReadLiteralHits then
 * searches the runs of a page for them. A false from either sends the caller to the composed page.
 */
#include "core/stats/literal_hits.h"

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/hit_marker.h"
#include "core/search/variants.h"
#include "core/stats/page_chars.h"

namespace koten {

bool IsSingleLiteralQuery(const std::u16string& query, bool foldVariants, const CVariantTable& variants,
                          std::string& keyword) {
    std::size_t keywords = 0, first = 0, last = 0;
    bool inKeyword = false;
    for (std::size_t i = 0; i < query.size(); ++i) {
        const char16_t c = query[i];
        if (IsKeywordSeparator(c)) {
            inKeyword = false;
            continue;
        }
        // The count rises only where a keyword begins, so first is set once, at the start of the
        // first keyword.
        if (!inKeyword && keywords++ == 0) first = i;
        inKeyword = true;
        // Wildcards and tag brackets read otherwise in the marker.
        if (c == u'*' || c == u'?' || c == u'\uFF1F' || c == u'<' || c == u'>') return false;
        std::uint32_t cp = c;
        if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            if (!IsHighSurrogate(c) || i + 1 == query.size() || !IsLowSurrogate(query[i + 1])) return false;
            // Steps onto the low surrogate, so that last, set below, takes in the whole pair.
            i += DecodeUtf16(query, i, cp) - 1;
        }
        if (keywords == 1) last = i + 1;
        std::int32_t slot = 0;
        if (foldVariants && variants.FindVariantGroup(cp, slot)) return false;
    }
    // Refuses a query of separators alone as well as one of several keywords.
    if (keywords != 1) return false;
    keyword = KeywordToUtf8(query.substr(first, last - first));
    return true;
}

bool ReadLiteralHits(const std::vector<FilterItem>& runs, SearchTarget target, const std::string& keyword,
                     PageChars& page, std::vector<std::int32_t>& positions) {
    if (keyword.empty()) return false;
    std::vector<RunByte> matches;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        const std::string& t = runs[r].m_strText;
        // Text that already holds the marker's own markup reads otherwise.
        if (t.find("<a name=") != std::string::npos || t.find(kMarkStart) != std::string::npos) return false;
        // The markup check above comes first, so even a run outside the target can refuse the
        // page.
        if (!TargetMarks(target, runs[r].m_nKind == FilterItem::kAnnotation)) continue;
        // The search resumes after the whole match, so matches never overlap: "aa" in "aaaa" is
        // found at 0 and 2.
        for (std::size_t at = t.find(keyword); at != std::string::npos; at = t.find(keyword, at + keyword.size()))
            matches.push_back({r, at});
    }
    ReadPageCharsOfRuns(runs, target, page, &matches, &positions);
    // One negative position refuses the whole page, not just that match.
    for (const std::int32_t p : positions)
        if (p < 0) return false;
    return true;
}

}  // namespace koten
