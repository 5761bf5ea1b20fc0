// Pieces every subcommand shares: the data directory, messages to stderr,
// query text from the command line.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "core/common/messages.h"

namespace koten::tool {

// Core messages become one line on stderr.
class CStderrSink : public CMessageSink {
public:
    void ShowMessage(const std::string& utf8) override { std::cerr << utf8 << '\n'; }
};

// Thrown by ResolveDataDir when no place holds a data set, after it has
// said on stderr where it looked; main turns it into exit status 1.
struct NoDataSet {};

// The data folder (core/common/data_lookup.h): --data DIR when given, else
// $KOTEN_DATA, else the first default place that holds a data set.
std::string ResolveDataDir(const std::string& option);

// The lookup order, for --help.
extern const char* const kDataLookupHelp;

// QUERY words joined with single spaces, U+3000 turned into spaces, as the
// search panel reads its input field.
std::u16string JoinQuery(const std::vector<std::string>& words);

}  // namespace koten::tool
