/*
 * Turns the contents records and the caller's texts into one HTML string. Parts walks the flat
 * record list once and sums books, volumes and pages under each top-level record. Html lays those
 * sums out as a table between the heading and the usage steps, escaping texts as it inserts them.
 * Both are static and keep nothing between calls.
 */
#include "app/start_page.h"

#include <QLocale>

#include <vector>

#include "core/contents/contents.h"

namespace koten {

namespace {

// Serves element text and the double-quoted href alike, since toHtmlEscaped also replaces the
// double quote.
QString Esc(const QString& s) { return s.toHtmlEscaped(); }

QString Name(const CContents& contents, std::int32_t r) {
    const std::u16string n = contents.Item(r).Name();
    return QString::fromUtf16(n.data(), static_cast<qsizetype>(n.size()));
}

}  // namespace

// Relies on record order: a level 1 record opens a part, and what follows counts towards it until
// the next one. Levels 1, 2, 3, 3 with docNo 10 and 5 on the last two give 1 book, 2 volumes, 15
// pages.
std::vector<CStartPage::Part> CStartPage::Parts(const CContents& contents) {
    std::vector<Part> parts;
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
        const NodeItem& rec = contents.Item(r);
        // Level 2 and 3 records that come before any level 1 record are dropped, because back()
        // needs a non-empty vector.
        if (rec.level == 1) {
            parts.push_back({Name(contents, r), 0, 0, 0});
        } else if (!parts.empty() && rec.level == 2) {
            ++parts.back().books;
        } else if (!parts.empty() && rec.level == 3) {
            ++parts.back().volumes;
            parts.back().pages += rec.docNo > 0 ? rec.docNo : 0;
        }
    }
    return parts;
}

QString CStartPage::Html(const CContents& contents, const StartPageContent& content) {
    const QLocale numbers(QLocale::English);  // 1,204
    // The percent signs in the styles stay as they are: arg replaces only a percent sign followed
    // by a number.
    QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>%1</title>"
        "<style>body{margin:24px 32px;line-height:1.6}h1{font-size:160%;margin:0 0 4px}"
        ".dataset{color:#555;margin:0 0 16px}table{border-collapse:collapse;margin:8px 0 16px}"
        "th,td{padding:2px 12px;border-bottom:1px solid #ddd}td.n{text-align:right}"
        ".continue{font-size:120%;margin:12px 0 20px}li{margin:2px 0}</style></head><body>")
                       .arg(Esc(content.title));
    html += QStringLiteral("<h1>%1</h1>").arg(Esc(content.title));
    if (!content.dataset.isEmpty()) html += QStringLiteral("<p class=\"dataset\">%1</p>").arg(Esc(content.dataset));
    // Link and label go into one arg call, so a "%2F" inside the link is not taken for the second
    // placeholder.
    if (!content.lastRead.isEmpty() && !content.continueLink.isEmpty())
        html += QStringLiteral("<p class=\"continue\"><a id=\"continue\" href=\"%1\">%2</a></p>")
                    .arg(Esc(content.continueLink), Esc(tr("前回の続きから読む：%1").arg(content.lastRead)));

    const std::vector<Part> parts = Parts(contents);
    if (!parts.empty()) {
        html += QStringLiteral("<h2>%1</h2><table><tr><th>%2</th><th>%3</th><th>%4</th><th>%5</th></tr>")
                    .arg(Esc(tr("収録内容")), Esc(tr("部")), Esc(tr("書")), Esc(tr("巻")), Esc(tr("頁")));
        for (const Part& p : parts)
            html += QStringLiteral("<tr><td>%1</td><td class=\"n\">%2</td><td class=\"n\">%3</td>"
                                   "<td class=\"n\">%4</td></tr>")
                        .arg(Esc(p.name), numbers.toString(p.books), numbers.toString(p.volumes),
                             numbers.toString(p.pages));
        html += QStringLiteral("</table>");
    }
    html += QStringLiteral("<h2>%1</h2><ul>").arg(Esc(tr("使い方")));
    // QT_TR_NOOP only marks the texts for translation; tr(step) in the loop below looks them up at
    // run time.
    const char* const steps[] = {
        QT_TR_NOOP("読む：左の「目録」タブで巻を選ぶと、その巻の最初の頁が開きます。"
                   "Ctrl+PgDn／Ctrl+PgUp で次・前の頁、Ctrl+Shift+PgDn／Ctrl+Shift+PgUp で次・前の巻へ。"),
        QT_TR_NOOP("検索：「検索」タブでキーワードを入力し、Enter を押します。"
                   "検索範囲は目録で選んだ部・書・巻、または「全体」です。一覧の行を選ぶと、その頁が検索語に印を付けて開きます。"),
        QT_TR_NOOP("F3／Alt+F3 で頁の中の次・前の検索語へ、Ctrl+F3／Ctrl+Shift+F3 で次・前の結果の頁へ。"),
        QT_TR_NOOP("Ctrl+G で書名・巻・頁、または作品の題を指定して移動します（例：唐詩三百首 五言絕句 3、李白 靜夜思）。「一覧」の「この巻の作品一覧」で巻の作品を選べます。"),
    };
    for (const char* step : steps) html += QStringLiteral("<li>%1</li>").arg(Esc(tr(step)));
    html += QStringLiteral("</ul></body></html>");
    return html;
}

}  // namespace koten
