#include "core/search/variants.h"

#include "core/common/paths.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

namespace koten {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One token read like strtoul(token, nullptr, 16) with a 32-bit unsigned
// long: white space, a sign (minus negates modulo 2^32), an optional 0x,
// hex digits up to the first other byte; overflow gives 0xFFFFFFFF and no
// digits give 0.
std::uint32_t ParseHexToken(const std::string& s, std::size_t begin, std::size_t end) {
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
    std::string bytes;
    if (!ReadWholeFile(JoinPath(dir, kVariantTableFile), bytes)) return false;
    LoadFromBytes(bytes);
    return true;
}

void CVariantTable::LoadFromBytes(const std::string& bytes) {
    m_VariantGroups.clear();
    m_mapGroupOf.clear();
    m_bLoaded = true;
    std::size_t lineStart = 0;
    while (lineStart <= bytes.size()) {
        std::size_t lineEnd = bytes.find('\n', lineStart);
        if (lineEnd == std::string::npos) lineEnd = bytes.size();
        Group group;
        std::size_t tokenStart = lineStart;
        while (tokenStart < lineEnd) {
            std::size_t tokenEnd = bytes.find(',', tokenStart);
            if (tokenEnd == std::string::npos || tokenEnd > lineEnd) tokenEnd = lineEnd;
            if (tokenEnd > tokenStart) group.push_back(ParseHexToken(bytes, tokenStart, tokenEnd));
            tokenStart = tokenEnd + 1;
        }
        if (!group.empty()) {
            for (const std::uint32_t member : group) m_mapGroupOf.emplace(member, m_VariantGroups.size());
            m_VariantGroups.push_back(std::move(group));
        }
        lineStart = lineEnd + 1;
    }
}

bool CVariantTable::FindVariantGroup(std::uint32_t cp, std::int32_t& slot) const {
    const auto it = m_mapGroupOf.find(cp);
    if (it == m_mapGroupOf.end()) return false;
    slot = kFirstVariantSlot + static_cast<std::int32_t>(it->second);
    return true;
}

std::vector<std::uint32_t> CVariantTable::GetVariantGroup(std::uint32_t cp) const {
    const auto it = m_mapGroupOf.find(cp);
    return it == m_mapGroupOf.end() ? std::vector<std::uint32_t>{cp} : m_VariantGroups[it->second];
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
