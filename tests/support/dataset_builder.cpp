#include "support/dataset_builder.h"

#include <cstdio>
#include <map>

#include "core/common/utf.h"
#include "core/dataset/contents_writer.h"
#include "core/dataset/filelist_writer.h"
#include "core/dataset/index_writer.h"
#include "core/dataset/variant_writer.h"
#include "core/search/index.h"
#include "core/search/variants.h"

namespace koten::test {

namespace {

std::vector<std::uint32_t> CodePoints(const std::string& utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    std::vector<std::uint32_t> cps;
    for (std::size_t i = 0; i < u.size(); ++i) {
        std::uint32_t c = u[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < u.size() && u[i + 1] >= 0xDC00 && u[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (u[i + 1] - 0xDC00u);
            ++i;
        }
        cps.push_back(c);
    }
    return cps;
}

// Slots a character contributes to: its own and those of its groups.
std::vector<std::int32_t> SlotsOf(const TinyDataSet& ds, std::uint32_t cp) {
    std::vector<std::int32_t> slots;
    slots.push_back(CIndex::CharToTermSlot(cp));
    for (std::size_t g = 0; g < ds.groups.size(); ++g) {
        for (std::uint32_t m : ds.groups[g]) {
            if (m == cp) {
                slots.push_back(kFirstVariantSlot + static_cast<std::int32_t>(g));
                break;
            }
        }
    }
    return slots;
}

// Positions of every slot in a text, slots ascending.
std::map<std::int32_t, std::vector<std::uint32_t>> Postings(const TinyDataSet& ds, const std::string& text) {
    std::map<std::int32_t, std::vector<std::uint32_t>> bySlot;
    std::uint32_t position = 0;
    for (std::uint32_t cp : CodePoints(text)) {
        const bool hasSlot = CIndex::CharToTermSlot(cp) >= 0;
        if (hasSlot) {
            for (std::int32_t slot : SlotsOf(ds, cp))
                if (slot >= 0 && slot < kTermSlotCount) bySlot[slot].push_back(position);
        }
        if (hasSlot || ds.countAllCharacters) ++position;
    }
    return bySlot;
}

}  // namespace

std::vector<std::uint32_t> TermPositions(const TinyDataSet& ds, const std::string& text, std::int32_t slot) {
    auto postings = Postings(ds, text);
    auto it = postings.find(slot);
    return it == postings.end() ? std::vector<std::uint32_t>{} : it->second;
}

bool WriteTinyDataSet(const std::string& dir, const TinyDataSet& ds, std::string* error) {
    CFileListWriter files;
    if (!files.Create(dir, ds.base, ds.headerWord, "", ds.nameWidth, error)) return false;
    for (const auto& doc : ds.docs)
        if (!files.AddDocument(doc.name, doc.html, error)) return false;
    if (!files.Finish(error)) return false;

    for (int kind = 0; kind < 3; ++kind) {
        CIndexWriter index;
        index.SetShuffleSeed(ds.shuffleSeed);
        for (std::size_t d = 0; d < ds.docs.size(); ++d) {
            const auto& doc = ds.docs[d];
            const std::string& text = doc.indexed[static_cast<std::size_t>(kind)] ? *doc.indexed[static_cast<std::size_t>(kind)] : doc.html;
            for (const auto& [slot, positions] : Postings(ds, text))
                if (!index.AddDocument(slot, static_cast<std::uint32_t>(d), positions, error)) return false;
        }
        if (!index.Write(dir, ds.base, kind, error)) return false;
    }
    return WriteVariantTable(dir, ds.groups, error) && WriteContents(dir + "/vesk.dir", ds.records, error);
}

NodeItem MakeRecord(const std::u16string& name, std::int32_t level, std::int32_t docID, std::int32_t docNo,
                    std::uint16_t curFileName) {
    NodeItem item;
    item.SetName(name);
    item.level = level;
    item.docID = docID;
    item.docNo = docNo;
    item.curFileName = curFileName;
    return item;
}

std::string PageName(const std::string& folder, int page) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.htm", page);
    return folder + "\\" + buf;
}

}  // namespace koten::test
