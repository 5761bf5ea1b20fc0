#include "bookbuild/paginator.h"

#include <algorithm>

namespace koten::build {

namespace {

// Width units: a display line holds 780 units, 26 main-text characters of 30
// units or 30 annotation characters of 26.
constexpr int kLineUnits = 780;
constexpr int kMainUnits = 30;
constexpr int kNoteUnits = 26;
constexpr int kMinSplitRoom = 4;  // fewer free lines than this: start a new page

bool IsLead(unsigned char c) { return (c & 0xC0) != 0x80; }

int Units(const TextRun& run) {
    int n = 0;
    for (unsigned char c : run.text)
        if (IsLead(c)) n += run.note ? kNoteUnits : kMainUnits;
    return n;
}

// True when the character ending at byte i (exclusive) closes a sentence.
bool SentenceEndBefore(const std::string& s, std::size_t i) {
    static const char* const kEnds[] = {"\xE3\x80\x82", "\xEF\xBC\x81", "\xEF\xBC\x9F", "\xEF\xBC\x9B",
                                        "\xE2\x80\x9D", "\xE3\x80\x8D", ".", "!", "?"};
    for (const char* e : kEnds) {
        const std::size_t n = std::char_traits<char>::length(e);
        if (i >= n && s.compare(i - n, n, e) == 0) return true;
    }
    return false;
}

// Cuts a line so that its first part takes at most `lines` display lines
// (at least one character goes first). Prefers a cut after a sentence end
// in the last third of the allowance.
std::pair<TextLine, TextLine> CutLine(const TextLine& line, int lines) {
    const long limit = static_cast<long>(std::max(1, lines)) * kLineUnits;
    long used = 0;
    // Walk characters; remember the best cut (run index, byte offset).
    std::size_t cutRun = 0, cutByte = 0;
    std::size_t sentRun = 0, sentByte = 0;
    bool haveSentence = false;
    bool first = true;
    for (std::size_t r = 0; r < line.size(); ++r) {
        const std::string& t = line[r].text;
        const int w = line[r].note ? kNoteUnits : kMainUnits;
        for (std::size_t i = 0; i < t.size();) {
            std::size_t j = i + 1;
            while (j < t.size() && !IsLead(static_cast<unsigned char>(t[j]))) ++j;
            if (!first && used + w > limit) goto done;
            used += w;
            first = false;
            cutRun = r;
            cutByte = j;
            if (used * 3 >= limit * 2 && SentenceEndBefore(t, j)) {
                haveSentence = true;
                sentRun = r;
                sentByte = j;
            }
            i = j;
        }
    }
done:
    if (haveSentence) {
        cutRun = sentRun;
        cutByte = sentByte;
    }
    TextLine head(line.begin(), line.begin() + static_cast<long>(cutRun));
    TextLine tail;
    head.push_back({line[cutRun].text.substr(0, cutByte), line[cutRun].note});
    if (cutByte < line[cutRun].text.size()) tail.push_back({line[cutRun].text.substr(cutByte), line[cutRun].note});
    for (std::size_t r = cutRun + 1; r < line.size(); ++r) tail.push_back(line[r]);
    return {head, tail};
}

// A block being cut into pages: its lines from `from` on are what is left.
// Line costs are counted once and kept up to date, so that cutting a block
// of n lines into pages costs O(n), not O(n) per page.
struct Remaining {
    TextBlock& block;
    std::vector<int> cost;  // display lines of each line
    long lines = 0;         // display lines of lines[from..]
    std::size_t from = 0;

