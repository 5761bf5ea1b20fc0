// Search latency on a real book: the index is opened once per target and a
// fixed set of queries runs against it (AND or OR, hit counts on, variant
// folding on or off), each repeated; the table at the end gives the median
// and 99th percentile of single searches and, for the queries it can
// answer, the same for SQLite FTS5 with the trigram tokenizer over the same
// page texts, with the ratio FTS5 / koten. FTS5 answers phrases of three or
// more characters from its index; shorter keywords, wildcards, AND and OR
// it can only answer with LIKE, which scans every page (timed a few times).
//
// Before timing, every query's documents and hit counts are summarised
// (count, total hits, a hash over the result set in order); with
// KOTEN_RESULTS=FILE the summary is compared with FILE when it exists (the
// program fails on any difference: an engine change altered a result) and
// written to FILE when it does not.
//
//   query_bench [benchmark flags]
//   KOTEN_DATA=DIR      the book (default: the folder of the executable)
//   KOTEN_FTS_DB=PATH   the FTS5 database of that book, built there when
//                       missing (default: a temporary file, removed at exit)
//   KOTEN_FTS=0         no FTS5 at all; KOTEN_FTS_SCANS=0 no LIKE scans
//   KOTEN_RESULTS=FILE  the result summary to compare with or to write
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/search/index.h"

namespace {

enum class FtsKind { kNone, kMatch, kLike };

struct QuerySpec {
    const char* name;   // as the table shows it
    const char* query;  // keywords separated by spaces
    bool useOr;
    bool fold;
    int kind;  // index kind: 0 whole, 1 annotations, 2 main text
    FtsKind fts;
    // WHERE clause: kMatch over the FTS5 table p(body); kLike over its
    // content table p_content(id, c0), a scan of every page's text (the
    // trigram index answers no pattern without three characters in a row).
    const char* ftsWhere;
};

// The fixed query set.
const QuerySpec kQueries[] = {
    {"之", "之", false, false, 0, FtsKind::kLike, "c0 LIKE '%之%'"},
    {"人", "人", false, false, 0, FtsKind::kLike, "c0 LIKE '%人%'"},
    {"明月", "明月", false, false, 0, FtsKind::kLike, "c0 LIKE '%明月%'"},
    {"不可以", "不可以", false, false, 0, FtsKind::kMatch, "p MATCH '\"不可以\"'"},
    {"不知何處", "不知何處", false, false, 0, FtsKind::kMatch, "p MATCH '\"不知何處\"'"},
    {"九月九日登慈恩寺浮圖", "九月九日登慈恩寺浮圖", false, false, 0, FtsKind::kMatch,
     "p MATCH '\"九月九日登慈恩寺浮圖\"'"},
    {"明?月", "明?月", false, false, 0, FtsKind::kLike, "c0 LIKE '%明_月%'"},
    {"明？月", "明？月", false, false, 0, FtsKind::kNone, ""},
    {"白*雲", "白*雲", false, false, 0, FtsKind::kNone, ""},
    {"不 人 (AND)", "不 人", false, false, 0, FtsKind::kLike, "c0 LIKE '%不%' AND c0 LIKE '%人%'"},
    {"花 月 (OR)", "花 月", true, false, 0, FtsKind::kLike, "c0 LIKE '%花%' OR c0 LIKE '%月%'"},
    {"山 水 風 雲 月 (OR)", "山 水 風 雲 月", true, false, 0, FtsKind::kNone, ""},
    {"春*風", "春*風", false, false, 0, FtsKind::kNone, ""},
    {"春*風 folded", "春*風", false, true, 0, FtsKind::kNone, ""},
    {"国 folded", "国", false, true, 0, FtsKind::kNone, ""},
    {"国", "国", false, false, 0, FtsKind::kNone, ""},
    {"不可以 folded", "不可以", false, true, 0, FtsKind::kNone, ""},
    {"之, main text", "之", false, false, 2, FtsKind::kNone, ""},
    {"之, notes", "之", false, false, 1, FtsKind::kNone, ""},
    {"明月, notes", "明月", false, false, 1, FtsKind::kNone, ""},
};

std::string g_strDir;
std::unique_ptr<koten::CIndex> g_Index[3];
sqlite3* g_pDb = nullptr;
std::map<std::string, std::vector<double>> g_Samples;  // seconds per run, by benchmark name
// Processor time per run, all threads of the process: on a machine shared
// with other work the wall-clock time also holds the waits for a core.
std::map<std::string, std::vector<double>> g_CpuSamples;
std::vector<std::string> g_Order;

bool EnvOff(const char* name) {
    const char* v = std::getenv(name);
    return v && std::string(v) == "0";
}

void Search(koten::CIndex& index, const QuerySpec& q) {
    std::u16string text = koten::Utf8ToUtf16(q.query);
    if (q.useOr)
        index.SearchOr(text, true, q.fold);
    else
        index.SearchAnd(text, true, q.fold);
}

// "<docs> <total hits> <hash>" of the result set as it stands.
std::string Summary(const koten::CIndex& index) {
    const auto& docs = index.GetResultDocs();
    const auto& hits = index.GetResultHits();
    std::uint64_t h = 1469598103934665603ull, total = 0;
    auto mix = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) h = (h ^ ((v >> (8 * i)) & 0xFF)) * 1099511628211ull;
    };
    for (std::size_t i = 0; i < docs.size(); ++i) {
        mix(docs[i]);
        mix(i < hits.size() ? hits[i] : 0);
        total += i < hits.size() ? hits[i] : 0;
    }
    char buf[96];
    std::snprintf(buf, sizeof buf, "%zu %llu %016llx", docs.size(), static_cast<unsigned long long>(total),
                  static_cast<unsigned long long>(h));
    return buf;
}

