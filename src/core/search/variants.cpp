#include "core/search/variants.h"

#include <algorithm>
#include <array>

#include "core/common/mapped_file.h"
#include "core/common/paths.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

namespace koten {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// The value of each byte as a hex digit; 16 for any other byte.
constexpr std::array<std::uint8_t, 256> kHexDigit = [] {
    std::array<std::uint8_t, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const int d = HexValue(static_cast<char>(c));
        t[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(d < 0 ? 16 : d);
    }
    return t;
}();

// buckets: a power of two.
std::uint32_t Bucket(std::uint32_t cp, std::size_t buckets) {
    std::uint32_t h = cp * 0x9E3779B1u;
    h ^= h >> 16;
    return h & static_cast<std::uint32_t>(buckets - 1);
}

// One token read like strtoul(token, nullptr, 16) with a 32-bit unsigned
// long: white space, a sign (minus negates modulo 2^32), an optional 0x,
// hex digits up to the first other byte; overflow gives 0xFFFFFFFF and no
// digits give 0.
std::uint32_t ParseHexToken(const char* s, std::size_t begin, std::size_t end) {
    std::size_t i = begin;
    while (i < end && IsSpace(s[i])) ++i;
    bool negative = false;
    if (i < end && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    // "0x" counts as a prefix only when a hex digit follows; otherwise the
    // "0" is the number and reading stops at the "x".
    if (i + 2 < end && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X') && HexValue(s[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool any = false, overflow = false;
    for (; i < end; ++i) {
        const int d = HexValue(s[i]);
        if (d < 0) break;
        any = true;
        value = value * 16 + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFull) {
            overflow = true;
            value = 0xFFFFFFFFull;
        }
    }
    if (!any) return 0;
    if (overflow) return 0xFFFFFFFFu;
    const auto v = static_cast<std::uint32_t>(value);
    return negative ? static_cast<std::uint32_t>(0u - v) : v;
}

}  // namespace

bool CVariantTable::LoadVariantTable(const std::string& dir) {
    Clear();
    const std::string path = JoinPath(dir, kVariantTableFile);
    // Parsed from a mapping: a copy would cost a fresh page of memory for
    // each page of the file.
    CMappedFile file;
    if (file.Open(path)) {
        Parse(reinterpret_cast<const char*>(file.data()), file.size());
        return true;
    }
    std::string bytes;  // not mappable (a pipe, say)
    if (!ReadWholeFile(path, bytes)) return false;
    LoadFromBytes(bytes);
    return true;
}

void CVariantTable::Clear() {
    m_arrMembers.clear();
    m_arrGroupEnd.clear();
    m_arrBucket.clear();
    m_arrNext.clear();
    m_bLoaded = false;
}

void CVariantTable::LoadFromBytes(const std::string& bytes) { Parse(bytes.data(), bytes.size()); }

void CVariantTable::Parse(const char* text, std::size_t size) {
    Clear();
    m_bLoaded = true;
    // A line is a group, its tokens end at "," or the line's end; empty
    // tokens are skipped and a line without tokens makes no group. The
    // separators bound the members and the lines the groups, so that every
    // array is allocated once, in one pass over the text.
    std::size_t commas = 0, lines = 1;
    for (std::size_t i = 0; i < size; ++i) {
        commas += text[i] == ',';
        lines += text[i] == '\n';
    }
    m_arrMembers.reserve(commas + lines);
    m_arrGroupEnd.reserve(lines);
    // A token of one to eight hex digits and nothing else (every token of
    // a table the build writes) is read here; any other goes to
    // ParseHexToken, which reads it as strtoul would.
    std::size_t tokenStart = 0, lineMembers = 0;
    std::uint32_t value = 0;
    bool plain = true;
    for (std::size_t i = 0; i <= size; ++i) {
        const char c = i < size ? text[i] : '\n';
        const std::uint8_t digit = kHexDigit[static_cast<unsigned char>(c)];
        if (digit < 16) {
            value = value << 4 | digit;
            continue;
        }
        if (c != ',' && c != '\n') {
            plain = false;
            continue;
        }
        if (i > tokenStart) {
            m_arrMembers.push_back(plain && i - tokenStart <= 8 ? value : ParseHexToken(text, tokenStart, i));
            ++lineMembers;
        }
        tokenStart = i + 1;
        value = 0;
        plain = true;
        if (c == '\n' && lineMembers) {
            m_arrGroupEnd.push_back(static_cast<std::uint32_t>(m_arrMembers.size()));
            lineMembers = 0;
        }
    }
    if (m_arrMembers.empty()) return;
    std::size_t buckets = 1;
    while (buckets < m_arrMembers.size() / 2) buckets *= 2;
    m_arrBucket.assign(buckets, kNone);
    m_arrNext.resize(m_arrMembers.size());
    // From the back, so that each chain ascends.
    for (std::size_t i = m_arrMembers.size(); i-- > 0;) {
        std::uint32_t& head = m_arrBucket[Bucket(m_arrMembers[i], buckets)];
        m_arrNext[i] = head;
        head = static_cast<std::uint32_t>(i);
    }
}

std::size_t CVariantTable::FirstMember(std::uint32_t cp) const {
    if (m_arrBucket.empty()) return std::string::npos;
    for (std::uint32_t i = m_arrBucket[Bucket(cp, m_arrBucket.size())]; i != kNone; i = m_arrNext[i])
        if (m_arrMembers[i] == cp) return i;
    return std::string::npos;
}

std::size_t CVariantTable::GroupOfMember(std::size_t member) const {
    return static_cast<std::size_t>(
        std::upper_bound(m_arrGroupEnd.begin(), m_arrGroupEnd.end(), static_cast<std::uint32_t>(member)) -
        m_arrGroupEnd.begin());
}

bool CVariantTable::FindVariantGroup(std::uint32_t cp, std::int32_t& slot) const {
    const std::size_t member = FirstMember(cp);
    if (member == std::string::npos) return false;
    slot = kFirstVariantSlot + static_cast<std::int32_t>(GroupOfMember(member));
    return true;
}

std::vector<std::uint32_t> CVariantTable::GetVariantGroup(std::uint32_t cp) const {
    const std::size_t member = FirstMember(cp);
    if (member == std::string::npos) return {cp};
    const std::size_t g = GroupOfMember(member);
    return std::vector<std::uint32_t>(m_arrMembers.begin() + (g ? m_arrGroupEnd[g - 1] : 0),
                                      m_arrMembers.begin() + m_arrGroupEnd[g]);
}

std::vector<CVariantTable::Group> CVariantTable::Groups() const {
    std::vector<Group> groups;
    groups.reserve(m_arrGroupEnd.size());
    std::uint32_t begin = 0;
    for (const std::uint32_t end : m_arrGroupEnd) {
        groups.emplace_back(m_arrMembers.begin() + begin, m_arrMembers.begin() + end);
        begin = end;
    }
    return groups;
}

std::vector<std::u16string> CVariantTable::ExpandVariants(const std::u16string& query) const {
    // Characters of the query, surrogate pairs combined.
    std::vector<std::vector<std::uint32_t>> alternatives;
    for (std::size_t i = 0; i < query.size();) {
        std::uint32_t cp = 0;
        i += DecodeUtf16(query, i, cp);
        alternatives.push_back(GetVariantGroup(cp));
    }
    // An odometer over the alternatives: the last character turns fastest.
    std::vector<std::u16string> forms;
    std::vector<std::size_t> pick(alternatives.size(), 0);
    for (;;) {
        std::u16string form;
        for (std::size_t k = 0; k < alternatives.size(); ++k) AppendUtf16(form, alternatives[k][pick[k]]);
        forms.push_back(std::move(form));
        if (forms.size() == kMaxVariantForms) return forms;
        std::size_t k = alternatives.size();
        while (k > 0) {
            --k;
            if (++pick[k] < alternatives[k].size()) break;
            pick[k] = 0;
            if (k == 0) return forms;
        }
        if (alternatives.empty()) return forms;
    }
}

}  // namespace koten
