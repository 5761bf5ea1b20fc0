#pragma once
// Ids of the search panel's controls and pictures. The control ids name the
// widgets (objectName "idc<id>") so that tests and the accessibility tree
// can find them; the picture ids are compiled-in resources.

namespace koten {

constexpr int IDC_PROMPT = 1004;
constexpr int IDC_RESULT_LIST = 1007;
constexpr int IDC_CONTENTS_TREE = 1009;
constexpr int IDC_TAB = 1010;
constexpr int IDC_SEARCH = 1011;
constexpr int IDC_METHOD_AND = 1019;
constexpr int IDC_METHOD_OR = 1020;
constexpr int IDC_METHOD_GROUP = 1022;
constexpr int IDC_STATISTICS = 1030;
constexpr int IDC_RANGE_GROUP = 1033;
constexpr int IDC_RANGE_LABEL = 1035;
constexpr int IDC_KEYWORD_INPUT = 1041;
constexpr int IDC_TARGET_ALL = 1042;
constexpr int IDC_TARGET_MAIN = 1043;
constexpr int IDC_TARGET_NOTES = 1044;
constexpr int IDC_TARGET_GROUP = 1045;
constexpr int IDC_RESULT_PREV = 1055;
constexpr int IDC_RESULT_NEXT = 1057;
constexpr int IDC_RESULT_PAGE = 1058;
constexpr int IDC_RESULT_PAGES = 1059;
constexpr int IDC_VARIANT = 1061;
constexpr int IDC_INPUT_LINE = 1062;
constexpr int IDC_RANGE_WHOLE = 1063;      // the whole-book choice beside the range label
constexpr int IDC_IGNORED_NOTE = 1064;     // characters the last search ignored
constexpr int IDC_WHOLE_BOOK_NOTE = 1065;  // pages the whole book has beyond the range
constexpr int IDC_ADVANCED = 1066;         // 詳細検索: the advanced syntax
constexpr int IDC_NARROW = 1067;           // 結果内検索: search within the result on show
constexpr int IDC_NARROW_BACK = 1068;      // 戻る: back to the step before
constexpr int IDC_NARROW_TRAIL = 1069;     // the steps of the narrowing, earlier ones as links

//   159 IDB_BOOK_OPEN   open book, 20 x 20, tree image of a selected item
//   160 IDB_BOOK_CLOSED closed book, 20 x 20, tree image of an item
//   184 IDB_ARROW_PREV  pager strip, 128 x 32: normal, pressed, hover,
//   185 IDB_ARROW_NEXT  disabled frames of 32 x 32, drawn on #ECE9D8
constexpr unsigned IDB_BOOK_OPEN = 159;
constexpr unsigned IDB_BOOK_CLOSED = 160;
constexpr unsigned IDB_ARROW_PREV = 184;
constexpr unsigned IDB_ARROW_NEXT = 185;

// ":/..." path of a panel picture, nullptr for other ids.
constexpr const char* PanelPicturePath(unsigned id) {
    switch (id) {
    case IDB_BOOK_OPEN: return ":/images/bmp159.png";
    case IDB_BOOK_CLOSED: return ":/images/bmp160.png";
    case IDB_ARROW_PREV: return ":/images/bmp184.png";
    case IDB_ARROW_NEXT: return ":/images/bmp185.png";
    default: return nullptr;
    }
}

}  // namespace koten
