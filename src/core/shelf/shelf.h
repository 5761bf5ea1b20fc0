// The shelf: books side by side in the data folders the program already
// searches. A book is a folder holding a data set:
//   - "default": the default book, where the data lookup finds it
//     (data_lookup.h: $XDG_DATA_HOME/koten/book, then the system folders);
//   - NAME: $XDG_DATA_HOME/koten/books/NAME, then each folder of
//     $XDG_DATA_DIRS + /koten/books/NAME. The first folder of a name wins.
// Names are folder names: not empty, no '/', no NUL, not starting with '.',
// at most 100 bytes, and not "default" (taken by the default book).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/common/data_lookup.h"

namespace koten {

struct ShelfBook {
    std::string name;
    std::string dir;
    bool isDefault = false;
    bool system = false;       // in a system folder (read only for most users)
    std::string title;         // the data set's header text as one line
    std::uint32_t pages = 0;   // documents of the file list
    std::uint64_t bytes = 0;   // the folder's regular files
};

constexpr const char* kDefaultBookName = "default";

// Every book, the default book first, then by name.
std::vector<ShelfBook> ListShelf(const DataLookupEnv& env);

// Empty when name is a valid new book name, else why not (English).
std::string BookNameProblem(const std::string& name);

// Where `build --name NAME` puts a book: the user's shelf folder.
std::string UserShelfDir(const DataLookupEnv& env);

}  // namespace koten
