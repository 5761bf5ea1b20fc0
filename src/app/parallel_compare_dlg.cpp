/*
 * Shows a passage beside one of its parallels and gives the same comparison out as text or HTML.
 * ShowParallel has to run first: it keeps copies of the row and the citations, fills the columns,
 * cuts them into row ranges and renders the view. Copy and Export take nothing from the view but
 * build their output again from those kept members, the HTML through TableHtml and the text
 * through SideText. When the alignment fails, both forms fall back to the two whole texts in a
 * single row.
 */
#include "app/parallel_compare_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/app_messages.h"
#include "panel/aligned_text.h"

namespace koten {

namespace {

using Kind = ParallelColumn::Kind;

// A row runs to the end of a sentence (a side's 。！？；, a line break), or
// to a comma once it holds kRowColumns columns, or to kMaxRowColumns: a
// couplet of five or seven characters is one row.
constexpr std::size_t kRowColumns = 12;
// A run without any punctuation is cut here: 30 bare columns become the rows [0, 24) and [24, 30).
constexpr std::size_t kMaxRowColumns = 24;

// The mark may stand anywhere in own, so 。」 counts as well as 。 alone; a comma or an empty string
// does not.
bool EndsSentence(const std::u32string& own) {
    for (char32_t c : own)
        if (c == U'。' || c == U'！' || c == U'？' || c == U'；' || c == U'\n' || c == U'.' || c == U'!' || c == U'?')
            return true;
    return false;
}

// A character beyond U+FFFF becomes a surrogate pair, so the result can be two QChars long.
QString Char(char32_t c) { return QString::fromUcs4(&c, 1); }

QString Ucs4(const std::u32string& s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }

// A column as the CLI marks it.
QString MarkText(const ParallelColumn& c) {
    // 花 against 華 gives {花=華} as a variant and [花/華] as a substitution. An inserted character is
    // read from parallel, a dropped one from passage: the side that has it.
    switch (c.kind) {
    case Kind::kSame: return Char(c.passage);
    case Kind::kVariant: return QStringLiteral("{%1=%2}").arg(Char(c.passage), Char(c.parallel));
    case Kind::kSubstituted: return QStringLiteral("[%1/%2]").arg(Char(c.passage), Char(c.parallel));
    case Kind::kInserted: return QStringLiteral("[+%1]").arg(Char(c.parallel));
    case Kind::kDropped: return QStringLiteral("[-%1]").arg(Char(c.passage));
    }
    return {};
}

// One side of columns [from, to) with the CLI's marks, its own characters
// placed as AlignedSideHtml places them; line breaks as spaces (one clause
// a line).
QString SideText(const std::vector<ParallelColumn>& columns, std::size_t from, std::size_t to, bool parallelSide) {
    QString s;
    const auto own = [&](std::size_t i) { return Ucs4(parallelSide ? columns[i].parallelBefore : columns[i].passageBefore); };
    // The characters before the row's first column are left out, because the preceding row has
    // already written them as its ending. Row [0, 5) puts own(1) to own(4) between its marks and
    // own(5) last; row [5, 9) then opens with the mark of column 5.
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) s += own(i);
        s += MarkText(columns[i]);
    }
    // No column follows the last row, so the bound keeps own(to) from reading past the end of the
    // vector.
    if (to < columns.size() && to > from) s += own(to);
    // In ComparisonText a tab parts the two sides and a line feed ends the row, so either one
    // inside the text would break the table.
    for (QChar& c : s)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QLatin1Char('\r')) c = QLatin1Char(' ');
    return s;
}

}  // namespace

