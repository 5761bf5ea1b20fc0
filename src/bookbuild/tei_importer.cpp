/*
 * Turns one TEI document, or a folder of them, into the blocks of a book in two passes. Plan lists
 * and parses the files, fixes for each the depth at which volumes stand, and measures the place
 * names; it has to come before Run, which reads the file list and depths it leaves. Run walks the
 * documents again, places each unit by the same Place function and hands its blocks to the
 * builder. Both passes parse into m_Planned, and the elements the reader did not know are added up
 * for Summary.
 */
#include "bookbuild/tei_importer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "bookbuild/source_files.h"
#include "bookbuild/tei_reader.h"
#include "bookbuild/text_importer.h"
#include "bookbuild/volume_sequencer.h"
#include "core/common/fail.h"
#include "core/common/read_file.h"

namespace koten::build {

namespace fs = std::filesystem;

namespace {

// Ids of places: the collection, each document's title, and each division
// (its reader id within the document, the document's number above it).
constexpr std::uint64_t kCollectionId = 1;
// The file number plus one sits above bit 40, so even file 0 gets 1 << 40 and stays clear of
// kCollectionId.
std::uint64_t TitleId(std::size_t file) { return (static_cast<std::uint64_t>(file) + 1) << 40; }
// The mask keeps a division's id out of the file number: id 5 in file 1 becomes (2 << 40) + 5,
// distinct from id 5 in any other file.
std::uint64_t DivisionId(std::size_t file, std::uint64_t id) { return TitleId(file) | (id & ((1ull << 40) - 1)); }

struct Placement {
    BookPlace part, book, volume;
};

// Where a unit at the given divisions goes when volumes stand at depth v.
Placement Place(const BookPlace& collection, const BookPlace& title, std::size_t file,
                const std::vector<TeiDivision>& divisions, int v) {
    const int d = static_cast<int>(divisions.size());
    // Depth counts from the title: below 0 is the collection, 0 the title, and n the nth division
    // from the start of the list.
    auto at = [&](int depth) -> BookPlace {
        if (depth < 0) return collection;
        if (depth == 0) return title;
        const TeiDivision& div = divisions[static_cast<std::size_t>(depth - 1)];
        return {div.name, DivisionId(file, div.id)};
    };
    // Part, book and volume are three neighbouring depths, each capped at d. With v = 1 and one
    // division they are collection, title and division 1; with v = 3 and three divisions they are
    // divisions 1, 2 and 3. A unit with one division at v = 3 has division 1 in all three places.
    Placement p{at(std::min(v - 2, d)), at(std::min(v - 1, d)), at(std::min(v, d))};
    // Once the part is itself a division, the title no longer has a level of its own, so it is put
    // before the part's name. The id stays that of the division.
    if (std::min(v - 2, d) >= 1) p.part.name = title.name + "\xE3\x83\xBB" + p.part.name;  // ・
    return p;
}

bool ReadDocument(const std::string& path, CTeiDocument& doc, std::string* error) {
    std::string bytes;
    int why = 0;
    if (!ReadWholeFile(path, bytes, &why)) return Fail(error, "cannot read " + path + ": " + std::strerror(why));
    return doc.Parse(std::move(bytes), path, error);
}

// Falls back to the file name without its extension when the document gives no title.
std::string TitleOf(const CTeiDocument& doc, const std::string& path) {
    if (!doc.Title().empty()) return doc.Title();
    return fs::path(path).stem().string();
}

}  // namespace

bool CTeiImporter::Plan(std::string* error) {
    m_Files.clear();
    m_nTotal = 0;
    m_nMaxPrefix = 0;
    std::error_code ec;
    const fs::file_status st = fs::status(m_strSource, ec);
    if (ec) return Fail(error, "cannot read " + m_strSource + ": " + ec.message());
    m_bFolder = fs::is_directory(st);
    std::vector<SourceFile> files;
    if (m_bFolder) {
        if (!ListSourceFiles(m_strSource, {".xml", ".tei"}, files, error)) return false;
        if (files.empty()) return Fail(error, m_strSource + " holds no TEI files (.xml or .tei)");
        m_strCollection = DisplayName(fs::path(m_strSource).lexically_normal().filename().string());
        if (m_strCollection.empty()) m_strCollection = "TEI";
    } else {
        const std::uintmax_t size = fs::file_size(m_strSource, ec);
        if (ec) return Fail(error, "cannot read " + m_strSource + ": " + ec.message());
        files.push_back({m_strSource, fs::path(m_strSource).filename().string(), static_cast<std::uint64_t>(size)});
    }
    CTeiDocument& doc = m_Planned;
    // Divisions are held back until the walk ends, because the volume depth, and so every
    // placement, depends on the deepest unit of the document.
    std::vector<std::vector<TeiDivision>> units;
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (!ReadDocument(files[f].path, doc, error)) return false;
        units.clear();
        int depth = 0;
        const auto sink = [&](TeiUnit& unit, std::string*) {
            depth = std::max(depth, static_cast<int>(unit.divisions.size()));
            units.push_back(unit.divisions);
            return true;
        };
        if (!doc.Walk(sink, error, true)) return false;
        if (units.empty()) return Fail(error, files[f].path + ": the TEI document holds no text");
        // A positive m_nLevels overrides the measured depth. Otherwise units of depths 1 and 3
        // give 3 for the whole file.
        File file{files[f].path, files[f].size, m_nLevels > 0 ? m_nLevels : depth};
        const std::string title = TitleOf(doc, file.path);
        const BookPlace collection{m_bFolder ? m_strCollection : doc.Author().empty() ? title : doc.Author(),
                                   kCollectionId};
        for (const auto& divisions : units) {
            const Placement p = Place(collection, {title, TitleId(f)}, f, divisions, file.volumeDepth);
            // The largest sum over all units, taken on cleaned names: sizes 6, 9 and 12 give 6 + 9
            // + 12 + 2 = 29.
            m_nMaxPrefix =
                std::max(m_nMaxPrefix, CleanName(p.part.name).size() + CleanName(p.book.name).size() +
                                           CleanName(p.volume.name).size() + 2);
        }
        m_nTotal += file.size;
        m_Files.push_back(std::move(file));
    }
    return true;
}

