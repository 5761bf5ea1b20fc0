#include "core/dataset/accelerator_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/search/accelerator.h"
#include "core/search/accelerator_format.h"
#include "core/search/doc_cursor.h"
#include "core/search/index_files.h"
#include "core/search/search_target.h"
#include "core/search/term_slot.h"

namespace koten {

namespace fmt = accel_format;

namespace {

struct Occurrence {
    std::uint32_t doc, pos, slot;
};

struct Place {
    std::uint64_t key;
    std::uint64_t docPos;  // document << 32 | position
};

void PutVarint(std::string& out, std::uint64_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

void PutLE64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void PutLE32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads the current entry's positions as the index walk reads them: the
// first always, then more while position bytes remain.
bool ReadEntryPositions(const CIndexFiles& files, DocCursor& c, std::vector<std::uint32_t>& out) {
    out.clear();
    std::uint32_t v = 0;
    if (!c.ReadPosition(files, v)) return false;
    std::uint64_t at = v;
    out.push_back(v);
    while (c.remaining > 0) {
        if (!c.ReadPosition(files, v)) return false;
        at += v;
        if (at > 0xFFFFFFFFull) return false;
        out.push_back(static_cast<std::uint32_t>(at));
    }
    return true;
}

// Occurrences of the documents [first, end) by document (a counting
// sort), then by position and slot inside each document.
void SortByDocument(std::vector<Occurrence>& occ, std::uint32_t first, std::uint32_t end,
                    std::vector<Occurrence>& scratch) {
    std::vector<std::size_t> start(static_cast<std::size_t>(end - first) + 1, 0);
    for (const Occurrence& o : occ) ++start[o.doc - first + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    scratch.resize(occ.size());
    std::vector<std::size_t> at(start.begin(), start.end() - 1);
    for (const Occurrence& o : occ) scratch[at[o.doc - first]++] = o;
    occ.swap(scratch);
    for (std::size_t d = 0; d + 1 < start.size(); ++d)
        std::sort(occ.begin() + static_cast<std::ptrdiff_t>(start[d]), occ.begin() + static_cast<std::ptrdiff_t>(start[d + 1]),
                  [](const Occurrence& x, const Occurrence& y) { return x.pos != y.pos ? x.pos < y.pos : x.slot < y.slot; });
}

// A stable least-significant-digit radix sort of the places by their key
// (2 x 17 bits), 12 bits a pass.
void SortByKey(std::vector<Place>& places, std::vector<Place>& scratch) {
    scratch.resize(places.size());
    for (unsigned shift = 0; shift < 2 * fmt::kSlotBits; shift += 12) {
        std::vector<std::size_t> count((1u << 12) + 1, 0);
        for (const Place& p : places) ++count[((p.key >> shift) & 0xFFF) + 1];
        for (std::size_t i = 1; i < count.size(); ++i) count[i] += count[i - 1];
        for (const Place& p : places) scratch[count[(p.key >> shift) & 0xFFF]++] = p;
        places.swap(scratch);
    }
}

class CFileOut {
public:
    ~CFileOut() {
        if (m_pFile) std::fclose(m_pFile);
    }
    bool Open(const std::string& path) {
        m_pFile = std::fopen(path.c_str(), "wb");
        return m_pFile != nullptr;
    }
    bool Write(const std::string& bytes) {
        if (bytes.empty()) return true;
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) != bytes.size()) return false;
        m_nAt += bytes.size();
        return true;
    }
    bool WriteAt(std::uint64_t offset, const std::string& bytes) {
        return std::fseek(m_pFile, static_cast<long>(offset), SEEK_SET) == 0 &&
               std::fwrite(bytes.data(), 1, bytes.size(), m_pFile) == bytes.size();
    }
    bool Close() {
        const bool ok = std::fclose(m_pFile) == 0;
        m_pFile = nullptr;
        return ok;
    }
    std::uint64_t At() const { return m_nAt; }

private:
    std::FILE* m_pFile = nullptr;
    std::uint64_t m_nAt = 0;
};

}  // namespace

namespace {

// The posting file is read through its mapping, and every page read stays
// resident (a fault maps its neighbours too, up to 64 KiB) until released.
// Released every few million positions (tens of megabytes of postings) and
// every 256 slots (each slot's list starts on a page of its own), the
// mapping's resident part stays small whatever the book's size.
constexpr std::uint64_t kReleasePositions = 8u << 20;
constexpr std::size_t kReleaseSlots = 256;

}  // namespace

bool WriteAccelerator(const CIndexFiles& files, const std::string& path, const AcceleratorWriteOptions& options,
                      std::string* error, AcceleratorWriteStats* stats) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (!files.IsOpen()) return fail("the index is not open");
    if (files.MetDamage()) return fail("the index " + files.PostingPath() + " is damaged");
    const std::uint64_t budget = std::max<std::uint64_t>(1, options.occurrenceBudget);
    auto progress = [&](std::uint64_t done, std::uint64_t total) {
        if (options.progress) options.progress(done, total);
    };

