/*
 * Reads a folder tree of text files in two passes. Plan walks the tree without reading any text,
 * checks its shape and records names, paths and sizes in m_Parts; Run then replays that record
 * into the builder, so Plan must have succeeded first. Run loads one volume at a time and has
 * ParseVolumeText split it into lines, which go to CParagraphParser or become headings. Both
 * append to one block vector, and the open paragraph is ended before a heading is added, which
 * keeps the blocks in source order.
 */
#include "bookbuild/text_importer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "core/common/fail.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

namespace koten::build {

namespace fs = std::filesystem;

namespace {

bool Hidden(const fs::path& p) {
    const std::string n = p.filename().string();
    return n.empty() || n[0] == '.';
}

bool IsTxt(const fs::path& p) { return p.extension() == ".txt"; }

// Entries of a folder in byte order of their names, hidden ones left out.
// Every file-system error stops with the path and the reason.
bool Sorted(const fs::path& dir, std::vector<fs::directory_entry>& out, std::string* error) {
    out.clear();
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // The loop is written out because a range-based for would throw when a step fails;
    // increment(ec) leaves the reason in ec for the check below.
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        if (!Hidden(it->path())) out.push_back(*it);
    }
    if (ec) return Fail(error, "cannot read the folder " + dir.string() + ": " + ec.message());
    // Directory order is unspecified, so the book's order comes from this sort alone. It compares
    // whole names, prefix included, as bytes: "10_x" comes before "2_x", so prefixes need leading
    // zeros.
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.path().filename().string() < b.path().filename().string(); });
    return true;
}

// Whether an entry is a folder, links followed; false with the path and
// the reason when its type cannot be told (a dangling link, no access).
bool IsFolder(const fs::directory_entry& entry, bool& folder, std::string* error) {
    std::error_code ec;
    const fs::file_status st = entry.status(ec);
    if (ec) return Fail(error, "cannot read " + entry.path().string() + ": " + ec.message());
    folder = fs::is_directory(st);
    return true;
}

// Builds the blocks of one paragraph (consecutive non-blank lines).
class CParagraphParser {
public:
    explicit CParagraphParser(std::vector<TextBlock>& blocks) : m_Blocks(blocks) {}

    bool AddLine(const std::string& raw, std::size_t lineNo, std::string* error) {
        std::string line = raw;
        TextLine runs;
        bool lineNote = false;
        std::size_t i = 0;
        // Inside a brace left open by an earlier line, ">" is ordinary text, since that line is
        // annotation already. Only one space after the ">" is dropped; further ones stay as
        // indentation.
        if (!m_bInBrace && line.compare(0, 1, ">") == 0) {
            lineNote = true;
            i = line.compare(0, 2, "> ") == 0 ? 2 : 1;
        } else if (line.compare(0, 2, "\\#") == 0 || line.compare(0, 2, "\\>") == 0) {
            i = 1;  // the escaped character is taken literally below
        }
        std::string text;
        auto flush = [&](bool note) {
            if (!text.empty()) runs.push_back({text, note});
            text.clear();
        };
        for (; i < line.size(); ++i) {
            const char c = line[i];
            // Other backslashes, also one at the end of the line, fall through to the last branch
            // and stay in the text.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '{' || line[i + 1] == '}' || line[i + 1] == '\\')) {
                text.push_back(line[++i]);
            } else if (c == '{') {
                if (m_bInBrace || lineNote)
                    return Fail(error, "line " + std::to_string(lineNo) + ": \"{\" inside an annotation");
                flush(false);
                m_bInBrace = true;
                m_nBraceLine = lineNo;
            } else if (c == '}') {
                if (!m_bInBrace)
                    return Fail(error, "line " + std::to_string(lineNo) + ": \"}\" without a \"{\" before it");
                flush(true);
                m_bInBrace = false;
            } else {
                text.push_back(c);
            }
        }
        // A brace still open makes the rest of the line a note, and m_bInBrace carries over to the
        // next call. The lines "a{b" and "c}d" give the runs a (main), b (note), then c (note), d
        // (main).
        flush(lineNote || m_bInBrace);
        if (runs.empty()) runs.push_back({"", false});  // a line of only "{}" still breaks the line
        m_Block.lines.push_back(std::move(runs));
        return true;
    }

    bool End(std::string* error) {
        if (m_bInBrace)
            return Fail(error, "line " + std::to_string(m_nBraceLine) + ": \"{\" not closed within its paragraph");
        // A paragraph of nothing but "{}" lines has lines but no text, and is dropped here.
        if (!m_Block.Empty()) m_Blocks.push_back(std::move(m_Block));
        m_Block = TextBlock();
        return true;
    }

