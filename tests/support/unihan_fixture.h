// A small character table in the Unicode Character Database's own formats,
// for the character card's tests: 學 (full readings, a simplified form and
// a semantic variant), its simplified form 学, 說 (a z-variant), 𢋙 (an
// Extension B character with radical and strokes only) and 丂 (no line at
// all). Values as Unihan 15.0 gives them.
#pragma once

#include "core/chars/unihan_source.h"

namespace koten::test {

inline UnihanSources UnihanFixtureSources() {
    UnihanSources s;
    s.unihan =
        "# Unihan_Readings.txt\n"
        "# Unicode version: 15.0.0\n"
        "U+5B66\tkCantonese\thok6\n"
        "U+5B66\tkDefinition\tlearning, knowledge; school\n"
        "U+5B66\tkHangul\t학:N\n"
        "U+5B66\tkJapaneseKun\tMANABU\n"
        "U+5B66\tkJapaneseOn\tGAKU\n"
        "U+5B66\tkMandarin\txué\n"
        "U+5B78\tkCantonese\thok6\n"
        "U+5B78\tkDefinition\tlearning, knowledge; school\n"
        "U+5B78\tkHangul\t학:0E\n"
        "U+5B78\tkHanyuPinyin\t21019.110:xué,huá,jiào\n"
        "U+5B78\tkJapaneseKun\tMANABU\n"
        "U+5B78\tkJapaneseOn\tGAKU\n"
        "U+5B78\tkKorean\tHAK\n"
        "U+5B78\tkMandarin\txué\n"
        "U+5B78\tkVietnamese\thọc\n"
        "U+8AAA\tkMandarin\tshuō\n"
        "U+8AAA\tkDefinition\tspeak, say; explain; scold, upbraid\n"
        "# Unihan_Variants.txt\n"
        "# Unicode version: 15.0.0\n"
        "U+5B66\tkTraditionalVariant\tU+5B78\n"
        "U+5B78\tkSemanticVariant\tU+6588<kLau,kMatthews,kMeyerWempe\n"
        "U+5B78\tkSimplifiedVariant\tU+5B66\n"
        "U+8AAA\tkSimplifiedVariant\tU+8BF4\n"
        "U+8AAA\tkZVariant\tU+8AAC\n"
        "# Unihan_IRGSources.txt\n"
        "U+5B66\tkRSUnicode\t39.5\n"
        "U+5B66\tkTotalStrokes\t8\n"
        "U+5B78\tkIRG_GSource\tG0-5127\n"
        "U+5B78\tkRSUnicode\t39.13\n"
        "U+5B78\tkTotalStrokes\t16\n"
        "U+8AAA\tkRSUnicode\t149.7\n"
        "U+8AAA\tkTotalStrokes\t14\n"
        "U+222D9\tkRSUnicode\t53.14\n"
        "U+222D9\tkTotalStrokes\t17\n";
    s.blocks =
        "# Blocks-15.0.0.txt\n"
        "0000..007F; Basic Latin\n"
        "4E00..9FFF; CJK Unified Ideographs\n"
        "20000..2A6DF; CJK Unified Ideographs Extension B\n";
    s.radicals =
        "# CJKRadicals-15.0.0.txt\n"
        "39; 2F26; 5B50\n"
        "53; 2F34; 5E7F\n"
        "149; 2F94; 8A00\n";
    return s;
}

}  // namespace koten::test
