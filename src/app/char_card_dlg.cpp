/*
 * Shows a card about one character: its code point, radicals, readings, variant forms, and how
 * often it occurs in the book. ShowCharacter and Back both rebuild m_Card with BuildCharCard and
 * then call Fill, which turns it into a new page inside the scroll area. A form button on the page
 * leads back into ShowCharacter, which keeps the path walked in m_arrBack. The data sources are
 * opened once, by whichever of Prepare and ShowCharacter runs first. A card code point of 0 means
 * that no character has been asked for yet.
 */
#include "app/char_card_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/bookview.h"
#include "app/part_chart.h"
#include "core/chars/unihan_place.h"
#include "core/contents/contents.h"
#include "core/search/index.h"

namespace koten {

namespace {

// Used by both WarmUpFonts and Fill: the warm-up measures at the size the card draws, so keep one
// constant for the two.
constexpr int kBigCharacterPixels = 96;

// The translation context is spelled out because a free function has no tr() of the class. The L
// in %L1 and %L2 formats the numbers by locale, so 1234 pages read "1,234" in an English one.
QString Count(const CharCount& c) {
    return QCoreApplication::translate("koten::CCharCardDlg", "%L1 頁・%L2 箇所").arg(c.pages).arg(c.hits);
}

QString Utf8(const std::string& s) { return QString::fromStdString(s); }

// The label has no parent here; the caller must put it into a layout, which hands it to the page
// that later deletes it.
QLabel* ValueLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

// Builds only the fixed frame: the scroll area that receives each card and the button row below
// it. No data source is opened here; that waits for OpenSources.
CCharCardDlg::CCharCardDlg(const QString& dataDir, const CContents& contents, QWidget* parent)
    : QDialog(parent), m_strDataDir(dataDir), m_Contents(contents) {
    setObjectName(QStringLiteral("charCard"));
    setWindowTitle(tr("文字情報"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_pScroll = new QScrollArea(this);
    m_pScroll->setWidgetResizable(true);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    layout->addWidget(m_pScroll, 1);

    auto* buttons = new QHBoxLayout;
    m_pSearchFolded = new QPushButton(tr("この字で検索"), this);
    m_pSearchFolded->setObjectName(QStringLiteral("searchFolded"));
    m_pSearchFolded->setToolTip(tr("異体字もまとめて検索します"));
    m_pSearchPlain = new QPushButton(tr("この字だけで検索"), this);
    m_pSearchPlain->setObjectName(QStringLiteral("searchPlain"));
    m_pSearchPlain->setToolTip(tr("異体字をまとめずに、この字だけを検索します"));
    m_pCopy = new QPushButton(tr("コピー"), this);
    m_pCopy->setObjectName(QStringLiteral("copyCharacter"));
    m_pBack = new QPushButton(tr("戻る"), this);
    m_pBack->setObjectName(QStringLiteral("back"));
    auto* close = new QPushButton(tr("閉じる"), this);
    for (QPushButton* b : {m_pSearchFolded, m_pSearchPlain, m_pCopy, m_pBack, close}) {
        // Push buttons in a QDialog are auto-default, so Enter could press one of them; this turns
        // that off.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // Index 3 lies after the two search buttons and the copy button, so those stay left while back
    // and close move right. Adding a button before them means changing the index.
    buttons->insertStretch(3);
    layout->addLayout(buttons);
    // The lambdas read m_Card at the moment of the click, so these connections made once serve
    // whichever card is on show. The flag is true for a search that folds variant forms together
    // and false for this character alone.
    connect(m_pSearchFolded, &QPushButton::clicked, this, [this] { emit SearchRequested(CharText(m_Card.cp), true); });
    connect(m_pSearchPlain, &QPushButton::clicked, this, [this] { emit SearchRequested(CharText(m_Card.cp), false); });
    connect(m_pCopy, &QPushButton::clicked, this, [this] { QGuiApplication::clipboard()->setText(CharText(m_Card.cp)); });
    connect(m_pBack, &QPushButton::clicked, this, &CCharCardDlg::Back);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 680);
}

CCharCardDlg::~CCharCardDlg() = default;

QString CCharCardDlg::CharText(std::uint32_t cp) { return QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1); }

// Measures a few characters and drops the result. Measuring makes Qt load the fonts and look for
// fallbacks, work that would otherwise fall on the first card. The sample mixes code points up to
// 0xFFFF with one above it (0x222D9), which may need a different font.
void CCharCardDlg::WarmUpFonts() {
    QFont big;
    big.setFamilies(PageFontFamilies());
    big.setPixelSize(kBigCharacterPixels);
    for (const QFont& f : {big, QFont()})
        QFontMetrics(f).horizontalAdvance(CharText(0x4E4B) + CharText(0x5B78) + CharText(0x5B66) + CharText(0x222D9) +
                                          CharText(0x2F00));
}

// Works on whole code points, so a character stored as a surrogate pair, such as U+222D9, comes
// back as one value. Leading white space is skipped, the ideographic space included; empty or
// blank text gives 0.
std::uint32_t CCharCardDlg::FirstCharacter(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (!QChar::isSpace(c)) return c;
    return 0;
}

void CCharCardDlg::OpenSources() {
    if (m_bOpened) return;
    // Set before the opening is tried, so a table or index that fails to open is not tried again
    // by this dialog.
    m_bOpened = true;
    m_pTable = std::make_unique<CUnihanTable>();
    const std::string path = FindUnihanTable();
    // Without a table file the object still exists, just unopened; the index pointer below, in
    // contrast, becomes null on failure.
    if (!path.empty()) m_pTable->Open(path);
    m_pIndex = std::make_unique<CIndex>();
    // Counting one character is quicker on the calling thread than handing
    // it to helpers.
    m_pIndex->SetHelperThreads(false);
    if (!m_pIndex->Open(m_strDataDir.toStdString(), "Index", SearchTarget::kWhole)) m_pIndex.reset();
}

// Does the slow first-time work ahead of need by filling a sample card. With a character already
// shown it stops after fonts and sources, so it cannot replace the reader's card.
void CCharCardDlg::Prepare() {
    WarmUpFonts();
    OpenSources();
    if (m_Card.cp != 0) return;
    m_Card = BuildCharCard(0x4E4B, m_pTable.get(), m_pIndex.get(), &m_Contents, 0);  // 之
    Fill();
    ensurePolished();
    adjustSize();
    // Back to code point 0, or the first ShowCharacter would push the sample onto the back list
    // and enable the back button for a card nobody opened.
    m_Card = CharCard{};
}

void CCharCardDlg::ShowCharacter(std::uint32_t cp, std::int32_t rangeRecord) {
    OpenSources();
    // Only a change of character is remembered. Going from U+5B78 to U+5B66 pushes 5B78; showing
    // 5B66 again, perhaps with another range, refreshes the counts and pushes nothing.
    if (m_Card.cp != 0 && m_Card.cp != cp) m_arrBack.push_back(m_Card.cp);
    m_nRange = rangeRecord;
    m_Card = BuildCharCard(cp, m_pTable.get(), m_pIndex.get(), &m_Contents, rangeRecord);
    Fill();
}

// Does not go through ShowCharacter, which would push the card being left and make Back swing
// between two characters. After A, B, C the list is A, B; Back shows B and leaves A. The counts
// use the latest range, not the one B was first shown with.
void CCharCardDlg::Back() {
    if (m_arrBack.empty()) return;
    const std::uint32_t cp = m_arrBack.back();
    m_arrBack.pop_back();
    m_Card = BuildCharCard(cp, m_pTable.get(), m_pIndex.get(), &m_Contents, m_nRange);
    Fill();
}

QPushButton* CCharCardDlg::FormButton(std::uint32_t cp, const QString& text) {
    auto* b = new QPushButton(text);
    // The name carries the code point in upper-case hex, padded to at least four digits:
    // "form:5B78", but "form:222D9" since longer values are not cut.
    b->setObjectName(QStringLiteral("form:") + QString::number(cp, 16).rightJustified(4, QLatin1Char('0')).toUpper());
    b->setToolTip(tr("%1 の文字情報").arg(Utf8(CodePointName(cp))));
    b->setAutoDefault(false);
    QFont f = b->font();
    f.setFamilies(PageFontFamilies());
    b->setFont(f);
    // Queued: the new card replaces the page that holds the button.
    connect(b, &QPushButton::clicked, this, [this, cp] { ShowCharacter(cp, m_nRange); }, Qt::QueuedConnection);
    m_arrFormButtons.push_back(b);
    return b;
}

// Rebuilds the whole page from m_Card. The new page is completed first and swapped in near the
// end, so the member pointers to its widgets must be reset or renewed on each run.
void CCharCardDlg::Fill() {
    const CharCard& c = m_Card;
    // These buttons belong to the page about to be deleted; keeping the pointers would leave them
    // dangling.
    m_arrFormButtons.clear();
    m_arrNotes.clear();
    setWindowTitle(tr("文字情報 — %1").arg(CharText(c.cp)));

    // Has no parent until the scroll area takes it over below.
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);

    // The character large, beside its code point, block and radical.
    auto* head = new QHBoxLayout;
    m_pBig = new QLabel(CharText(c.cp));
    m_pBig->setObjectName(QStringLiteral("cardCharacter"));
    QFont big = m_pBig->font();
    big.setFamilies(PageFontFamilies());
    big.setPixelSize(kBigCharacterPixels);
    m_pBig->setFont(big);
    m_pBig->setTextInteractionFlags(Qt::TextSelectableByMouse);
    head->addWidget(m_pBig);
    QStringList about;
    about << Utf8(CodePointName(c.cp));
    if (!c.block.empty()) about << Utf8(c.block);
    // One line per radical entry, since a character may have several. The glyph falls back from
    // the unified ideograph to the radical character and is left out when both are 0.
    for (const CharRadical& r : c.radicals) {
        QString radical = tr("部首 %1").arg(Utf8(r.number));
        // The ideograph of the radical alone, as readers know it; the
        // Kangxi radical character looks the same.
        if (const std::uint32_t shown = r.unified ? r.unified : r.radical) radical += QLatin1Char(' ') + CharText(shown);
        if (!r.residualStrokes.empty()) radical += tr(" ＋ %1 画").arg(Utf8(r.residualStrokes));
        about << radical;
    }
    if (!c.unihan.Get(UnihanField::kTotalStrokes).empty())
        about << tr("総画数 %1").arg(Utf8(c.unihan.Get(UnihanField::kTotalStrokes)));
    auto* aboutLabel = ValueLabel(about.join(QLatin1Char('\n')));
    aboutLabel->setObjectName(QStringLiteral("cardAbout"));
    head->addWidget(aboutLabel, 1);
    layout->addLayout(head);

    if (!c.tableOpen)
        m_arrNotes << (c.tableProblem.empty() ? tr("文字表（%1）が見つからないため、読みと意味は出せません。")
                                                     .arg(QString::fromLatin1(kUnihanTableFile))
                                               : Utf8(c.tableProblem));
    else if (!c.hasUnihan)
        m_arrNotes << tr("この字の Unihan データはありません。");
    // Checks the same eight fields as the readings table below; a field added there belongs here
    // too. The stroke count is not among them, so a character with nothing but strokes still gets
    // the note.
    bool anyReading = false;
    for (UnihanField f : {UnihanField::kMandarin, UnihanField::kCantonese, UnihanField::kJapaneseOn,
                          UnihanField::kJapaneseKun, UnihanField::kHangul, UnihanField::kKorean,
                          UnihanField::kVietnamese, UnihanField::kDefinition})
        anyReading = anyReading || !c.unihan.Get(f).empty();
    if (c.hasUnihan && !anyReading) m_arrNotes << tr("Unihan にはこの字の読みと意味がありません。");

    auto* fields = new QFormLayout;
    fields->setObjectName(QStringLiteral("cardFields"));
    // The labels are only marked for translation here and looked up by tr() when a row is added,
    // so the marked context must stay the class name.
    const struct {
        UnihanField field;
        const char* label;
    } readings[] = {
        {UnihanField::kMandarin, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "中国語（拼音）")},
        {UnihanField::kCantonese, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "広東語")},
        {UnihanField::kJapaneseOn, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "音読み")},
        {UnihanField::kJapaneseKun, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "訓読み")},
        {UnihanField::kHangul, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "朝鮮語")},
        {UnihanField::kKorean, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "朝鮮語（ローマ字）")},
        {UnihanField::kVietnamese, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "ベトナム語")},
        {UnihanField::kDefinition, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "意味（英語）")},
    };
    for (const auto& r : readings) {
        const std::string& value = c.unihan.Get(r.field);
        if (!value.empty()) fields->addRow(tr(r.label), ValueLabel(Utf8(value)));
    }
    const struct {
        const std::vector<std::uint32_t>* list;
        const char* label;
    } variants[] = {
        {&c.traditional, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "繁体字")},
        {&c.simplified, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "簡体字")},
        {&c.semantic, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "意味上の異体字")},
        {&c.specialized, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "特定の意味での異体字")},
        {&c.zvariants, QT_TRANSLATE_NOOP("koten::CCharCardDlg", "字形の異体字")},
    };
    for (const auto& v : variants) {
        if (v.list->empty()) continue;
        auto* row = new QHBoxLayout;
        for (std::uint32_t cp : *v.list) row->addWidget(FormButton(cp, CharText(cp)));
        row->addStretch(1);
        fields->addRow(tr(v.label), row);
    }
    if (c.bookOpen && c.inVariantTable) {
        auto* row = new QHBoxLayout;
        // The card's own character keeps its place in the group with its count, but its button is
        // disabled.
        for (const CharForm& f : c.group) {
            QPushButton* b = FormButton(f.cp, tr("%1  %L2 箇所").arg(CharText(f.cp)).arg(f.count.hits));
            if (f.cp == c.cp) b->setEnabled(false);  // the card on show
            row->addWidget(b);
        }
        row->addStretch(1);
        fields->addRow(tr("この本の異体字"), row);
    }
    if (c.bookOpen && c.indexed) {
        fields->addRow(tr("本全体"), ValueLabel(Count(c.book)));
        // Range record 0 means no search range, so only the whole-book row appears. The
        // two-argument arg() fills both places in one pass, so a percent sign in the range name is
        // not taken for a placeholder.
        if (c.rangeRecord)
            fields->addRow(tr("検索範囲"), ValueLabel(tr("%1：%2", "range name: its counts")
                                                         .arg(QString::fromStdU16String(c.rangeName), Count(c.range))));
    }
    layout->addLayout(fields);

    if (!c.bookOpen)
        m_arrNotes << tr("本の索引が開けないため、出現数は出せません。");
    else if (!c.indexed)
        m_arrNotes << tr("索引の対象外の字です（検索では読み飛ばされます）。");
    else if (c.book.pages == 0)
        m_arrNotes << tr("この本には出てこない字です。");
    // Apart from the chain above, so it can join the note for a character that does not occur in
    // the book. The damage note below is independent too.
    if (c.bookOpen && c.indexed && !c.inVariantTable) m_arrNotes << tr("この本の異体字表にはない字です。");
    if (c.damaged) m_arrNotes << tr("索引が壊れているため、出現数が足りないことがあります。");
    for (const QString& note : std::as_const(m_arrNotes)) {
        auto* label = ValueLabel(note);
        label->setObjectName(QStringLiteral("cardNote"));
        layout->addWidget(label);
    }

    // The old chart goes with the old page, so the pointer stays null when this card has no counts
    // to draw.
    m_pChart = nullptr;
    if (c.bookOpen && c.indexed && c.book.pages > 0 && !c.parts.empty()) {
        auto* title = new QLabel(tr("部ごとの出現"));
        layout->addWidget(title);
        m_pChart = new CPartChart;
        m_pChart->SetParts(c.parts);
        layout->addWidget(m_pChart);
    }
    layout->addStretch(1);

    // The layout is already in place, as QScrollArea requires before setWidget.
    m_pScroll->setWidget(page);  // deletes the page before
    m_pBack->setEnabled(!m_arrBack.empty());
    // Searches skip characters outside the index, so both search buttons are enabled only for an
    // indexed character in an open book. Copy stays available either way.
    const bool searchable = c.bookOpen && c.indexed;
    m_pSearchFolded->setEnabled(searchable);
    m_pSearchPlain->setEnabled(searchable);
}

}  // namespace koten
