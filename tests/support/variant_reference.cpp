/*
 * Expands a query into the full product of its characters' variants, then composes one page from
 * all the forms joined by spaces. The product is built from left to right, one character at a
 * time.
 */
#include "support/variant_reference.h"

#include "core/corpus/compose.h"

namespace koten::test {

std::vector<std::u16string> AllVariantForms(const std::u16string& query, const CVariantTable& table) {
    // The single empty form gives the first character something to extend; an empty query returns
    // just that form.
    std::vector<std::u16string> forms{u""};
    for (std::size_t i = 0; i < query.size();) {
        // A valid surrogate pair is taken as one character; a lone surrogate advances by one unit.
        const std::size_t len = (query[i] >= 0xD800 && query[i] <= 0xDBFF && i + 1 < query.size() &&
                                 query[i + 1] >= 0xDC00 && query[i + 1] <= 0xDFFF)
                                    ? 2
                                    : 1;
        const std::vector<std::u16string> alts = table.ExpandVariants(query.substr(i, len));
        std::vector<std::u16string> next;
        next.reserve(forms.size() * alts.size());
        // With earlier forms in the outer loop, choices {a, b} then {c, d} give ac, ad, bc, bd.
        for (const std::u16string& f : forms)
            for (const std::u16string& a : alts) next.push_back(f + a);
        forms.swap(next);
        i += len;
    }
    return forms;
}

int ComposeEveryVariantForm(const std::string& stored, int cell, const std::u16string& query,
                            const CVariantTable& table, SearchTarget target, std::string& out) {
    std::u16string joined;
    const std::vector<std::u16string> forms = AllVariantForms(query, table);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        if (i) joined += u' ';
        joined += forms[i];
    }
    return ComposeStoredPage(stored, cell, joined, target, out);
}

}  // namespace koten::test
