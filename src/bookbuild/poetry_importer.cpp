#include "bookbuild/poetry_importer.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "bookbuild/glyph_table.h"
#include "bookbuild/poem_writer.h"
#include "bookbuild/poetry_json.h"
#include "core/common/fail.h"
#include "core/common/read_file.h"

namespace koten::build {

namespace fs = std::filesystem;

using EmitFn = std::function<bool(CPoemWriter&, std::string*)>;

struct CPoetryImporter::Job {
    std::string part, book, volume;
    std::uint64_t bytes = 0;
    std::shared_ptr<const BookStyle> style;
    std::vector<std::string> sources;  // under dist
    EmitFn emit;
};

namespace {

using Job = CPoetryImporter::Job;

// Source bytes of a volume made of many small files: some 250 pages.
constexpr std::uint64_t kVolumeBytes = 768 * 1024;

// The opening note of a volume converted from simplified characters.
const char* const kConvertedNote = "本卷底本作簡體字，編入時以 OpenCC 轉為繁體字。";

// What every source file passes through before it is parsed.
struct SourceFilters {
    const CGlyphTable* glyphs = nullptr;
    CScriptConverter* script = nullptr;
};

// Reads and parses a source file: the described characters put in place
// (before conversion, which would change their descriptions), then
// converted to traditional characters when it is written in simplified ones.
bool LoadSource(SourceFilters conv, const fs::path& path, json& out, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path.string(), text)) return Fail(error, "cannot open " + path.string());
    if (conv.glyphs) conv.glyphs->Apply(text);
    if (conv.script && !conv.script->ConvertIfSimplified(path.string(), text, error)) return false;
    return ParseJson(text, path.string(), out, error);
}

// Orders digit strings by the numbers they write, of any length (no
// conversion that a long name could overflow).
bool NumberLess(const std::string& a, const std::string& b) {
    const std::size_t za = std::min(a.find_first_not_of('0'), a.size());
    const std::size_t zb = std::min(b.find_first_not_of('0'), b.size());
    if (a.size() - za != b.size() - zb) return a.size() - za < b.size() - zb;
    const int c = a.compare(za, std::string::npos, b, zb, std::string::npos);
    return c != 0 ? c < 0 : a < b;
}

// Files "<prefix><number>.json" in a folder, by number. A missing folder
// holds none; any other error stops with the folder and the reason.
bool NumberedFiles(const fs::path& dir, const std::string& prefix, std::vector<fs::path>& out, std::string* error) {
    std::vector<std::pair<std::string, fs::path>> found;
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    if (ec == std::errc::no_such_file_or_directory) {
        out.clear();
        return true;
    }
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0 || it->path().extension() != ".json") continue;
        const std::string num = name.substr(prefix.size(), name.size() - prefix.size() - 5);
        if (num.empty() || num.find_first_not_of("0123456789") != std::string::npos) continue;
        found.emplace_back(num, it->path());
    }
    if (ec) return Fail(error, "cannot read the folder " + dir.string() + ": " + ec.message());
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return NumberLess(a.first, b.first); });
    out.clear();
    for (auto& f : found) out.push_back(f.second);
    return true;
}

// "卷" and the number a file name writes: Chinese numerals up to 9999,
// the digits themselves beyond.
std::string JuanName(const std::string& digits) {
    const std::size_t z = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string n = z == digits.size() ? std::string("0") : digits.substr(z);
    return "卷" + (n.size() <= 4 ? ChineseNumber(std::stoi(n)) : n);
}