CParallelCompareDlg::CParallelCompareDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("parallelCompare"));
    setWindowTitle(tr("対照表示"));
    auto* layout = new QVBoxLayout(this);
    m_pView = new QTextBrowser(this);
    m_pView->setObjectName(QStringLiteral("compareView"));
    m_pView->setOpenLinks(false);
    layout->addWidget(m_pView, 1);
    // Copy and export have the action role, so pressing them leaves the dialog open; the close
    // button arrives at reject through the box's rejected signal.
    auto* buttons = new QDialogButtonBox(this);
    m_pCopy = buttons->addButton(tr("コピー(&C)"), QDialogButtonBox::ActionRole);
    m_pCopy->setObjectName(QStringLiteral("compareCopy"));
    m_pExport = buttons->addButton(tr("書き出し(&E)…"), QDialogButtonBox::ActionRole);
    m_pExport->setObjectName(QStringLiteral("compareExport"));
    buttons->addButton(QDialogButtonBox::Close)->setText(tr("閉じる"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pCopy, &QPushButton::clicked, this, &CParallelCompareDlg::Copy);
    connect(m_pExport, &QPushButton::clicked, this, &CParallelCompareDlg::OnExport);
    resize(880, 700);
}

void CParallelCompareDlg::ShowParallel(const ParallelRow& row, const QString& passageCitation,
                                       const QString& parallelCitation) {
    m_Row = row;
    m_strPassageCitation = passageCitation;
    m_strParallelCitation = parallelCitation;
    m_bAligned = AlignedColumns(row.parallel.passageText, row.parallel.parallelText, m_Columns);
    // A side's own characters after a character it lacks come, in the marked
    // text, after the gap; where the other side has them before it, they
    // move before the gap too, so that the clause ends at the same place
    // on both sides.
    for (std::size_t i = 0; i + 1 < m_Columns.size(); ++i) {
        // Example: the passage has a comma before a dropped character, the parallel has its comma
        // before the next column. The swap hands the parallel's comma to the gap's column and
        // leaves the neighbour's empty, so the cut below finds both commas at one index. This must
        // come before the rows are cut.
        ParallelColumn& c = m_Columns[i];
        ParallelColumn& next = m_Columns[i + 1];
        if (c.kind == Kind::kDropped && c.parallelBefore.empty() && !c.passageBefore.empty())
            c.parallelBefore.swap(next.parallelBefore);
        else if (c.kind == Kind::kInserted && c.passageBefore.empty() && !c.parallelBefore.empty())
            c.passageBefore.swap(next.passageBefore);
    }
    m_Clauses.clear();
    std::size_t start = 0;
    // i runs one past the last column so that the final row is closed too; without columns the
    // body is not entered and there are no rows.
    for (std::size_t i = 1; i <= m_Columns.size(); ++i) {
        const bool last = i == m_Columns.size();
        const ParallelColumn* c = last ? nullptr : &m_Columns[i];
        const bool own = c && (!c->passageBefore.empty() || !c->parallelBefore.empty());
        // The cut falls before column i, so the punctuation standing there ends the row being
        // closed, and a mark on either side is enough. With start 0, a 。 before column 5 gives [0,
        // 5); a comma there is passed over, while one before column 13 gives [0, 13).
        if (last || (c && (EndsSentence(c->passageBefore) || EndsSentence(c->parallelBefore))) ||
            (own && i - start >= kRowColumns) || i - start >= kMaxRowColumns) {
            m_Clauses.push_back({start, i});
            start = i;
        }
    }
    m_pView->setHtml(TableHtml());
}

// ComparisonHtml uses this as its body, so the view, the clipboard and an exported page show the
// same table. Plain text goes through HtmlText, while the aligned sides are inserted as the markup
// they already are.
QString CParallelCompareDlg::TableHtml() const {
    const Parallel& p = m_Row.parallel;
    const QString cellStyle = QStringLiteral(
        "style=\"font-family:'Noto Serif CJK TC',serif;font-size:18px;padding:3px 10px;vertical-align:top\"");
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=4 border=0 width=\"100%\">");
    html += QStringLiteral("<tr><th align=left>%1</th><th align=left>%2</th></tr>").arg(tr("本文"), tr("類似箇所"));
    html += QStringLiteral("<tr><td style=\"color:#555\">%1</td><td style=\"color:#555\">%2</td></tr>")
                .arg(HtmlText(m_strPassageCitation), HtmlText(m_strParallelCitation));
    if (m_bAligned) {
        // All values go into one arg call, which fills the markers in a single pass; with chained
        // calls a %1 inside the text would itself be taken for a marker.
        for (const auto& c : m_Clauses)
            html += QStringLiteral("<tr><td %1>%2</td><td %1>%3</td></tr>")
                        .arg(cellStyle, AlignedSideHtml(m_Columns, c.first, c.second, false, true),
                             AlignedSideHtml(m_Columns, c.first, c.second, true, true));
    } else {
        html += QStringLiteral("<tr><td %1>%2</td><td %1>%3</td></tr>")
                    .arg(cellStyle, HtmlText(QString::fromStdString(p.passageText)),
                         HtmlText(QString::fromStdString(p.parallelText)));
    }
    html += QStringLiteral("</table>");
    html += QStringLiteral("<p>%1</p>")
                .arg(HtmlText(tr("共有 %1 字、違い %2 字、類似度 %3")
                                  .arg(p.shared)
                                  .arg(p.differences)
                                  .arg(QString::fromStdString(SimilarityText(p.similarity)))));
    html += QStringLiteral("<p>%1</p>").arg(AlignedLegendHtml());
    return html;
}

