// CGoToPageDlg: "頁へ移動" (Ctrl+G). Either a page number of the volume on
// show, or a citation "書名 卷 頁" (also the line "出典付きでコピー" writes,
// 《書名》卷 第P頁), or a work's title ("作者 題" also). OK looks the input
// up; what does not exist is said in the dialog, which stays open, and only
// an existing page closes it. A title that several works bear lists them
// (their citations) for the reader to choose one.
#pragma once

#include <QDialog>

#include "app/page_location.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace koten {

class CContents;
class CVariantTable;
class CWorks;

class CGoToPageDlg : public QDialog {
    Q_OBJECT
public:
    // current: the page on show (record 0: none, the page field is off).
    CGoToPageDlg(const CContents& contents, const CVariantTable* variants, const PageLocation& current,
                 QWidget* parent = nullptr);

    QLineEdit* PageField() const { return m_pPage; }
    QLineEdit* CitationField() const { return m_pCitation; }
    QLabel* MessageLabel() const { return m_pMessage; }
    QListWidget* WorkList() const { return m_pWorkList; }
    // The book's works, for titles (may be null: none); outlives the dialog.
    void SetWorks(const CWorks* works) { m_pWorks = works; }
    // The page chosen, after the dialog was accepted.
    const PageLocation& Result() const { return m_Result; }

    // Looks up the input; true (and Result set) when the page exists.
    bool LookUp();
    void accept() override;

private:
    const CContents& m_Contents;
    const CVariantTable* m_pVariants;
    const CWorks* m_pWorks = nullptr;
    PageLocation m_Current;
    PageLocation m_Result;
    QLineEdit* m_pPage = nullptr;
    QLineEdit* m_pCitation = nullptr;
    QLabel* m_pMessage = nullptr;
    QListWidget* m_pWorkList = nullptr;  // works of one title, when several
    QString m_strListed;                  // the text they were found for
    std::vector<PageLocation> m_ListedPages;
};

}  // namespace koten