std::uint64_t SizeOf(const fs::path& p) {
    std::error_code ec;
    const auto n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

// A file of poems, read when its volume is written.
EmitFn PoemFile(const fs::path& p, SourceFilters conv) {
    return [p, conv](CPoemWriter& w, std::string* err) {
        json j;
        if (!LoadSource(conv, p, j, err)) return false;
        if (!j.is_array()) return Fail(err, p.string() + ": expected a JSON array of poems");
        for (const json* item : Items(j))
            if (!w.Poem(*item, err)) return false;
        return true;
    };
}

// Poems [first, end) of items, whose file `keep` holds.
EmitFn PoemRange(std::shared_ptr<json> keep, std::vector<const json*> items, std::size_t first, std::size_t end) {
    return [keep, items, first, end](CPoemWriter& w, std::string* err) {
        for (std::size_t n = first; n < end; ++n)
            if (!w.Poem(*items[n], err)) return false;
        return true;
    };
}

struct BookRow;

// Collects the jobs of the plan; the rules below add a book's volumes
// through it.
class CPlanner {
public:
    CPlanner(std::string dist, std::vector<Job>& jobs, SourceFilters conv)
        : m_strDist(std::move(dist)), m_Jobs(jobs), m_Converter(conv) {}

    // The package's dist folder as given (for messages) and a path under it.
    const std::string& DistName() const { return m_strDist; }
    fs::path Path(const std::string& source) const { return fs::path(m_strDist) / source; }

    std::shared_ptr<const BookStyle> Style(const BookRow& row, std::shared_ptr<const BioMap> bios = nullptr) const;
    // A volume of the row's book; sources are paths under dist.
    void Add(const BookRow& row, const std::string& volume, std::uint64_t bytes,
             std::shared_ptr<const BookStyle> style, std::vector<std::string> sources, EmitFn emit);
    // A whole file, loaded at plan time (small files) and shared by its jobs.
    bool Load(const std::string& source, std::shared_ptr<json>& out, std::string* error) const {
        out = std::make_shared<json>();
        return LoadSource(m_Converter, Path(source), *out, error);
    }
    // A file of poems, read when its volume is written.
    EmitFn PoemFile(const fs::path& p) const { return build::PoemFile(p, m_Converter); }
    SourceFilters Converter() const { return m_Converter; }
    // Biographies (name -> text) from a list of objects; a missing file has none.
    bool Bios(const std::string& source, const char* nameKey, const char* descKey, BioMap& into,
              std::string* error) const;

private:
    std::string m_strDist;
    std::vector<Job>& m_Jobs;
    SourceFilters m_Converter;
};

// How one row's source becomes volumes; false with the reason.
using PlanFn = bool (*)(CPlanner& plan, const BookRow& row, std::string* error);

// One book (or some volumes of one) of the plan's table.
struct BookRow {
    const char* part;
    const char* book;
    PlanFn plan;
    const char* source;  // under dist: the file or folder the rule reads
    bool byAuthor;       // a poet heading when the poet changes
    bool prose;          // each body string its own paragraph
    const char* arg;     // the rule's own argument: a volume name, section keys, an era
};

bool PlanYuanQu(CPlanner& plan, const BookRow& row, std::string* error);

std::shared_ptr<const BookStyle> CPlanner::Style(const BookRow& row, std::shared_ptr<const BioMap> bios) const {
    auto s = std::make_shared<BookStyle>();
    s->byAuthor = row.byAuthor;
    s->proseBody = row.prose;
    // In verse the brackets hold the editors' notes (一作, 原注, 按); in 元曲
    // they hold the plays' own stage directions, which stay main text. Of the
    // prose, 古文觀止's brackets are all the editors' (一作, 通, readings;
    // checked against the source); other prose keeps its brackets as text
    // (幽夢影's are the author's own asides).
    s->bracketNotes = row.plan != PlanYuanQu && (!row.prose || std::string(row.book) == "古文觀止");
    s->bios = std::move(bios);
    return s;
}

void CPlanner::Add(const BookRow& row, const std::string& volume, std::uint64_t bytes,
                   std::shared_ptr<const BookStyle> style, std::vector<std::string> sources, EmitFn emit) {
    m_Jobs.push_back(Job{row.part, row.book, volume, bytes, std::move(style), std::move(sources), std::move(emit)});
}

bool CPlanner::Bios(const std::string& source, const char* nameKey, const char* descKey, BioMap& into,
                    std::string* error) const {
    std::error_code ec;
    if (!fs::exists(Path(source), ec)) return true;
    json j;
    if (!LoadSource(m_Converter, Path(source), j, error)) return false;
    for (const json* a : Items(j)) {
        const std::string name = Str(*a, nameKey), desc = Str(*a, descKey);
        if (!name.empty() && !desc.empty()) into.emplace(name, desc);
    }
    return true;
}

// ---- Rules shared by several books ----

// Volumes from consecutive runs of items that share the keys named by arg
// ("chapter・section": their values joined by "・"); "全一卷" when empty.
bool PlanSections(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    std::vector<std::string> keys;
    const std::string arg = row.arg, dot = "・";
    for (std::size_t b = 0;;) {
        const std::size_t e = arg.find(dot, b);
        keys.push_back(arg.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + dot.size();
    }
    auto key = [&keys, &dot](const json& item) {
        std::string k;
        for (std::size_t i = 0; i < keys.size(); ++i) k += (i ? dot : std::string()) + Str(item, keys[i].c_str());
        return k;
    };
    const auto items = Items(*j);
    const auto style = plan.Style(row);
    std::uint64_t bytes = SizeOf(plan.Path(row.source));
    for (std::size_t i = 0; i < items.size();) {
        const std::string k = key(*items[i]);
        std::size_t e = i;
        while (e < items.size() && key(*items[e]) == k) ++e;
        plan.Add(row, k.empty() ? "全一卷" : k, bytes, style, {row.source}, PoemRange(j, items, i, e));
        bytes = 0;
        i = e;
    }
    return true;
}

// The file as one volume (arg): its paragraphs as prose.
bool PlanWholeText(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             [j](CPoemWriter& w, std::string* err) { return w.Prose(Strings(*j, "paragraphs"), false, err); });
    return true;
}

// A primer of one text as one volume (arg): title, author and tags, lines.
bool PlanPrimer(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             [j](CPoemWriter& w, std::string* err) {
                 std::string byline = Str(*j, "author");
                 const std::string tags = Str(*j, "tags");
                 if (!tags.empty()) byline += "（" + tags + "）";
                 return w.Heading(Str(*j, "title"), err) && w.Add(Byline(byline), err) &&
                        w.Add(Paragraph(Strings(*j, "paragraphs")), err);
             });
    return true;
}

