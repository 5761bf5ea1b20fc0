// Pieces every subcommand shares: the data directory, messages to stderr,
// query text from the command line.
#pragma once

#include <iostream>
#include <string>
#include <vector>

#include "core/common/messages.h"

namespace koten {
class CIndex;
}

namespace koten::tool {

// Exit status of a search whose index met damage: the rows were printed,
// but the result may lack hits.
inline constexpr int kExitDamaged = 3;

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

// When folding was asked for and the index's data set has no readable
// variant table: the window's message and an English line on stderr.
void WarnIfNoVariantTable(const CIndex& index, const std::string& dir, bool fold);

// After a search that met a damaged posting list: the window's message and
// an English line on stderr; true then (the caller exits kExitDamaged).
// True as well after a damaged accelerator (already named on stderr).
bool ReportDamage(const CIndex& index);

// When a keyword of a checked query holds characters the search passes over
// (FindIgnoredCharacters): the window's message, one line on stderr. The
// exit status does not change.
void WarnIgnoredCharacters(const std::u16string& query);

// QUERY words joined with single spaces, U+3000 turned into spaces, as the
// search panel reads its input field.
std::u16string JoinQuery(const std::vector<std::string>& words);

}  // namespace koten::tool
