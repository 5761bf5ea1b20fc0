// CWorksDlg: "作品一覧", the poems and texts of one volume (title, author,
// page) from the book's works list; opening one (double-click, Enter or
// 開く) closes the dialog with its page as Result().
#pragma once

#include <QDialog>

#include <vector>

#include "app/page_location.h"

class QTreeWidget;

namespace koten {

class CContents;
class CWorks;

class CWorksDlg : public QDialog {
    Q_OBJECT
public:
    CWorksDlg(const CContents& contents, const CWorks& works, std::int32_t volume, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_pList; }
    const PageLocation& Result() const { return m_Result; }
    void accept() override;

private:
    QTreeWidget* m_pList = nullptr;
    std::vector<PageLocation> m_Pages;  // by row
    PageLocation m_Result;
};

}  // namespace koten
