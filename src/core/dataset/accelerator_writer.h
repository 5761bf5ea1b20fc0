// WriteAccelerator: makes the accelerator of one index (layout:
// core/search/accelerator_format.h) from the index files alone, so that an
// existing data set can be given one and its lists agree with the index by
// construction.
//
// Memory is bounded: the documents are cut into runs holding at most
// occurrenceBudget positions (a single larger document is a run of its
// own); each run becomes one segment, built in memory (about 110 bytes per
// position, on two threads) and written while the next is read.
//
// Contract: the index files are open and read whole without damage (a
// damaged index is refused: its lists would be wrong); the file is written
// under a temporary name beside path and renamed over path only when
// complete; on failure error says why and path is left as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace koten {

class CIndexFiles;

struct AcceleratorWriteOptions {
    std::uint64_t occurrenceBudget = 5u << 20;
    // Called now and then with work done and work in all (positions read
    // twice over), for a progress bar; may be empty.
    std::function<void(std::uint64_t done, std::uint64_t total)> progress;
};

struct AcceleratorWriteStats {
    std::uint64_t positions = 0;  // positions read from the index
    std::uint64_t bigrams = 0;    // bigram places written
    std::uint64_t segments = 0;
    std::uint64_t bytes = 0;      // size of the file
};

bool WriteAccelerator(const CIndexFiles& files, const std::string& path, const AcceleratorWriteOptions& options,
                      std::string* error, AcceleratorWriteStats* stats = nullptr);

// Writes the accelerator of each of the three indexes of the data set
// "<dir>/<base>" (whole text, annotations, main text) beside it.
bool WriteDataSetAccelerators(const std::string& dir, const std::string& base,
                              const AcceleratorWriteOptions& options, std::string* error);

}  // namespace koten