// A primer in chapters (content: [{chapter, paragraphs}]) as one volume (arg).
bool PlanChapters(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             [j](CPoemWriter& w, std::string* err) {
                 if (!w.Heading(Str(*j, "title"), err) || !w.Add(Byline(Str(*j, "author")), err) ||
                     !w.Note(Strings(*j, "abstract"), err))
                     return false;
                 for (const json* c : Items(Member(*j, "content")))
                     if (!w.Poem(*c, err)) return false;
                 return true;
             });
    return true;
}

// A book in volumes (content: [{title|chapter|type, content|paragraphs}]):
// the abstract opens the first volume, a preface makes a volume of its own.
bool PlanVolumes(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    const auto vols = Items(Member(*j, "content"));
    std::uint64_t bytes = SizeOf(plan.Path(row.source));
    const auto style = plan.Style(row);
    if (!Strings(*j, "preface").empty()) {
        plan.Add(row, "序", bytes, style, {row.source}, [j](CPoemWriter& w, std::string* err) {
            return w.Heading("序", err) && w.Prose(Strings(*j, "preface"), false, err);
        });
        bytes = 0;
    }
    for (std::size_t v = 0; v < vols.size(); ++v) {
        const json* vol = vols[v];
        std::string name = Str(*vol, "title");
        if (name.empty()) name = Str(*vol, "chapter");
        if (name.empty()) name = Str(*vol, "type");
        plan.Add(row, name, bytes, style, {row.source}, [j, vol, v](CPoemWriter& w, std::string* err) {
            if (v == 0) {
                if (!w.Heading(Str(*j, "title"), err) || !w.Add(Byline(Str(*j, "author")), err) ||
                    !w.Note(Strings(*j, "abstract"), err))
                    return false;
            }
            if (!Member(*vol, "content").is_array()) return w.Poem(*vol, err);  // a chapter itself
            for (const json* c : Items(Member(*vol, "content")))
                if (!w.Poem(*c, err)) return false;
            if (Member(*vol, "content").empty()) return w.Prose(Strings(*vol, "paragraphs"), false, err);
            return true;
        });
        bytes = 0;
    }
    return true;
}

