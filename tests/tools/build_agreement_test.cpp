// The index and the hit marker agree: for a keyword made only of characters
// with a term slot, without wildcards and without self-overlap, the hit
// count the search reports for a document equals the number of marks on its
// composed page, for each of the three targets. Checked on a generated book
// (always) and on the default book when it has been built beside koten-tool.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/search/index.h"
#include "support/temp_dir.h"

namespace koten {
namespace {

namespace fs = std::filesystem;

// The search targets, each opening its own index and marking its own runs.
struct Target {
    SearchTarget target;
    const char* name;
};
constexpr Target kTargets[] = {{SearchTarget::kWhole, "whole"}, {SearchTarget::kMain, "main text"},
                               {SearchTarget::kNotes, "annotations"}};

bool Usable(std::uint32_t cp) { return CIndex::CharToTermSlot(cp) >= 0 && cp != 0xFF1F; }

// True when a proper prefix of k equals a proper suffix (occurrences could
// overlap, which the marker counts once and the index twice).
bool SelfOverlaps(const std::u32string& k) {
    for (std::size_t n = 1; n < k.size(); ++n)
        if (k.compare(0, n, k, k.size() - n, n) == 0) return true;
    return false;
}

std::u32string ToU32(const std::string& utf8) {
    const std::u16string u = Utf8ToUtf16(utf8);
    std::u32string out;
    for (std::size_t i = 0; i < u.size(); ++i) {
        if (u[i] >= 0xD800 && u[i] <= 0xDBFF && i + 1 < u.size()) {
            out.push_back(0x10000 + ((static_cast<std::uint32_t>(u[i]) - 0xD800) << 10) + (u[i + 1] - 0xDC00u));
            ++i;
        } else {
            out.push_back(u[i]);
        }
    }
    return out;
}

std::string FromU32(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}

// Random keywords of 1 to 4 usable characters drawn from the texts.
std::vector<std::string> DrawKeywords(const std::vector<std::string>& texts, std::size_t count, std::mt19937& rng) {
    std::vector<std::string> out;
    for (int attempts = 0; out.size() < count && attempts < 100000; ++attempts) {
        const std::u32string t = ToU32(texts[rng() % texts.size()]);
        if (t.empty()) continue;
        const std::size_t at = rng() % t.size();
        const std::size_t len = 1 + rng() % 4;
        if (at + len > t.size()) continue;
        const std::u32string k = t.substr(at, len);
        bool ok = !SelfOverlaps(k);
        for (char32_t c : k) ok = ok && Usable(c);
        if (ok) out.push_back(FromU32(k));
    }
    return out;
}

// Compares the search's hit counts with the marks of the composed pages of
// the given documents (and of every document the search found).
void CheckAgreement(const std::string& dir, const std::vector<std::string>& keywords,
                    const std::vector<std::uint32_t>& alsoDocs, std::size_t maxFoundDocs) {
    for (const Target& t : kTargets) {
        CIndex index;
        ASSERT_TRUE(index.Open(dir, "Index", t.target)) << dir;
        for (const std::string& k : keywords) {
            std::u16string q = Utf8ToUtf16(k);
            index.SearchAnd(q, true, false);
            std::map<std::uint32_t, std::uint32_t> hits;
            for (std::size_t i = 0; i < index.GetResultDocs().size(); ++i)
                hits[index.GetResultDocs()[i]] = index.GetResultHits()[i];
            std::vector<std::uint32_t> docs = alsoDocs;
            for (const auto& [doc, n] : hits) {
                (void)n;
                if (docs.size() >= alsoDocs.size() + maxFoundDocs) break;
                docs.push_back(doc);
            }
            for (std::uint32_t doc : docs) {
                std::string page;
                const int marks = index.MakeResultPage(doc, page, Utf8ToUtf16(k), t.target, false);
                const auto it = hits.find(doc);
                ASSERT_EQ(marks, static_cast<int>(it == hits.end() ? 0 : it->second))
                    << "keyword " << k << ", document " << doc << ", target " << t.name;
            }
        }
    }
}

void WriteFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f << bytes;
}

TEST(BuildAgreement, SearchHitsEqualPageMarksOnAGeneratedBook) {
    // A small alphabet makes repeated keywords likely; punctuation with and
    // without a term slot, variant members, a character beyond the BMP, and
    // characters HTML must escape all sit between them.
    const std::vector<std::string> alphabet = {"天", "地", "人", "日", "月", "国", "國", "学", "學", "之", "子",
                                               "曰", "𠀋", "，", "。", "、", "<", "&", " ", "ア", "い"};
    std::mt19937 rng(20260);
    auto phrase = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += alphabet[rng() % alphabet.size()];
        return s;
    };
    test::TempDir tmp;
    std::vector<std::string> texts;
    for (int v = 0; v < 6; ++v) {
        std::string volume;
        for (int b = 0; b < 40; ++b) {
            const int kind = static_cast<int>(rng() % 5);
            std::string line = phrase(3 + static_cast<int>(rng() % 30));
            texts.push_back(line);
            if (kind == 0) {
                volume += "# " + line + "\n";
            } else if (kind == 1) {
                volume += "> " + line + "\n\n";
            } else if (kind == 2) {
                const std::string note = phrase(2 + static_cast<int>(rng() % 8));
                texts.push_back(note);
                volume += line + "{" + note + "}" + phrase(5) + "\n\n";
            } else {
                for (int l = 0; l < 4; ++l) volume += phrase(7) + "\n";
                volume += "\n";
            }
        }
        WriteFile(fs::path(tmp.path()) / "src/部/書" / ("卷" + std::to_string(v) + ".txt"), volume);
    }
    WriteFile(fs::path(tmp.path()) / "occ/STCharacters.txt", "国\t國\n学\t學\n");
    const std::string book = tmp.File("book");
    const std::string cmd = std::string("'") + KOTEN_TOOL_PATH + "' build --from text '" + tmp.File("src") +
                            "' --variants '" + tmp.File("occ") + "' --out '" + book + "' >/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);

