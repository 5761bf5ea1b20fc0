// --book NAME and --all-books on search, kwic and parallels: a book on the
// shelf (core/shelf/shelf.h) instead of --data DIR, or every book in turn.
// Across books each run is the single-book command unchanged; its output
// gains the book's name: a first column in text and TSV ("book" in the TSV
// header, "book=NAME" leading each "# " line), a first "book" member in
// JSON. The exit status is the first failing run's, else 0.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace koten::tool {

// The commands that take --book and --all-books.
bool TakesBookOptions(const std::string& command);

// Runs args (without the program name) once. Defined in main.cpp.
using RunArgs = std::function<int(const std::vector<std::string>& args)>;

// Handles --book and --all-books in args, running through run; returns -1
// when args name neither (run them as they are).
int RunOnShelf(std::vector<std::string> args, const RunArgs& run);

// Adds the book's name to one output line of a command (format: text, tsv
// or json; header: the line is the TSV column header).
std::string LabelLine(const std::string& line, const std::string& book, const std::string& format, bool header);

}  // namespace koten::tool
