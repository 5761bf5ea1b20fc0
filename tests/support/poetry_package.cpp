/*
 * Keeps a miniature poetry package in memory as pairs of relative path and file content, and
 * writes it out as a folder tree. Each collection has one or a few tiny entries in its own JSON
 * layout, so code reading the tree meets the different shapes without a large download.
 * WritePoetryPackage walks the list that PoetryPackageFiles returns, so a pair added there is
 * written with no other change.
 */
#include "support/poetry_package.h"

#include <filesystem>
#include <fstream>

namespace koten::test {

// The list is a static local, built on the first call and kept until the program ends, so the
// reference and pointers into it stay valid.
const std::vector<std::pair<std::string, std::string>>& PoetryPackageFiles() {
    // An array with one poem. Several paths share this text, so their files differ only in where
    // they lie, and a test cannot tell them apart by content.
    const std::string poems = R"([{"title":"詩題","author":"作者","paragraphs":["春風又綠江南岸，","明月何時照我還。"]}])";
    // A single object, not an array, with its paragraphs at the top level and no "content".
    const std::string primer = R"({"title":"蒙書","author":"某","tags":"宋","paragraphs":["人之初，性本善。"]})";
    // Two levels of "content": the outer one holds titled volumes, the inner one the chapters with
    // their paragraphs.
    const std::string chaptered =
        R"({"title":"書","author":"某","abstract":"提要文字。","content":[{"title":"卷一","content":[{"chapter":"天文","paragraphs":["混沌初開。"]}]}]})";
    // Nested like the text above, but the outer level is labelled by "type" instead of "title",
    // and the author stands with each poem, not with the book.
    const std::string typed =
        R"({"title":"選","content":[{"type":"五言絕句","content":[{"chapter":"登樓","author":"王之渙","paragraphs":["白日依山盡。"]}]}]})";
    // Some entries carry awkward cases on purpose of shape: notes in brackets that run over
    // several paragraph strings, empty biographies, and note lists that are empty or hold one
    // empty string. File names repeat across folders, as poet.tang.0.json does, so only the whole
    // path identifies an entry. The text containing )" needs the raw string delimiter J, because a
    // plain R"( literal would end at that point.
    static const std::vector<std::pair<std::string, std::string>> files = {
        {"shijing/shijing.json", R"([{"title":"关雎","chapter":"国风","section":"周南","content":["关关雎鸠。"]}])"},
        {"lunyu/lunyu.json", R"([{"chapter":"学而篇","paragraphs":["子曰：学而时习之。"]}])"},
        {"sishuwujing/daxue.json", R"({"chapter":"大學","paragraphs":["大學之道。"]})"},
        {"sishuwujing/zhongyong.json", R"({"chapter":"中庸","paragraphs":["天命之謂性。"]})"},
        {"sishuwujing/mengzi.json", R"([{"chapter":"梁惠王上","paragraphs":["孟子見梁惠王。"]}])"},
        {"youmengying/youmengying.json", R"([{"content":"读经宜冬。","comment":["曹秋岳曰：妙。"]}])"},
        {"mengxue/sanzijing-new.json", primer},
        {"mengxue/sanzijing-traditional.json", primer},
        {"mengxue/qianziwen.json", primer},
        {"mengxue/baijiaxing.json", primer},
        {"mengxue/zhuzijiaxun.json", primer},
        {"mengxue/dizigui.json", R"({"title":"弟子規","author":"李","content":[{"chapter":"總敘","paragraphs":["弟子規"]}]})"},
        {"mengxue/zengguangxianwen.json", R"({"title":"增","author":"佚","content":[{"chapter":"上集","paragraphs":["昔時賢文。"]}]})"},
        {"mengxue/youxueqionglin.json", chaptered},
        {"mengxue/shenglvqimeng.json", chaptered},
        {"mengxue/wenzimengqiu.json",
         R"({"title":"文字蒙求","author":"王筠","abstract":"略。","preface":["序文。"],"content":[{"title":"卷一","paragraphs":["象形。"]}]})"},
        {"mengxue/tangshisanbaishou.json", typed},
        {"mengxue/qianjiashi.json", typed},
        {"mengxue/guwenguanzhi.json", R"J({"title":"古文觀止","abstract":["提要。"],"content":[{"title":"卷一・周文","content":[{"chapter":"鄭伯克段於鄢","source":"《左傳》","author":"左丘明","paragraphs":["初，鄭武公娶於申。(申 一作：鄫","一作：","鄶)","生莊公及共叔段。"]}]}]})J"},
        {"chuci/chuci.json", R"([{"title":"离骚","section":"离骚","author":"屈原","content":["帝高阳之苗裔兮。"]}])"},
        {"caocaoshiji/caocao.json", poems},
        {"yudingquantangshi/json/001.json",
         R"([{"title":"帝京篇","author":"李世民","biography":"帝姓李氏，諱世民。","paragraphs":["秦川雄帝宅。"],"notes":["注一。"],"volume":"卷一","no#":1},{"title":"飲馬長城窟行","author":"李世民","biography":"","paragraphs":["塞外悲風切。"],"notes":[""],"volume":"卷一","no#":2}])"},
        {"yudingquantangshi/json/002.json", R"([{"title":"晚次（一作「歇」）湘源","author":"高宗","biography":"","paragraphs":["今宵冬律盡，","禾（一作「木」）頭生耳。","（按：見某書。","）。"],"notes":[],"volume":"卷二","no#":3}])"},
        {"quantangshi/authors.tang.json", R"([{"name":"作者","desc":"唐人小傳。","id":"x"}])"},
        {"quantangshi/poet.tang.0.json", poems},
        {"quantangshi/poet.tang.1000.json", poems},
        {"quantangshi/error/poet.tang.0.json", R"([{"title":"存","author":"某","paragraphs":["□字。"],"strains":["平"],"error_type":["x"]}])"},
        {"quantangshi/authors.song.json", R"([{"name":"作者","desc":"宋人小傳。","id":"y"}])"},
        {"quantangshi/poet.song.0.json", poems},
        {"quantangshi/唐诗三百首.json", poems},
        {"shuimotangshi/shuimotangshi.json", R"([{"author":"王建","title":"新嫁娘","paragraphs":["三日入厨下。"],"prologue":"此诗评语。"}])"},
        {"wudaishici/huajianji/huajianji-1-juan.json", R"([{"title":"菩萨蛮","author":"温庭筠","rhythmic":"菩萨蛮","paragraphs":["小山重叠金明灭。"],"notes":["1.小山--眉。"]}])"},
        {"wudaishici/nantang/intro.json", R"({"title":"南唐二主词","desc":["简介。"]})"},
        {"wudaishici/nantang/poetrys.json", R"([{"rhythmic":"应天长","author":"李璟","title":"应天长","paragraphs":["一钩初月临妆镜。"],"notes":[]}])"},
        {"songci/author.song.json", R"([{"name":"苏轼","description":"苏轼小传。","short_description":""}])"},
        {"songci/ci.song.0.json", R"([{"author":"苏轼","rhythmic":"水调歌头","paragraphs":["明月几时有。"]}])"},
        {"songci/宋词三百首.json", R"([{"author":"苏轼","rhythmic":"念奴娇","paragraphs":["大江东去。"],"tags":["x"]}])"},
        {"nalanxingde/纳兰性德诗集.json", R"([{"title":"长相思","para":["山一程，水一程。"],"author":"纳兰性德"}])"},
        {"yuanqu/yuanqu.json", R"([{"dynasty":"yuan","author":"关汉卿","title":"一枝花","paragraphs":["攀出墙朵朵花。"]}])"},
        // Statistics, not texts: never read, so even broken files do no harm.
        {"strains/json/poet.tang.0.json", "not json"},
        {"rank/ci/ci.song.rank.0.json", "not json"},
    };
    return files;
}

// Stops at the first file that fails and leaves those already written in place. The error text is
// optional: with a null pointer only the result tells of the failure.
bool WritePoetryPackage(const std::string& dist, std::string* error) {
    namespace fs = std::filesystem;
    for (const auto& [path, bytes] : PoetryPackageFiles()) {
        const fs::path p = fs::path(dist) / path;
        std::error_code ec;
        // With ec given, a failure does not throw. It is not examined here, because the file below
        // then cannot be opened and the check after the write reports it. Folders that already
        // exist are no error.
        fs::create_directories(p.parent_path(), ec);
        // An existing file is replaced, so writing to the same folder again gives the same
        // content. Binary mode keeps the bytes unchanged.
        std::ofstream f(p, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Covers a failed open as well as a failed write, since a stream that did not open stays
        // in its failed state.
        if (!f.good()) {
            if (error) *error = "cannot write " + p.string();
            return false;
        }
    }
    return true;
}

}  // namespace koten::test