    std::vector<std::uint32_t> allDocs;
    {
        CIndex index;
        ASSERT_TRUE(index.Open(book, "Index", SearchTarget::kWhole));
        for (std::uint32_t d = 0; d < index.FileList().GetRecordCount(); ++d) allDocs.push_back(d);
    }
    ASSERT_GT(allDocs.size(), 6u);
    CheckAgreement(book, DrawKeywords(texts, 120, rng), allDocs, 0);
}

// Text of the runs between tags of a stored page, entities left as they are.
std::vector<std::string> TextRuns(const std::string& html) {
    std::vector<std::string> out;
    std::string cur;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            cur.push_back(c);
        }
    }
    return out;
}

TEST(BuildAgreement, SearchHitsEqualPageMarksOnTheDefaultBook) {
    const std::string dir = fs::path(KOTEN_TOOL_PATH).parent_path().string();
    if (!fs::exists(dir + "/vesk.dir") || !fs::exists(dir + "/Index-idx.m"))
        GTEST_SKIP() << "no default book beside koten-tool (scripts/dataset builds it)";
    CIndex index;
    ASSERT_TRUE(index.Open(dir, "Index", SearchTarget::kWhole));
    const std::uint32_t docs = index.FileList().GetRecordCount();
    ASSERT_GT(docs, 0u);
    std::mt19937 rng(7);
    std::vector<std::string> texts;
    std::vector<std::uint32_t> sample;
    for (int i = 0; i < 40; ++i) {
        const std::uint32_t d = static_cast<std::uint32_t>(rng() % docs);
        sample.push_back(d);
        std::string html;
        ASSERT_TRUE(index.ReadText(d, html));
        for (auto& run : TextRuns(html)) texts.push_back(run);
    }
    index.Close();
    CheckAgreement(dir, DrawKeywords(texts, 150, rng), std::vector<std::uint32_t>(sample.begin(), sample.begin() + 5),
                   40);
}

}  // namespace
}  // namespace koten
