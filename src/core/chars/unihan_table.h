// CUnihanTable: the compact Han character table the character card reads,
// made at build time from the Unicode Character Database (unihan_source.h)
// and shipped beside the program as "koten-unihan.tsv".
//
// Layout (UTF-8 text, one record per line, fields separated by tabs):
//   line 1   "koten-unihan\t1"                      (magic and layout number)
//   header   "unicode\t<version>"                   (the Unicode version)
//            "block\t<first hex>\t<last hex>\t<name>" (Blocks.txt, in order)
//            "radical\t<number>\t<radical hex>\t<unified hex>" (CJKRadicals.txt;
//                                                    a number may end in "'")
//   data     "<code point hex>\t" + kUnihanFieldCount fields, lines in
//            ascending code point order; an empty field is a missing value.
// Every line that is not a header line is a data line. Open
// maps the file and notes where each data line starts (one pass, no field
// parsed); a lookup is a binary search over those starts.
//
// Contract: every read stays inside the mapped bytes; a line that does not
// parse is treated as absent (a lookup gives nothing) rather than trusted.
// A missing or damaged file leaves the table closed with a problem text to
// show; the card then shows what it has without the table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/mapped_file.h"

namespace koten {

inline constexpr const char* kUnihanTableFile = "koten-unihan.tsv";
inline constexpr const char* kUnihanTableMagic = "koten-unihan\t1";

// The fields of a data line, in order.
enum class UnihanField : int {
    kRSUnicode,          // radical.strokes, several separated by spaces
    kTotalStrokes,
    kMandarin,           // pinyin with tone marks
    kCantonese,          // jyutping
    kJapaneseOn,
    kJapaneseKun,
    kHangul,             // hangul syllables (source marks dropped)
    kKorean,             // romanised
    kVietnamese,
    kDefinition,
    kTraditionalVariant,  // code points in hex, separated by spaces
    kSimplifiedVariant,
    kSemanticVariant,
    kSpecializedSemanticVariant,
    kZVariant,
};
inline constexpr int kUnihanFieldCount = 15;

// The Unihan field name of each column ("kRSUnicode", ...).
const char* UnihanFieldName(UnihanField field);

struct UnihanEntry {
    std::uint32_t cp = 0;
    std::array<std::string, kUnihanFieldCount> fields;
    const std::string& Get(UnihanField f) const { return fields[static_cast<std::size_t>(f)]; }
};

struct UnicodeBlock {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    std::string name;
};

struct CjkRadical {
    std::string number;       // "1" .. "214", or "90'" for a simplified form
    std::uint32_t radical = 0;  // the Kangxi Radicals / Supplement character
    std::uint32_t unified = 0;  // the unified ideograph of the radical alone
};

class CUnihanTable {
public:
    // Maps and checks the file; false with Problem() set when it is
    // missing, unreadable or not a table of this layout.
    bool Open(const std::string& path);
    // The same from bytes the table keeps a copy of (tests, fixtures).
    bool OpenBytes(const std::string& bytes);
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // Why the last open failed, for the reader ("" after a good open).
    const std::string& Problem() const { return m_strProblem; }
    const std::string& Path() const { return m_strPath; }

    const std::string& UnicodeVersion() const { return m_strVersion; }
    // False when the table has no line for cp (or its line is damaged).
    bool Lookup(std::uint32_t cp, UnihanEntry& entry) const;
    // The block holding cp, or null.
    const UnicodeBlock* BlockOf(std::uint32_t cp) const;
    // The radical of a number as kRSUnicode writes it ("39", "90'"), or null.
    const CjkRadical* Radical(const std::string& number) const;
    std::size_t DataLineCount() const { return m_arrLines.size(); }

private:
    bool Parse();
    std::string_view Bytes() const;
    std::string_view LineAt(std::size_t i) const;

    CMappedFile m_File;
    // OpenBytes: a copy of exactly the bytes given (no terminating NUL, so
    // that a read past them is a sanitizer's finding).
    std::vector<char> m_arrBytes;
    bool m_bFromBytes = false;
    bool m_bOpen = false;
    std::string m_strProblem;
    std::string m_strPath;
    std::string m_strVersion;
    std::vector<UnicodeBlock> m_arrBlocks;
    std::vector<CjkRadical> m_arrRadicals;
    // Start offset of each data line, with its code point; sorted by cp.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_arrLines;
};

// Splits a field of hex code points ("5B78 6588") into numbers; tokens that
// are not hex are skipped.
std::vector<std::uint32_t> CodePointList(const std::string& field);

}  // namespace koten
