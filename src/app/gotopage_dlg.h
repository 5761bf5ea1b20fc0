// CGoToPageDlg: "頁へ移動" (Ctrl+G). Either a page number of the volume on
// show, or a citation "書名 卷 頁" (also the line "出典付きでコピー" writes,
// 《書名》卷 第P頁). OK looks the input up; what does not exist is said in
// the dialog, which stays open, and only an existing page closes it.
#pragma once

#include <QDialog>

#include "app/page_location.h"

class QLabel;
class QLineEdit;

namespace koten {

class CContents;
class CVariantTable;

class CGoToPageDlg : public QDialog {
    Q_OBJECT
public:
    // current: the page on show (record 0: none, the page field is off).
    CGoToPageDlg(const CContents& contents, const CVariantTable* variants, const PageLocation& current,
                 QWidget* parent = nullptr);

    QLineEdit* PageField() const { return m_pPage; }
    QLineEdit* CitationField() const { return m_pCitation; }
    QLabel* MessageLabel() const { return m_pMessage; }
    // The page chosen, after the dialog was accepted.
    const PageLocation& Result() const { return m_Result; }

    // Looks up the input; true (and Result set) when the page exists.
    bool LookUp();
    void accept() override;

private:
    const CContents& m_Contents;
    const CVariantTable* m_pVariants;
    PageLocation m_Current;
    PageLocation m_Result;
    QLineEdit* m_pPage = nullptr;
    QLineEdit* m_pCitation = nullptr;
    QLabel* m_pMessage = nullptr;
};

}  // namespace koten
