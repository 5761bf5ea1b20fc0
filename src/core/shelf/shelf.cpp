/*
 * Finds the books by scanning folders and describes each from its own files; nothing is cached, so
 * each listing reads the disk again. ListShelf resolves the default book through the data lookup,
 * then walks the user's shelf folder and the system ones in that order, keeping a subfolder only
 * if its name is valid and DescribeBook finds a data set in it. The folder order decides which of
 * two books with the same name is listed.
 */
#include "core/shelf/shelf.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <set>

#include "core/common/paths.h"
#include "core/contents/result_table.h"
#include "core/corpus/filelist.h"

namespace koten {

namespace {

constexpr const char* kShelfSubdir = "koten/books";

// Names of the direct subfolders, sorted because readdir promises no order. A folder that cannot
// be opened gives an empty list, so a missing shelf is no error. stat follows symbolic links, so a
// link to a folder counts as one.
std::vector<std::string> Subfolders(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    if (!d) return names;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name.empty() || name[0] == '.') continue;
        struct stat st {};
        if (stat(JoinPath(dir, name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) names.push_back(name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::pair<std::string, bool>> ShelfFolders(const DataLookupEnv& env) {
    std::vector<std::pair<std::string, bool>> out;
    // The user's folder goes first so that its books win over system books of the same name.
    out.push_back({UserShelfDir(env), false});
    for (const std::string& base : SystemDataHomes(env)) out.push_back({JoinPath(base, kShelfSubdir), true});
    return out;
}

// Fills title, pages and bytes of a book folder (false: no data set there).
bool DescribeBook(const std::string& dir, ShelfBook& book) {
    if (!HoldsDataSet(dir)) return false;
    book.dir = dir;
    CFileList list;
    // A file list that does not open still leaves a book, with an empty title and 0 pages.
    if (list.Open(dir, "Index")) {
        const auto& header = list.GetHeaderText();
        book.title = DatasetLine(header.data(), header.size());
        book.pages = list.GetRecordCount();
    }
    book.bytes = 0;
    if (DIR* d = opendir(dir.c_str())) {
        while (const dirent* e = readdir(d)) {
            struct stat st {};
            if (stat(JoinPath(dir, e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
                book.bytes += static_cast<std::uint64_t>(st.st_size);
        }
        closedir(d);
    }
    return true;
}

}  // namespace

std::string UserShelfDir(const DataLookupEnv& env) { return JoinPath(UserDataHome(env), kShelfSubdir); }

std::string BookNameProblem(const std::string& name) {
    if (name.empty()) return "a book name cannot be empty";
    if (name.size() > 100) return "a book name has at most 100 bytes";
    if (name[0] == '.') return "a book name cannot start with '.'";
    if (name.find('/') != std::string::npos || name.find('\0') != std::string::npos)
        return "a book name cannot hold '/'";
    if (name == kDefaultBookName) return "the name \"default\" belongs to the default book";
    return std::string();
}

std::vector<ShelfBook> ListShelf(const DataLookupEnv& env) {
    std::vector<ShelfBook> books;
    // The default book: where the lookup finds it without --data or $KOTEN_DATA.
    DataLookupEnv plain = env;
    // With both fields cleared, the default book stays the same whatever data folder this run was
    // pointed at.
    plain.kotenData.clear();
    plain.exeDir.clear();
    const DataLookup lookup = LookUpDataDir("", plain);
    ShelfBook def;
    if (lookup.found && DescribeBook(lookup.dir, def)) {
        def.name = kDefaultBookName;
        def.isDefault = true;
        // The lookup result gives the folder; its source is found by matching that folder among
        // the places looked at.
        for (const DataPlace& p : lookup.looked)
            if (p.dir == lookup.dir) def.system = p.source == DataSource::SystemData;
        books.push_back(def);
    }
    std::set<std::string> seen;
    std::vector<ShelfBook> named;
    for (const auto& [folder, system] : ShelfFolders(env))
        for (const std::string& name : Subfolders(folder)) {
            if (!BookNameProblem(name).empty() || seen.count(name)) continue;
            ShelfBook b;
            if (!DescribeBook(JoinPath(folder, name), b)) continue;
            b.name = name;
            b.system = system;
            // Marked only after DescribeBook succeeds, so a user folder without a data set does
            // not hide a system book of the same name.
            seen.insert(name);
            named.push_back(b);
        }
    std::sort(named.begin(), named.end(), [](const ShelfBook& x, const ShelfBook& y) { return x.name < y.name; });
    books.insert(books.end(), named.begin(), named.end());
    return books;
}

}  // namespace koten
