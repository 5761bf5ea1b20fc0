// koten-tool char: the character card on the command line.
//
//   koten-tool char CHAR... [--data DIR] [--range R] [--format text|json]
//
// For each character: code point and block, radical and strokes, readings
// (Mandarin, Cantonese, Japanese on and kun, Korean, Vietnamese), the
// definition and the Unihan variant relations (from the character table,
// core/chars/unihan_table.h); then the book: pages and occurrences in the
// whole book and in contents record R, each part's, and the book's variant
// group with each form's count (core/chars/char_card.h). Every character
// of each CHAR argument gets its card, in order. text: "field: value"
// lines, a blank line between cards; json: one object per line.
// Exit status: 0 done, 1 data set not readable, 2 no character or range
// refused. A missing character table is said on stderr; the cards then
// hold the book's part only.
#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/chars/char_card.h"
#include "core/chars/unihan_place.h"
#include "core/common/paths.h"
#include "core/common/utf.h"
#include "core/contents/contents.h"
#include "core/search/index.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/tool_common.h"

namespace koten::tool {

namespace {

// `range` is optional so that a --range 0 can be told from no --range: the first is refused, the
// second means that no range is counted.
struct CharCommand {
    std::vector<std::string> chars;
    std::string data;
    std::optional<int> range;
    std::string format = "text";
};

std::string Char(std::uint32_t cp) {
    std::string s;
    AppendUtf8(s, cp);
    return s;
}

// "学 U+5B66, 斈 U+6588".
std::string Forms(const std::vector<std::uint32_t>& cps) {
    std::string out;
    for (std::uint32_t cp : cps) {
        if (!out.empty()) out += ", ";
        out += Char(cp) + ' ' + CodePointName(cp);
    }
    return out;
}

// An empty list gives an empty array, not null, so a reader can loop over the field without a
// test.
nlohmann::json FormsJson(const std::vector<std::uint32_t>& cps) {
    nlohmann::json arr = nlohmann::json::array();
    for (std::uint32_t cp : cps) arr.push_back({{"char", Char(cp)}, {"codepoint", CodePointName(cp)}});
    return arr;
}

// The number, then the parts that are known: the radical character, its unified form in brackets
// if that is another code point, and the strokes beside the radical. Number "75" with U+2F4A,
// U+6728 and residual "3" gives "75 ⽊ (木) + 3"; a code point of 0 leaves its part out.
std::string RadicalText(const CharRadical& r) {
    std::string s = r.number;
    if (r.radical) s += ' ' + Char(r.radical);
    if (r.unified && r.unified != r.radical) s += " (" + Char(r.unified) + ')';
    if (!r.residualStrokes.empty()) s += " + " + r.residualStrokes;
    return s;
}

std::string CountText(const CharCount& c) {
    return std::to_string(c.pages) + " pages, " + std::to_string(c.hits) + " occurrences";
}

nlohmann::json CountJson(const CharCount& c) { return {{"pages", c.pages}, {"occurrences", c.hits}}; }

// One row serves both outputs: `key` is the label of the text line and the name of the JSON field.
// Renaming a key therefore changes both formats.
struct ReadingField {
    const char* key;
    UnihanField field;
};
// The order here is the order of the text lines. In JSON it has no effect, as nlohmann::json sorts
// the keys of its objects by default.
constexpr ReadingField kReadings[] = {
    {"strokes", UnihanField::kTotalStrokes},      {"mandarin", UnihanField::kMandarin},
    {"cantonese", UnihanField::kCantonese},       {"japanese_on", UnihanField::kJapaneseOn},
    {"japanese_kun", UnihanField::kJapaneseKun},  {"korean_hangul", UnihanField::kHangul},
    {"korean", UnihanField::kKorean},             {"vietnamese", UnihanField::kVietnamese},
    {"definition", UnihanField::kDefinition},
};

// `list` is a pointer to a member of CharCard, so one loop can visit the five variant lists. In
// `card.*v.list` the member access v.list binds first, and the pointer is then applied to the
// card.
struct VariantField {
    const char* key;
    const std::vector<std::uint32_t> CharCard::*list;
};
constexpr VariantField kVariants[] = {
    {"traditional", &CharCard::traditional}, {"simplified", &CharCard::simplified},
    {"semantic", &CharCard::semantic},       {"specialized_semantic", &CharCard::specialized},
    {"z_variants", &CharCard::zvariants},
};

// Writes the lines in a fixed order and leaves out a reading or variant that is empty. The
// character table's part comes first; the book's part follows if the book is open, and ends early
// for a character that is not indexed.
std::string CardText(const CharCard& card) {
    std::string out = "character: " + Char(card.cp) + ' ' + CodePointName(card.cp) + '\n';
    if (!card.block.empty()) out += "block: " + card.block + '\n';
    // Said just when the table is open: without a table, the lack of readings tells nothing about
    // the character.
    if (card.tableOpen && !card.hasUnihan) out += "unihan: no data for this character\n";
    for (const CharRadical& r : card.radicals) out += "radical: " + RadicalText(r) + '\n';
    for (const ReadingField& f : kReadings)
        if (!card.unihan.Get(f.field).empty()) out += std::string(f.key) + ": " + card.unihan.Get(f.field) + '\n';
    for (const VariantField& v : kVariants)
        if (!(card.*v.list).empty()) out += std::string(v.key) + ": " + Forms(card.*v.list) + '\n';
    if (!card.bookOpen) return out;
    // Stops here because counts of zero would look like a search that found nothing, while this
    // character cannot be searched for at all.
    if (!card.indexed) {
        out += "book: not indexed (the search passes over this character)\n";
        return out;
    }
    out += "book: " + CountText(card.book) + (card.book.pages == 0 ? " (not in the book)" : "") + '\n';
    // Record 0 stands for "no range asked for"; RunChar refuses a --range below 1, so 0 is free
    // for this.
    if (card.rangeRecord)
        out += "range: " + std::to_string(card.rangeRecord) + ": " + Utf16ToUtf8(card.rangeName) + ": " +
               CountText(card.range) + '\n';
    for (const CharPartCount& p : card.parts) out += "part: " + Utf16ToUtf8(p.name) + ": " + CountText(p.count) + '\n';
    if (!card.inVariantTable) {
        out += "book variants: none (the book's variant table does not group this character)\n";
    } else {
        for (const CharForm& f : card.group)
            out += "book variant: " + Char(f.cp) + ' ' + CodePointName(f.cp) + ": " + CountText(f.count) + '\n';
    }
    return out;
}

// Unlike the text card, this keeps empty readings and variant lists as empty strings and arrays,
// so the fields up to the book's part are the same for each character. It also goes on past a
// character that is not indexed: "indexed" is false then, and the counts are still written.
nlohmann::json CardJson(const CharCard& card) {
    nlohmann::json j = {{"char", Char(card.cp)}, {"codepoint", CodePointName(card.cp)}, {"block", card.block},
                        {"unihan", card.hasUnihan}};
    nlohmann::json radicals = nlohmann::json::array();
    for (const CharRadical& r : card.radicals) {
        // Code point 0 means that there is no such character; it becomes an empty string, not a
        // NUL character in the output.
        radicals.push_back({{"number", r.number},
                            {"radical", r.radical ? Char(r.radical) : std::string()},
                            {"unified", r.unified ? Char(r.unified) : std::string()},
                            {"residual_strokes", r.residualStrokes}});
    }
    j["radicals"] = radicals;
    for (const ReadingField& f : kReadings) j[f.key] = card.unihan.Get(f.field);
    for (const VariantField& v : kVariants) j[v.key] = FormsJson(card.*v.list);
    if (!card.bookOpen) return j;
    j["indexed"] = card.indexed;
    j["book"] = CountJson(card.book);
    // The one field of the book's part that can be absent: without --range there is no "range"
    // key.
    if (card.rangeRecord) {
        nlohmann::json r = CountJson(card.range);
        r["record"] = card.rangeRecord;
        r["name"] = Utf16ToUtf8(card.rangeName);
        j["range"] = r;
    }
    nlohmann::json parts = nlohmann::json::array();
    for (const CharPartCount& p : card.parts) {
        nlohmann::json c = CountJson(p.count);
        c["record"] = p.record;
        c["name"] = Utf16ToUtf8(p.name);
        parts.push_back(c);
    }
    j["parts"] = parts;
    nlohmann::json group = nlohmann::json::array();
    for (const CharForm& f : card.group) {
        nlohmann::json c = CountJson(f.count);
        c["char"] = Char(f.cp);
        c["codepoint"] = CodePointName(f.cp);
        group.push_back(c);
    }
    j["book_variants"] = group;
    return j;
}

// Splits the arguments into code points, opens the data set, checks the range, then builds the
// cards and prints them in one go. The index and the contents are required; the character table is
// not.
int RunChar(const CharCommand& cmd) {
    std::vector<std::uint32_t> cps;
    for (const std::string& arg : cmd.chars) {
        const std::u16string u = Utf8ToUtf16(arg);
        // The step is what DecodeUtf16 returns, not 1: a character beyond U+FFFF takes two UTF-16
        // units and has to give one card.
        for (std::size_t i = 0; i < u.size();) {
            std::uint32_t cp = 0;
            i += DecodeUtf16(u, i, cp);
            // Drops the ASCII and the ideographic space, so "学 文" in quotes gives two cards.
            // Repeats are kept: "学学" gives the same card twice.
            if (cp != ' ' && cp != 0x3000) cps.push_back(cp);
        }
    }
    if (cps.empty()) {
        std::cerr << "No character given.\n";
        return 2;
    }
    CStderrSink sink;
    CIndex index;
    // Set before Open, so that messages from opening the index have somewhere to go; the failure
    // branch below prints nothing itself.
    index.SetMessageSink(&sink);
    const std::string dir = ResolveDataDir(cmd.data);
    if (!index.Open(dir, "Index", SearchTarget::kWhole)) return 1;
    CContents contents;
    if (!contents.Load(JoinPath(dir, "vesk.dir"), nullptr).opened) {
        std::cerr << "you delete data file!\n";
        return 1;
    }
    // With 10 nodes, records 1 to 9 are accepted. The check has to follow the loading of the
    // contents, which gives the count.
    if (cmd.range && (*cmd.range < 1 || *cmd.range >= contents.NodeCount())) {
        std::cerr << "検索範囲の目録番号 " << *cmd.range << " はありません（1 から " << contents.NodeCount() - 1
                  << " まで）。\n";
        return 2;
    }
    CUnihanTable table;
    const std::string tablePath = FindUnihanTable();
    // Neither a missing table nor one that fails to open ends the command: the message goes to
    // stderr, and the cards are built with the table left unopened.
    if (tablePath.empty())
        std::cerr << "No character table (" << kUnihanTableFile << "): the cards show the book's counts only.\n";
    else if (!table.Open(tablePath))
        std::cerr << table.Problem() << '\n';

    const OutputFormat format = OutputFormatOf(cmd.format);
    std::string out;
    bool damaged = false;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        // Without --range the card gets record 0, the value that CardText and CardJson take as "no
        // range".
        const CharCard card = BuildCharCard(cps[i], &table, &index, &contents, cmd.range.value_or(0));
        // Remembered across the loop, so that damage met in one card does not keep the others from
        // being printed.
        damaged = damaged || card.damaged;
        if (format == OutputFormat::kJson) {
            out += JsonLine(CardJson(card));
        } else {
            if (i > 0) out += '\n';
            out += CardText(card);
        }
    }
    // A failed write decides the exit status before damage is considered. The warning about damage
    // comes after the cards, which are printed even if their counts may be short.
    if (const int status = WriteOut(out)) return status;
    if (damaged) {
        std::cerr << "The index is damaged (" << index.PostingPath() << "): counts may be short.\n";
        return kExitDamaged;
    }
    return 0;
}

const RegisterCommand kRegisterChar{45, "char", [](CLI::App& app) -> std::function<int()> {
    auto cmd = std::make_shared<CharCommand>();
    CLI::App* sub = app.add_subcommand("char", "Print the character card: readings, variants and counts in the book");
    sub->add_option("CHAR", cmd->chars, "Characters (each character of each argument gets a card)")->required();
    sub->add_option("--data", cmd->data, "Data directory (default: see koten-tool --help)");
    sub->add_option("--range", cmd->range, "Contents record to count in as well (as `search --range` takes it)");
    // Other formats are refused while parsing, so RunChar's test for JSON leaves text as the one
    // alternative.
    sub->add_option("--format", cmd->format, "Output format")
        ->check(CLI::IsMember({"text", "json"}))
        ->capture_default_str();
    return [cmd] { return RunChar(*cmd); };
}};

}  // namespace

}  // namespace koten::tool
