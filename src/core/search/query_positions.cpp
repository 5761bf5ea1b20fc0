/*
 * Cuts a query into characters and classifies each variant form once, so that the page composer
 * can walk keyword spellings by position and form index instead of expanding the whole query.
 */
#include "core/search/query_positions.h"
#include "core/common/utf.h"

#include <algorithm>

#include "core/corpus/compose.h"

namespace koten {

namespace {


}  // namespace

std::vector<QueryPosition> QueryPositions(const std::u16string& query, const CVariantTable& variants) {
    std::vector<QueryPosition> positions;
    for (std::size_t i = 0; i < query.size();) {
        // Characters are cut exactly as the expansion of the whole query cuts them.
        std::uint32_t cp = 0;
        const std::size_t len = DecodeUtf16(query, i, cp);
        QueryPosition p;
        for (std::u16string& form : variants.ExpandVariants(query.substr(i, len))) {
            if (std::find(p.m_Forms.begin(), p.m_Forms.end(), form) != p.m_Forms.end()) continue;
            FormKind kind = FormKind::kLiteral;
            if (form.size() == 1 && IsKeywordSeparator(form[0])) kind = FormKind::kSeparator;
            else if (form == u"*") kind = FormKind::kStar;
            else if (form == u"?" || form == u"\uFF1F") kind = FormKind::kWildcard;
            else if (form.size() == 1 && IsHighSurrogate(form[0])) kind = FormKind::kLoneHigh;
            // The size is the index this form is about to take, so this must run before the push
            // into m_Forms. Forms {A, U+3000} give 1, and the position can both join and separate.
            if (kind == FormKind::kSeparator && !p.CanSeparate()) p.m_nFirstSeparator = p.m_Forms.size();
            if (kind != FormKind::kSeparator) p.m_bJoins = true;
            if (kind == FormKind::kLoneHigh) p.m_bHasLoneHigh = true;
            // Other kinds get an empty string, which keeps m_Bytes, m_LoneLow, m_Kinds and m_Forms
            // aligned under one index.
            p.m_Bytes.push_back(kind == FormKind::kLiteral ? KeywordToUtf8(form) : std::string());
            p.m_LoneLow.push_back(form.size() == 1 && IsLowSurrogate(form[0]));
            p.m_Kinds.push_back(kind);
            p.m_Forms.push_back(std::move(form));
        }
        positions.push_back(std::move(p));
        i += len;
    }
    return positions;
}

}  // namespace koten
