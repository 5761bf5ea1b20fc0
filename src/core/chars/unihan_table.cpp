#include "core/chars/unihan_table.h"
#include "core/common/tab_fields.h"

#include <algorithm>
#include <cstring>

namespace koten {

namespace {

constexpr const char* kFieldNames[kUnihanFieldCount] = {
    "kRSUnicode",  "kTotalStrokes", "kMandarin", "kCantonese",          "kJapaneseOn",
    "kJapaneseKun", "kHangul",      "kKorean",   "kVietnamese",         "kDefinition",
    "kTraditionalVariant", "kSimplifiedVariant", "kSemanticVariant", "kSpecializedSemanticVariant", "kZVariant",
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A code point of 1 to 6 hex digits, the whole of text; false otherwise.
bool ParseHex(std::string_view text, std::uint32_t& cp) {
    if (text.empty() || text.size() > 6) return false;
    std::uint32_t v = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    if (v > 0x10FFFF) return false;
    cp = v;
    return true;
}

}  // namespace

const char* UnihanFieldName(UnihanField field) {
    const int i = static_cast<int>(field);
    return i >= 0 && i < kUnihanFieldCount ? kFieldNames[i] : "";
}

std::vector<std::uint32_t> CodePointList(const std::string& field) {
    std::vector<std::uint32_t> out;
    std::size_t i = 0;
    while (i < field.size()) {
        std::size_t end = field.find(' ', i);
        if (end == std::string::npos) end = field.size();
        std::uint32_t cp = 0;
        if (ParseHex(std::string_view(field).substr(i, end - i), cp)) out.push_back(cp);
        i = end + 1;
    }
    return out;
}

void CUnihanTable::Close() {
    m_File.Close();
    m_arrBytes.clear();
    m_bFromBytes = false;
    m_bOpen = false;
    m_strVersion.clear();
    m_arrBlocks.clear();
    m_arrRadicals.clear();
    m_arrLines.clear();
}

bool CUnihanTable::Open(const std::string& path) {
    Close();
    m_strPath = path;
    if (!m_File.Open(path)) {
        m_strProblem = "文字表 " + path + " が開けません。";
        return false;
    }
    return Parse();
}

bool CUnihanTable::OpenBytes(const std::string& bytes) {
    Close();
    m_strPath.clear();
    m_arrBytes.assign(bytes.begin(), bytes.end());
    m_bFromBytes = true;
    return Parse();
}

std::string_view CUnihanTable::Bytes() const {
    if (m_bFromBytes) return std::string_view(m_arrBytes.data(), m_arrBytes.size());
    return std::string_view(reinterpret_cast<const char*>(m_File.data()), m_File.size());
}

std::string_view CUnihanTable::LineAt(std::size_t i) const {
    const std::string_view bytes = Bytes();
    const std::size_t start = m_arrLines[i].second;
    const std::size_t end = bytes.find('\n', start);
    return bytes.substr(start, (end == std::string_view::npos ? bytes.size() : end) - start);
}

bool CUnihanTable::Parse() {
    const std::string_view bytes = Bytes();
    const std::string where = m_strPath.empty() ? std::string("文字表") : "文字表 " + m_strPath;
    const std::size_t magic = std::strlen(kUnihanTableMagic);
    if (bytes.size() < magic || bytes.substr(0, magic) != kUnihanTableMagic ||
        (bytes.size() > magic && bytes[magic] != '\n' && bytes[magic] != '\r')) {
        m_strProblem = where + " は文字表の形式ではありません。";
        Close();
        return false;
    }
    std::size_t pos = bytes.find('\n');
    std::uint32_t previous = 0;
    bool anyData = false;
    while (pos != std::string_view::npos && pos + 1 < bytes.size()) {
        const std::size_t start = pos + 1;
        pos = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, (pos == std::string_view::npos ? bytes.size() : pos) - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::size_t tab = line.find('\t');
        const std::string_view tag = line.substr(0, tab);
        // Header tags first: "block" starts with a hex digit too.
        if (tag != "unicode" && tag != "block" && tag != "radical") {
            std::uint32_t cp = 0;
            // A line that does not start with a code point, or breaks the
            // order, would make the binary search miss: leave it out.
            if (tab == std::string_view::npos || !ParseHex(line.substr(0, tab), cp) || (anyData && cp <= previous))
                continue;
            if (start > 0xFFFFFFFFu) break;
            m_arrLines.emplace_back(cp, static_cast<std::uint32_t>(start));
            previous = cp;
            anyData = true;
            continue;
        }
        const std::vector<std::string_view> f = SplitTabs(line);
        if (f[0] == "unicode" && f.size() >= 2) {
            m_strVersion = std::string(f[1]);
        } else if (f[0] == "block" && f.size() >= 4) {
            UnicodeBlock b;
            if (ParseHex(f[1], b.first) && ParseHex(f[2], b.last) && b.first <= b.last) {
                b.name = std::string(f[3]);
                m_arrBlocks.push_back(std::move(b));
            }
        } else if (f[0] == "radical" && f.size() >= 4) {
            CjkRadical r;
            r.number = std::string(f[1]);
            if (ParseHex(f[2], r.radical) && ParseHex(f[3], r.unified)) m_arrRadicals.push_back(std::move(r));
        }
    }
    if (m_arrLines.empty()) {
        m_strProblem = where + " に文字のデータがありません。";
        Close();
        return false;
    }
    m_strProblem.clear();
    m_bOpen = true;
    return true;
}

bool CUnihanTable::Lookup(std::uint32_t cp, UnihanEntry& entry) const {
    if (!m_bOpen) return false;
    const auto it = std::lower_bound(m_arrLines.begin(), m_arrLines.end(), cp,
                                     [](const std::pair<std::uint32_t, std::uint32_t>& l, std::uint32_t v) {
                                         return l.first < v;
                                     });
    if (it == m_arrLines.end() || it->first != cp) return false;
    std::string_view line = LineAt(static_cast<std::size_t>(it - m_arrLines.begin()));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::vector<std::string_view> f = SplitTabs(line);
    // A line short of fields is damaged; one with more (a later layout's
    // additions) keeps the fields this reader knows.
    if (f.size() < 1 + static_cast<std::size_t>(kUnihanFieldCount)) return false;
    entry.cp = cp;
    for (int i = 0; i < kUnihanFieldCount; ++i)
        entry.fields[static_cast<std::size_t>(i)] = std::string(f[static_cast<std::size_t>(i) + 1]);
    return true;
}

const UnicodeBlock* CUnihanTable::BlockOf(std::uint32_t cp) const {
    for (const UnicodeBlock& b : m_arrBlocks)
        if (cp >= b.first && cp <= b.last) return &b;
    return nullptr;
}

const CjkRadical* CUnihanTable::Radical(const std::string& number) const {
    for (const CjkRadical& r : m_arrRadicals)
        if (r.number == number) return &r;
    return nullptr;
}

}  // namespace koten
