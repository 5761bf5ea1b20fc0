// CVolumeSequencer: for importers whose sources say, stretch by stretch,
// which part, book and volume the text belongs to. Enter begins in the
// builder what changed since the last stretch (a new part begins a new
// book, a new book a new volume) and leaves the rest open, so consecutive
// stretches of one volume go on in it. A place is told apart by its id, not
// its name: two sister divisions of one name stay two volumes.
#pragma once

#include <cstdint>
#include <string>

#include "bookbuild/book_builder.h"

namespace koten::build {

struct BookPlace {
    std::string name;
    std::uint64_t id = 0;
};

class CVolumeSequencer {
public:
    explicit CVolumeSequencer(CBookBuilder& builder) : m_Builder(builder) {}

    bool Enter(const BookPlace& part, const BookPlace& book, const BookPlace& volume, std::string* error);
    // Ends the open volume, if any.
    bool End(std::string* error);

private:
    CBookBuilder& m_Builder;
    bool m_bOpen = false;   // a volume is open
    bool m_bBegun = false;  // a part has begun
    std::uint64_t m_nPart = 0, m_nBook = 0, m_nVolume = 0;
};

}  // namespace koten::build