std::string CTeiImporter::Description() const {
    return "TEI " + fs::path(m_strSource).lexically_normal().filename().string();
}

bool CTeiImporter::Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) {
    m_Unknown.clear();
    CVolumeSequencer volumes(builder);
    // A single document is parsed once: the plan's parse goes on here.
    CTeiDocument& doc = m_Planned;
    std::uint64_t done = 0;
    for (std::size_t f = 0; f < m_Files.size(); ++f) {
        const File& file = m_Files[f];
        // With several files m_Planned holds only the last one parsed by Plan, so each is read
        // again here.
        if (m_Files.size() > 1 && !ReadDocument(file.path, doc, error)) return false;
        const std::string title = TitleOf(doc, file.path);
        // Has to follow the same rule as in Plan, or the names would differ from those measured
        // for m_nMaxPrefix. A folder gives all its documents one collection; a single document
        // uses its author, or its title when there is none.
        const BookPlace collection{m_bFolder ? m_strCollection : doc.Author().empty() ? title : doc.Author(),
                                   kCollectionId};
        const auto sink = [&](TeiUnit& unit, std::string* err) {
            const Placement p = Place(collection, {title, TitleId(f)}, f, unit.divisions, file.volumeDepth);
            // The place is entered before the unit's blocks are added, so that they follow it into
            // the builder. The blocks are moved out, which leaves the unit spent.
            if (!volumes.Enter(p.part, p.book, p.volume, err)) return false;
            for (auto& b : unit.blocks)
                if (!builder.AddBlock(std::move(b), err)) return false;
            return true;
        };
        if (!doc.Walk(sink, error)) {
            if (error) *error = file.path + ": " + *error;
            return false;
        }
        for (const auto& u : doc.Unknown()) m_Unknown[u.first] += u.second;
        // Counted in bytes of whole files, as m_nTotal is, so progress moves once per document and
        // reaches the total after the last if the files are unchanged since Plan.
        done += file.size;
        if (progress) progress(done, file.path);
    }
    return volumes.End(error);
}

std::string CTeiImporter::Summary() const {
    if (m_Unknown.empty()) return {};
    std::vector<std::pair<std::string, std::uint64_t>> byCount(m_Unknown.begin(), m_Unknown.end());
    // Most frequent first; kinds with equal counts keep their order from m_Unknown.
    std::stable_sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    std::uint64_t all = 0;
    for (const auto& u : byCount) all += u.second;
    std::string line = std::to_string(all) + (all == 1 ? " element" : " elements") + " of " +
                       std::to_string(byCount.size()) + (byCount.size() == 1 ? " kind" : " kinds") +
                       " not known to the TEI importer, kept as their text:";
    constexpr std::size_t kShown = 8;
    // At most eight kinds are named, though the totals cover all: counts of 3 and 1 start the line
    // with "4 elements of 2 kinds".
    for (std::size_t i = 0; i < byCount.size() && i < kShown; ++i)
        line += (i ? ", <" : " <") + byCount[i].first + "> " + std::to_string(byCount[i].second);
    if (byCount.size() > kShown) line += ", …";
    return line;
}

}  // namespace koten::build