// A file of poems as one volume (arg), read when the volume is written.
bool PlanPoemFile(CPlanner& plan, const BookRow& row, std::string*) {
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             plan.PoemFile(plan.Path(row.source)));
    return true;
}

// The same for a file the package may lack: no volume then.
bool PlanOptionalPoemFile(CPlanner& plan, const BookRow& row, std::string* error) {
    std::error_code ec;
    return !fs::exists(plan.Path(row.source), ec) || PlanPoemFile(plan, row, error);
}

// Volumes "第一冊", "第二冊", … of numbered files of poems.
void AddNumberedVolumes(CPlanner& plan, const BookRow& row, const std::string& folder,
                        const std::vector<fs::path>& files, const std::shared_ptr<const BookStyle>& style) {
    for (std::size_t i = 0; i < files.size(); ++i)
        plan.Add(row, "第" + ChineseNumber(static_cast<int>(i + 1)) + "冊", SizeOf(files[i]), style,
                 {folder + "/" + files[i].filename().string()}, plan.PoemFile(files[i]));
}

// 全唐詩 and 全宋詩 (arg: the era, "tang" or "song"): a volume per file of
// 1,000 poems, then the doubtful poems (the package's "error" files) in
// volumes of a readable size; biographies from the authors files.
bool PlanCorpus(CPlanner& plan, const BookRow& row, std::string* error) {
    const std::string era = row.arg, dir = row.source, errorDir = dir + "/error";
    auto bios = std::make_shared<BioMap>();
    if (!plan.Bios(dir + "/authors." + era + ".json", "name", "desc", *bios, error) ||
        !plan.Bios(errorDir + "/authors." + era + ".json", "name", "desc", *bios, error))
        return false;
    const auto style = plan.Style(row, bios);
    std::vector<fs::path> files, doubtful;
    if (!NumberedFiles(plan.Path(dir), "poet." + era + ".", files, error) ||
        !NumberedFiles(plan.Path(errorDir), "poet." + era + ".", doubtful, error))
        return false;
    if (files.empty()) return Fail(error, plan.DistName() + ": no " + dir + "/poet." + era + ".*.json");
    AddNumberedVolumes(plan, row, dir, files, style);
    if (doubtful.empty()) return true;
    // Some thousands of pages in all: volumes of whole files, each closed
    // once it holds kVolumeBytes of source, named 存疑一, 存疑二 … (存疑 when
    // one is enough).
    std::vector<std::vector<fs::path>> runs(1);
    std::vector<std::uint64_t> runBytes(1, 0);
    for (const auto& f : doubtful) {
        if (runBytes.back() >= kVolumeBytes) {
            runs.emplace_back();
            runBytes.push_back(0);
        }
        runs.back().push_back(f);
        runBytes.back() += SizeOf(f);
    }
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::vector<std::string> sources;
        for (const auto& f : runs[r]) sources.push_back(errorDir + "/" + f.filename().string());
        const std::string name = runs.size() == 1 ? "存疑" : "存疑" + ChineseNumber(static_cast<int>(r + 1));
        plan.Add(row, name, runBytes[r], style, sources,
                 [files = runs[r], conv = plan.Converter()](CPoemWriter& w, std::string* err) {
                     for (const auto& f : files) {
                         json j;
                         if (!LoadSource(conv, f, j, err)) return false;
                         for (const json* item : Items(j))
                             if (!w.Poem(*item, err)) return false;
                     }
                     return true;
                 });
    }
    return true;
}

