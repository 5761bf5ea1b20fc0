// The start page: what the viewer shows until the first page is opened.
// It names the book (the program's title and the data set's header line),
// lists its parts with their sizes (books, volumes, pages), offers the page
// last read when one is known, and says how to search and read.
//
// The page is plain HTML written by the program: every text from the data
// set is escaped, it loads nothing (no script, no picture, no network), and
// its one link ("continue") points back at the page itself with a query
// that the viewer reports instead of following.
#pragma once

#include <QCoreApplication>
#include <QString>

#include <vector>

namespace koten {

class CContents;

struct StartPageContent {
    QString title;         // the program's title
    QString dataset;       // the data set's header line (may be empty)
    QString lastRead;      // citation of the page last read; empty: none known
    QString continueLink;  // href of "continue reading" (used with lastRead)
};

class CStartPage {
    Q_DECLARE_TR_FUNCTIONS(koten::CStartPage)
public:
    // Size of one top-level part of the contents.
    struct Part {
        QString name;
        int books = 0;
        int volumes = 0;
        long long pages = 0;
    };
    static std::vector<Part> Parts(const CContents& contents);
    static QString Html(const CContents& contents, const StartPageContent& content);
};

inline QString StartPageHtml(const CContents& contents, const StartPageContent& content) {
    return CStartPage::Html(contents, content);
}

}  // namespace koten
