/*
 * Builds the page toolbar and keeps its page indicator up to date. Create has to run first: it
 * makes the buttons from ButtonLayout, then swaps the two slot items for a slider and a read-only
 * text field. Until then, or when a slot is absent, the widget pointers stay null and the setters
 * skip what is not there. SetRange and SetPage push values in with the slider's signals blocked,
 * while the end of a user's move travels out through pageSliderReleased.
 */
#include "app/scrolltoolbar.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QtDebug>

#include "app/command_ids.h"
#include "app/resource_ids.h"
#include "app/xedit.h"
#include "app/xsliderctrl.h"

namespace koten {

namespace {
constexpr int kImageSize = 40;
// Equals the number of command ids in ButtonLayout without the separators and the two slots: 2 + 1
// + 4 + 4 + 1 = 12. A button added there changes that sum.
constexpr int kImageCount = 12;
}  // namespace

CSCrollToolBar::CSCrollToolBar(QWidget* parent) : CXToolBar(parent) {
    setObjectName(QStringLiteral("pageToolBar"));
    setProperty("ctrlId", AFX_IDW_TOOLBAR);
}

CSCrollToolBar::~CSCrollToolBar() = default;

const std::vector<int>& CSCrollToolBar::ButtonLayout() {
    static const std::vector<int> layout = {
        ID_SELECT_ALL, ID_EDIT_COPY, 0,
        ID_PRINT, 0,
        ID_VOLUME_PREV, ID_PAGE_PREV, ID_PAGE_NEXT, ID_VOLUME_NEXT, 0,
        ID_HIT_PREV, ID_HIT_NEXT, ID_RESULT_PREV, ID_RESULT_NEXT, 0,
        ID_APP_ABOUT, 0,
        ID_SLIDER_SLOT, ID_TEXT_SLOT,
    };
    return layout;
}

QString CSCrollToolBar::ToolTipFor(int commandId) {
    switch (commandId) {
    case ID_SELECT_ALL: return tr("すべて選択");
    case ID_EDIT_COPY: return tr("コピー");
    case ID_PRINT: return tr("印刷");
    case ID_VOLUME_PREV: return tr("上の巻へ");
    case ID_PAGE_PREV: return tr("上の頁");
    case ID_PAGE_NEXT: return tr("次の頁");
    case ID_VOLUME_NEXT: return tr("次の巻へ");
    case ID_HIT_PREV: return tr("上の検索結果");
    case ID_HIT_NEXT: return tr("次の検索結果");
    case ID_RESULT_PREV: return tr("前の結果の頁へ");
    case ID_RESULT_NEXT: return tr("次の結果の頁へ");
    case ID_APP_ABOUT: return tr("情報");
    default: return QString();
    }
}

// False comes only from LoadToolBar. Missing pictures or a missing slot are logged and still give
// true, so true does not promise that GetSlider() and GetPageEdit() are non-null.
bool CSCrollToolBar::Create(const QHash<int, QAction*>& actions) {
    if (!LoadToolBar(ButtonLayout(), actions)) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (QAbstractButton* button = GetButton(i)) {
            button->setToolTip(ToolTipFor(GetItemID(i)));
            button->setAccessibleName(ToolTipFor(GetItemID(i)));
        }

    SetImageSize(kImageSize, kImageSize);
    SetBackgroundBitmap(IDB_TOOLBAR_BACK);
    if (!SetButtonImages(kImageCount, QColor(255, 0, 255), IDB_TOOLBAR_NORMAL,
                         IDB_TOOLBAR_DISABLED, IDB_TOOLBAR_HOT))
        qDebug("Failed to load toolbar pictures");
    // Read after SetBackgroundBitmap, since the background picture's height sets the height of
    // both fields.
    const int barHeight = GetBackground().isNull() ? kImageSize + kButtonExtraWidth
                                                   : GetBackground().height();

    const int sliderIndex = CommandToIndex(ID_SLIDER_SLOT);
    if (sliderIndex < 0) {
        qDebug("Failed to create slider");
        return true;
    }
    m_pSlider = new CXSliderCtrl(this);
    m_pSlider->setObjectName(QStringLiteral("pageSlider"));
    m_pSlider->setProperty("ctrlId", IDC_PAGE_SLIDER);
    // Takes its whole slot when the window has room and gives up width
    // first when it has not, so that the bar keeps every item.
    m_pSlider->setFixedHeight(barHeight);
    m_pSlider->setMinimumWidth(kSliderMinWidth);
    m_pSlider->setMaximumWidth(kSliderSlotWidth);
    m_pSlider->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pSlider->SetBackgroundBitmap(IDB_TOOLBAR_BACK);
    m_pSlider->setRange(0, 0);
    ReplaceItem(sliderIndex, m_pSlider);
    connect(m_pSlider, &CXSliderCtrl::trackEnded, this, &CSCrollToolBar::pageSliderReleased);

    const int textIndex = CommandToIndex(ID_TEXT_SLOT, sliderIndex);
    if (textIndex < 0) {
        qDebug("Failed to create edit");
        return true;
    }
    m_pEdit = new CXEdit(this);
    m_pEdit->setObjectName(QStringLiteral("pageText"));
    m_pEdit->setProperty("ctrlId", IDC_PAGE_TEXT);
    m_pEdit->setReadOnly(true);
    // A click can focus the field, for selecting and copying its text, but Tab passes it by.
    m_pEdit->setFocusPolicy(Qt::ClickFocus);
    QFont font = m_pEdit->font();
    font.setBold(true);
    m_pEdit->setFont(font);
    m_pEdit->setFixedHeight(barHeight);
    m_pEdit->setTextMargins(8, 0, 4, 0);
    m_pEdit->SetBackgroundBitmap(IDB_TOOLBAR_BACK);
    ReplaceItem(textIndex, m_pEdit);
    // Comes after the font and margins are set, because both enter into the width.
    FitPageEdit();
    return true;
}

void CSCrollToolBar::SetRange(int firstPage, int pageCount) {
    if (m_pSlider == nullptr) return;
    const QSignalBlocker block(m_pSlider);
    m_pSlider->setRange(firstPage, firstPage + pageCount - 1);
    m_pSlider->update();
}

void CSCrollToolBar::SetPage(int page) {
    if (m_pSlider != nullptr) {
        const QSignalBlocker block(m_pSlider);
        m_pSlider->setValue(page);
    }
    SetPageText(page);
}

// Reads the header word at the time of the call, so SetHeaderWord alone leaves the old text
// standing: word 3 and page 12 show "3/12" only once this has run.
void CSCrollToolBar::SetPageText(int page) {
    if (m_pEdit == nullptr) return;
    m_pEdit->setText(QStringLiteral("%1/%2").arg(m_nHeaderWord).arg(page));
    FitPageEdit();
}

// The text slot is kTextSlotWidth wide and grows for longer texts, so the
// page number is never cut off.
void CSCrollToolBar::FitPageEdit() {
    if (m_pEdit == nullptr) return;
    const QMargins margins = m_pEdit->textMargins();
    // With margins of 8 and 4 and 8 pixels extra, a 70-pixel text needs 90 and gets the minimum of
    // 100, while a 95-pixel text gets 115.
    const int needed = QFontMetrics(m_pEdit->font()).horizontalAdvance(m_pEdit->text()) +
                       margins.left() + margins.right() + 8;
    m_pEdit->setFixedWidth(needed > kTextSlotWidth ? needed : kTextSlotWidth);
}

}  // namespace koten
