// CShelfDlg: "書庫", the books on the shelf (core/shelf/shelf.h) and one
// search across all of them. The list names each book, its title, pages
// and size, the one on show marked; 開く (or a double-click) chooses it.
// The search (keywords as the panel takes them, AND or OR, variants
// folded or not) runs SearchShelf, the call `koten-tool search
// --all-books` makes book by book; its rows name their book, and opening
// one chooses that book at that page. The dialog closes with the choice in
// Choice(); the caller opens the book (the window it lives in may go).
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <vector>

#include "core/shelf/shelf_search.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QTreeWidget;

namespace koten {

struct ShelfChoice {
    QString dir;              // the book to open ("" when none)
    QString name;
    std::int32_t doc = -1;    // a result's page in it, else -1
    QString query;            // the search that found it
    bool useOr = false;
    bool foldVariants = true;
};

class CShelfDlg : public QDialog {
    Q_OBJECT
public:
    // books: the shelf; currentDir: the book on show.
    CShelfDlg(std::vector<ShelfBook> books, const QString& currentDir, QWidget* parent = nullptr);

    QTreeWidget* Books() const { return m_pBooks; }
    QTreeWidget* Results() const { return m_pResults; }
    QLineEdit* Query() const { return m_pQuery; }
    QCheckBox* OrBox() const { return m_pOr; }
    QCheckBox* VariantBox() const { return m_pVariants; }
    QLabel* Statistics() const { return m_pStatistics; }
    const ShelfChoice& Choice() const { return m_Choice; }

    // Searches every book for the query field's keywords; a refused query
    // says why in the statistics line and lists nothing.
    void Search();
    // Chooses the selected book, or the selected result's book and page.
    void OpenBook();
    void OpenResult();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::vector<ShelfBook> m_Books;
    ShelfSearchResult m_Result;
    ShelfChoice m_Choice;
    QTreeWidget* m_pBooks = nullptr;
    QTreeWidget* m_pResults = nullptr;
    QLineEdit* m_pQuery = nullptr;
    QCheckBox* m_pOr = nullptr;
    QCheckBox* m_pVariants = nullptr;
    QLabel* m_pStatistics = nullptr;
};

}  // namespace koten
