// Reads back a data set that the builder has just written and checks it
// against the text it was made from: it opens, no search over it meets
// damage, every indexed character and every pair of neighbouring indexed
// characters of the text is found (a pair a page break cuts apart on
// neighbouring pages), and the page of a hit has an anchor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bookbuild/text_block.h"

namespace koten::fuzz {

// Every run of text the book was built from, in order.
void CollectRuns(const std::vector<build::TextBlock>& blocks, std::vector<build::TextRun>& runs);

// Aborts (a finding) when the data set in dir disagrees with the runs;
// checks at most `limit` keywords.
void CheckBuiltDataSet(const std::string& dir, const std::vector<build::TextRun>& runs, std::size_t limit);

}  // namespace koten::fuzz
