/*
 * Turns the parsed command-line options into one finished search, whose rows, marks and provenance
 * stay in the session's fields for the caller to print. Run refuses a bad query before the index
 * is opened, then loads the contents, resolves the range and runs the earlier queries and the
 * final one in turn, each limited to the pages of the one before. Refusals and warnings go to
 * stderr, which leaves stdout to the caller. The range accessors describe the search once Run has
 * returned 0.
 */
#include "tools/search_session.h"

#include <iostream>

#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/search_rows.h"
#include "core/search/advanced_query.h"
#include "core/search/narrowing_trail.h"
#include "core/search/query_check.h"

namespace koten::tool {

namespace {

constexpr const char* kMsgContentsMissing = "you delete data file!";

// The query's check in its syntax: the reader's message, empty when fine.
std::string QueryRefusal(const std::u16string& query, bool advanced) {
    if (!advanced) return CheckQuery(query).Message();
    AdvancedQuery parsed;
    return ParseAdvancedQuery(query, parsed).message;
}

// The keywords of a query as the search takes them (the advanced syntax's
// operators and "-" are no characters it passes over).
std::u16string SearchedKeywords(const std::u16string& query, bool advanced) {
    if (!advanced) return query;
    AdvancedQuery parsed;
    // The parse's own result can be dropped, because Run has already refused every step that does
    // not parse.
    ParseAdvancedQuery(query, parsed);
    std::u16string out = MarkedKeywords(parsed);
    // Excluded keywords are appended, each after a space, so that passed-over characters in them
    // are warned about too.
    for (const std::u16string& k : parsed.exclusions) out += u' ' + k;
    return out;
}

}  // namespace

void AddSearchOptions(CLI::App* sub, SearchOptions& opt) {
    sub->add_option("--data", opt.data, "Data directory (default: see koten-tool --help)");
    sub->add_flag("--or", opt.useOr, "Pages holding any keyword (default: all keywords)");
    sub->add_flag("--no-variants", opt.noVariants, "Do not treat variant characters as one");
    sub->add_flag("--no-accelerator", opt.noAccelerator,
                  "Search the index alone, without the search accelerator (the results are the same; "
                  "KOTEN_NO_ACCELERATOR=1 does the same)");
    // The check limits the value to these three names, so Run hands SearchTargetOfName one of
    // them.
    sub->add_option("--target", opt.target, "Search target: whole text, main text or notes")
        ->check(CLI::IsMember({"whole", "main", "notes"}))
        ->capture_default_str();
    sub->add_option("--range", opt.range,
                    "Contents record of the search range, as the window's tree sets it "
                    "(default: the whole book, every part)");
    sub->add_flag("--advanced", opt.advanced,
                  "Advanced syntax: -KEYWORD leaves out the pages holding it; A NEAR/n B pages with hits of A and "
                  "B at most n characters apart, A BEFORE/n B with A first");
    // One value per --within: without allow_extra_args(false) a vector option would go on taking
    // words and swallow QUERY.
    sub->add_option("--within", opt.within,
                    "Search within the pages this query finds (repeatable: each runs within the one before, "
                    "QUERY within the last)")
        ->allow_extra_args(false);
    sub->add_option("QUERY", opt.query, "Keywords; \"*\" a gap of up to 300 characters, \"?\" one character")
        ->required();
}

SearchSession& FreshSession() {
    // Reachable from here to the end, so no leak to a checker either.
    static auto* const kept = new std::unique_ptr<SearchSession>();
    // The old session is destroyed before the new one is made, so two are not held at once. A
    // reference from an earlier call is invalid from here on.
    kept->reset();
    *kept = std::make_unique<SearchSession>();
    return **kept;
}

// Half-open test: with first 3 and end 5, records 3 and 4 are in and 5 is out. Before Run both
// ends are 1, so no record is in.
bool SearchSession::InRange(std::int32_t record) const { return record >= m_nRangeFirst && record < m_nRangeEnd; }

// Expects a fresh session: m_nRangeRecord is set only when a range is given and otherwise keeps
// the value it had.
int SearchSession::Run(const SearchOptions& opt) {
    const std::string dir = ResolveDataDir(opt.data);
    query = JoinQuery(opt.query);
    // Kept because query is overwritten with the marked keywords at the end, while the provenance
    // must show what was typed.
    const std::u16string typed = query;
    std::vector<std::u16string> steps;
    for (const std::string& w : opt.within) steps.push_back(Utf8ToUtf16(w));
    steps.push_back(query);
    // All steps are checked before the first one runs, so a refused last query costs no search and
    // leaves no partial result.
    for (const std::u16string& step : steps) {
        const std::string refusal = QueryRefusal(step, opt.advanced);
        if (!refusal.empty()) {
            std::cerr << refusal << '\n';
            return 2;
        }
    }
    // Zero is refused here, with its own message, because this needs no data; the other bounds
    // depend on the record count and wait until the contents are loaded.
    if (opt.range && *opt.range == 0) {
        std::cerr << "検索範囲をまた指定していません。\n";
        return 2;
    }
    m_Target = SearchTargetOfName(opt.target);
    // The sink is attached before Open so that whatever Open reports reaches stderr; the exit with
    // 1 below adds no text of its own.
    index.SetMessageSink(&sink);
    index.SetAcceleratorAllowed(!opt.noAccelerator);
    if (!index.Open(dir, "Index", m_Target)) return 1;
    WarnIfNoVariantTable(index, dir, !opt.noVariants);
    const ContentsLoadResult loaded = contents.Load(JoinPath(dir, "vesk.dir"), nullptr);
    if (!loaded.opened) {
        std::cerr << kMsgContentsMissing << '\n';
        return 1;
    }
    std::string rangeText = "whole book";
    const ContentsNodeTag* range = nullptr;
    // Record numbers a user can give start at 1, so the whole book is [1, NodeCount).
    m_nRangeFirst = 1;
    m_nRangeEnd = contents.NodeCount();
    if (opt.range) {
        const int r = *opt.range;
        // Must come before contents.Item(r), which is called with r just below.
        if (r < 1 || r >= contents.NodeCount()) {
            std::cerr << "検索範囲の目録番号 " << r << " はありません（1 から " << contents.NodeCount() - 1
                      << " まで）。\n";
            return 2;
        }
        range = CContents::FindRangeNode(contents.Root(), contents.Item(r));
        rangeText = std::to_string(r) + ": " + Utf16ToUtf8(RecordPath(contents, r));  // as the range label
        // The records under r follow it until one of its level or above.
        m_nRangeFirst = r;
        m_nRangeRecord = r;
        // With levels 1, 2, 3, 3, 2 at records 1 to 5, range 2 passes records 3 and 4 and stops at
        // 5, giving [2, 5). A record with nothing under it gives [r, r + 1).
        m_nRangeEnd = r + 1;
        while (m_nRangeEnd < contents.NodeCount() && contents.Item(m_nRangeEnd).level > contents.Item(r).level)
            ++m_nRangeEnd;
    }

    std::vector<std::uint32_t> docs, hits;
    // Each step runs within the pages the step before listed; the last is
    // the query, whose rows are printed.
    CNarrowingTrail trail;
    std::string withinText;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        WarnIgnoredCharacters(SearchedKeywords(steps[i], opt.advanced));
        // The trail is read before this step is added to it, so the step is limited by its
        // predecessor and not by itself.
        const SearchScope scope{opt.advanced, trail.Within()};
        // total is assigned afresh on each pass, so after the loop it belongs to the last step
        // alone.
        total = opt.range ? SearchRows(index, range, steps[i], opt.useOr, !opt.noVariants, docs, hits, rows, scope)
                          : SearchRowsInBook(index, contents.Root(), steps[i], opt.useOr, !opt.noVariants, docs, hits,
                                             rows, scope);
        std::vector<std::uint32_t> pages;
        for (const SearchNodeTag& r : rows) pages.push_back(static_cast<std::uint32_t>(r.docIndex));
        if (trail.Empty()) trail.Start({steps[i], opt.advanced, pages});
        else trail.Narrow({steps[i], opt.advanced, pages});
        // For --within A --within B and query C this builds "A > B"; C is left out because the
        // provenance carries it as the query.
        if (i + 1 < steps.size()) withinText += (withinText.empty() ? "" : " > ") + Utf16ToUtf8(steps[i]);
    }
    // The marks must be taken while query still holds the typed text, since the next line replaces
    // it.
    marks = MarksOfSearch(query, opt.advanced);
    query = marks.keywords;

    const auto& header = index.FileList().GetHeaderText();
    provenance.query = Utf16ToUtf8(typed);
    provenance.advanced = opt.advanced;
    provenance.within = withinText;
    provenance.useOr = opt.useOr;
    provenance.foldVariants = !opt.noVariants;
    provenance.target = SearchTargetName(m_Target);
    provenance.range = rangeText;
    provenance.rows = rows.size();
    provenance.hits = total;
    provenance.dataset = DatasetLine(header.data(), header.size());
    return 0;
}

}  // namespace koten::tool
