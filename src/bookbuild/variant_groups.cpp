/*
 * Gathers characters that the conversion tables call variants of each other into groups, using a
 * union-find forest indexed by code point. LoadVariantGroups first reads every table present and
 * marks the fan-outs, the characters that a reducing table maps to several others. Only then does
 * AddTable link keys to values, because a link cannot be taken back once two groups have merged.
 * Groups finally reads the forest out as sorted lists.
 */
#include "bookbuild/variant_groups.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "core/common/read_file.h"
#include "core/common/utf.h"
#include "core/search/variants.h"

namespace koten::build {

namespace {

// The single code point of s, or 0 when s is empty or holds more than one.
std::uint32_t SingleCodePoint(const std::string& s) {
    const std::u16string u = Utf8ToUtf16(s);
    if (u.empty()) return 0;
    std::uint32_t cp = 0;
    // One character may take two UTF-16 units, so the test is whether decoding once uses up the
    // string, not whether its length is 1.
    if (DecodeUtf16(u, 0, cp) != u.size()) return 0;
    return cp >= 0xD800 && cp <= 0xDFFF ? 0 : cp;  // an unpaired surrogate is no character
}

}  // namespace

const std::vector<std::string>& VariantTableNames() {
    static const std::vector<std::string> names = {
        "STCharacters.txt", "TSCharacters.txt", "JPVariants.txt",    "JPVariantsRev.txt", "JPShinjitaiCharacters.txt",
        "TWVariants.txt",   "TWVariantsRev.txt", "HKVariants.txt",   "HKVariantsRev.txt"};
    return names;
}

// In these tables a key with several values stands for characters that are distinct elsewhere.
// With a row "发", tab, "發 髮", linking 发 to both would put 發 and 髮 into one group.
bool IsReducingTable(const std::string& name) {
    return name == "STCharacters.txt" || name == "JPShinjitaiCharacters.txt";
}

namespace {

// Calls fn(key, values) for each line whose key is a single character,
// values being the line's single-character values; false with the line
// number on a line that is not UTF-8.
template <typename Fn>
bool ForEachEntry(const std::string& text, const std::string& file, std::string* error, Fn fn) {
    std::size_t lineNo = 0;
    std::size_t start = 0;
    std::vector<std::uint32_t> values;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!IsValidUtf8(line)) {
            if (error) *error = file + ": line " + std::to_string(lineNo) + " is not valid UTF-8";
            return false;
        }
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::uint32_t key = SingleCodePoint(line.substr(0, tab));
        if (!key) continue;
        values.clear();
        std::istringstream in(line.substr(tab + 1));
        std::string v;
        while (in >> v) {
            const std::uint32_t cp = SingleCodePoint(v);
            // Repeats are dropped because MarkFanOuts counts distinct values: "B B" is one value,
            // not a fan-out. The key itself does count when listed among its values.
            if (cp && std::find(values.begin(), values.end(), cp) == values.end()) values.push_back(cp);
        }
        fn(key, values);
    }
    return true;
}

}  // namespace

void CVariantGrouper::MarkFanOuts(const std::string& text) {
    // The result is ignored here since AddTable later reads the same text and reports a bad line
    // with its file name.
    ForEachEntry(text, std::string(), nullptr, [this](std::uint32_t key, const std::vector<std::uint32_t>& values) {
        if (values.size() < 2) return;
        if (key >= m_FanOut.size()) m_FanOut.resize(key + 1, false);
        m_FanOut[key] = true;
    });
}

std::uint32_t CVariantGrouper::Find(std::uint32_t cp) const {
    // A code point beyond the array has never been linked and is its own root.
    if (cp >= m_Parent.size()) return cp;
    std::uint32_t root = cp;
    while (m_Parent[root] != root) root = m_Parent[root];
    while (m_Parent[cp] != root) {  // path compression
        const std::uint32_t next = m_Parent[cp];
        m_Parent[cp] = root;
        cp = next;
    }
    return root;
}

