#include "bookbuild/poetry_importer.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "core/common/fail.h"
#include "core/common/read_file.h"

namespace koten::build {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Reads and parses one JSON file; errors name the file and the byte.
bool LoadJson(const fs::path& path, json& out, std::string* error) {
    std::string text;
    if (!ReadWholeFile(path.string(), text)) return Fail(error, "cannot open " + path.string());
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        return Fail(error, path.string() + ": malformed JSON at byte " + std::to_string(e.byte) + ": " + e.what());
    }
    return true;
}

std::string Str(const json& j, const char* key) {
    if (!j.is_object()) return std::string();
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// An array of strings (other members skipped) or a single string.
std::vector<std::string> Strings(const json& j, const char* key) {
    std::vector<std::string> out;
    if (!j.is_object()) return out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (it->is_string()) {
        out.push_back(it->get<std::string>());
    } else if (it->is_array()) {
        for (const auto& v : *it)
            if (v.is_string() && !v.get<std::string>().empty()) out.push_back(v.get<std::string>());
    }
    return out;
}

const json& Member(const json& j, const char* key) {
    static const json null;
    if (!j.is_object()) return null;
    auto it = j.find(key);
    return it == j.end() ? null : *it;
}

// Items of a JSON array, or the value itself when it is an object.
std::vector<const json*> Items(const json& j) {
    std::vector<const json*> out;
    if (j.is_array()) {
        for (const auto& v : j)
            if (v.is_object()) out.push_back(&v);
    } else if (j.is_object()) {
        out.push_back(&j);
    }
    return out;
}

using BioMap = std::map<std::string, std::string>;

struct BookStyle {
    bool byAuthor = false;                // a poet heading when the poet changes
    bool proseBody = false;               // each body string its own paragraph
    std::shared_ptr<const BioMap> bios;   // biographies by poet name
};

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

// Writes poems and texts of one book into the builder, keeping track of the
// poet on show and of the biographies already given.
class CPoemWriter {
public:
    explicit CPoemWriter(CBookBuilder& builder) : m_Builder(builder) {}

    void StartBook(const BookStyle& style) {
        m_Style = style;
        m_ShownBios.clear();
    }
    void StartVolume() { m_strLastAuthor.clear(); }

    bool Add(TextBlock b, std::string* error) {
        if (b.Empty()) return true;
        return m_Builder.AddBlock(std::move(b), error);
    }
    bool Heading(const std::string& t, std::string* error) { return Add(build::Heading(t), error); }
    bool Note(const std::vector<std::string>& lines, std::string* error) { return Add(Paragraph(lines, true), error); }
    bool Prose(const std::vector<std::string>& paragraphs, bool note, std::string* error) {
        for (const auto& p : paragraphs)
            if (!Add(Paragraph(p, note), error)) return false;
        return true;
    }

    // One poem or text: title, poet, prologue, body, notes. Keys used, in
    // order of preference: subchapter/title/chapter/rhythmic; author and
    // source; paragraphs/content/para; biography; prologue; notes/comment.
    bool Poem(const json& j, std::string* error) {
        std::string title = Str(j, "subchapter");
        if (title.empty()) title = Str(j, "title");
        if (title.empty()) title = Str(j, "chapter");
        const std::string rhythmic = Str(j, "rhythmic");
        if (title.empty()) title = rhythmic;
        std::string author = Str(j, "author");
        const std::string source = Str(j, "source");
        std::vector<std::string> body = Strings(j, "paragraphs");
        if (body.empty()) body = Strings(j, "content");
        if (body.empty()) body = Strings(j, "para");

        if (m_Style.byAuthor) {
            if (!author.empty() && author != m_strLastAuthor) {
                if (!Add(build::Heading(author, true), error)) return false;
                std::string bio = Str(j, "biography");
                if (bio.empty() && m_Style.bios) {
                    auto it = m_Style.bios->find(author);
                    if (it != m_Style.bios->end()) bio = it->second;
                }
                if (!bio.empty() && m_ShownBios.insert(author).second && !Note({bio}, error)) return false;
            }
            m_strLastAuthor = author;
            if (!Heading(title, error)) return false;
        } else {
            if (!Heading(title, error)) return false;
            std::string byline = source;
            if (!author.empty()) byline += (byline.empty() ? "" : "　") + author;
            if (!Add(Paragraph(byline), error)) return false;
        }
        const std::vector<std::string> prologue = Strings(j, "prologue");
        if (m_Style.proseBody) {
            if (!Prose(body, false, error)) return false;
        } else if (!Add(Paragraph(body), error)) {
            return false;
        }
        if (!Note(prologue, error)) return false;
        if (!Note(Strings(j, "notes"), error)) return false;
        return Note(Strings(j, "comment"), error);
    }

private:
    CBookBuilder& m_Builder;
    BookStyle m_Style;
    std::set<std::string> m_ShownBios;
    std::string m_strLastAuthor;
};

struct CPoetryImporter::Job {
    std::string part, book, volume;
    std::uint64_t bytes = 0;
    std::shared_ptr<const BookStyle> style;
    std::function<bool(CPoemWriter&, std::string*)> emit;
};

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

    auto style = [](bool byAuthor, bool prose, std::shared_ptr<const BioMap> bios = nullptr) {
        auto s = std::make_shared<BookStyle>();
        s->byAuthor = byAuthor;
        s->proseBody = prose;
        s->bios = std::move(bios);
        return std::shared_ptr<const BookStyle>(s);
    };
    // A whole file, loaded at plan time (small files) and shared by its jobs.
    auto load = [&](const fs::path& p, std::shared_ptr<json>& out) -> bool {
        out = std::make_shared<json>();
        return LoadJson(p, *out, error);
    };
    auto add = [&](const std::string& part, const std::string& book, const std::string& volume, std::uint64_t bytes,
                   std::shared_ptr<const BookStyle> st, std::function<bool(CPoemWriter&, std::string*)> emit) {
        m_Jobs.push_back(Job{part, book, volume, bytes, std::move(st), std::move(emit)});
    };
    // A file of poems, read when its volume is written.
    auto poemFile = [](fs::path p) {
        return [p](CPoemWriter& w, std::string* err) {
            json j;
            if (!LoadJson(p, j, err)) return false;
            if (!j.is_array()) return Fail(err, p.string() + ": expected a JSON array of poems");
            for (const json* item : Items(j))
                if (!w.Poem(*item, err)) return false;
            return true;
        };
    };
    // Volumes from consecutive runs of items that share a key (sections).
    auto sections = [&](const std::string& part, const std::string& book, const fs::path& p,
                        std::shared_ptr<const BookStyle> st, std::function<std::string(const json&)> key) -> bool {
        std::shared_ptr<json> j;
        if (!load(p, j)) return false;
        const auto items = Items(*j);
        std::uint64_t bytes = SizeOf(p);
        for (std::size_t i = 0; i < items.size();) {
            const std::string k = key(*items[i]);
            std::size_t e = i;
            while (e < items.size() && key(*items[e]) == k) ++e;
            add(part, book, k.empty() ? "全一卷" : k, bytes, st, [j, items, i, e](CPoemWriter& w, std::string* err) {
                for (std::size_t n = i; n < e; ++n)
                    if (!w.Poem(*items[n], err)) return false;
                return true;
            });
            bytes = 0;
            i = e;
        }
        return true;
    };
    auto bios = [&](const fs::path& p, const char* nameKey, const char* descKey,
                    std::shared_ptr<BioMap> into) -> bool {
        std::error_code e2;
        if (!fs::exists(p, e2)) return true;
        json j;
        if (!LoadJson(p, j, error)) return false;
        for (const json* a : Items(j)) {
            const std::string name = Str(*a, nameKey), desc = Str(*a, descKey);
            if (!name.empty() && !desc.empty()) into->emplace(name, desc);
        }
        return true;
    };

    const std::string jing = "經部", zi = "子部", ji = "集部";

    // 經部
    if (!sections(jing, "詩經", dist / "shijing/shijing.json", style(false, false),
                  [](const json& p) { return Str(p, "chapter") + "・" + Str(p, "section"); }))
        return false;
    if (!sections(jing, "論語", dist / "lunyu/lunyu.json", style(false, true),
                  [](const json& p) { return Str(p, "chapter"); }))
        return false;
    for (auto [book, file] : {std::pair<const char*, const char*>{"大學", "sishuwujing/daxue.json"},
                              {"中庸", "sishuwujing/zhongyong.json"}}) {
        std::shared_ptr<json> j;
        if (!load(dist / file, j)) return false;
        add(jing, book, "全一卷", SizeOf(dist / file), style(false, true), [j](CPoemWriter& w, std::string* err) {
            return w.Prose(Strings(*j, "paragraphs"), false, err);
        });
    }
    if (!sections(jing, "孟子", dist / "sishuwujing/mengzi.json", style(false, true),
                  [](const json& p) { return Str(p, "chapter"); }))
        return false;

    // 子部: 幽夢影, then the primers.
    {
        std::shared_ptr<json> j;
        const fs::path p = dist / "youmengying/youmengying.json";
        if (!load(p, j)) return false;
        add(zi, "幽夢影", "全一卷", SizeOf(p), style(false, true), [j](CPoemWriter& w, std::string* err) {
            for (const json* e : Items(*j)) {
                if (!w.Prose(Strings(*e, "content"), false, err)) return false;
                if (!w.Note(Strings(*e, "comment"), err)) return false;
            }
            return true;
        });
    }
    // A primer of one text: title, author, lines.
    auto primer = [&](const std::string& book, const std::string& volume, const std::string& file) -> bool {
        std::shared_ptr<json> j;
        if (!load(dist / file, j)) return false;
        add(zi, book, volume, SizeOf(dist / file), style(false, false), [j](CPoemWriter& w, std::string* err) {
            std::string byline = Str(*j, "author");
            const std::string tags = Str(*j, "tags");
            if (!tags.empty()) byline += "（" + tags + "）";
            return w.Heading(Str(*j, "title"), err) && w.Add(Paragraph(byline), err) &&
                   w.Add(Paragraph(Strings(*j, "paragraphs")), err);
        });
        return true;
    };
    if (!primer("三字經", "新版", "mengxue/sanzijing-new.json") ||
        !primer("三字經", "傳統版", "mengxue/sanzijing-traditional.json") ||
        !primer("千字文", "全一卷", "mengxue/qianziwen.json") || !primer("百家姓", "全一卷", "mengxue/baijiaxing.json"))
        return false;
    // A primer in chapters (content: [{chapter, paragraphs}]), one volume.
    auto chapters = [&](const std::string& book, const std::string& file, bool prose) -> bool {
        std::shared_ptr<json> j;
        if (!load(dist / file, j)) return false;
        add(zi, book, "全一卷", SizeOf(dist / file), style(false, prose), [j](CPoemWriter& w, std::string* err) {
            if (!w.Heading(Str(*j, "title"), err) || !w.Add(Paragraph(Str(*j, "author")), err) ||
                !w.Note(Strings(*j, "abstract"), err))
                return false;
            for (const json* c : Items(Member(*j, "content")))
                if (!w.Poem(*c, err)) return false;
            return true;
        });
        return true;
    };
    if (!chapters("弟子規", "mengxue/dizigui.json", false)) return false;
    {
        std::shared_ptr<json> j;
        const std::string file = "mengxue/zhuzijiaxun.json";
        if (!load(dist / file, j)) return false;
        add(zi, "朱子家訓", "全一卷", SizeOf(dist / file), style(false, false), [j](CPoemWriter& w, std::string* err) {
            return w.Heading(Str(*j, "title"), err) && w.Add(Paragraph(Str(*j, "author")), err) &&
                   w.Add(Paragraph(Strings(*j, "paragraphs")), err);
        });
    }
    // Books in volumes (content: [{title|chapter, content|paragraphs}]); the
    // abstract opens the first volume, a preface makes a volume of its own.
    auto volumes = [&](const std::string& part, const std::string& book, const std::string& file, bool prose) -> bool {
        std::shared_ptr<json> j;
        if (!load(dist / file, j)) return false;
        const auto vols = Items(Member(*j, "content"));
        std::uint64_t bytes = SizeOf(dist / file);
        const auto st = style(false, prose);
        if (!Strings(*j, "preface").empty()) {
            add(part, book, "序", bytes, st, [j](CPoemWriter& w, std::string* err) {
                return w.Heading("序", err) && w.Prose(Strings(*j, "preface"), false, err);
            });
            bytes = 0;
        }
        for (std::size_t v = 0; v < vols.size(); ++v) {
            const json* vol = vols[v];
            std::string name = Str(*vol, "title");
            if (name.empty()) name = Str(*vol, "chapter");
            if (name.empty()) name = Str(*vol, "type");
            add(part, book, name, bytes, st, [j, vol, v](CPoemWriter& w, std::string* err) {
                if (v == 0) {
                    if (!w.Heading(Str(*j, "title"), err) || !w.Add(Paragraph(Str(*j, "author")), err) ||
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
    };
    if (!volumes(zi, "增廣賢文", "mengxue/zengguangxianwen.json", false) ||
        !volumes(zi, "幼學瓊林", "mengxue/youxueqionglin.json", true) ||
        !volumes(zi, "聲律啓蒙", "mengxue/shenglvqimeng.json", true))
        return false;
    {
        // 文字蒙求: volumes are [{title, paragraphs}].
        std::shared_ptr<json> j;
        const std::string file = "mengxue/wenzimengqiu.json";
        if (!load(dist / file, j)) return false;
        const auto st = style(false, true);
        add(zi, "文字蒙求", "序", SizeOf(dist / file), st, [j](CPoemWriter& w, std::string* err) {
            return w.Heading(Str(*j, "title"), err) && w.Add(Paragraph(Str(*j, "author")), err) &&
                   w.Note(Strings(*j, "abstract"), err) && w.Heading("序", err) &&
                   w.Prose(Strings(*j, "preface"), false, err);
        });
        for (const json* vol : Items(Member(*j, "content"))) {
            add(zi, "文字蒙求", Str(*vol, "title"), 0, st, [j, vol](CPoemWriter& w, std::string* err) {
                return w.Heading(Str(*vol, "title"), err) && w.Prose(Strings(*vol, "paragraphs"), false, err);
            });
        }
    }

    // 集部
    if (!sections(ji, "楚辭", dist / "chuci/chuci.json", style(false, false),
                  [](const json& p) { return Str(p, "section"); }))
        return false;
    add(ji, "曹操詩集", "全一卷", SizeOf(dist / "caocaoshiji/caocao.json"), style(false, false),
        poemFile(dist / "caocaoshiji/caocao.json"));
    {
        std::vector<fs::path> files;
        if (!NumberedFiles(dist / "yudingquantangshi/json", "", files, error)) return false;
        if (files.empty()) return Fail(error, m_strDist + ": no yudingquantangshi/json/*.json");
        const auto st = style(true, false);
        for (const auto& f : files) add(ji, "御定全唐詩", JuanName(f.stem().string()), SizeOf(f), st, poemFile(f));
    }
    // 全唐詩 and 全宋詩: a volume per file of 1,000 poems, then the doubtful
    // poems (the package's "error" files) in one volume.
    auto corpus = [&](const std::string& book, const std::string& era) -> bool {
        auto bioMap = std::make_shared<BioMap>();
        if (!bios(dist / ("quantangshi/authors." + era + ".json"), "name", "desc", bioMap) ||
            !bios(dist / ("quantangshi/error/authors." + era + ".json"), "name", "desc", bioMap))
            return false;
        const auto st = style(true, false, bioMap);
        std::vector<fs::path> files, doubtful;
        if (!NumberedFiles(dist / "quantangshi", "poet." + era + ".", files, error) ||
            !NumberedFiles(dist / "quantangshi/error", "poet." + era + ".", doubtful, error))
            return false;
        if (files.empty()) return Fail(error, m_strDist + ": no quantangshi/poet." + era + ".*.json");
        for (std::size_t i = 0; i < files.size(); ++i)
            add(ji, book, "第" + ChineseNumber(static_cast<int>(i + 1)) + "冊", SizeOf(files[i]), st,
                poemFile(files[i]));
        std::uint64_t bytes = 0;
        for (const auto& f : doubtful) bytes += SizeOf(f);
        if (!doubtful.empty())
            add(ji, book, "存疑", bytes, st, [doubtful](CPoemWriter& w, std::string* err) {
                for (const auto& f : doubtful) {
                    json j;
                    if (!LoadJson(f, j, err)) return false;
                    for (const json* item : Items(j))
                        if (!w.Poem(*item, err)) return false;
                }
                return true;
            });
        return true;
    };
    if (!corpus("全唐詩", "tang")) return false;
    {
        const fs::path p = dist / "quantangshi/唐诗补录.json";
        if (fs::exists(p, ec)) add(ji, "全唐詩", "補錄", SizeOf(p), style(false, false), poemFile(p));
        const fs::path q = dist / "quantangshi/表面结构字.json";
        if (fs::exists(q, ec)) {
            std::shared_ptr<json> j;
            if (!load(q, j)) return false;
            add(ji, "全唐詩", "表面結構字", SizeOf(q), style(false, true), [j](CPoemWriter& w, std::string* err) {
                if (!j->is_object()) return Fail(err, "表面结构字.json: expected an object");
                if (!w.Heading("表面結構字", err)) return false;
                std::vector<std::string> lines;
                for (auto it = j->begin(); it != j->end(); ++it) {
                    std::string line = it.key() + "　";
                    for (const json* f : Items(it.value())) line += Str(*f, "font");
                    lines.push_back(line);
                }
                return w.Add(Paragraph(lines), err);
            });
        }
    }
    if (!corpus("全宋詩", "song")) return false;
    add(ji, "水墨唐詩", "全一卷", SizeOf(dist / "shuimotangshi/shuimotangshi.json"), style(false, false),
        poemFile(dist / "shuimotangshi/shuimotangshi.json"));
    {
        const fs::path dir = dist / "wudaishici/huajianji";
        const fs::path preface = dir / "huajianji-0-preface.json";
        const auto st = style(false, false);
        if (fs::exists(preface, ec)) add(ji, "花間集", "序", SizeOf(preface), st, poemFile(preface));
        for (int n = 1; n <= 10; ++n) {
            const fs::path f = dir / ("huajianji-" + (n == 10 ? std::string("x") : std::to_string(n)) + "-juan.json");
            if (fs::exists(f, ec)) add(ji, "花間集", "卷" + ChineseNumber(n), SizeOf(f), st, poemFile(f));
        }
    }
    {
        const fs::path dir = dist / "wudaishici/nantang";
        auto bioMap = std::make_shared<BioMap>();
        if (!bios(dir / "authors.json", "name", "desc", bioMap)) return false;
        std::shared_ptr<json> intro;
        if (!load(dir / "intro.json", intro)) return false;
        const fs::path poems = dir / "poetrys.json";
        add(ji, "南唐二主詞", "全一卷", SizeOf(poems) + SizeOf(dir / "intro.json"), style(true, false, bioMap),
            [intro, file = poemFile(poems)](CPoemWriter& w, std::string* err) {
                return w.Heading(Str(*intro, "title"), err) && w.Note(Strings(*intro, "desc"), err) && file(w, err);
            });
    }
    {
        auto bioMap = std::make_shared<BioMap>();
        if (!bios(dist / "songci/author.song.json", "name", "description", bioMap)) return false;
        const auto st = style(true, false, bioMap);
        std::vector<fs::path> files;
        if (!NumberedFiles(dist / "songci", "ci.song.", files, error)) return false;
        if (files.empty()) return Fail(error, m_strDist + ": no songci/ci.song.*.json");
        for (std::size_t i = 0; i < files.size(); ++i)
            add(ji, "宋詞", "第" + ChineseNumber(static_cast<int>(i + 1)) + "冊", SizeOf(files[i]), st,
                poemFile(files[i]));
        fs::directory_iterator it(dist / "songci", ec);
        for (const fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
            const std::string n = it->path().filename().string();
            if (n.compare(0, 8, "ci.song.") == 0 && n.size() > 6 && n.compare(n.size() - 6, 6, "y.json") == 0)
                add(ji, "宋詞", "補遺", SizeOf(it->path()), st, poemFile(it->path()));
        }
        if (ec) return Fail(error, "cannot read the folder " + (dist / "songci").string() + ": " + ec.message());
    }
    add(ji, "宋詞三百首", "全一卷", SizeOf(dist / "songci/宋词三百首.json"), style(false, false),
        poemFile(dist / "songci/宋词三百首.json"));
    add(ji, "納蘭性德詩集", "全一卷", SizeOf(dist / "nalanxingde/纳兰性德诗集.json"), style(false, false),
        poemFile(dist / "nalanxingde/纳兰性德诗集.json"));
    {
        // 元曲: one file of some 11,000 pieces, in volumes of 1,000.
        std::shared_ptr<json> j;
        const fs::path p = dist / "yuanqu/yuanqu.json";
        if (!load(p, j)) return false;
        const auto items = Items(*j);
        const auto st = style(true, false);
        const std::size_t per = 1000;
        for (std::size_t i = 0; i < items.size(); i += per) {
            const std::size_t e = std::min(items.size(), i + per);
            add(ji, "元曲", "第" + ChineseNumber(static_cast<int>(i / per + 1)) + "冊",
                SizeOf(p) * (e - i) / std::max<std::size_t>(1, items.size()), st,
                [j, items, i, e](CPoemWriter& w, std::string* err) {
                    for (std::size_t n = i; n < e; ++n)
                        if (!w.Poem(*items[n], err)) return false;
                    return true;
                });
        }
    }
    if (!volumes(ji, "唐詩三百首", "mengxue/tangshisanbaishou.json", false)) return false;
    add(ji, "唐詩三百首", "全唐詩本", SizeOf(dist / "quantangshi/唐诗三百首.json"), style(false, false),
        poemFile(dist / "quantangshi/唐诗三百首.json"));
    if (!volumes(ji, "千家詩", "mengxue/qianjiashi.json", false) ||
        !volumes(ji, "古文觀止", "mengxue/guwenguanzhi.json", true))
        return false;

    m_nTotal = 0;
    for (const auto& job : m_Jobs) m_nTotal += job.bytes;
    return true;
}

bool CPoetryImporter::Run(CBookBuilder& builder, const ProgressFn& progress, std::string* error) {
    CPoemWriter writer(builder);
    std::string part, book;
    std::uint64_t done = 0;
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
        if (!job.emit(writer, error)) return false;
        if (!builder.EndVolume(error)) return false;
        done += job.bytes;
        if (progress) progress(done, job.book + " " + job.volume);
    }
    return true;
}

}  // namespace koten::build
