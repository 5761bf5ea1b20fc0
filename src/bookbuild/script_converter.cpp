#include "bookbuild/script_converter.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/common/fail.h"
#include "core/common/read_file.h"
#include "core/common/utf.h"

extern char** environ;

namespace koten::build {

namespace {

constexpr std::size_t kSample = 64 * 1024;

// Frequent characters of verse and prose that simplified writing alone
// uses, each before its traditional form. None of the simplified ones is a
// classical character of its own (云, 后, 里, 万, 无 are left out for that).
const char* const kPairs[][2] = {
    {"风", "風"}, {"说", "說"}, {"时", "時"}, {"为", "為"}, {"来", "來"}, {"东", "東"}, {"马", "馬"},
    {"门", "門"}, {"长", "長"}, {"见", "見"}, {"归", "歸"}, {"开", "開"}, {"间", "間"}, {"书", "書"},
    {"车", "車"}, {"乐", "樂"}, {"鸟", "鳥"}, {"龙", "龍"}, {"语", "語"}, {"诗", "詩"}, {"声", "聲"},
    {"关", "關"}, {"尽", "盡"}, {"岁", "歲"}, {"华", "華"}, {"飞", "飛"}, {"泪", "淚"}, {"梦", "夢"},
    {"红", "紅"}, {"绿", "綠"}, {"烟", "煙"}, {"满", "滿"}, {"谁", "誰"}, {"问", "問"}, {"两", "兩"},
    {"这", "這"}, {"们", "們"}, {"国", "國"}, {"还", "還"}, {"远", "遠"}, {"亲", "親"}, {"忆", "憶"},
    {"听", "聽"}, {"灯", "燈"}, {"边", "邊"}, {"阳", "陽"}, {"阴", "陰"}, {"处", "處"}, {"应", "應"},
    {"莺", "鶯"}, {"杨", "楊"}, {"断", "斷"}, {"离", "離"}, {"难", "難"}, {"过", "過"}, {"对", "對"},
    {"独", "獨"}, {"楼", "樓"}, {"剑", "劍"}, {"观", "觀"}, {"变", "變"}, {"兴", "興"}, {"宫", "宮"}};

std::size_t Count(const std::string& text, const char* what) {
    std::size_t n = 0;
    const std::string w = what;
    for (std::size_t at = text.find(w); at != std::string::npos; at = text.find(w, at + w.size())) ++n;
    return n;
}

// A temporary file's name, made and closed; empty on failure.
std::string TempFile() {
    const char* dir = std::getenv("TMPDIR");
    std::string name = std::string(dir && *dir ? dir : "/tmp") + "/koten-opencc-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) return std::string();
    close(fd);
    return name;
}

// 云 inside brackets is "says": stage directions of plays （正末云）, the
// editors' 「（一云：…）」. OpenCC, seeing no phrase, makes it 雲; put it
// back. The conversion keeps each character in its place (s2t maps
// character to character), so original and converted text align; when
// they do not, nothing is touched.
void KeepSayingInBrackets(const std::string& original, std::string& converted) {
    std::string out;
    out.reserve(converted.size());
    int depth = 0;
    std::size_t i = 0, j = 0;
    while (i < original.size() && j < converted.size()) {
        std::uint32_t a = 0, b = 0;
        const std::size_t na = DecodeUtf8(original, i, a), nb = DecodeUtf8(converted, j, b);
        if (na == 0 || nb == 0) return;
        if (a == 0xFF08 || a == '(') ++depth;
        if ((a == 0xFF09 || a == ')') && depth > 0) --depth;
        if (a == 0x4E91 && b == 0x96F2 && depth > 0)  // 云 made 雲
            out.append(original, i, na);
        else if (a == b || (a >= 0x80 && b >= 0x80))
            out.append(converted, j, nb);
        else
            return;  // out of step
        i += na;
        j += nb;
    }
    if (i != original.size() || j != converted.size()) return;
    converted.swap(out);
}

// Converts text with the opencc command at command, through two
// temporary files (the command reads and writes files).
bool RunOpenCC(const std::string& command, const std::string& text, std::string& converted, std::string* error) {
    const std::string in = TempFile(), out = TempFile();
    struct Cleanup {
        std::string a, b;
        ~Cleanup() {
            if (!a.empty()) std::remove(a.c_str());
            if (!b.empty()) std::remove(b.c_str());
        }
    } cleanup{in, out};
    if (in.empty() || out.empty()) return Fail(error, "cannot make a temporary file for OpenCC");
    {
        std::ofstream f(in, std::ios::binary);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!f) return Fail(error, "cannot write " + in);
    }
    std::vector<std::string> args = {command, "-c", "s2t.json", "-i", in, "-o", out};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return Fail(error, "cannot run " + command + " (the simplified texts need OpenCC's command: "
                                                          "Debian package opencc)");
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return Fail(error, "lost " + command);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Fail(error, command + " -c s2t.json failed (status " + std::to_string(status) +
                               "; the simplified texts need OpenCC's command: Debian package opencc)");
    if (!ReadWholeFile(out, converted)) return Fail(error, "cannot read OpenCC's output " + out);
    return true;
}

}  // namespace

bool LooksSimplified(const std::string& utf8) {
    std::size_t simplified = 0, traditional = 0;
    for (const auto& pair : kPairs) {
        simplified += Count(utf8, pair[0]);
        traditional += Count(utf8, pair[1]);
    }
    return simplified >= 2 && simplified > 2 * traditional;
}

bool CScriptConverter::IsSimplified(const std::string& path) {
    const auto it = m_Verdicts.find(path);
    if (it != m_Verdicts.end()) return it->second;
    // The head is sized to the file (most are far below the sample).
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    in.seekg(0);
    std::string head(static_cast<std::size_t>(std::clamp<std::streamoff>(size, 0, kSample)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(std::max<std::streamsize>(0, in.gcount())));
    const bool verdict = in.gcount() > 0 && LooksSimplified(head);
    m_Verdicts.emplace(path, verdict);
    return verdict;
}

bool CScriptConverter::ConvertIfSimplified(const std::string& path, std::string& text, std::string* error) {
    if (!IsSimplified(path)) return true;
    if (!ToTraditional(text, error)) return Fail(error, path + ": " + (error ? *error : std::string()));
    m_Converted.push_back(path);
    return true;
}

bool CScriptConverter::ToTraditional(std::string& text, std::string* error) const {
    std::string converted;
    if (m_Conversion ? !m_Conversion(text, converted, error) : !RunOpenCC(m_strCommand, text, converted, error))
        return false;
    KeepSayingInBrackets(text, converted);
    text.swap(converted);
    return true;
}

}  // namespace koten::build
