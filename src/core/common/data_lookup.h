// Where the book (the data set) is looked for, in this order:
//   1. the folder named on the command line (--data DIR);
//   2. $KOTEN_DATA;
//   3. the executable's folder, when it holds a data set (the build tree);
//   4. $XDG_DATA_HOME/koten/book (unset, empty or relative:
//      $HOME/.local/share/koten/book);
//   5. each absolute folder of $XDG_DATA_DIRS + /koten/book (unset or
//      empty: /usr/local/share, then /usr/share).
// 1 and 2 are the reader's own choice and are taken even when they hold no
// data set (whatever opens them then reports what is missing); 3 to 5 are
// taken only when they hold one. When nothing is taken the program runs on
// the executable's folder and says where it looked.
#pragma once

#include <string>
#include <vector>

namespace koten {

// What the lookup reads from the process; FromProcess() takes the real one.
struct DataLookupEnv {
    std::string exeDir;       // folder of the running executable
    std::string kotenData;    // $KOTEN_DATA ("" when unset)
    std::string xdgDataHome;  // $XDG_DATA_HOME
    std::string xdgDataDirs;  // $XDG_DATA_DIRS
    std::string home;         // $HOME
    static DataLookupEnv FromProcess();
};

enum class DataSource { Option, KotenData, ProgramFolder, UserData, SystemData };

struct DataPlace {
    DataSource source;
    std::string dir;
    bool holdsDataSet;
};

struct DataLookup {
    std::string dir;                // the folder to open
    bool found = false;             // dir holds a data set
    bool named = false;             // dir came from --data or $KOTEN_DATA
    std::vector<DataPlace> looked;  // every place considered, in order
};

// True when dir holds the files the program opens at start: the contents
// records, the file list and contents file, and the whole-text index.
bool HoldsDataSet(const std::string& dir);

// option: the --data value, "" when not given.
DataLookup LookUpDataDir(const std::string& option, const DataLookupEnv& env);

// The data folder of the user: $XDG_DATA_HOME (or its default) without the
// "koten/book" part. The default book goes into UserDataHome(env) + "/koten/book".
std::string UserDataHome(const DataLookupEnv& env);

// The system's data folders: each absolute folder of $XDG_DATA_DIRS (unset
// or empty: /usr/local/share, then /usr/share), without "koten/book".
std::vector<std::string> SystemDataHomes(const DataLookupEnv& env);

// "--data", "$KOTEN_DATA", "program folder", "$XDG_DATA_HOME", "$XDG_DATA_DIRS".
const char* DataSourceName(DataSource source);

}  // namespace koten
