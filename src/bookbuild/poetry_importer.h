// CPoetryImporter: the default book, from the JSON files of the npm package
// chinese-poetry 2.0.1 (given its folder, or its "dist" folder).
//
// Every text of the package is used except "rank" and "strains" (statistics).
// Shape, in classical order:
//   經部  詩經 (a volume per 風/雅/頌 section), 論語, 孟子 (a volume per
//         chapter), 大學, 中庸
//   子部  幽夢影, and the primers: 三字經 (two editions), 千字文, 百家姓,
//         弟子規, 朱子家訓, 增廣賢文, 幼學瓊林, 聲律啓蒙, 文字蒙求
//   集部  楚辭 (a volume per section), 曹操詩集, 御定全唐詩 (its 900 卷),
//         全唐詩 and 全宋詩 (a volume per source file of 1,000 poems, plus
//         the doubtful poems), 水墨唐詩, 花間集, 南唐二主詞, 宋詞, 宋詞三百首,
//         納蘭性德詩集, 元曲, 唐詩三百首, 千家詩, 古文觀止
// Collections ordered by poet give each poet a heading and, the first time
// in the book, the biography as an annotation; anthologies put the poet
// under each title (poem_writer.h). Notes, comments, prologues and the
// bracketed notes inside verse (bracket_notes.h) are annotations. Files the
// package holds in simplified characters are converted to traditional ones
// as they are read (script_converter.h), and each volume made from them
// opens with a note that says so. Characters the package describes by
// their parts ("{艹/尔}") are put in place from its table (glyph_table.h),
// which is no volume of the book. Malformed JSON is reported with the file
// and the byte
// position.
//
// The plan is a table of books (which file, how it is cut into volumes,
// which style), most handled by a few shared rules and the odd ones by
// named handlers of their own; Volumes() lists what it planned.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bookbuild/importer.h"
#include "bookbuild/script_converter.h"

namespace koten::build {

class CGlyphTable;

class CPoetryImporter : public CImporter {
public:
    explicit CPoetryImporter(std::string packageDir);
    ~CPoetryImporter() override;

    bool Plan(std::string* error) override;
    std::size_t MaxPrefixBytes() const override;
    std::uint64_t TotalBytes() const override { return m_nTotal; }
    std::string Description() const override {
        return "chinese-poetry 2.0.1 (MIT), its simplified texts converted to traditional (OpenCC s2t)";
    }
    bool Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) override;
    std::vector<std::string> ConvertedBooks() const override;
    // Converts simplified texts with fn instead of the opencc command.
    void UseConversion(ConversionFn fn) { m_Conversion = std::move(fn); }

    // A volume of the plan and the files its text is read from (paths under
    // the package's dist folder, "/"-separated, in reading order).
    struct PlannedVolume {
        std::string part, book, volume;
        std::vector<std::string> sources;
    };
    std::vector<PlannedVolume> Volumes() const;

    struct Job;

private:
    std::string m_strDist;
    std::unique_ptr<CScriptConverter> m_Converter;
    ConversionFn m_Conversion;
    std::unique_ptr<CGlyphTable> m_Glyphs;
    std::vector<Job> m_Jobs;
    std::vector<std::string> m_ConvertedBooks;
    std::uint64_t m_nTotal = 0;
};

// "一", "十二", "一百零五", "九百": Chinese numerals for volume names (1..9999).
std::string ChineseNumber(int n);

}  // namespace koten::build