// ---- Books with a shape of their own ----

// 朱子家訓: a primer whose tags are not shown.
bool PlanZhuziJiaxun(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             [j](CPoemWriter& w, std::string* err) {
                 return w.Heading(Str(*j, "title"), err) && w.Add(Byline(Str(*j, "author")), err) &&
                        w.Add(Paragraph(Strings(*j, "paragraphs")), err);
             });
    return true;
}

// 幽夢影: sayings (content) each followed by its comments.
bool PlanYouMengYing(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    plan.Add(row, row.arg, SizeOf(plan.Path(row.source)), plan.Style(row), {row.source},
             [j](CPoemWriter& w, std::string* err) {
                 for (const json* e : Items(*j)) {
                     if (!w.Prose(Strings(*e, "content"), false, err)) return false;
                     if (!w.Note(Strings(*e, "comment"), err)) return false;
                 }
                 return true;
             });
    return true;
}

// 文字蒙求: a preface volume (with the title and abstract), then volumes
// [{title, paragraphs}].
bool PlanWenZiMengQiu(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    const auto style = plan.Style(row);
    plan.Add(row, "序", SizeOf(plan.Path(row.source)), style, {row.source}, [j](CPoemWriter& w, std::string* err) {
        return w.Heading(Str(*j, "title"), err) && w.Add(Byline(Str(*j, "author")), err) &&
               w.Note(Strings(*j, "abstract"), err) && w.Heading("序", err) &&
               w.Prose(Strings(*j, "preface"), false, err);
    });
    for (const json* vol : Items(Member(*j, "content"))) {
        plan.Add(row, Str(*vol, "title"), 0, style, {row.source}, [j, vol](CPoemWriter& w, std::string* err) {
            return w.Heading(Str(*vol, "title"), err) && w.Prose(Strings(*vol, "paragraphs"), false, err);
        });
    }
    return true;
}

// 御定全唐詩: its 900 卷, one numbered file each ("卷" and the number).
bool PlanJuan(CPlanner& plan, const BookRow& row, std::string* error) {
    std::vector<fs::path> files;
    if (!NumberedFiles(plan.Path(row.source), "", files, error)) return false;
    if (files.empty()) return Fail(error, plan.DistName() + ": no " + row.source + "/*.json");
    const auto style = plan.Style(row);
    for (const auto& f : files)
        plan.Add(row, JuanName(f.stem().string()), SizeOf(f), style,
                 {std::string(row.source) + "/" + f.filename().string()}, plan.PoemFile(f));
    return true;
}

// 花間集: the preface and 卷一 … 卷十, each file when the package has it.
bool PlanHuaJianJi(CPlanner& plan, const BookRow& row, std::string*) {
    const std::string dir = row.source;
    const auto style = plan.Style(row);
    std::error_code ec;
    const std::string preface = dir + "/huajianji-0-preface.json";
    if (fs::exists(plan.Path(preface), ec))
        plan.Add(row, "序", SizeOf(plan.Path(preface)), style, {preface}, plan.PoemFile(plan.Path(preface)));
    for (int n = 1; n <= 10; ++n) {
        const std::string f = dir + "/huajianji-" + (n == 10 ? std::string("x") : std::to_string(n)) + "-juan.json";
        if (fs::exists(plan.Path(f), ec))
            plan.Add(row, "卷" + ChineseNumber(n), SizeOf(plan.Path(f)), style, {f}, plan.PoemFile(plan.Path(f)));
    }
    return true;
}

