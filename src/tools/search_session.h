// What `search` and `kwic` share: the options that make a search, opening
// the data set, resolving the range (a contents record, or the whole book
// when none is given), running the search as the window does, and the
// provenance of the result.
#pragma once

#include <CLI/CLI.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/contents/contents.h"
#include "core/contents/result_rows.h"
#include "core/contents/result_table.h"
#include "core/search/index.h"
#include "core/search/page_marks.h"
#include "core/search/search_target.h"
#include "tools/tool_common.h"

namespace koten::tool {

struct SearchOptions {
    std::string data;
    bool useOr = false;
    bool noVariants = false;
    bool noAccelerator = false;  // the index alone, for comparison
    std::string target = "whole";
    std::optional<int> range;  // none: the whole book
    std::vector<std::string> query;
    bool advanced = false;             // the advanced syntax (advanced_query.h)
    std::vector<std::string> within;   // earlier queries: each runs within the pages of the one before, QUERY last
};

// Adds the shared options to a subcommand.
void AddSearchOptions(CLI::App* sub, SearchOptions& opt);

struct SearchSession {
    CStderrSink sink;
    CIndex index;
    CContents contents;
    std::u16string query;  // as searched; with --advanced, the keywords a page marks (MarkedKeywords)
    PageMarks marks;       // what a page marks: with --advanced, a pair's keywords only where they pair
    std::vector<SearchNodeTag> rows;
    std::int64_t total = 0;
    SearchProvenance provenance;

    SearchTarget Target() const { return m_Target; }
    // Contents records the range holds (the whole book: all), in order.
    bool InRange(std::int32_t record) const;
    // The range's contents record; 0 for the whole book.
    std::int32_t RangeRecord() const { return m_nRangeRecord; }
    std::int32_t RangeFirst() const { return m_nRangeFirst; }
    std::int32_t RangeEnd() const { return m_nRangeEnd; }

    // Checks the query and the range, opens the data set and searches.
    // Returns 0, or the exit status after a message on stderr: 1 data set
    // not readable, 2 query or range refused.
    int Run(const SearchOptions& opt);

private:
    SearchTarget m_Target = SearchTarget::kWhole;
    std::int32_t m_nRangeFirst = 1;  // records [first, end) the range holds
    std::int32_t m_nRangeEnd = 1;
    std::int32_t m_nRangeRecord = 0;
};

// A new session for a command, kept until the process ends (or until the
// next call, when the shelf runs a command book by book): its memory and
// mappings then go back with the process at once, which costs less than
// taking the index, the contents tree and the rows apart piece by piece (a
// noticeable part of a short search). Its destructors only free memory and
// unmap files; output is written and flushed by the command itself.
SearchSession& FreshSession();

}  // namespace koten::tool