    // Pass 1: positions per document, to cut the documents into runs.
    std::vector<std::int32_t> used;
    std::uint64_t docCount = 0;
    for (std::int32_t slot = 0; slot < kTermSlotCount; ++slot) {
        if (files.FirstBlock(slot) < 0) continue;
        used.push_back(slot);
        docCount = std::max<std::uint64_t>(docCount, static_cast<std::uint64_t>(files.LastDoc(slot)) + 1);
    }
    if (docCount > 0xFFFFFFFFull) return fail("the index names a document beyond the format");
    std::vector<std::uint32_t> perDoc(static_cast<std::size_t>(docCount), 0);
    std::uint64_t total = 0, released = 0;
    const std::uint64_t work = 1000;
    for (std::size_t i = 0; i < used.size(); ++i) {
        DocCursor c;
        c.cursor = files.StartCursor(used[i]);
        c.lastDocument = files.LastDoc(used[i]);
        bool ok = c.ReadEntryHeader(files);
        while (ok) {
            const std::uint32_t n = c.CountOccurrences(files);
            perDoc[c.document] += n;
            total += n;
            if (c.document == c.lastDocument) break;
            ok = c.SkipEntry(files) && c.ReadEntryHeader(files);
        }
        if (!ok || files.MetDamage()) return fail("the index " + files.PostingPath() + " is damaged");
        if (i % 256 == 0) progress(i * 300 / used.size(), work);
        if (total - released >= kReleasePositions || i % kReleaseSlots == kReleaseSlots - 1) {
            files.ReleasePostingPages();
            released = total;
        }
    }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;  // [first, end) documents
    std::uint64_t largest = 0;                                   // positions of the largest run
    for (std::uint64_t d = 0, sum = 0, first = 0; d < docCount; ++d) {
        sum += perDoc[d];
        if (sum >= budget || d + 1 == docCount) {
            runs.emplace_back(static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(d + 1));
            largest = std::max(largest, sum);
            first = d + 1;
            sum = 0;
        }
    }
    perDoc.clear();
    perDoc.shrink_to_fit();

    const std::string temp = path + ".part";
    CFileOut out;
    if (!out.Open(temp)) return fail("cannot write " + temp + ": " + std::strerror(errno));
    std::string head(fmt::kHeaderSize + runs.size() * fmt::kSegmentSize, '\0');
    if (!out.Write(head)) {
        std::remove(temp.c_str());
        return fail("cannot write " + temp);
    }
    std::string table;

