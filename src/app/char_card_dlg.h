// CCharCardDlg: "文字情報", the character card in a window of its own that
// stays open beside the page (not modal, one for the main window). It shows
// the character large in the pages' serif face, its Unihan fields (block,
// radical and strokes, readings, definition), its Unihan variants and the
// forms of the book's own variant group as buttons that show their own
// cards (戻る goes back), its pages and occurrences in the whole book and
// in the search range, and a bar chart of its spread over the parts.
// 「この字で検索」 asks for a search with variant folding, 「この字だけで検索」
// for one without (SearchRequested); 「コピー」 copies the character.
//
// The card is built by core/chars/char_card.h on an index the dialog opens
// itself on the book's folder (the panel's index keeps its result set);
// the character table is looked up as core/chars/unihan_place.h says. Both
// are opened on the first card and kept. Without the table, or without
// Unihan data for the character, the card shows what it has and says what
// is missing; a character the book does not hold is said to be outside it.
#pragma once

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

#include "core/chars/char_card.h"

class QLabel;
class QPushButton;
class QScrollArea;

namespace koten {

class CContents;
class CIndex;
class CPartChart;

class CCharCardDlg : public QDialog {
    Q_OBJECT
public:
    // contents: the book's contents records, kept by the caller while the
    // dialog lives.
    CCharCardDlg(const QString& dataDir, const CContents& contents, QWidget* parent = nullptr);
    ~CCharCardDlg() override;

    // Builds and shows the card of cp, counted also in contents record
    // rangeRecord (0: none). The card on show before goes onto the back list.
    void ShowCharacter(std::uint32_t cp, std::int32_t rangeRecord);
    // The card before, if any.
    void Back();
    const CharCard& Card() const { return m_Card; }
    // What the card says beside the fields (outside the book, no data, no
    // table), one line each.
    const QStringList& Notes() const { return m_arrNotes; }
    QLabel* BigCharacter() const { return m_pBig; }
    CPartChart* Chart() const { return m_pChart; }
    // Buttons of variant forms (Unihan and the book's group), in order.
    const std::vector<QPushButton*>& FormButtons() const { return m_arrFormButtons; }
    QPushButton* SearchButton(bool fold) const { return fold ? m_pSearchFolded : m_pSearchPlain; }
    QPushButton* CopyButton() const { return m_pCopy; }
    QPushButton* BackButton() const { return m_pBack; }
    // The character as text (a surrogate pair above U+FFFF).
    static QString CharText(std::uint32_t cp);
    // The first character of text that is not white space, or 0.
    static std::uint32_t FirstCharacter(const QString& text);
    // Loads the card's large serif face and its fallbacks (an Extension B
    // character's face among them) ahead of the first card: the first
    // layout of those faces costs far more than a card.
    static void WarmUpFonts();
    // Opens the table and the index and lays out one card unseen, so that
    // the first card asked for opens as quickly as the others. Shows
    // nothing and leaves no card to go back to.
    void Prepare();

signals:
    void SearchRequested(const QString& text, bool fold);

private:
    void OpenSources();
    void Fill();
    QPushButton* FormButton(std::uint32_t cp, const QString& text);

    QString m_strDataDir;
    const CContents& m_Contents;
    std::unique_ptr<CIndex> m_pIndex;
    std::unique_ptr<CUnihanTable> m_pTable;
    bool m_bOpened = false;
    CharCard m_Card;
    std::int32_t m_nRange = 0;
    std::vector<std::uint32_t> m_arrBack;  // characters shown before, last on top
    QStringList m_arrNotes;

    QScrollArea* m_pScroll = nullptr;
    QLabel* m_pBig = nullptr;
    CPartChart* m_pChart = nullptr;
    std::vector<QPushButton*> m_arrFormButtons;
    QPushButton* m_pSearchFolded = nullptr;
    QPushButton* m_pSearchPlain = nullptr;
    QPushButton* m_pCopy = nullptr;
    QPushButton* m_pBack = nullptr;
};

}  // namespace koten