    explicit Remaining(TextBlock& b) : block(b), cost(b.lines.size()) {
        for (std::size_t i = 0; i < b.lines.size(); ++i) lines += cost[i] = CPaginator::LineCost(b.lines[i]);
    }
    bool Ids() const { return block.lineIds.size() == block.lines.size(); }
    // BlockCost of what is left.
    int Cost() const {
        return static_cast<int>(std::min<long>(lines + 1 + (block.kind == TextBlock::kHeading ? 1 : 0), 1 << 30));
    }
    bool Empty() const {
        for (std::size_t i = from; i < block.lines.size(); ++i)
            for (const auto& run : block.lines[i])
                if (!run.text.empty()) return false;
        return true;
    }
    // What is left as a block of its own: the whole block when nothing was
    // cut off, else its kind and lines only (as a tail always was).
    TextBlock Rest() {
        if (from == 0) return std::move(block);
        TextBlock rest;
        rest.kind = block.kind;
        const bool ids = Ids();
        for (std::size_t i = from; i < block.lines.size(); ++i) {
            rest.lines.push_back(std::move(block.lines[i]));
            if (ids) rest.lineIds.push_back(std::move(block.lineIds[i]));
        }
        return rest;
    }
    // Cuts off a first part that fits `room` display lines (margin
    // included); it always holds something. The head keeps the block's
    // source page; line ids go with their lines (both halves of a cut line
    // keep its id).
    TextBlock TakeHead(int room) {
        TextBlock head;
        head.kind = block.kind;
        if (from == 0) {
            head.newPage = block.newPage;
            head.sourcePage = block.sourcePage;
        }
        const bool ids = Ids();
        auto take = [&](TextLine line, std::size_t at) {
            head.lines.push_back(std::move(line));
            if (ids) head.lineIds.push_back(block.lineIds[at]);
        };
        int used = 1;  // margin
        std::size_t i = from;
        for (; i < block.lines.size(); ++i) {
            if (used + cost[i] > room) break;
            take(std::move(block.lines[i]), i);
            used += cost[i];
            lines -= cost[i];
        }
        if (i < block.lines.size() && (head.lines.empty() || room - used >= 2)) {
            auto parts = CutLine(block.lines[i], room - used);
            take(std::move(parts.first), i);
            lines -= cost[i];
            if (!parts.second.empty()) {
                block.lines[i] = std::move(parts.second);
                lines += cost[i] = CPaginator::LineCost(block.lines[i]);
            } else {
                ++i;
            }
        }
        from = i;
        return head;
    }
};

// Headings and their bylines go with the text that follows them.
bool KeptWithNext(const TextBlock& b) { return b.kind == TextBlock::kHeading || b.byline; }

}  // namespace

int CPaginator::LineCost(const TextLine& line) {
    long units = 0;
    for (const auto& run : line) units += Units(run);
    return std::max<int>(1, static_cast<int>((units + kLineUnits - 1) / kLineUnits));
}

int CPaginator::BlockCost(const TextBlock& block) {
    int n = 1;  // the margin between blocks
    for (const auto& line : block.lines) n += LineCost(line);
    return block.kind == TextBlock::kHeading ? n + 1 : n;
}

bool CPaginator::Emit(bool carryHeadings, std::string* error) {
    std::vector<TextBlock> carry;
    if (carryHeadings) {
        while (!m_Page.empty() && KeptWithNext(m_Page.back())) {
            carry.insert(carry.begin(), std::move(m_Page.back()));
            m_Page.pop_back();
        }
        if (m_Page.empty()) {  // nothing but headings and bylines: they stay
            m_Page = std::move(carry);
            carry.clear();
        }
    }
    if (!m_Page.empty() && !m_Sink(m_Page, error)) return false;
    m_Page = std::move(carry);
    m_nUsed = 0;
    for (const auto& b : m_Page) m_nUsed += BlockCost(b);
    return true;
}

bool CPaginator::Add(TextBlock block, std::string* error) {
    if (block.Empty()) return true;
    // A page of the source starts a page of the book; headings just before
    // it go with it.
    if (block.newPage && !m_Page.empty() &&
        std::any_of(m_Page.begin(), m_Page.end(), [](const TextBlock& b) { return !KeptWithNext(b); }) &&
        !Emit(true, error))
        return false;
    Remaining left(block);
    for (;;) {
        const int cost = left.Cost();
        if (m_nUsed + cost <= m_nPageLines) {
            m_Page.push_back(left.Rest());
            m_nUsed += cost;
            return true;
        }
        const bool hasBody =
            std::any_of(m_Page.begin(), m_Page.end(), [](const TextBlock& b) { return !KeptWithNext(b); });
        int headingCost = 0;
        for (auto it = m_Page.rbegin(); it != m_Page.rend() && KeptWithNext(*it); ++it) headingCost += BlockCost(*it);
        if (hasBody && (cost + headingCost <= m_nPageLines || m_nPageLines - m_nUsed < kMinSplitRoom)) {
            if (!Emit(true, error)) return false;
            continue;
        }
        // Too large for any page (or the page holds only its heading): fill
        // the page with the block's first part and go on with the rest.
        m_Page.push_back(left.TakeHead(std::max(2, m_nPageLines - m_nUsed)));
        if (!Emit(false, error)) return false;
        if (left.Empty()) return true;
        block.opensWork = false;  // the work opened with the first part
    }
}

bool CPaginator::Flush(std::string* error) {
    if (m_Page.empty()) return true;
    return Emit(false, error);
}

}  // namespace koten::build
