// A parallel's aligned columns (core/search/parallel_columns.h) as rich
// text: each kind of difference on a background of its own, the same
// colours in the panel's detail line and in the side-by-side window, with a
// legend that names them.
#pragma once

#include <QColor>
#include <QString>

#include <vector>

#include "core/search/parallel_columns.h"

namespace koten {

// The background of a kind; invalid (none) for kSame.
QColor AlignedKindColor(ParallelColumn::Kind kind);
// Its name in the legend.
QString AlignedKindName(ParallelColumn::Kind kind);

// One side of columns [from, to) as HTML: its own characters between the
// columns as they are (those before column to end it, those before column
// from belong to the stretch before), each column's character on its kind's colour. With
// gaps, a column the side lacks (an insertion on the passage's side, a
// deletion on the parallel's) shows as "〓" on that colour, so that the two
// sides keep step; without, it shows nothing.
QString AlignedSideHtml(const std::vector<ParallelColumn>& columns, std::size_t from, std::size_t to,
                        bool parallelSide, bool gaps);

// The legend: a swatch and the name of each kind of difference.
QString AlignedLegendHtml();

// Escapes text for HTML (also line breaks, as <br>).
QString HtmlText(const QString& text);
QString HtmlText(const std::u32string& text);

}  // namespace koten
