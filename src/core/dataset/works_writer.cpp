/*
 * Formats a list of works as tab-separated lines under a header line, then has the reader's own
 * class load those bytes before they go to disk. The file is touched only after that load
 * succeeds, so a refused list leaves the old one in place.
 */
#include "core/dataset/works_writer.h"

#include "core/common/fail.h"
#include "core/dataset/write_file.h"

namespace koten {

namespace {

// Tabs part the fields and line ends part the records, so either one inside a name would break its
// line apart.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

}  // namespace

std::string FormatWorks(const std::vector<WorkTag>& works) {
    std::string out = "koten works 1\n";
    for (const WorkTag& w : works)
        out += std::to_string(w.startDoc) + '\t' + std::to_string(w.heading) + '\t' + std::to_string(w.endDoc) +
               '\t' + std::to_string(w.endHeading) + '\t' + OneLine(w.author) + '\t' + OneLine(w.title) + '\n';
    return out;
}

bool WriteWorks(const std::string& dir, const std::vector<WorkTag>& works, std::string* error) {
    const std::string bytes = FormatWorks(works);
    // What is written must read back: the reader's checks are the format's.
    CWorks check;
    std::string why;
    if (!check.LoadFromBytes(bytes, &why)) return Fail(error, std::string("works list refused: ") + why);
    return WriteWholeFile(dir + "/" + kWorksFileName, bytes, error);
}

}  // namespace koten
