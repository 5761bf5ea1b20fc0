// What every importer offers the build command: a plan made before
// anything is written (so that errors in the outline surface early and the
// name width and the amount of input are known), then a run that feeds the
// book to a CBookBuilder in book order.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bookbuild/book_builder.h"

namespace koten::build {

// Input bytes consumed so far and what is being read.
using ProgressFn = std::function<void(std::uint64_t doneBytes, const std::string& where)>;

class CImporter {
public:
    virtual ~CImporter() = default;
    virtual bool Plan(std::string* error) = 0;
    // Longest "part\book\volume" in bytes, for the name width.
    virtual std::size_t MaxPrefixBytes() const = 0;
    virtual std::uint64_t TotalBytes() const = 0;
    // One line for the file list's header text.
    virtual std::string Description() const = 0;
    virtual bool Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) = 0;
    // After Run: the books whose text was converted from simplified to
    // traditional characters, as "book (n volumes)".
    virtual std::vector<std::string> ConvertedBooks() const { return {}; }
    // After Run: one line on what the source held that the importer does
    // not know (kept as text), or empty.
    virtual std::string Summary() const { return {}; }
};

}  // namespace koten::build