private:
    // The caller's vector, which must outlive the parser.
    std::vector<TextBlock>& m_Blocks;
    TextBlock m_Block;
    bool m_bInBrace = false;
    // The line of the opening brace, kept because the error is found only at the paragraph's end,
    // perhaps many lines later.
    std::size_t m_nBraceLine = 0;
};

std::string TrimRight(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.pop_back();
    return s;
}

}  // namespace

std::string DisplayName(const std::string& fileName) {
    std::string n = fileName;
    if (n.size() > 4 && n.compare(n.size() - 4, 4, ".txt") == 0) n.resize(n.size() - 4);
    std::size_t i = 0;
    while (i < n.size() && n[i] >= '0' && n[i] <= '9') ++i;
    // Digits count as a prefix only when a separator follows: "01_經部" has i = 2 and keeps what
    // follows the "_", while "1984" and "12abc" stay whole. "01_" leaves nothing, which Plan
    // refuses as an empty name if the entry would enter the book.
    if (i > 0 && i < n.size() && (n[i] == ' ' || n[i] == '_' || n[i] == '-' || n[i] == '.')) n = n.substr(i + 1);
    return CleanName(n);
}

bool ParseVolumeText(const std::string& input, std::vector<TextBlock>& blocks, std::string* error) {
    std::string text = input;
    // Left in place, the mark would hide a "#" or ">" at the start of the first line.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    CParagraphParser para(blocks);
    std::size_t lineNo = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        // This also takes the "\r" of CR LF and turns a bare "# " into "#", which is why the
        // heading test below accepts "#" alone.
        const std::string line = TrimRight(text.substr(start, end - start));
        start = end + 1;
        ++lineNo;
        if (!IsValidUtf8(line)) return Fail(error, "line " + std::to_string(lineNo) + ": not valid UTF-8");
        if (line.find_first_not_of(" \t") == std::string::npos) {
            if (!para.End(error)) return false;
        } else if (line.compare(0, 2, "# ") == 0 || line == "#") {
            // Ending the paragraph first puts it before the heading, and makes a brace still open
            // at a heading an error. A "#" without a space after it is no heading and goes to
            // AddLine as text.
            if (!para.End(error)) return false;
            TextBlock h = Heading(line.substr(1));
            if (!h.Empty()) blocks.push_back(std::move(h));
        } else if (!para.AddLine(line, lineNo, error)) {
            return false;
        }
    }
    // The last paragraph may have no blank line after it.
    return para.End(error);
}

