/*
 * Turns a folder of marked-up text files into parts, books and volumes for the builder. Plan must
 * come first: it parses every file to find errors and names, but keeps only names, paths and
 * sizes. Run then reads and parses each file again and passes its blocks on, so the blocks of just
 * one file are held at a time. Both go through ParseOrgText, which splits the input into lines and
 * drives a COrgParser that gathers them into blocks.
 */
#include "bookbuild/org_text_importer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "bookbuild/source_files.h"
#include "bookbuild/text_importer.h"
#include "bookbuild/volume_sequencer.h"
#include "core/common/fail.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

namespace koten::build {

namespace fs = std::filesystem;

namespace {

constexpr const char kPilcrow[] = "\xC2\xB6";  // ¶

std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// Builds the blocks of one file.
class COrgParser {
public:
    // Blocks go straight into the caller's vector, which must outlive the parser. EndBlock must be
    // the last call, or the pending line and paragraph are lost.
    explicit COrgParser(std::vector<TextBlock>& blocks) : m_Blocks(blocks) {}

    // Text of a body line (no line break in it).
    void Text(const std::string& line) {
        for (std::size_t i = 0; i < line.size();) {
            if (line.compare(i, 4, "<pb:") == 0) {
                const std::size_t close = line.find('>', i);
                if (close != std::string::npos) {
                    // For "<pb:12a>" at i = 0, close is 7 and the three bytes from 4 on give
                    // "12a".
                    Page(line.substr(i + 4, close - i - 4));
                    i = close + 1;
                    continue;
                }
            }
            if (line.compare(i, 2, kPilcrow) == 0) {
                EndLine();
                i += 2;
                continue;
            }
            if (line[i] == '&') {
                const std::size_t semi = line.find(';', i);
                // The name must be 1 to 38 letters, digits, '-' or '_', so that an ordinary
                // ampersand with a semicolon somewhere after it stays text.
                if (semi != std::string::npos && semi > i + 1 && semi - i < 40 &&
                    std::all_of(line.begin() + static_cast<long>(i) + 1, line.begin() + static_cast<long>(semi),
                                [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'; })) {
                    Append("\xEF\xBC\xBB" + line.substr(i + 1, semi - i - 1) + "\xEF\xBC\xBD");  // ［ID］
                    i = semi + 1;
                    continue;
                }
            }
            // Starting at i + 1 takes at least one byte, so a '<' or '&' that opened no valid
            // marker passes as plain text and the loop still moves on.
            std::size_t j = i + 1;
            while (j < line.size() && line[j] != '<' && line[j] != '&' && line.compare(j, 2, kPilcrow) != 0) ++j;
            Append(line.substr(i, j - i));
            i = j;
        }
    }

    void Heading(const std::string& text, bool major) {
        EndBlock();
        std::string t = text;
        const bool ended = t.size() >= 2 && t.compare(t.size() - 2, 2, kPilcrow) == 0;
        if (ended) t.resize(t.size() - 2);
        TextBlock h = koten::build::Heading(t, major);
        if (h.Empty()) return;
        // A heading takes a number in the page's line count like a body line. An empty one
        // returned above, using up neither a number nor a waiting page marker.
        h.lineIds.push_back(std::to_string(++m_nLine));
        Attach(h);
        m_Blocks.push_back(std::move(h));
    }

    void EndBlock() {
        EndLine();
        if (!m_Block.Empty()) m_Blocks.push_back(std::move(m_Block));
        m_Block = TextBlock();
    }

private:
    void Page(const std::string& id) {
        // Closes the old paragraph before the page state changes, so its last line is still
        // numbered on the old page. If no text comes between two markers, the later one replaces
        // the earlier.
        EndBlock();
        m_bPage = true;
        m_strPage = Trim(id);
        m_nLine = 0;
    }

    void Append(const std::string& text) {
        if (text.empty()) return;
        // Blanks are dropped only at the start of a line. m_strLine lives on between calls to
        // Text, which is how file lines without a pilcrow join, with nothing put between them.
        if (m_strLine.empty() && text.find_first_not_of(" \t") == std::string::npos) return;
        m_strLine += text;
    }

    void EndLine() {
        const std::string line = Trim(m_strLine);
        m_strLine.clear();
        // A line of blanks takes no number, so the ids count only lines that hold text.
        if (line.empty()) return;
        m_Block.lines.push_back({TextRun{line, false}});
        m_Block.lineIds.push_back(std::to_string(++m_nLine));
        // Done at the first line and not at the block's end, since only then is it sure that the
        // block will exist.
        if (m_Block.lines.size() == 1) Attach(m_Block);
    }

    // The first block after a page marker starts the page.
    void Attach(TextBlock& b) {
        if (!m_bPage) return;
        b.newPage = true;
        b.sourcePage = m_strPage;
        // Cleared so that later blocks of the same page do not start a new one.
        m_bPage = false;
    }

    std::vector<TextBlock>& m_Blocks;
    TextBlock m_Block;
    std::string m_strLine;
    bool m_bPage = false;
    std::string m_strPage;
    int m_nLine = 0;
};

// Drops leading zeros but keeps the last character: "001" gives "1", "000" gives "0".
std::string Strip(std::string name) {
    std::size_t i = 0;
    while (i + 1 < name.size() && name[i] == '0') ++i;
    return name.substr(i);
}

}  // namespace

bool ParseOrgText(const std::string& input, OrgTextFile& out, std::string* error) {
    // The result is cleared first, so callers can reuse one object for many files. After a failure
    // it holds what was parsed before the bad line.
    out = OrgTextFile();
    std::string text = input;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    COrgParser parser(out.blocks);
    std::size_t lineNo = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsValidUtf8(line)) return Fail(error, "line " + std::to_string(lineNo) + ": not valid UTF-8");
        if (line.compare(0, 9, "#+TITLE: ") == 0 || line.compare(0, 8, "#+TITLE:") == 0) {
            out.title = Trim(line.substr(8));
        } else if (line.compare(0, 11, "#+PROPERTY:") == 0) {
            // "JUAN 001" splits at 4 into key "JUAN" and value "001". A name alone gets an empty
            // value, and a repeated name keeps the last one.
            const std::string rest = Trim(line.substr(11));
            const std::size_t sp = rest.find_first_of(" \t");
            const std::string key = rest.substr(0, sp);
            if (key.empty()) return Fail(error, "line " + std::to_string(lineNo) + ": a property without a name");
            out.properties[key] = sp == std::string::npos ? std::string() : Trim(rest.substr(sp));
        } else if (!line.empty() && line[0] == '#') {
            // Skipped without ending the block, so a paragraph runs on across a comment.
            continue;  // a comment or another header line
        } else if (!line.empty() && line[0] == '*') {
            std::size_t stars = 0;
            while (stars < line.size() && line[stars] == '*') ++stars;
            // Stars count as a heading only with a space after them: "** A" has stars = 2, so its
            // text starts at 3 and it is not major. "**A" is body text.
            if (stars < line.size() && line[stars] == ' ') {
                parser.Heading(line.substr(stars + 1), stars == 1);
            } else {
                parser.Text(line);
            }
        } else if (Trim(line).empty()) {
            parser.EndBlock();
        } else {
            parser.Text(line);
        }
    }
    parser.EndBlock();
    return true;
}

bool COrgTextImporter::Plan(std::string* error) {
    m_Texts.clear();
    m_nTotal = 0;
    m_nMaxPrefix = 0;
    std::error_code ec;
    if (!fs::is_directory(m_strRoot, ec)) return Fail(error, m_strRoot + " is not a folder");
    std::vector<SourceFile> files;
    if (!ListSourceFiles(m_strRoot, {".txt"}, files, error)) return false;
    if (files.empty()) return Fail(error, m_strRoot + " holds no text files (.txt)");
    // A text is the files of one folder.
    std::vector<std::pair<std::string, std::vector<const SourceFile*>>> groups;
    for (const auto& f : files) {
        const std::string folder = fs::path(f.relative).parent_path().generic_string();
        if (groups.empty() || groups.back().first != folder) groups.push_back({folder, {}});
        groups.back().second.push_back(&f);
    }
    const std::string rootName = DisplayName(fs::path(m_strRoot).lexically_normal().filename().string());
    OrgTextFile parsed;
    for (const auto& g : groups) {
        Text t;
        std::string author;
        for (const SourceFile* f : g.second) {
            std::string bytes;
            int why = 0;
            if (!ReadWholeFile(f->path, bytes, &why))
                return Fail(error, "cannot read " + f->path + ": " + std::strerror(why));
            if (!ParseOrgText(bytes, parsed, error)) {
                if (error) *error = f->path + ": " + *error;
                return false;
            }
            if (parsed.blocks.empty()) return Fail(error, f->path + ": the file has no text");
            // The first file of the folder that has a title names the book; the author below is
            // found the same way.
            if (t.book.empty()) t.book = parsed.title;
            if (author.empty() && parsed.properties.count("AUTHOR")) author = parsed.properties["AUTHOR"];
            Volume v{std::string(), f->path, f->size};
            if (const auto juan = parsed.properties.find("JUAN"); juan != parsed.properties.end() && !juan->second.empty())
                v.name = "\xE5\x8D\xB7" + Strip(juan->second);  // 卷N
            // Without a JUAN value the first heading names the volume; once v.name is set, later
            // headings are passed over.
            for (const auto& b : parsed.blocks)
                if (v.name.empty() && b.kind == TextBlock::kHeading) v.name = b.lines[0][0].text;
            if (v.name.empty()) v.name = DisplayName(fs::path(f->path).filename().string());
            m_nTotal += v.size;
            t.volumes.push_back(std::move(v));
        }
        // Only the last folder of a nested path is used: "a/b" gives "b". Files directly in the
        // source folder take its own name.
        if (t.book.empty()) t.book = DisplayName(fs::path(g.first.empty() ? rootName : g.first).filename().string());
        if (t.book.empty()) t.book = rootName;
        t.part = groups.size() > 1 ? rootName : !author.empty() ? author : t.book;
        // Measured on the cleaned names, with 2 more bytes for the separators between part, book
        // and volume.
        for (const auto& v : t.volumes)
            m_nMaxPrefix = std::max(m_nMaxPrefix, CleanName(t.part).size() + CleanName(t.book).size() +
                                                      CleanName(v.name).size() + 2);
        m_Texts.push_back(std::move(t));
    }
    return true;
}

std::string COrgTextImporter::Description() const {
    return "org-text " + fs::path(m_strRoot).lexically_normal().filename().string();
}

bool COrgTextImporter::Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) {
    CVolumeSequencer volumes(builder);
    std::uint64_t done = 0, id = 0;
    OrgTextFile parsed;
    // All ids come from one counter. With several texts the shared part is 1, the first book 2 and
    // its volumes 3, 4 and so on; the next book takes the number after them.
    const std::uint64_t part = ++id;
    for (const auto& t : m_Texts) {
        const std::uint64_t book = ++id;
        for (const auto& v : t.volumes) {
            std::string bytes;
            int why = 0;
            if (!ReadWholeFile(v.path, bytes, &why))
                return Fail(error, "cannot read " + v.path + ": " + std::strerror(why));
            if (!ParseOrgText(bytes, parsed, error)) {
                if (error) *error = v.path + ": " + *error;
                return false;
            }
            // Texts of one folder share its part; each text's own part
            // (its author or title) is a part of its own.
            const std::uint64_t partId = m_Texts.size() > 1 ? part : book;
            if (!volumes.Enter({t.part, partId}, {t.book, book}, {v.name, ++id}, error)) return false;
            for (auto& b : parsed.blocks)
                if (!builder.AddBlock(std::move(b), error)) return false;
            // Adds the size noted by Plan, not the bytes just read, so the count ends exactly at
            // TotalBytes.
            done += v.size;
            if (progress) progress(done, v.path);
        }
    }
    // Reached only when every volume went in; an earlier error returns without calling End.
    return volumes.End(error);
}

}  // namespace koten::build