// 南唐二主詞: the introduction, then the poems, in one volume (arg).
bool PlanNanTang(CPlanner& plan, const BookRow& row, std::string* error) {
    const std::string dir = row.source;
    auto bios = std::make_shared<BioMap>();
    if (!plan.Bios(dir + "/authors.json", "name", "desc", *bios, error)) return false;
    std::shared_ptr<json> intro;
    if (!plan.Load(dir + "/intro.json", intro, error)) return false;
    const std::string poems = dir + "/poetrys.json";
    plan.Add(row, row.arg, SizeOf(plan.Path(poems)) + SizeOf(plan.Path(dir + "/intro.json")), plan.Style(row, bios),
             {dir + "/intro.json", poems}, [intro, file = plan.PoemFile(plan.Path(poems))](CPoemWriter& w, std::string* err) {
                 return w.Heading(Str(*intro, "title"), err) && w.Note(Strings(*intro, "desc"), err) && file(w, err);
             });
    return true;
}

// 宋詞: a volume per numbered file, then the supplements ("…y.json").
bool PlanSongCi(CPlanner& plan, const BookRow& row, std::string* error) {
    const std::string dir = row.source;
    auto bios = std::make_shared<BioMap>();
    if (!plan.Bios(dir + "/author.song.json", "name", "description", *bios, error)) return false;
    const auto style = plan.Style(row, bios);
    std::vector<fs::path> files;
    if (!NumberedFiles(plan.Path(dir), "ci.song.", files, error)) return false;
    if (files.empty()) return Fail(error, plan.DistName() + ": no " + dir + "/ci.song.*.json");
    AddNumberedVolumes(plan, row, dir, files, style);
    std::error_code ec;
    fs::directory_iterator it(plan.Path(dir), ec);
    for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.compare(0, 8, "ci.song.") == 0 && n.size() > 6 && n.compare(n.size() - 6, 6, "y.json") == 0)
            plan.Add(row, "補遺", SizeOf(it->path()), style, {dir + "/" + n}, plan.PoemFile(it->path()));
    }
    if (ec) return Fail(error, "cannot read the folder " + plan.Path(dir).string() + ": " + ec.message());
    return true;
}

// 元曲: one file of some 11,000 pieces, in volumes of 1,000.
bool PlanYuanQu(CPlanner& plan, const BookRow& row, std::string* error) {
    std::shared_ptr<json> j;
    if (!plan.Load(row.source, j, error)) return false;
    const auto items = Items(*j);
    const auto style = plan.Style(row);
    const std::uint64_t size = SizeOf(plan.Path(row.source));
    const std::size_t per = 1000;
    for (std::size_t i = 0; i < items.size(); i += per) {
        const std::size_t e = std::min(items.size(), i + per);
        plan.Add(row, "第" + ChineseNumber(static_cast<int>(i / per + 1)) + "冊",
                 size * (e - i) / std::max<std::size_t>(1, items.size()), style, {row.source},
                 PoemRange(j, items, i, e));
    }
    return true;
}

