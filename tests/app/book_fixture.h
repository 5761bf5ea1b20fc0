// A small book for the desktop program's tests: two parts, three books,
// four volumes, nine pages; the header word is 7. Each page's stored text
// names its volume and page, so a test can tell which page is on show.
//
//   record 1 甲 (part)           docs 1-6
//   record 2   甲一 (book)        docs 1-5
//   record 3     巻一 (volume)    docs 1-3, pages 1-3
//   record 4     巻二 (volume)    docs 4-5, pages 1-2
//   record 5   甲二 (book)        doc 6
//   record 6     巻三 (volume)    doc 6, page 5
//   record 7 乙 (part)           docs 7-9
//   record 8   乙一 (book)        docs 7-9
//   record 9     巻四 (volume)    docs 7-9, pages 10-12
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

#include "core/common/messages.h"
#include "support/dataset_builder.h"
#include "support/temp_dir.h"

namespace koten::test {

struct BookVolume {
    int record;
    const char* folder;
    int firstPage;
    int pages;
    int firstDoc;  // 0-based
};

inline const std::vector<BookVolume>& BookVolumes() {
    static const std::vector<BookVolume> v = {
        {3, "v1", 1, 3, 0}, {4, "v2", 1, 2, 3}, {6, "v3", 5, 1, 5}, {9, "v4", 10, 3, 6}};
    return v;
}

inline constexpr std::uint32_t kBookHeaderWord = 7;

// Stored text of a page.
inline std::string BookPageHtml(const char* folder, int page) {
    return std::string("<html><head><meta charset=\"utf-8\"><title>") + folder + "-" + std::to_string(page) +
           "</title></head><body><p>天地玄黃 " + folder + " page " + std::to_string(page) + "</p></body></html>";
}

inline bool WriteBook(const std::string& dir, std::string* error) {
    TinyDataSet ds;
    ds.headerWord = kBookHeaderWord;
    for (const BookVolume& v : BookVolumes())
        for (int p = 0; p < v.pages; ++p)
            ds.docs.push_back({PageName(v.folder, v.firstPage + p), BookPageHtml(v.folder, v.firstPage + p), {}});
    ds.records = {
        MakeRecord(u"甲", 1, 1, 6, 1),   MakeRecord(u"甲一", 2, 1, 5, 1), MakeRecord(u"巻一", 3, 1, 3, 1),
        MakeRecord(u"巻二", 3, 4, 2, 1), MakeRecord(u"甲二", 2, 6, 1, 5), MakeRecord(u"巻三", 3, 6, 1, 5),
        MakeRecord(u"乙", 1, 7, 3, 10),  MakeRecord(u"乙一", 2, 7, 3, 10), MakeRecord(u"巻四", 3, 7, 3, 10),
    };
    return WriteTinyDataSet(dir, ds, error);
}

// Keeps every message instead of showing a box.
class RecordingSink : public CMessageSink {
public:
    void ShowMessage(const std::string& utf8) override { messages << QString::fromStdString(utf8); }
    QStringList messages;
};

}  // namespace koten::test
