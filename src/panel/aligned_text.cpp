/*
 * Renders one side of a parallel's columns as HTML and builds the matching legend. Both go through
 * Span, which takes its background from AlignedKindColor, so a colour changed there changes in the
 * text and the legend together. Text is escaped by HtmlText before Span wraps it.
 */
#include "panel/aligned_text.h"

#include <QCoreApplication>

namespace koten {

namespace {

using Kind = ParallelColumn::Kind;

constexpr Kind kDifferenceKinds[] = {Kind::kSubstituted, Kind::kInserted, Kind::kDropped, Kind::kVariant};
// A gap where a side has no character.
constexpr char32_t kGap = U'〓';

// text goes in as HTML, so the caller must have escaped it. The three arguments are filled in by a
// single arg call, so a "%1" within the text is not taken for a placeholder.
QString Span(const QString& text, Kind kind, bool gap = false) {
    const QColor c = AlignedKindColor(kind);
    if (!c.isValid()) return text;
    // A gap is drawn lighter than the characters around it.
    return QStringLiteral("<span style=\"background-color:%1%2\">%3</span>")
        .arg(c.name(), gap ? QStringLiteral(";color:#8a8a8a") : QString(), text);
}

}  // namespace

QColor AlignedKindColor(Kind kind) {
    switch (kind) {
    case Kind::kSame: return {};
    case Kind::kSubstituted: return QColor(0xff, 0xc8, 0x6e);  // orange
    case Kind::kInserted: return QColor(0xa8, 0xe6, 0xa0);     // green
    case Kind::kDropped: return QColor(0xff, 0xa8, 0xb0);      // red
    case Kind::kVariant: return QColor(0xaa, 0xd0, 0xff);      // blue
    }
    // Reached only by a value outside the enumeration; the invalid colour makes Span leave such
    // text unmarked.
    return {};
}

QString AlignedKindName(Kind kind) {
    switch (kind) {
    case Kind::kSame: return QCoreApplication::translate("koten::AlignedText", "一致");
    case Kind::kSubstituted: return QCoreApplication::translate("koten::AlignedText", "異なる字");
    case Kind::kInserted: return QCoreApplication::translate("koten::AlignedText", "類似箇所にのみある字");
    case Kind::kDropped: return QCoreApplication::translate("koten::AlignedText", "本文にのみある字");
    case Kind::kVariant: return QCoreApplication::translate("koten::AlignedText", "異体字（同一視）");
    }
    return {};
}

// Escaping has to come first, or the inserted <br> would itself be escaped and show as text.
QString HtmlText(const QString& text) {
    QString s = text.toHtmlEscaped();
    s.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return s;
}

QString HtmlText(const std::u32string& text) {
    return HtmlText(QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())));
}

QString AlignedSideHtml(const std::vector<ParallelColumn>& columns, std::size_t from, std::size_t to,
                        bool parallelSide, bool gaps) {
    QString html;
    for (std::size_t i = from; i < to && i < columns.size(); ++i) {
        const ParallelColumn& c = columns[i];
        // Skipped for the first column, whose preceding characters were already written as the end
        // of the previous stretch. Splitting columns into [0, 3) and [3, 6) thus writes the text
        // before column 3 once, in the first call.
        if (i > from) html += HtmlText(parallelSide ? c.parallelBefore : c.passageBefore);
        const char32_t ch = parallelSide ? c.parallel : c.passage;
        // Zero means this side has no character in the column; text standing before the column has
        // been written all the same.
        if (ch == 0) {
            if (gaps) html += Span(HtmlText(std::u32string(1, kGap)), c.kind, true);
            continue;
        }
        html += Span(HtmlText(std::u32string(1, ch)), c.kind);
    }
    // The side's own characters that end the stretch (a clause's
    // punctuation) close it rather than open the next one.
    if (to < columns.size() && to > from) html += HtmlText(parallelSide ? columns[to].parallelBefore : columns[to].passageBefore);
    return html;
}

QString AlignedLegendHtml() {
    QStringList parts;
    // The swatch is made of non-breaking spaces because HTML would collapse ordinary ones.
    for (Kind k : kDifferenceKinds)
        parts << Span(QStringLiteral("&nbsp;&nbsp;&nbsp;"), k) + QStringLiteral("&nbsp;") + HtmlText(AlignedKindName(k));
    return parts.join(QStringLiteral("&nbsp;&nbsp; "));
}

}  // namespace koten