// The book, in classical order. Rows of one book follow each other; the
// first row of a book sets the style its volumes are written in.
const BookRow kBooks[] = {
    // part    book            rule                  source                              byAuthor prose  arg
    {"經部", "詩經", PlanSections, "shijing/shijing.json", false, false, "chapter・section"},
    {"經部", "論語", PlanSections, "lunyu/lunyu.json", false, true, "chapter"},
    {"經部", "大學", PlanWholeText, "sishuwujing/daxue.json", false, true, "全一卷"},
    {"經部", "中庸", PlanWholeText, "sishuwujing/zhongyong.json", false, true, "全一卷"},
    {"經部", "孟子", PlanSections, "sishuwujing/mengzi.json", false, true, "chapter"},
    {"子部", "幽夢影", PlanYouMengYing, "youmengying/youmengying.json", false, true, "全一卷"},
    {"子部", "三字經", PlanPrimer, "mengxue/sanzijing-new.json", false, false, "新版"},
    {"子部", "三字經", PlanPrimer, "mengxue/sanzijing-traditional.json", false, false, "傳統版"},
    {"子部", "千字文", PlanPrimer, "mengxue/qianziwen.json", false, false, "全一卷"},
    {"子部", "百家姓", PlanPrimer, "mengxue/baijiaxing.json", false, false, "全一卷"},
    {"子部", "弟子規", PlanChapters, "mengxue/dizigui.json", false, false, "全一卷"},
    {"子部", "朱子家訓", PlanZhuziJiaxun, "mengxue/zhuzijiaxun.json", false, false, "全一卷"},
    {"子部", "增廣賢文", PlanVolumes, "mengxue/zengguangxianwen.json", false, false, ""},
    {"子部", "幼學瓊林", PlanVolumes, "mengxue/youxueqionglin.json", false, true, ""},
    {"子部", "聲律啓蒙", PlanVolumes, "mengxue/shenglvqimeng.json", false, true, ""},
    {"子部", "文字蒙求", PlanWenZiMengQiu, "mengxue/wenzimengqiu.json", false, true, ""},
    {"集部", "楚辭", PlanSections, "chuci/chuci.json", false, false, "section"},
    {"集部", "曹操詩集", PlanPoemFile, "caocaoshiji/caocao.json", false, false, "全一卷"},
    {"集部", "御定全唐詩", PlanJuan, "yudingquantangshi/json", true, false, ""},
    {"集部", "全唐詩", PlanCorpus, "quantangshi", true, false, "tang"},
    {"集部", "全唐詩", PlanOptionalPoemFile, "quantangshi/唐诗补录.json", false, false, "補錄"},
    {"集部", "全宋詩", PlanCorpus, "quantangshi", true, false, "song"},
    {"集部", "水墨唐詩", PlanPoemFile, "shuimotangshi/shuimotangshi.json", false, false, "全一卷"},
    {"集部", "花間集", PlanHuaJianJi, "wudaishici/huajianji", false, false, ""},
    {"集部", "南唐二主詞", PlanNanTang, "wudaishici/nantang", true, false, "全一卷"},
    {"集部", "宋詞", PlanSongCi, "songci", true, false, ""},
    {"集部", "宋詞三百首", PlanPoemFile, "songci/宋词三百首.json", false, false, "全一卷"},
    {"集部", "納蘭性德詩集", PlanPoemFile, "nalanxingde/纳兰性德诗集.json", false, false, "全一卷"},
    {"集部", "元曲", PlanYuanQu, "yuanqu/yuanqu.json", true, false, ""},
    {"集部", "唐詩三百首", PlanVolumes, "mengxue/tangshisanbaishou.json", false, false, ""},
    {"集部", "唐詩三百首", PlanPoemFile, "quantangshi/唐诗三百首.json", false, false, "全唐詩本"},
    {"集部", "千家詩", PlanVolumes, "mengxue/qianjiashi.json", false, false, ""},
    {"集部", "古文觀止", PlanVolumes, "mengxue/guwenguanzhi.json", false, true, ""},
};

}  // namespace

std::string ChineseNumber(int n) {
    static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    static const char* const kUnits[] = {"", "十", "百", "千"};
    if (n <= 0 || n > 9999) return std::to_string(n);
    if (n < 20 && n >= 10) return std::string("十") + (n > 10 ? kDigits[n - 10] : "");
    std::string out;
    bool zero = false;
    for (int unit = 3; unit >= 0; --unit) {
        int p = 1;
        for (int i = 0; i < unit; ++i) p *= 10;
        const int d = (n / p) % 10;
        if (d == 0) {
            if (!out.empty()) zero = true;
            continue;
        }
        if (zero) out += kDigits[0];
        zero = false;
        out += kDigits[d];
        out += kUnits[unit];
    }
    return out;
}

