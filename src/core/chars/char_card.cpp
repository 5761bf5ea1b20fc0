#include "core/chars/char_card.h"

#include <cstdio>

#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/contents/node_counts.h"
#include "core/search/index.h"
#include "core/search/term_slot.h"

namespace koten {

namespace {

// "39.13 39'.5" -> radicals with their residual strokes.
std::vector<CharRadical> Radicals(const std::string& rs, const CUnihanTable& table) {
    std::vector<CharRadical> out;
    std::size_t i = 0;
    while (i < rs.size()) {
        std::size_t end = rs.find(' ', i);
        if (end == std::string::npos) end = rs.size();
        const std::string token = rs.substr(i, end - i);
        i = end + 1;
        const std::size_t dot = token.find('.');
        if (token.empty() || dot == 0) continue;
        CharRadical r;
        r.number = token.substr(0, dot);
        if (dot != std::string::npos) r.residualStrokes = token.substr(dot + 1);
        if (const CjkRadical* known = table.Radical(r.number)) {
            r.radical = known->radical;
            r.unified = known->unified;
        }
        out.push_back(std::move(r));
    }
    return out;
}

CharCount Total(const std::vector<std::uint32_t>& docs, const std::vector<std::uint32_t>& hits) {
    CharCount c;
    c.pages = static_cast<std::int64_t>(docs.size());
    for (std::uint32_t h : hits) c.hits += h;
    return c;
}

}  // namespace

std::string CodePointName(std::uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

CharCount CountCharacter(CIndex& index, std::uint32_t cp) {
    if (CharToTermSlot(cp) < 0) {
        index.ClearResults();
        return {};
    }
    std::u16string query;
    AppendUtf16(query, cp);
    index.SearchAnd(query, true, false);
    return Total(index.GetResultDocs(), index.GetResultHits());
}

CharCard BuildCharCard(std::uint32_t cp, const CUnihanTable* table, CIndex* index, const CContents* contents,
                       std::int32_t rangeRecord) {
    CharCard card;
    card.cp = cp;
    if (table && table->IsOpen()) {
        card.tableOpen = true;
        if (const UnicodeBlock* b = table->BlockOf(cp)) card.block = b->name;
        card.hasUnihan = table->Lookup(cp, card.unihan);
        if (card.hasUnihan) {
            card.radicals = Radicals(card.unihan.Get(UnihanField::kRSUnicode), *table);
            card.traditional = CodePointList(card.unihan.Get(UnihanField::kTraditionalVariant));
            card.simplified = CodePointList(card.unihan.Get(UnihanField::kSimplifiedVariant));
            card.semantic = CodePointList(card.unihan.Get(UnihanField::kSemanticVariant));
            card.specialized = CodePointList(card.unihan.Get(UnihanField::kSpecializedSemanticVariant));
            card.zvariants = CodePointList(card.unihan.Get(UnihanField::kZVariant));
        }
    } else if (table) {
        card.tableProblem = table->Problem();
    }
    card.unihan.cp = cp;

    if (!index || !index->IsOpen()) return card;
    card.bookOpen = true;
    card.indexed = CharToTermSlot(cp) >= 0;
    std::int32_t slot = 0;
    card.inVariantTable = index->FindVariantGroup(cp, slot);
    // The group's other forms first, so that the character's own search is
    // the one the result set keeps for the range and the parts.
    std::vector<std::uint32_t> forms = index->GetVariantGroup(cp);
    card.group.push_back({cp, {}});
    for (std::uint32_t f : forms) {
        if (f == cp) continue;
        card.group.push_back({f, CountCharacter(*index, f)});
        card.damaged = card.damaged || index->MetDamage();
    }
    card.book = CountCharacter(*index, cp);
    card.damaged = card.damaged || index->MetDamage();
    card.group.front().count = card.book;
    if (!card.inVariantTable) card.group.clear();

    if (!contents || contents->NodeCount() <= 1) return card;
    const std::vector<NodeCount> counts = CountByRecord(*contents, index->GetResultDocs(), index->GetResultHits());
    for (std::int32_t r = 1; r < contents->NodeCount() && static_cast<std::size_t>(r) < counts.size(); ++r) {
        if (contents->Item(r).level != 1) continue;
        const NodeCount& c = counts[static_cast<std::size_t>(r)];
        card.parts.push_back({r, contents->Item(r).Name(), {c.pages, c.hits}});
    }
    if (rangeRecord >= 1 && rangeRecord < contents->NodeCount() &&
        static_cast<std::size_t>(rangeRecord) < counts.size()) {
        card.rangeRecord = rangeRecord;
        card.rangeName = RecordPath(*contents, rangeRecord);
        const NodeCount& c = counts[static_cast<std::size_t>(rangeRecord)];
        card.range = {c.pages, c.hits};
    }
    return card;
}

}  // namespace koten
