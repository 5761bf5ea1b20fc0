/*
 * Turns a small in-memory data set into files through the program's own writers, and decodes
 * posting lists back for checking. WriteTinyDataSet breaks each text into code points, maps these
 * to term slots and hands the positions to one index writer per kind. TermPositions uses the same
 * mapping, so a test's expected positions follow the rule the index was written by.
 * DecodePostingList goes the other way with the cursors of an open index and stops at the first
 * inconsistency. The functions share no state.
 */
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
        // Joins a surrogate pair into one code point: D840 DC00 gives 0x10000 + (0x40 << 10) + 0 =
        // 0x20000. A surrogate without its partner is kept as its own value.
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
                // A group that lists the character twice still adds its slot once; otherwise
                // Postings would record the same position twice.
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
        // A character without a slot of its own gets no posting at all, not even through a group
        // that holds it.
        if (hasSlot) {
            for (std::int32_t slot : SlotsOf(ds, cp))
                if (slot >= 0 && slot < kTermSlotCount) bySlot[slot].push_back(position);
        }
        // If A and C have slots and B has none, "ABC" puts C at position 1, or at 2 when all
        // characters are counted.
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
    if (!files.Create(dir, ds.base, ds.headerWord, ds.headerText, ds.nameWidth, error)) return false;
    for (const auto& doc : ds.docs)
        if (!files.AddDocument(doc.name, doc.html, error)) return false;
    if (!files.Finish(error)) return false;

    for (int kind = 0; kind < 3; ++kind) {
        CIndexWriter index;
        index.SetShuffleSeed(ds.shuffleSeed);
        // Numbers follow the order in which the file list was written, so d means the same
        // document in both. They also rise for each slot, as DecodePostingList demands.
        for (std::size_t d = 0; d < ds.docs.size(); ++d) {
            const auto& doc = ds.docs[d];
            // An empty string that has been set counts as set and indexes nothing for this kind;
            // only an unset one falls back to html.
            const std::string& text = doc.indexed[static_cast<std::size_t>(kind)] ? *doc.indexed[static_cast<std::size_t>(kind)] : doc.html;
            for (const auto& [slot, positions] : Postings(ds, text))
                if (!index.AddDocument(slot, static_cast<std::uint32_t>(d), positions, error)) return false;
        }
        if (!index.Write(dir, ds.base, kind, error)) return false;
    }
    return WriteVariantTable(dir, ds.groups, error) && WriteContents(dir + "/vesk.dir", ds.records, error);
}

std::map<std::uint32_t, std::vector<std::uint32_t>> DecodePostingList(const CIndex& whole, std::int32_t slot,
                                                                      std::string* problem) {
    const CIndexFiles& index = whole.Files();
    std::map<std::uint32_t, std::vector<std::uint32_t>> out;
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return out;
    };
    // A slot without a list gives an empty map and leaves *problem alone.
    if (index.FirstBlock(slot) < 0) return out;
    PostingCursor c = index.StartCursor(slot);
    std::uint32_t doc = 0;
    for (bool first = true;; first = false) {
        std::uint32_t delta = 0;
        std::uint8_t lo = 0, hi = 0;
        if (!index.ReadPacked(c, delta) || !index.ReadByte(c, lo) || !index.ReadByte(c, hi))
            return fail("the list breaks off in an entry head");
        // The first entry holds the document number itself, later ones the distance from the one
        // before: 3, 2 means documents 3 and 5. A later zero would repeat a document.
        if (!first && delta == 0) return fail("documents do not ascend");
        doc = first ? delta : doc + delta;
        // Two bytes, low one first: 34 12 is 0x1234. It counts bytes of position data, not
        // positions.
        const std::uint32_t length = lo | (static_cast<std::uint32_t>(hi) << 8);
        // From here two cursors cover the same bytes: data reads them number by number, c jumps
        // over them with Skip.
        PostingCursor data = c;
        std::uint32_t consumed = 0, position = 0;
        auto& positions = out[doc];
        while (consumed < length) {
            PostingCursor peek = data;
            std::uint8_t b0 = 0;
            std::uint32_t d = 0;
            if (!index.ReadByte(peek, b0) || !index.ReadPacked(data, d))
                return fail("the list breaks off in position data");
            // The first byte, read through a copy of the cursor, tells how many bytes the number
            // takes.
            consumed += b0 < 0x80 ? 1 : b0 < 0xC0 ? 2 : 3;
            // Positions are stored as distances too: 2, 3 means positions 2 and 5.
            position += d;
            positions.push_back(position);
        }
        if (consumed != length) return fail("position data overruns its length");
        if (!index.Skip(c, length)) return fail("the list breaks off in a skip");
        // Must come before the comparison below, which reads one more byte; after the last
        // document there need not be one.
        if (doc == index.LastDoc(slot)) return out;
        // Skip may stop at offset 4096 where reading has already moved on
        // to the next block; the next byte read must agree.
        PostingCursor c2 = c, d2 = data;
        std::uint8_t a = 0, b = 0;
        if (!index.ReadByte(c2, a) || !index.ReadByte(d2, b)) return fail("the list breaks off after an entry");
        if (c2.block != d2.block || c2.offset != d2.offset) return fail("Skip and reading disagree");
    }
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

// Page 7 becomes "0007.htm"; pages above 9999 simply take more digits.
std::string PageName(const std::string& folder, int page) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d.htm", page);
    return folder + "\\" + buf;
}

}  // namespace koten::test