// The text of a stored page as a reader sees it: the text cell, tags
// removed, the three escapes undone.
std::string PageText(const std::string& html) {
    std::size_t from = html.find("</style>");
    from = from == std::string::npos ? 0 : from + 8;
    std::size_t to = html.find("</div></TD>", from);
    if (to == std::string::npos) to = html.size();
    std::string out;
    bool inTag = false;
    for (std::size_t i = from; i < to; ++i) {
        const char c = html[i];
        if (inTag) {
            inTag = c != '>';
        } else if (c == '<') {
            inTag = true;
        } else if (c == '&') {
            if (html.compare(i, 4, "&lt;") == 0) out += '<', i += 3;
            else if (html.compare(i, 4, "&gt;") == 0) out += '>', i += 3;
            else if (html.compare(i, 5, "&amp;") == 0) out += '&', i += 4;
            else out += c;
        } else {
            out += c;
        }
    }
    return out;
}

bool Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(g_pDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", err ? err : "?");
        sqlite3_free(err);
        return false;
    }
    return true;
}

// Opens the FTS5 database at path, filling it from the corpus store when
// it holds no table yet.
bool OpenFts(const std::string& path) {
    if (sqlite3_open(path.c_str(), &g_pDb) != SQLITE_OK) return false;
    Exec("PRAGMA cache_size=-262144");  // 256 MiB
    sqlite3_stmt* st = nullptr;
    bool have = false;
    if (sqlite3_prepare_v2(g_pDb, "SELECT count(*) FROM sqlite_master WHERE name='p'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        have = sqlite3_column_int(st, 0) > 0;
    sqlite3_finalize(st);
    if (have) return true;
    std::fprintf(stderr, "building FTS5 trigram table in %s ...\n", path.c_str());
    const auto start = std::chrono::steady_clock::now();
    if (!Exec("PRAGMA journal_mode=OFF") || !Exec("PRAGMA synchronous=OFF") ||
        !Exec("CREATE VIRTUAL TABLE p USING fts5(body, tokenize='trigram')") || !Exec("BEGIN"))
        return false;
    if (sqlite3_prepare_v2(g_pDb, "INSERT INTO p(rowid, body) VALUES(?, ?)", -1, &st, nullptr) != SQLITE_OK) return false;
    koten::CFileList& files = g_Index[0]->FileList();
    const std::uint32_t n = files.GetRecordCount();
    std::string html;
    for (std::uint32_t d = 0; d < n; ++d) {
        if (!files.ReadText(d, html)) continue;
        const std::string text = PageText(html);
        sqlite3_bind_int64(st, 1, d);
        sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) return false;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (!Exec("COMMIT") || !Exec("INSERT INTO p(p) VALUES('optimize')")) return false;
    std::fprintf(stderr, "FTS5 table built in %.0f s\n",
                 std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    return true;
}

// Documents FTS5 finds for a query.
long FtsCount(const QuerySpec& q) {
    const std::string sql = std::string(q.fts == FtsKind::kMatch ? "SELECT rowid FROM p WHERE " : "SELECT id FROM p_content WHERE ") + q.ftsWhere;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_pDb, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return -1;
    long n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

template <typename Run>
void Timed(benchmark::State& state, const std::string& name, Run run) {
    auto& samples = g_Samples[name];
    auto& cpu = g_CpuSamples[name];
    auto cpuNow = [] {
        timespec ts{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
    };
    for (auto _ : state) {
        const double c0 = cpuNow();
        const auto t0 = std::chrono::steady_clock::now();
        run();
        samples.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        cpu.push_back(cpuNow() - c0);
    }
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return NAN;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size())));
    return v[std::min(v.size() - 1, k == 0 ? 0 : k - 1)];
}

std::string Ms(double s) {
    if (std::isnan(s)) return "-";
    char buf[32];
    std::snprintf(buf, sizeof buf, s < 0.01 ? "%.2f" : "%.1f", s * 1000);
    return buf;
}

void PrintTable() {
    std::printf("\n| query | koten median ms | koten p99 ms | koten CPU median ms | FTS5 median ms | FTS5 p99 ms | "
                "FTS5 / koten |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    for (const std::string& name : g_Order) {
        const auto k = g_Samples.find("koten/" + name);
        const auto f = g_Samples.find("fts5/" + name);
        if (k == g_Samples.end()) continue;
        const double km = Percentile(k->second, 0.5), kp = Percentile(k->second, 0.99);
        const double kc = Percentile(g_CpuSamples["koten/" + name], 0.5);
        double fm = NAN, fp = NAN;
        if (f != g_Samples.end()) fm = Percentile(f->second, 0.5), fp = Percentile(f->second, 0.99);
        char ratio[32] = "-";
        if (!std::isnan(fm)) std::snprintf(ratio, sizeof ratio, "%.3g", fm / km);
        std::printf("| %s | %s | %s | %s | %s | %s | %s |\n", name.c_str(), Ms(km).c_str(), Ms(kp).c_str(),
                    Ms(kc).c_str(), Ms(fm).c_str(), Ms(fp).c_str(), ratio);
    }
}

// Runs every query once, prints its summary, and compares with or writes
// the KOTEN_RESULTS file. False when a result differs.
bool CheckResults() {
    std::ostringstream now;
    for (const QuerySpec& q : kQueries) {
        koten::CIndex& index = *g_Index[q.kind];
        Search(index, q);
        now << q.name << '\t' << Summary(index) << '\n';
    }
    std::printf("results (documents, total hits, hash):\n%s", now.str().c_str());
    const char* path = std::getenv("KOTEN_RESULTS");
    if (!path) return true;
    std::ifstream in(path);
    if (!in) {
        std::ofstream(path) << now.str();
        std::printf("results written to %s\n", path);
        return true;
    }
    std::stringstream before;
    before << in.rdbuf();
    if (before.str() != now.str()) {
        std::fprintf(stderr, "RESULTS DIFFER from %s:\n%s", path, before.str().c_str());
        return false;
    }
    std::printf("results identical to %s\n", path);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    const char* data = std::getenv("KOTEN_DATA");
    g_strDir = data ? data : koten::ExecutableDir();
    for (int kind = 0; kind < 3; ++kind) {
        g_Index[kind] = std::make_unique<koten::CIndex>();
        const koten::SearchTarget target = kind == 1   ? koten::SearchTarget::kNotes
                                           : kind == 2 ? koten::SearchTarget::kMain
                                                       : koten::SearchTarget::kWhole;
        if (!g_Index[kind]->Open(g_strDir, "Index", target)) {
            std::fprintf(stderr, "cannot open the book in %s\n", g_strDir.c_str());
            return 1;
        }
    }
    if (!CheckResults()) return 1;

    std::string ftsPath;
    bool ftsTemporary = false;
    if (!EnvOff("KOTEN_FTS")) {
        const char* p = std::getenv("KOTEN_FTS_DB");
        if (p) {
            ftsPath = p;
        } else {
            ftsPath = "/tmp/koten-query-bench-" + std::to_string(::getpid()) + ".db";
            ftsTemporary = true;
        }
        if (!OpenFts(ftsPath)) {
            std::fprintf(stderr, "FTS5 database %s not usable\n", ftsPath.c_str());
            return 1;
        }
    }
    const bool scans = !EnvOff("KOTEN_FTS_SCANS");

    benchmark::RegisterBenchmark("koten/open index", [](benchmark::State& s) {
        Timed(s, "koten/open index", [] {
            koten::CIndex index;
            benchmark::DoNotOptimize(index.Open(g_strDir, "Index", koten::SearchTarget::kWhole));
        });
    })->UseRealTime()->MinTime(0.3);
    g_Order.push_back("open index");
    for (const QuerySpec& q : kQueries) {
        g_Order.push_back(q.name);
        const std::string k = std::string("koten/") + q.name;
        benchmark::RegisterBenchmark(k.c_str(), [k, &q](benchmark::State& s) {
            Timed(s, k, [&] { Search(*g_Index[q.kind], q); });
        })->UseRealTime()->MinTime(0.5);
        if (!g_pDb || q.fts == FtsKind::kNone || (q.fts == FtsKind::kLike && !scans)) continue;
        const std::string f = std::string("fts5/") + q.name;
        auto* b = benchmark::RegisterBenchmark(f.c_str(), [f, &q](benchmark::State& s) {
            long n = 0;
            Timed(s, f, [&] { n = FtsCount(q); });
            s.counters["docs"] = static_cast<double>(n);
        });
        b->UseRealTime();
        if (q.fts == FtsKind::kLike) b->Iterations(3);
        else b->MinTime(0.5);
    }
    benchmark::RunSpecifiedBenchmarks();
    PrintTable();
    benchmark::Shutdown();
    if (g_pDb) sqlite3_close(g_pDb);
    if (ftsTemporary) std::remove(ftsPath.c_str());
    return 0;
}