QString CParallelCompareDlg::ComparisonText() const {
    const Parallel& p = m_Row.parallel;
    QString t;
    t += tr("本文") + QLatin1Char('\t') + m_strPassageCitation + QLatin1Char('\n');
    t += tr("類似箇所") + QLatin1Char('\t') + m_strParallelCitation + QLatin1Char('\n');
    t += tr("共有字数") + QLatin1Char('\t') + QString::number(p.shared) + QLatin1Char('\t') + tr("類似度") +
         QLatin1Char('\t') + QString::fromStdString(SimilarityText(p.similarity)) + QLatin1Char('\n');
    t += QLatin1Char('\n');
    t += tr("本文") + QLatin1Char('\t') + tr("類似箇所") + QLatin1Char('\n');
    if (m_bAligned) {
        for (const auto& c : m_Clauses)
            t += SideText(m_Columns, c.first, c.second, false) + QLatin1Char('\t') +
                 SideText(m_Columns, c.first, c.second, true) + QLatin1Char('\n');
    } else {
        t += QString::fromStdString(p.passageText) + QLatin1Char('\t') + QString::fromStdString(p.parallelText) +
             QLatin1Char('\n');
    }
    t += QLatin1Char('\n');
    t += tr("[甲/乙] %1　[+乙] %2　[-甲] %3　{甲=乙} %4")
             .arg(AlignedKindName(Kind::kSubstituted), AlignedKindName(Kind::kInserted),
                  AlignedKindName(Kind::kDropped), AlignedKindName(Kind::kVariant)) +
         QLatin1Char('\n');
    return t;
}

QString CParallelCompareDlg::ComparisonHtml() const {
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-Hant\"><head><meta charset=\"utf-8\"><title>%1</title>"
                          "</head><body>\n%2\n</body></html>\n")
        .arg(HtmlText(tr("対照表示")), TableHtml());
}

bool CParallelCompareDlg::Export(const QString& path) const {
    // The name alone decides the format, whichever filter was picked in the dialog: x.HTM gives
    // HTML, x.tsv or a name without extension gives text.
    const bool html = path.endsWith(QLatin1String(".html"), Qt::CaseInsensitive) ||
                      path.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    const QByteArray bytes = (html ? ComparisonHtml() : ComparisonText()).toUtf8();
    // QSaveFile writes to a temporary file that commit puts in place of path. A failed write makes
    // commit return false, so write needs no check of its own, and an existing file keeps its
    // content.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(bytes);
    return file.commit();
}

void CParallelCompareDlg::Copy() const {
    // Not deleted here, since setMimeData hands ownership to the clipboard.
    auto* mime = new QMimeData;
    mime->setText(ComparisonText());
    mime->setHtml(ComparisonHtml());
    QApplication::clipboard()->setMimeData(mime);
}

void CParallelCompareDlg::OnExport() {
    const QString path = QFileDialog::getSaveFileName(this, tr("対照表示を書き出す"),
                                                      QDir::home().filePath(QStringLiteral("koten-parallel.html")),
                                                      tr("HTML (*.html);;タブ区切り (*.tsv);;テキスト (*.txt)"));
    if (path.isEmpty()) return;
    if (!Export(path)) ShowAppMessage(tr("書き出せませんでした：%1").arg(path));
}

}  // namespace koten
