/*
 * Turns a command line that names books on the shelf into ordinary runs with --data. RunOnShelf
 * strips the book options, then either makes one run whose output passes through untouched, or
 * runs the command once per book with std::cout redirected into a buffer. In the second case
 * LabelLine puts the book's name into the captured lines before they are printed. Lines on stderr
 * are not captured and appear as they are written.
 */
#include "tools/shelf_runs.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>

#include "core/shelf/shelf.h"

namespace koten::tool {

bool TakesBookOptions(const std::string& command) {
    return command == "search" || command == "kwic" || command == "parallels";
}

std::string LabelLine(const std::string& line, const std::string& book, const std::string& format, bool header) {
    if (format == "json") {
        // Parsing with exceptions off gives a discarded value for bad input, which is not an
        // object, so such a line is returned unchanged.
        nlohmann::ordered_json in = nlohmann::ordered_json::parse(line, nullptr, false);
        if (!in.is_object()) return line;
        nlohmann::ordered_json out;
        // ordered_json keeps insertion order, so setting this first puts the name ahead of the
        // copied members.
        out["book"] = book;
        for (auto it = in.begin(); it != in.end(); ++it) out[it.key()] = it.value();
        // The replace handler substitutes invalid UTF-8 where dump would otherwise throw.
        return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    // For book X, "# a=1" becomes "# book=X", a tab and "a=1", so the line still starts with the
    // "# " that marks it.
    if (line.rfind("# ", 0) == 0) return "# book=" + book + "\t" + line.substr(2);
    return (header ? std::string("book") : book) + "\t" + line;
}

int RunOnShelf(std::vector<std::string> args, const RunArgs& run) {
    if (args.empty() || !TakesBookOptions(args[0])) return -1;
    std::string book, format = "text";
    bool all = false, hasData = false, hasBook = false;
    // i moves on only past arguments that are kept; after an erase the next argument already
    // stands at i.
    for (std::size_t i = 1; i < args.size();) {
        const std::string& a = args[i];
        // What follows "--" is positional, so a query word that looks like --book is left alone.
        if (a == "--") break;
        if (a == "--all-books") {
            all = true;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (a == "--book" || a.rfind("--book=", 0) == 0) {
            hasBook = true;
            if (a == "--book") {
                if (i + 1 >= args.size()) {
                    std::cerr << "koten-tool " << args[0] << ": --book needs a book's name (koten-tool books lists them)\n";
                    return 2;
                }
                book = args[i + 1];
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i + 2));
            } else {
                // Copied out before the erase, because a refers to an element of args. 7 is the
                // length of "--book=".
                book = a.substr(7);
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
            }
            continue;
        }
        if (a == "--data" || a.rfind("--data=", 0) == 0) hasData = true;
        // The format is only read here for labelling and stays in args, as the command needs it
        // too.
        if (a == "--format" && i + 1 < args.size()) format = args[i + 1];
        if (a.rfind("--format=", 0) == 0) format = a.substr(9);
        ++i;
    }
    if (!all && !hasBook) return -1;
    const std::string cmd = "koten-tool " + args[0] + ": ";
    if (all && hasBook) {
        std::cerr << cmd << "give either --book or --all-books\n";
        return 2;
    }
    if (hasData) {
        std::cerr << cmd << "--data names one data set; --book and --all-books take books from the shelf\n";
        return 2;
    }
    const DataLookupEnv env = DataLookupEnv::FromProcess();
    const std::vector<ShelfBook> books = ListShelf(env);
    if (hasBook) {
        for (const ShelfBook& b : books)
            if (b.name == book) {
                // Inserted right after the command name, and so ahead of any "--", where it is
                // still read as an option.
                args.insert(args.begin() + 1, {"--data", b.dir});
                return run(args);
            }
        std::cerr << cmd << "no book named \"" << book << "\" on the shelf";
        if (!books.empty()) {
            std::cerr << " (books:";
            for (const ShelfBook& b : books) std::cerr << ' ' << b.name;
            std::cerr << ")";
        }
        std::cerr << "\n";
        return 1;
    }
    if (books.empty()) {
        std::cerr << cmd << "no book on the shelf (koten-tool books says where books go)\n";
        return 1;
    }
    int status = 0;
    bool headerWritten = false;
    for (const ShelfBook& b : books) {
        std::vector<std::string> one = args;
        one.insert(one.begin() + 1, {"--data", b.dir});
        std::ostringstream captured;
        // std::cout must get its own buffer back on both ways out, or it would keep pointing at
        // captured after that is destroyed.
        std::streambuf* old = std::cout.rdbuf(captured.rdbuf());
        int s = 0;
        try {
            s = run(one);
        } catch (...) {
            std::cout.rdbuf(old);
            throw;
        }
        std::cout.rdbuf(old);
        // Keeps the first failure and goes on: statuses 0, 3, 1 give 3, and the third book is
        // still run.
        if (s != 0 && status == 0) status = s;
        std::istringstream lines(captured.str());
        bool seenHeader = false;
        std::string out;
        for (std::string line; std::getline(lines, line);) {
            // The first TSV line without "# " is taken as the column header. headerWritten
            // outlives the loop pass, so if the first book prints nothing, the next one supplies
            // the header.
            const bool header = format == "tsv" && !seenHeader && line.rfind("# ", 0) != 0;
            if (header) {
                seenHeader = true;
                if (headerWritten) continue;  // one column header for the whole table
                headerWritten = true;
            }
            out += LabelLine(line, b.name, format, header) + "\n";
        }
        std::cout << out << std::flush;
    }
    return status;
}

}  // namespace koten::tool