    // Pass 2: every slot's cursor moves through the runs in turn.
    std::vector<DocCursor> cursors(used.size());
    std::vector<bool> live(used.size(), false);
    files.ReleasePostingPages();
    for (std::size_t i = 0; i < used.size(); ++i) {
        if (i % kReleaseSlots == kReleaseSlots - 1) files.ReleasePostingPages();
        cursors[i].cursor = files.StartCursor(used[i]);
        cursors[i].lastDocument = files.LastDoc(used[i]);
        live[i] = cursors[i].ReadEntryHeader(files);
    }
    std::vector<Occurrence> occ;
    std::vector<Place> places;
    std::vector<std::uint32_t> pos;
    std::uint64_t read = 0, bigrams = 0;
    std::vector<Place> singles, placeScratch;
    std::vector<Occurrence> occScratch;
    occ.reserve(static_cast<std::size_t>(largest));
    // The segment's bytes, kept from run to run: made afresh, each run's
    // hundreds of megabytes were faulted in again and copied as they grew.
    std::string lists, directory, positions, entries, skips;
    for (const auto& [first, end] : runs) {
        occ.clear();
        singles.clear();
        for (std::size_t i = 0; i < used.size(); ++i) {
            if (i % kReleaseSlots == kReleaseSlots - 1) files.ReleasePostingPages();
            DocCursor& c = cursors[i];
            while (live[i] && c.document < end) {
                if (!ReadEntryPositions(files, c, pos)) {
                    live[i] = false;
                    break;
                }
                for (std::uint32_t p : pos) occ.push_back({c.document, p, static_cast<std::uint32_t>(used[i])});
                // The slot alone: its document and occurrence count.
                singles.push_back({fmt::BigramKey(static_cast<std::uint32_t>(used[i]), fmt::kSingle),
                                   (static_cast<std::uint64_t>(c.document) << 32) | pos.size()});
                live[i] = c.document != c.lastDocument && c.SkipEntry(files) && c.ReadEntryHeader(files);
            }
        }
        if (files.MetDamage()) {
            out.Close();
            std::remove(temp.c_str());
            return fail("the index " + files.PostingPath() + " is damaged");
        }
        read += occ.size();
        files.ReleasePostingPages();
        SortByDocument(occ, first, end, occScratch);
        // Bigrams: every slot at p with every slot at p + 1 of one document.
        // Counted first, then made: the buffers are sized exactly, never
        // doubled past what the run needs.
        places.clear();
        for (int make = 0; make < 2; ++make) {
            std::size_t count = 0;
            for (std::size_t i = 0; i < occ.size();) {
                std::size_t j = i;
                while (j < occ.size() && occ[j].doc == occ[i].doc && occ[j].pos == occ[i].pos) ++j;
                std::size_t k = j;
                if (j < occ.size() && occ[j].doc == occ[i].doc && occ[j].pos == occ[i].pos + 1ull)
                    while (k < occ.size() && occ[k].doc == occ[j].doc && occ[k].pos == occ[j].pos) ++k;
                count += (j - i) * (k - j);
                for (std::size_t a = i; make && a < j; ++a)
                    for (std::size_t b = j; b < k; ++b)
                        places.push_back({fmt::BigramKey(occ[a].slot, occ[b].slot),
                                          (static_cast<std::uint64_t>(occ[a].doc) << 32) | occ[a].pos});
                i = j;
            }
            if (!make && places.capacity() < count + singles.size()) {
                places = std::vector<Place>();
                places.reserve(count + singles.size());
            }
        }
        bigrams += places.size();
        places.insert(places.end(), singles.begin(), singles.end());
        // Each key's places were made in document and position order: a
        // stable sort by key alone orders them by key, document, position.
        SortByKey(places, placeScratch);
        // Lists, then the directory.
        lists.clear();
        directory.clear();
        for (std::size_t i = 0; i < places.size();) {
            const std::uint64_t key = places[i].key;
            PutLE64(directory, key);
            PutLE64(directory, lists.size());
            PutVarint(lists, key >> fmt::kSlotBits);
            PutVarint(lists, key & ((1u << fmt::kSlotBits) - 1));
            std::uint64_t prevDoc = first;
            if ((key & fmt::kSingle) == fmt::kSingle) {
                for (; i < places.size() && places[i].key == key; ++i) {
                    const std::uint64_t doc = places[i].docPos >> 32;
                    PutVarint(lists, doc - prevDoc);
                    PutVarint(lists, places[i].docPos & 0xFFFFFFFFull);
                    prevDoc = doc;
                }
                continue;
            }
            entries.clear();
            skips.clear();
            std::uint64_t n = 0, skipDoc = first, skipOff = 0;
            while (i < places.size() && places[i].key == key) {
                const std::uint64_t doc = places[i].docPos >> 32;
                if (n > 0 && n % fmt::kSkipEvery == 0) {
                    PutVarint(skips, prevDoc - skipDoc);
                    PutVarint(skips, entries.size() - skipOff);
                    skipDoc = prevDoc;
                    skipOff = entries.size();
                }
                positions.clear();
                std::uint64_t count = 0, prevPos = 0;
                for (; i < places.size() && places[i].key == key && places[i].docPos >> 32 == doc; ++i) {
                    const std::uint64_t p = places[i].docPos & 0xFFFFFFFFull;
                    PutVarint(positions, p - prevPos);
                    prevPos = p;
                    ++count;
                }
                PutVarint(entries, doc - prevDoc);
                PutVarint(entries, count);
                PutVarint(entries, positions.size());
                entries += positions;
                prevDoc = doc;
                ++n;
            }
            PutVarint(lists, skips.size());
            lists += skips;
            lists += entries;
        }
        const std::uint64_t listAt = out.At();
        if (!out.Write(lists)) break;
        const std::uint64_t dirAt = out.At();
        if (!out.Write(directory)) break;
        PutLE32(table, first);
        PutLE32(table, end);
        PutLE64(table, dirAt);
        PutLE64(table, directory.size() / fmt::kEntrySize);
        PutLE64(table, listAt);
        PutLE64(table, lists.size());
        PutLE64(table, 0);
        progress(300 + (total ? read * 700 / total : 700), work);
    }
    if (table.size() != runs.size() * fmt::kSegmentSize) {
        out.Close();
        std::remove(temp.c_str());
        return fail("cannot write " + temp + ": " + std::strerror(errno));
    }
    std::string header(fmt::kMagic, sizeof fmt::kMagic);
    PutLE32(header, fmt::kVersion);
    PutLE32(header, static_cast<std::uint32_t>(runs.size()));
    PutLE64(header, files.HeaderSize());
    PutLE64(header, files.PostingSize());
    PutLE64(header, fmt::IndexTablesHash(files.HeaderData(), files.HeaderSize()));
    PutLE64(header, out.At());
    PutLE64(header, CAccelerator::PostingStamp(files.PostingPath()));
    header.resize(fmt::kHeaderSize, '\0');
    const std::uint64_t size = out.At();
    if (!out.WriteAt(0, header + table) || !out.Close()) {
        std::remove(temp.c_str());
        return fail("cannot write " + temp + ": " + std::strerror(errno));
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return fail("cannot rename " + temp + " to " + path + ": " + std::strerror(errno));
    }
    if (stats) *stats = {read, bigrams, runs.size(), size};
    progress(work, work);
    return true;
}

bool WriteDataSetAccelerators(const std::string& dir, const std::string& base,
                              const AcceleratorWriteOptions& options, std::string* error) {
    for (int kind = 0; kind < 3; ++kind) {
        CIndexFiles files;
        const std::string stem = IndexStem(dir, base, kind);
        if (!files.Open(stem)) {
            if (error) *error = files.OpenProblem();
            return false;
        }
        AcceleratorWriteOptions o = options;
        if (options.progress)
            o.progress = [&, kind](std::uint64_t done, std::uint64_t total) {
                options.progress(static_cast<std::uint64_t>(kind) * total + done, 3 * total);
            };
        if (!WriteAccelerator(files, CAccelerator::PathFor(stem), o, error)) return false;
    }
    return true;
}

}  // namespace koten
