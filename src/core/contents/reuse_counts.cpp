/*
 * Reads, looks up and writes counts per page kept as tab-separated text. Load fetches the bytes
 * and hands them to LoadFromBytes, which checks line by line into local variables; the members are
 * filled once the last line has passed, and a refusal resets the object. Count is a binary search
 * and rests on the ascending order the parser enforces. ReuseCountsBytes writes the same layout
 * from one count per page.
 */
#include "core/contents/reuse_counts.h"

#include <algorithm>
#include <cerrno>

#include "core/common/paths.h"
#include "core/common/read_file.h"
#include "core/common/tab_fields.h"

namespace koten {

namespace {

// A decimal number of up to ten digits without sign or leading zeros.
bool ParseNumber(std::string_view s, std::uint64_t max, std::uint64_t& out) {
    // Ten digits reach at most 9999999999, which 64 bits hold, so the value cannot wrap before it
    // is compared with max. A lone "0" passes, "07" does not.
    if (s.empty() || s.size() > 10 || (s.size() > 1 && s[0] == '0')) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        out = out * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return out <= max;
}

}  // namespace

bool CReuseCounts::Load(const std::string& dir, std::string* error) {
    const std::string path = JoinPath(dir, kReuseFileName);
    std::string bytes;
    if (error) error->clear();
    int errorNumber = 0;
    if (!ReadWholeFile(path, bytes, &errorNumber)) {
        *this = CReuseCounts{};
        // An absent file leaves error empty, which is how a caller tells it from an unreadable
        // one.
        if (error && errorNumber != ENOENT) *error = path + ": cannot be read";
        return false;
    }
    if (!LoadFromBytes(bytes, error)) {
        if (error) *error = path + ": " + *error;
        return false;
    }
    return true;
}

bool CReuseCounts::LoadFromBytes(const std::string& bytes, std::string* error) {
    *this = CReuseCounts{};
    std::size_t lineNo = 0;
    const auto fail = [&](const std::string& why) {
        *this = CReuseCounts{};
        if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    ReuseCountsHeader header;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> counts;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t lf = bytes.find('\n', at);
        if (lf == std::string::npos) {
            lineNo++;
            return fail("the last line has no line end (a cut file?)");
        }
        const std::string line = bytes.substr(at, lf - at);
        at = lf + 1;
        ++lineNo;
        const std::vector<std::string_view> f = SplitTabs(line);
        std::uint64_t a = 0, b = 0;
        if (lineNo == 1) {
            if (f.size() != 4 || f[0] != "koten reuse 1") return fail("not a reuse count file of version 1");
            if (!ParseNumber(f[1], UINT32_MAX, a) || a == 0) return fail("bad page count");
            if (!ParseNumber(f[2], 1000000, b) || b == 0) return fail("bad minimum");
            if (f[3] != "folded" && f[3] != "as typed") return fail("variants must be \"folded\" or \"as typed\"");
            header.pages = static_cast<std::uint32_t>(a);
            header.minShared = static_cast<std::int32_t>(b);
            header.foldVariants = f[3] == "folded";
            continue;
        }
        if (f.size() != 2) return fail("expected a page and a count");
        if (!ParseNumber(f[0], header.pages - 1u, a)) return fail("bad page (pages are 0 to " + std::to_string(header.pages - 1) + ")");
        if (!ParseNumber(f[1], UINT32_MAX, b) || b == 0) return fail("bad count");
        // Equal pages are refused too, so Count finds at most one entry for a page.
        if (!counts.empty() && a <= counts.back().first) return fail("pages out of order");
        counts.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)});
    }
    if (lineNo == 0) return fail("empty file");
    m_bLoaded = true;
    m_Header = header;
    m_Counts = std::move(counts);
    return true;
}

std::uint32_t CReuseCounts::Count(std::uint32_t doc) const {
    // Stored counts are at least 1, so (doc, 0) sorts just before doc's own entry. The search
    // lands on that entry or, if doc has none, on the next listed page or the end.
    const auto it = std::lower_bound(m_Counts.begin(), m_Counts.end(), std::make_pair(doc, std::uint32_t{0}));
    return it != m_Counts.end() && it->first == doc ? it->second : 0;
}

std::string ReuseCountsBytes(const ReuseCountsHeader& header, const std::vector<std::uint32_t>& counts) {
    std::string out = "koten reuse 1\t" + std::to_string(header.pages) + "\t" + std::to_string(header.minShared) + "\t" +
                      (header.foldVariants ? "folded" : "as typed") + "\n";
    // Zero counts and entries past header.pages are left out, as LoadFromBytes would refuse them.
    for (std::size_t d = 0; d < counts.size() && d < header.pages; ++d)
        if (counts[d] > 0) out += std::to_string(d) + "\t" + std::to_string(counts[d]) + "\n";
    return out;
}

}  // namespace koten