bool CTextImporter::Plan(std::string* error) {
    std::error_code ec;
    const bool isFolder = fs::is_directory(m_strRoot, ec);
    if (ec) return Fail(error, "cannot read " + m_strRoot + ": " + ec.message());
    if (!isFolder) return Fail(error, m_strRoot + " is not a folder");
    m_Parts.clear();
    m_nTotal = 0;
    m_nMaxPrefix = 0;
    std::vector<fs::directory_entry> parts, books, volumes;
    if (!Sorted(m_strRoot, parts, error)) return false;
    for (const auto& partEntry : parts) {
        bool folder = false;
        if (!IsFolder(partEntry, folder, error)) return false;
        if (!folder) {
            if (IsTxt(partEntry.path()))
                return Fail(error, partEntry.path().string() +
                                       ": volumes go in book folders (ROOT/part/book/volume.txt)");
            continue;
        }
        Part part{DisplayName(partEntry.path().filename().string()), {}};
        if (!Sorted(partEntry.path(), books, error)) return false;
        for (const auto& bookEntry : books) {
            if (!IsFolder(bookEntry, folder, error)) return false;
            if (!folder) {
                if (IsTxt(bookEntry.path()))
                    return Fail(error, bookEntry.path().string() +
                                           ": volumes go in book folders (ROOT/part/book/volume.txt)");
                continue;
            }
            Book book{DisplayName(bookEntry.path().filename().string()), {}};
            if (!Sorted(bookEntry.path(), volumes, error)) return false;
            for (const auto& volEntry : volumes) {
                // The name is tested before the type, so a dangling link that is not ".txt" is
                // ignored here; at the two levels above, the type is asked first and such a link
                // stops the plan.
                if (!IsTxt(volEntry.path())) continue;
                if (!IsFolder(volEntry, folder, error)) return false;
                if (folder) continue;
                const std::uintmax_t size = volEntry.file_size(ec);
                if (ec) return Fail(error, "cannot read " + volEntry.path().string() + ": " + ec.message());
                Volume v{DisplayName(volEntry.path().filename().string()), volEntry.path().string(),
                         static_cast<std::uint64_t>(size)};
                if (v.name.empty()) return Fail(error, v.path + ": the file name gives an empty volume name");
                m_nTotal += v.size;
                // Lengths are in bytes of UTF-8, not characters: names of 6, 6 and 3 bytes give
                // 17. This must come before v is moved away below.
                m_nMaxPrefix = std::max(m_nMaxPrefix, part.name.size() + book.name.size() + v.name.size() + 2);
                book.volumes.push_back(std::move(v));
            }
            // Tested before the name, so a folder without volumes is passed over even if its name
            // would come out empty. Parts are treated the same way below.
            if (book.volumes.empty()) continue;  // a folder without volumes is not a book
            if (book.name.empty()) return Fail(error, bookEntry.path().string() + ": empty book name");
            part.books.push_back(std::move(book));
        }
        if (part.books.empty()) continue;
        if (part.name.empty()) return Fail(error, partEntry.path().string() + ": empty part name");
        m_Parts.push_back(std::move(part));
    }
    if (m_Parts.empty()) return Fail(error, m_strRoot + " holds no volumes (expected ROOT/part/book/volume.txt)");
    return true;
}

std::string CTextImporter::Description() const {
    return "text tree " + fs::path(m_strRoot).lexically_normal().filename().string();
}

bool CTextImporter::Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) {
    std::uint64_t done = 0;
    std::vector<TextBlock> blocks;
    for (const auto& part : m_Parts) {
        if (!builder.BeginPart(part.name, error)) return false;
        for (const auto& book : part.books) {
            if (!builder.BeginBook(book.name, error)) return false;
            for (const auto& vol : book.volumes) {
                std::string text;
                int why = 0;
                if (!ReadWholeFile(vol.path, text, &why))
                    return Fail(error, "cannot read " + vol.path + ": " + std::strerror(why));
                // ParseVolumeText appends, so without this the blocks of the volume before would
                // be handed on again.
                blocks.clear();
                if (!ParseVolumeText(text, blocks, error)) {
                    if (error) *error = vol.path + ": " + *error;
                    return false;
                }
                // Checked before BeginVolume, so the builder is never given a volume without
                // blocks. A volume with only a heading passes.
                if (blocks.empty()) return Fail(error, vol.path + ": the volume has no text");
                if (!builder.BeginVolume(vol.name, error)) return false;
                for (auto& b : blocks)
                    if (!builder.AddBlock(std::move(b), error)) return false;
                if (!builder.EndVolume(error)) return false;
                // Adds the size Plan recorded, not the bytes just read, so the last report equals
                // TotalBytes().
                done += vol.size;
                if (progress) progress(done, vol.path);
            }
        }
    }
    return true;
}

}  // namespace koten::build
