#pragma once
// CSCrollToolBar: the page toolbar. Command buttons bound to the main
// window's actions, then the page indicator: the page slider (id 101, a
// 300-pixel slot that narrows down to 120 pixels in a narrow window rather
// than leave the bar) and the read-only page text (id 102, at least 100
// pixels, wider when its text needs it).
//
// Contract:
//  - Create(actions) lays out kButtonLayout: each id in the map becomes a
//    button bound to that QAction (the caller owns the actions and their
//    enable state); tooltips are the toolbar's own texts (ToolTipFor).
//    Returns false when the button layout cannot be built.
//  - Page indicator: before any page the slider runs 0..0 and the text is
//    empty. SetRange(first, count) -> slider first..first+count-1;
//    SetPage(page) -> slider at page and text "%d/%d" of header word and
//    page; SetPageText(page) writes only the text. Programmatic changes emit
//    nothing.
//  - pageSliderReleased(position) is emitted at the end of every user move
//    of the slider (mouse release or movement-key release), with the
//    slider's position; the receiver decides whether a page is on show.
#include <cstdint>
#include <vector>

#include "app/xtoolbar.h"

namespace koten {

class CXSliderCtrl;
class CXEdit;

class CSCrollToolBar : public CXToolBar {
    Q_OBJECT
public:
    explicit CSCrollToolBar(QWidget* parent = nullptr);
    ~CSCrollToolBar() override;

    // Toolbar 128: command ids in order, 0 for separators.
    static const std::vector<int>& ButtonLayout();
    // Tooltip of a toolbar command; empty for other ids.
    static QString ToolTipFor(int commandId);
    static constexpr int kSliderSlotWidth = 300;
    static constexpr int kSliderMinWidth = 120;
    static constexpr int kTextSlotWidth = 100;

    bool Create(const QHash<int, QAction*>& actions);

    void SetRange(int firstPage, int pageCount);
    void SetPage(int page);
    void SetPageText(int page);
    // The first number of the page text (the file list's header word).
    void SetHeaderWord(std::uint32_t word) { m_nHeaderWord = word; }
    std::uint32_t GetHeaderWord() const { return m_nHeaderWord; }

    CXSliderCtrl* GetSlider() const { return m_pSlider; }
    CXEdit* GetPageEdit() const { return m_pEdit; }

signals:
    void pageSliderReleased(int position);

private:
    void FitPageEdit();

    CXSliderCtrl* m_pSlider = nullptr;  // owned through the widget tree
    CXEdit* m_pEdit = nullptr;
    std::uint32_t m_nHeaderWord = 0;
};

}  // namespace koten
