#include "core/corpus/markup.h"

#include <cstring>
#include <string_view>

namespace koten {

namespace {

template <std::size_t N>
bool StartsWith(std::string_view tag, const char (&literal)[N]) {
    return tag.size() >= N - 1 && std::memcmp(tag.data(), literal, N - 1) == 0;
}

// Byte scanner shared by both cutters: runs of text bytes go to onText, each
// complete tag ("<" up to the next ">") to onTag; a tag still open at the end
// is dropped. A "<" inside a tag is an ordinary tag byte.
template <typename OnText, typename OnTag>
void ScanTags(const std::string& input, OnText onText, OnTag onTag) {
    std::size_t i = 0;
    const std::size_t n = input.size();
    while (i < n) {
        const std::size_t open = input.find('<', i);
        if (open == std::string::npos) {
            onText(input.data() + i, n - i);
            return;
        }
        if (open > i) onText(input.data() + i, open - i);
        const std::size_t close = input.find('>', open + 1);
        if (close == std::string::npos) return;
        onTag(std::string_view(input.data() + open, close - open + 1));
        i = close + 1;
    }
}

}  // namespace

void ParseCells(const std::string& page, std::vector<HTMLNode>& nodes) {
    // Regions: 0 before the title, 1 title, 2 before the first cell, 3 first
    // cell, 4 between the cells, 5 second cell, 6 after the second cell.
    int region = 0;
    std::string pieces[3];
    auto target = [&]() -> std::string* {
        switch (region) {
            case 1: return &pieces[0];
            case 3: return &pieces[1];
            case 5: return &pieces[2];
            default: return nullptr;
        }
    };
    ScanTags(
        page,
        [&](const char* text, std::size_t len) {
            if (std::string* t = target()) t->append(text, len);
        },
        [&](std::string_view tag) {
            if (region == 0 && StartsWith(tag, "<title")) {
                region = 1;
            } else if (StartsWith(tag, "<TD")) {
                if (region == 2 || region == 4) ++region;
            } else if (StartsWith(tag, "</title>")) {
                // Also inside a cell: the scanner goes back before the first
                // cell, and the next "<TD" appends to the first cell again.
                region = 2;
            } else if (StartsWith(tag, "</TD")) {
                if (region == 3 || region == 5) ++region;
            } else if (std::string* t = target()) {
                t->append(tag);
            }
        });
    for (auto& p : pieces) nodes.push_back(HTMLNode{std::move(p)});
}

void SplitAnnotations(const HTMLNode& node, std::vector<FilterItem>& items) {
    bool inAnnotation = false;
    items.push_back(FilterItem{FilterItem::kMainText, {}});
    std::size_t current = items.size() - 1;
    ScanTags(
        node.m_strText, [&](const char* text, std::size_t len) { items[current].m_strText.append(text, len); },
        [&](std::string_view tag) {
            if (StartsWith(tag, kAnnotationStart)) {
                // A second start inside an annotation begins another one.
                items.push_back(FilterItem{FilterItem::kAnnotation, {}});
                current = items.size() - 1;
                inAnnotation = true;
            } else if (inAnnotation && StartsWith(tag, kAnnotationEnd)) {
                inAnnotation = false;
                items.push_back(FilterItem{FilterItem::kMainText, {}});
                current = items.size() - 1;
            } else {
                items[current].m_strText.append(tag);
            }
        });
}

}  // namespace koten
