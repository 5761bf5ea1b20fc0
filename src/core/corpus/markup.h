// Page markup model: a stored page cut into title and two table cells, and a
// cell cut into runs of main text and annotation. The scanners work on raw
// UTF-8 bytes and know only a few exact, case-sensitive tag beginnings; every
// other tag is carried along as text. They never fail: odd markup gives empty
// or partial pieces.
#pragma once

#include <string>
#include <vector>

namespace koten {

// One piece of a page (title or cell). Owns its bytes.
struct HTMLNode {
    std::string m_strText;
};

// One run of a cell: kind 0 main text, 1 annotation. Owns its bytes.
struct FilterItem {
    static constexpr int kMainText = 0;
    static constexpr int kAnnotation = 1;
    int m_nKind = kMainText;
    std::string m_strText;
};

// The annotation start tag; page composition writes it back around
// annotation runs, so a composed page splits again the same way.
inline constexpr char kAnnotationStart[] = "<font size=-1 color=\"#993366\">";
inline constexpr char kAnnotationEnd[] = "</font>";

// Appends exactly three nodes: title, first cell, second cell.
void ParseCells(const std::string& page, std::vector<HTMLNode>& nodes);

// Appends the runs of the node's text in text order (never none: the first
// is a main-text run, possibly empty). Every byte of the text lands in a run
// except the annotation tags that open and close annotations and a tag left
// open at the end.
void SplitAnnotations(const HTMLNode& node, std::vector<FilterItem>& items);

}  // namespace koten
