// CParallelCompareDlg: "対照表示", a passage and one of its parallels side
// by side. The aligned columns (core/search/parallel_columns.h, read from
// the parallel's marked texts, so what the CLI prints) are cut into
// rows at the ends of sentences (a long one also at a comma), the passage
// on the left and the parallel on the right, a character only one side has
// standing against "〓" on the other. Substitutions, insertions, deletions
// and variants folded each have a background of their own
// (panel/aligned_text.h), named in the legend.
//
// Above the rows, the citation line of each side (the line 出典付きでコピー
// writes: with the poem's author and title when the side lies within one);
// copy puts the comparison on the clipboard as text (the CLI's marks) and
// HTML, export writes it as HTML (.html, .htm) or as tab-separated text.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "core/contents/parallel_rows.h"
#include "core/search/parallel_columns.h"

class QLabel;
class QPushButton;
class QTextBrowser;

namespace koten {

class CParallelCompareDlg : public QDialog {
    Q_OBJECT
public:
    explicit CParallelCompareDlg(QWidget* parent = nullptr);

    // Shows row's parallel with the two citation lines.
    void ShowParallel(const ParallelRow& row, const QString& passageCitation, const QString& parallelCitation);

    // The rows ("clauses"): column ranges [first, second) of Columns().
    const std::vector<std::pair<std::size_t, std::size_t>>& Clauses() const { return m_Clauses; }
    const std::vector<ParallelColumn>& Columns() const { return m_Columns; }
    QTextBrowser* View() const { return m_pView; }

    // The comparison as tab-separated text: the citations, shared
    // characters and similarity, then one row a line (passage TAB
    // parallel, with the CLI's marks), then the legend of the marks.
    QString ComparisonText() const;
    // The same as an HTML document, coloured as on screen.
    QString ComparisonHtml() const;
    // Writes the comparison to path: HTML for .html and .htm, else text.
    // False when the file cannot be written.
    bool Export(const QString& path) const;
    void Copy() const;

private:
    QString TableHtml() const;
    void OnExport();

    ParallelRow m_Row;
    QString m_strPassageCitation;
    QString m_strParallelCitation;
    std::vector<ParallelColumn> m_Columns;
    std::vector<std::pair<std::size_t, std::size_t>> m_Clauses;
    bool m_bAligned = false;
    QTextBrowser* m_pView = nullptr;
    QPushButton* m_pCopy = nullptr;
    QPushButton* m_pExport = nullptr;
};

}  // namespace koten
