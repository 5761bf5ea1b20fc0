// The sources of the default book, fetched into the user's cache folder
// (${XDG_CACHE_HOME:-~/.cache}/koten): the npm package chinese-poetry
// 2.0.1, installed with npm, and OpenCC's character tables from its
// installed data (/usr/share/opencc/*.ocd2), dumped to text with
// opencc_dict. What is already there is kept; the commands' own output
// goes to the terminal. Shared by `koten-tool build --default` and any host
// that builds the default book.
#pragma once

#include <string>

namespace koten::build {

struct DefaultSources {
    std::string package;  // the chinese-poetry folder
    std::string tables;   // the folder of dumped tables
};

// The cache folder the sources go into.
std::string DefaultSourceCache();

// Fetches what is missing; false with the reason (a command that could not
// run names the Debian package that has it).
bool FetchDefaultSources(DefaultSources& out, std::string* error);

}  // namespace koten::build
