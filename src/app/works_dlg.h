// CWorksDlg: "作品一覧", the poems and texts of one volume (title, author,
// page) from the book's works list, the first of the page on show chosen;
// a filter keeps the rows whose title or author holds its text; opening
// one (double-click, Enter or 開く) closes the dialog with its page as
// Result().
#pragma once

#include <QDialog>

#include <vector>

#include "app/page_location.h"

class QLineEdit;
class QTreeWidget;

namespace koten {

class CContents;
class CWorks;

class CWorksDlg : public QDialog {
    Q_OBJECT
public:
    // current: the page on show, in the volume listed.
    CWorksDlg(const CContents& contents, const CWorks& works, const PageLocation& current, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }
    QLineEdit* Filter() const { return m_pFilter; }
    const PageLocation& Result() const { return m_Result; }
    void accept() override;

private:
    void ApplyFilter(const QString& text);

    QTreeWidget* m_pList = nullptr;
    QLineEdit* m_pFilter = nullptr;
    std::vector<PageLocation> m_Pages;  // by row
    PageLocation m_Result;
};

}  // namespace koten
