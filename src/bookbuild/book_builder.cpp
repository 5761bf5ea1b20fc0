/*
 * Turns a stream of parts, books, volumes and text blocks into the files of a data set, checking
 * the nesting as it goes. AddBlock feeds the paginator, which hands finished pages back to
 * WritePage; there a page is stored, indexed and counted in the records of its volume, book and
 * part. The contents records and the works list grow in memory and are written by Finish, together
 * with the variant table, once the page store and the indexes are complete.
 */
#include "bookbuild/book_builder.h"

#include <algorithm>
#include <cstdio>

#include "core/common/fail.h"
#include "core/common/utf.h"
#include "core/dataset/contents_writer.h"
#include "core/dataset/variant_writer.h"
#include "core/dataset/works_writer.h"
#include "core/search/variants.h"

namespace koten::build {

namespace {

constexpr int kMaxRecords = 9999;
constexpr int kMaxPages = 65535;
constexpr std::uint32_t kCodePoints = 0x110000;

// Shortens the name for the contents record only; document paths use the full name held in
// m_strPart, m_strBook and m_strVolume.
std::u16string NameUnits(const std::string& name) {
    std::u16string u = Utf8ToUtf16(name);
    if (u.size() > kNodeNameUnits) {
        u.resize(kNodeNameUnits);
        if (IsHighSurrogate(u.back())) u.pop_back();  // no half pair
    }
    return u;
}

}  // namespace

std::uint32_t NameWidthFor(std::size_t prefixBytes) {
    // The page suffix takes 10 bytes and the NUL one more: a prefix of 80 gives 91 and is raised
    // to 100, a prefix of 120 gives 131.
    return static_cast<std::uint32_t>(std::max<std::size_t>(100, prefixBytes + std::string("\\65535.htm").size() + 1));
}

std::string CleanName(const std::string& name) {
    std::string out;
    // Going byte by byte works for UTF-8, whose multi-byte characters contain no byte below 0x80.
    // The unsigned cast matters where char is signed: those bytes would be negative and turn into
    // spaces.
    for (char c : name) {
        if (c == '\\') {
            out += "\xEF\xBC\xBC";  // U+FF3C FULLWIDTH REVERSE SOLIDUS
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out.push_back(' ');
        } else {
            out.push_back(c);
        }
    }
    const auto b = out.find_first_not_of(' ');
    if (b == std::string::npos) return std::string();
    return out.substr(b, out.find_last_not_of(' ') - b + 1);
}

CBookBuilder::CBookBuilder(std::string dir, std::vector<std::vector<std::uint32_t>> variantGroups)
    : m_strDir(std::move(dir)), m_VariantGroups(std::move(variantGroups)) {}

CBookBuilder::~CBookBuilder() = default;

bool CBookBuilder::Open(const BookSettings& settings, std::string* error) {
    if (m_VariantGroups.size() > static_cast<std::size_t>(kMaxVariantGroups))
        return Fail(error, std::to_string(m_VariantGroups.size()) + " variant groups, more than the " +
                               std::to_string(kMaxVariantGroups) + " that have a term slot");
    for (const auto& group : m_VariantGroups)
        for (std::uint32_t cp : group)
            if (cp >= kCodePoints) return Fail(error, "variant group member beyond U+10FFFF");
    m_Settings = settings;
    if (!m_FileList.Create(m_strDir, "Index", settings.headerWord, settings.headerText, settings.nameWidth, error))
        return false;
    m_pIndexer = std::make_unique<CPageIndexer>(m_strDir, settings.memoryBudget, m_VariantGroups);
    // The callback captures this, so the builder must stay at one address while it is open.
    m_pPaginator = std::make_unique<CPaginator>(
        [this](std::vector<TextBlock>& blocks, std::string* err) { return WritePage(blocks, err); });
    m_Stats.groups = m_VariantGroups.size();
    m_Works.clear();
    m_bWorkOpen = false;
    m_bOpen = true;
    return true;
}

bool CBookBuilder::AddRecord(int level, const std::string& name, std::string* error) {
    if (m_NodeItem.size() >= static_cast<std::size_t>(kMaxRecords))
        return Fail(error, "more than " + std::to_string(kMaxRecords) +
                               " contents records (parts, books and volumes together); the contents file holds no more");
    NodeItem item;
    item.SetName(NameUnits(name));
    item.level = level;
    // Contents records number documents from 1, while WritePage counts from 0: with 12 pages
    // stored, a new record gets docID 13 and the next page is document 12.
    item.docID = static_cast<std::int32_t>(m_Stats.documents + 1);
    item.docNo = 0;
    item.curFileName = 1;
    m_NodeItem.push_back(item);
    return true;
}

bool CBookBuilder::BeginPart(const std::string& name, std::string* error) {
    if (!m_bOpen) return Fail(error, "book not open");
    if (m_nVolume >= 0) return Fail(error, "volume \"" + m_strVolume + "\" not ended");
    if (!EndBook(error)) return false;
    m_strPart = CleanName(name);
    if (m_strPart.empty()) return Fail(error, "a part without a name");
    if (!AddRecord(1, m_strPart, error)) return false;
    m_nPart = static_cast<int>(m_NodeItem.size()) - 1;
    // Keeps a volume from attaching itself to the last book of the previous part: it is refused
    // until BeginBook.
    m_nBook = -1;
    return true;
}

bool CBookBuilder::BeginBook(const std::string& name, std::string* error) {
    if (m_nPart < 0) return Fail(error, "a book outside any part");
    if (m_nVolume >= 0) return Fail(error, "volume \"" + m_strVolume + "\" not ended");
    if (!EndBook(error)) return false;
    m_strBook = CleanName(name);
    if (m_strBook.empty()) return Fail(error, "a book without a name in part \"" + m_strPart + "\"");
    if (!AddRecord(2, m_strBook, error)) return false;
    m_nBook = static_cast<int>(m_NodeItem.size()) - 1;
    return true;
}

bool CBookBuilder::EndBook(std::string* error) {
    // docNo counts pages, yet zero does mean no volumes, because EndVolume refuses a volume
    // without a page.
    if (m_nBook >= 0 && m_NodeItem[static_cast<std::size_t>(m_nBook)].docNo == 0)
        return Fail(error, "book \"" + m_strPart + "\\" + m_strBook + "\" has no volumes");
    return true;
}

bool CBookBuilder::BeginVolume(const std::string& name, std::string* error) {
    if (m_nBook < 0) return Fail(error, "a volume outside any book");
    if (m_nVolume >= 0) return Fail(error, "volume \"" + m_strVolume + "\" not ended");
    m_strVolume = CleanName(name);
    if (m_strVolume.empty()) return Fail(error, "a volume without a name in \"" + m_strPart + "\\" + m_strBook + "\"");
    if (!AddRecord(3, m_strVolume, error)) return false;
    m_nVolume = static_cast<int>(m_NodeItem.size()) - 1;
    m_nPage = 0;
    m_strSourcePage.clear();
    ++m_Stats.volumes;
    return true;
}

bool CBookBuilder::AddBlock(TextBlock block, std::string* error) {
    if (m_nVolume < 0) return Fail(error, "text outside any volume");
    return m_pPaginator->Add(std::move(block), error);
}

bool CBookBuilder::EndVolume(std::string* error) {
    if (m_nVolume < 0) return Fail(error, "no volume to end");
    // The last page may still be in the paginator until Flush sends it to WritePage, so both the
    // end of the work and the test for text come after it.
    if (!m_pPaginator->Flush(error)) return false;
    // A work runs to the end of its volume at most.
    if (m_nPage > 0) CloseWork(static_cast<std::uint32_t>(m_Stats.documents - 1), kToPageEnd);
    if (m_nPage == 0)
        return Fail(error, "volume \"" + m_strPart + "\\" + m_strBook + "\\" + m_strVolume + "\" has no text");
    m_nVolume = -1;
    return true;
}

bool CBookBuilder::WritePage(std::vector<TextBlock>& blocks, std::string* error) {
    const std::string where = m_strPart + "\\" + m_strBook + "\\" + m_strVolume;
    if (m_nPage >= kMaxPages)
        return Fail(error, "volume \"" + where + "\" has more than 65535 pages (page numbers are 16-bit); split it");
    ++m_nPage;
    char number[16];
    // Four digits are a minimum, not a limit: page 3 becomes 0003, page 12345 stays 12345.
    std::snprintf(number, sizeof number, "%04d", m_nPage);
    const std::string name = where + "\\" + number + ".htm";

    PageLabel label{m_strBook, m_strVolume, m_nPage, {}, {}, {}};
    // The source page that starts on this page (after the heading that
    // the paginator keeps with it), else the one in force where it starts (a
    // page cut from a long source page keeps its id); and the line ids.
    label.sourcePage = m_strSourcePage;
    bool started = false;
    for (const TextBlock& b : blocks) {
        // The label takes the first source page starting here and m_strSourcePage the last. A page
        // with blocks that start 12b and 12c is labelled 12b, and a following page that starts
        // none is labelled 12c.
        if (b.newPage) {
            m_strSourcePage = b.sourcePage;
            if (!started) label.sourcePage = b.sourcePage;
            started = true;
        }
        for (const std::string& id : b.lineIds) {
            if (id.empty()) continue;
            if (label.firstLine.empty()) label.firstLine = id;
            label.lastLine = id;
        }
    }
    WriteStoredPage(label, blocks, m_strHtml, m_Chars);
    const auto doc = static_cast<std::uint32_t>(m_Stats.documents);
    // Every heading ends the work before it; a title opens the next.
    std::uint32_t heading = 0;
    for (const TextBlock& b : blocks) {
        if (b.kind != TextBlock::kHeading) continue;
        // Headings are numbered from 0 within the page, and a work ends at the heading that
        // follows it. If headings 0 and 2 open works and 1 does not, the first runs from 0 to 1
        // and the second from 2 until the next heading or the end of the volume.
        CloseWork(doc, heading);
        if (b.opensWork && !b.workTitle.empty()) {
            m_Works.push_back(WorkTag{doc, heading, doc, kToPageEnd, b.workAuthor, b.workTitle});
            m_bWorkOpen = true;
        }
        ++heading;
    }
    if (!m_FileList.AddDocument(name, m_strHtml, error)) return false;
    if (const IndexingError e = m_pIndexer->Add(doc, m_Chars)) return Fail(error, e.Message());
    // Counted after both writers have taken the page, as this count is the number of the next
    // document.
    ++m_Stats.documents;
    m_Stats.contentsBytes += m_strHtml.size();
    // Adds the page to all three levels, so two volumes of 3 and 2 pages give their book a docNo
    // of 5.
    for (int idx : {m_nPart, m_nBook, m_nVolume}) ++m_NodeItem[static_cast<std::size_t>(idx)].docNo;
    return true;
}

void CBookBuilder::CloseWork(std::uint32_t doc, std::uint32_t heading) {
    // Lets WritePage call this at every heading, whether or not a work is open; an open work also
    // means m_Works is not empty.
    if (!m_bWorkOpen) return;
    m_Works.back().endDoc = doc;
    m_Works.back().endHeading = heading;
    m_bWorkOpen = false;
}

bool CBookBuilder::Finish(std::string* error) {
    if (!m_bOpen) return Fail(error, "book not open");
    if (m_nVolume >= 0) return Fail(error, "volume \"" + m_strVolume + "\" not ended");
    if (!EndBook(error)) return false;
    if (m_Stats.documents == 0) return Fail(error, "the book has no text");
    // Empty books and volumes have been refused by now, so a record still at 0 can only be a part.
    for (const auto& item : m_NodeItem)
        if (item.docNo == 0) return Fail(error, "part \"" + Utf16ToUtf8(item.Name()) + "\" has no books");
    if (!m_FileList.Finish(error)) return false;
    if (const IndexingError e = m_pIndexer->Finish()) return Fail(error, e.Message());
    m_Stats.characters = m_pIndexer->Characters();
    m_Stats.indexed = m_pIndexer->Indexed();
    m_Stats.spillRuns = m_pIndexer->SpillRuns();
    if (!WriteVariantTable(m_strDir, m_VariantGroups, error)) return false;
    if (!WriteContents(m_strDir, m_NodeItem, error)) return false;
    if (!m_Works.empty() && !WriteWorks(m_strDir, m_Works, error)) return false;
    m_Stats.works = m_Works.size();
    m_Stats.records = m_NodeItem.size();
    m_bOpen = false;
    return true;
}

}  // namespace koten::build
