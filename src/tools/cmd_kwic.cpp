// koten-tool kwic: every hit of every page a search finds, in its context
// (a concordance).
//
//   koten-tool kwic [--data DIR] [--or] [--no-variants] [--no-accelerator] [--target …]
//                   [--range R] [--width N] [--sort page|left|right]
//                   [--limit N] [--format text|tsv|json] [--advanced] [--within Q]... QUERY...
//
// One line per hit: book, volume, page, left context, hit, right context.
// The pages are those `search` lists (same range rule), the hits those the
// result page marks. --sort left orders by the text before the hit read
// backwards from the hit, --sort right by the text after it. --limit stops
// after N hits (after sorting). Exit status as for `search`.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/common/utf.h"
#include "core/search/kwic.h"
#include "tools/command_registry.h"
#include "tools/output_format.h"
#include "tools/search_session.h"

namespace koten::tool {

namespace {

struct KwicCommand {
    SearchOptions search;
    std::string format = "text";
    std::string sort = "page";
    int width = 10;
    long long limit = 0;
};

struct Entry {
    const SearchNodeTag* row;
    KwicHit hit;
    std::u32string leftReversed;
    std::u32string right;
};

std::u32string Chars(const std::string& utf8) {
    std::u32string out;
    const std::u16string u = Utf8ToUtf16(utf8);
    for (std::size_t i = 0; i < u.size();) {
        std::uint32_t c = 0;
        i += DecodeUtf16(u, i, c);
        out.push_back(static_cast<char32_t>(c));
    }
    return out;
}

// Left context right-aligned in ideographic spaces, so that the hits of a
// concordance stand one above the other.
std::string Padded(const std::string& left, int width) {
    std::string out;
    for (std::size_t n = Chars(left).size(); n < static_cast<std::size_t>(width); ++n) out += "\u3000";
    return out + left;
}

int RunKwic(const KwicCommand& cmd) {
    if (cmd.width < 0) {
        std::cerr << "koten-tool kwic: --width must be 0 or more\n";
        return 2;
    }
    SearchSession& s = FreshSession();
    if (const int status = s.Run(cmd.search)) return status;
    const OutputFormat format = OutputFormatOf(cmd.format);
    const SearchTarget target = s.Target();
    const bool fold = !cmd.search.noVariants;
    const auto limit = static_cast<std::size_t>(cmd.limit > 0 ? cmd.limit : 0);
    // In page order the limit also bounds the work.
    const bool stopEarly = cmd.sort == "page" && limit > 0;

    std::vector<Entry> lines;
    for (const SearchNodeTag& row : s.rows) {
        if (stopEarly && lines.size() >= limit) break;
        for (KwicHit& h : KeywordsInContext(s.index, static_cast<std::uint32_t>(row.docIndex), s.marks, target, fold,
                                            cmd.width)) {
            Entry line{&row, std::move(h), {}, {}};
            line.leftReversed = Chars(line.hit.left);
            std::reverse(line.leftReversed.begin(), line.leftReversed.end());
            line.right = Chars(line.hit.hit + line.hit.right);
            lines.push_back(std::move(line));
        }
    }
    if (cmd.sort == "left")
        std::stable_sort(lines.begin(), lines.end(),
                         [](const Entry& a, const Entry& b) { return a.leftReversed < b.leftReversed; });
    else if (cmd.sort == "right")
        std::stable_sort(lines.begin(), lines.end(), [](const Entry& a, const Entry& b) { return a.right < b.right; });
    if (limit > 0 && lines.size() > limit) lines.resize(limit);

    std::string out = Header(s.provenance, format);
    out += Line({"book", "volume", "page", "doc", "left", "hit", "right"}, format, true);
    for (const Entry& l : lines) {
        const std::string book = Utf16ToUtf8(l.row->book), volume = Utf16ToUtf8(l.row->volume);
        switch (format) {
        case OutputFormat::kJson:
            out += JsonLine({{"book", book}, {"volume", volume}, {"page", l.row->page}, {"doc", l.row->docIndex},
                             {"left", l.hit.left}, {"hit", l.hit.hit}, {"right", l.hit.right},
                             {"annotation", l.hit.annotation}});
            break;
        case OutputFormat::kTsv:
            out += Line({book, volume, std::to_string(l.row->page), std::to_string(l.row->docIndex), l.hit.left,
                         l.hit.hit, l.hit.right},
                        format);
            break;
        case OutputFormat::kText:
            out += Line({book, volume, std::to_string(l.row->page),
                         Padded(l.hit.left, cmd.width) + "【" + l.hit.hit + "】" + l.hit.right},
                        format);
            break;
        }
    }
    if (const int status = WriteOut(out)) return status;
    return ReportDamage(s.index) ? kExitDamaged : 0;
}

const RegisterCommand kRegisterKwic{35, "kwic", [](CLI::App& app) -> std::function<int()> {
    auto cmd = std::make_shared<KwicCommand>();
    CLI::App* sub = app.add_subcommand(
        "kwic", "Every hit of a search in its context, one line each (a concordance)");
    AddSearchOptions(sub, cmd->search);
    AddFormatOption(sub, cmd->format);
    sub->add_option("--width", cmd->width, "Characters of context on each side")->capture_default_str();
    sub->add_option("--sort", cmd->sort, "Order: page (reading order), left (by the text before the hit, read "
                                         "backwards) or right (by the hit and the text after it)")
        ->check(CLI::IsMember({"page", "left", "right"}))
        ->capture_default_str();
    sub->add_option("--limit", cmd->limit, "Print at most N hits (0: all)")->capture_default_str();
    return [cmd] { return RunKwic(*cmd); };
}};

}  // namespace

}  // namespace koten::tool