CPoetryImporter::CPoetryImporter(std::string packageDir) {
    std::error_code ec;
    m_strDist = fs::is_directory(fs::path(packageDir) / "dist", ec) ? (fs::path(packageDir) / "dist").string()
                                                                      : packageDir;
}

CPoetryImporter::~CPoetryImporter() = default;

std::size_t CPoetryImporter::MaxPrefixBytes() const {
    std::size_t n = 0;
    for (const auto& j : m_Jobs)
        n = std::max(n, CleanName(j.part).size() + CleanName(j.book).size() + CleanName(j.volume).size() + 2);
    return n;
}

bool CPoetryImporter::Plan(std::string* error) {
    const fs::path dist(m_strDist);
    std::error_code ec;
    if (!fs::is_directory(dist / "quantangshi", ec) || !fs::is_directory(dist / "shijing", ec))
        return Fail(error, m_strDist + " does not look like the chinese-poetry package (no quantangshi, shijing)");
    m_Jobs.clear();
    m_Converter = std::make_unique<CScriptConverter>();
    m_Converter->SetConversion(m_Conversion);
    // The table of described characters is no text of the book: it mends
    // the texts (glyph_table.h).
    m_Glyphs = std::make_unique<CGlyphTable>();
    const fs::path glyphs = dist / "quantangshi" / "表面结构字.json";
    if (fs::exists(glyphs, ec)) {
        json j;
        if (!LoadJson(glyphs, j, error)) return false;
        if (!m_Glyphs->Load(j)) return Fail(error, glyphs.string() + ": expected an object");
    }
    CPlanner plan(m_strDist, m_Jobs, SourceFilters{m_Glyphs.get(), m_Converter.get()});
    for (const BookRow& row : kBooks)
        if (!row.plan(plan, row, error)) return false;
    m_nTotal = 0;
    for (const auto& job : m_Jobs) m_nTotal += job.bytes;
    return true;
}

std::vector<CPoetryImporter::PlannedVolume> CPoetryImporter::Volumes() const {
    std::vector<PlannedVolume> out;
    for (const auto& job : m_Jobs) out.push_back({job.part, job.book, job.volume, job.sources});
    return out;
}

bool CPoetryImporter::Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) {
    CPoemWriter writer(builder);
    std::string part, book;
    std::uint64_t done = 0;
    std::vector<std::pair<std::string, int>> counts;  // converted volumes by book, in book order
    for (const auto& job : m_Jobs) {
        if (job.part != part) {
            if (!builder.BeginPart(job.part, error)) return false;
            part = job.part;
            book.clear();
        }
        if (job.book != book) {
            if (!builder.BeginBook(job.book, error)) return false;
            book = job.book;
            writer.StartBook(*job.style);
        }
        if (!builder.BeginVolume(job.volume, error)) return false;
        writer.StartVolume();
        const bool simplified = std::any_of(job.sources.begin(), job.sources.end(), [&](const std::string& s) {
            return m_Converter->IsSimplified((fs::path(m_strDist) / s).string());
        });
        if (simplified) {
            if (!writer.Note({kConvertedNote}, error)) return false;
            if (counts.empty() || counts.back().first != job.book) counts.emplace_back(job.book, 0);
            ++counts.back().second;
        }
        if (!job.emit(writer, error)) return false;
        if (!builder.EndVolume(error)) return false;
        done += job.bytes;
        if (progress) progress(done, job.book + " " + job.volume);
    }
    m_ConvertedBooks.clear();
    for (const auto& c : counts)
        m_ConvertedBooks.push_back(c.first + " (" + std::to_string(c.second) + (c.second == 1 ? " volume)" : " volumes)"));
    return true;
}

std::vector<std::string> CPoetryImporter::ConvertedBooks() const { return m_ConvertedBooks; }

}  // namespace koten::build