void CVariantGrouper::Link(std::uint32_t a, std::uint32_t b) {
    if (a == b) return;
    const std::uint32_t top = std::max(a, b);
    if (top >= m_Parent.size()) {
        const std::size_t old = m_Parent.size();
        m_Parent.resize(top + 1);
        // New entries start as their own roots; Find relies on this to end its walk.
        for (std::size_t i = old; i < m_Parent.size(); ++i) m_Parent[i] = static_cast<std::uint32_t>(i);
    }
    const std::uint32_t ra = Find(a), rb = Find(b);
    // The smaller root wins. After Link(5, 9) and Link(3, 9) the roots compared are 3 and 5, so 5
    // goes under 3 and the group {3, 5, 9} has the root 3.
    if (ra != rb) m_Parent[std::max(ra, rb)] = std::min(ra, rb);
    ++m_nLinks;
}

bool CVariantGrouper::AddTable(const std::string& text, const std::string& file, std::string* error) {
    return ForEachEntry(text, file, error, [this](std::uint32_t key, const std::vector<std::uint32_t>& values) {
        // A fan-out key loses its whole row, a fan-out value only its own link.
        if (IsFanOut(key)) return;
        for (const std::uint32_t cp : values)
            if (!IsFanOut(cp)) Link(key, cp);
    });
}

std::vector<std::vector<std::uint32_t>> CVariantGrouper::Groups() const {
    // A root is the smallest member of its group (Link keeps it so), so
    // visiting code points in order collects each group's members ascending,
    // its root first.
    std::vector<std::int32_t> groupOfRoot(m_Parent.size(), -1);
    std::vector<std::vector<std::uint32_t>> groups;
    for (std::uint32_t cp = 0; cp < m_Parent.size(); ++cp) {
        const std::uint32_t root = Find(cp);
        // A group is opened by its first member other than the root, so a character without
        // variants makes no group.
        if (root == cp) continue;
        if (groupOfRoot[root] < 0) {
            groupOfRoot[root] = static_cast<std::int32_t>(groups.size());
            groups.push_back({root});
        }
        groups[static_cast<std::size_t>(groupOfRoot[root])].push_back(cp);
    }
    // Groups were opened in the order of their second members: {5, 6} is opened at 6, before {3,
    // 9} at 9, and the sort swaps them.
    std::sort(groups.begin(), groups.end());  // by smallest member
    return groups;
}

bool LoadVariantGroups(const std::string& dir, std::vector<std::vector<std::uint32_t>>& groups,
                       std::vector<std::string>& used, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        if (error) *error = "variant tables: " + dir + " is not a folder";
        return false;
    }
    CVariantGrouper grouper;
    used.clear();
    std::vector<std::pair<std::string, std::string>> texts;  // path, text: a few MB in all
    for (const auto& name : VariantTableNames()) {
        const fs::path path = fs::path(dir) / name;
        // Any subset of the tables will do; used tells the caller which were found.
        if (!fs::exists(path, ec)) continue;
        std::string text;
        if (!ReadWholeFile(path.string(), text)) {
            if (error) *error = "cannot read " + path.string();
            return false;
        }
        if (IsReducingTable(name)) grouper.MarkFanOuts(text);
        texts.emplace_back(path.string(), std::move(text));
        used.push_back(name);
    }
    for (const auto& t : texts)
        if (!grouper.AddTable(t.second, t.first, error)) return false;
    if (used.empty()) {
        if (error) {
            *error = "variant tables: " + dir + " holds none of";
            for (const auto& name : VariantTableNames()) *error += " " + name;
            *error += " (dump them with: opencc_dict -i X.ocd2 -o X.txt -f ocd2 -t text)";
        }
        return false;
    }
    // Written before the limit is checked, so after a false return the caller must not use groups.
    groups = grouper.Groups();
    if (groups.size() > static_cast<std::size_t>(kMaxVariantGroups)) {
        if (error)
            *error = "variant tables give " + std::to_string(groups.size()) + " groups, more than the " +
                     std::to_string(kMaxVariantGroups) + " that have a term slot";
        return false;
    }
    return true;
}

}  // namespace koten::build
