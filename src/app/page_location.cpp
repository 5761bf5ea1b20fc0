/*
 * Translates between a place in the contents (a volume's record and a page number), a document
 * number, and the text a reader sees or types. Typed text is split into book, volume and page;
 * names are matched by ever looser rules, and PageOf makes the final range check before a location
 * is returned. If no citation fits, the works' titles can be tried instead. Lookups report failure
 * as a message in the result, while the plain conversions return an empty string, -1 or an empty
 * location.
 */
#include "app/page_location.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <algorithm>

#include "core/contents/contents.h"
#include "core/contents/works.h"
#include "core/corpus/filelist.h"
#include "core/search/variants.h"

namespace koten {

namespace {

// A volume's record is the one that carries pages; books are the parents whose children are
// searched for volumes.
constexpr std::int32_t kVolumeLevel = 3;
constexpr std::int32_t kBookLevel = 2;

QString NameOf(const CContents& contents, std::int32_t record) {
    const std::u16string name = contents.Item(record).Name();
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

// Record 0 is refused along with numbers out of range, so a zero record can stand for "no place".
// Item is called on caller-supplied records only after this check.
bool IsRecord(const CContents& contents, std::int32_t record) {
    return record >= 1 && record < contents.NodeCount();
}

bool IsVolume(const CContents& contents, std::int32_t record) {
    return IsRecord(contents, record) && contents.Item(record).level == kVolumeLevel;
}

// In a volume's record curFileName is the number of its first page and docNo its page count: 5 and
// 3 give pages 5 to 7. Pages therefore need not start at 1.
std::int32_t FirstPage(const CContents& contents, std::int32_t volume) { return contents.Item(volume).curFileName; }
std::int32_t LastPage(const CContents& contents, std::int32_t volume) {
    return contents.Item(volume).curFileName + contents.Item(volume).docNo - 1;
}

// Names compared character by character; with a variant table, characters
// of one variant group count as equal (絕 and 絶, 诗 and 詩).
bool SameName(const QString& a, const QString& b, const CVariantTable* variants) {
    if (a == b) return true;
    if (!variants) return false;
    // Compared as whole code points: in UTF-16 a rare character takes two units, and neither half
    // could be found in the variant table.
    const QList<uint> ca = a.toUcs4();
    const QList<uint> cb = b.toUcs4();
    if (ca.size() != cb.size()) return false;
    for (qsizetype i = 0; i < ca.size(); ++i) {
        if (ca[i] == cb[i]) continue;
        std::int32_t ga = 0;
        std::int32_t gb = 0;
        // Both characters must belong to a group, and to the same one; a character without a group
        // matches only itself.
        if (!variants->FindVariantGroup(ca[i], ga) || !variants->FindVariantGroup(cb[i], gb) || ga != gb)
            return false;
    }
    return true;
}

// Records whose name matches, of the first way of matching that finds any:
// the exact name, then with variants folded, then (volumes only) a part of
// the name between "・" ("卷一" or "周文" for "卷一・周文"), then a name
// that holds the typed one. Among candidates, in their order.
std::vector<std::int32_t> FindByName(const CContents& contents, const std::vector<std::int32_t>& candidates,
                                     const QString& name, const CVariantTable* variants, bool allowPartialName) {
    const auto matches = [&](std::int32_t r, int pass) {
        const QString own = NameOf(contents, r);
        if (pass == 0) return own == name;
        if (pass == 1) return SameName(own, name, variants);
        if (!allowPartialName) return false;
        if (pass == 2) {
            const QStringList parts = own.split(QChar(0x30FB), Qt::SkipEmptyParts);
            // A name with no "・" has a single part, which the pass before has already compared.
            return parts.size() > 1 &&
                   std::any_of(parts.begin(), parts.end(), [&](const QString& p) { return SameName(p, name, variants); });
        }
        // One typed character would be contained in too many names, so this loosest pass asks for
        // at least two UTF-16 units.
        return name.size() >= 2 && own.contains(name);
    };
    std::vector<std::int32_t> found;
    // A later pass runs only while nothing is found, so a volume named exactly "卷一" keeps "卷一・周文"
    // out of the result.
    for (int pass = 0; pass < 4 && found.empty(); ++pass)
        for (std::int32_t r : candidates)
            if (matches(r, pass)) found.push_back(r);
    return found;
}

// The brackets a name may be typed in, each opening one at the place of
// its closing one.
constexpr const char* kOpenBrackets = "《『「〈";
constexpr const char* kCloseBrackets = "》』」〉";

// A name typed in brackets (《》, 『』, 「」, 〈〉) without them.
QString Unbracketed(const QString& text) {
    const QString opens = QString::fromUtf8(kOpenBrackets);
    const QString closes = QString::fromUtf8(kCloseBrackets);
    QString t = text.trimmed();
    // The two positions must be equal, so a mismatched pair such as 《…」 is left as typed. The size
    // test comes first because front and back need a character, and a lone bracket must not count
    // as a pair.
    if (t.size() >= 2 && opens.indexOf(t.front()) >= 0 && opens.indexOf(t.front()) == closes.indexOf(t.back()))
        t = t.mid(1, t.size() - 2).trimmed();
    return t;
}

std::vector<std::int32_t> RecordsOfLevel(const CContents& contents, std::int32_t level) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r)
        if (contents.Item(r).level == level) out.push_back(r);
    return out;
}

// Takes direct children only, in the order of the tree; a book without a node gives an empty list.
std::vector<std::int32_t> VolumesOf(const CContents& contents, std::int32_t book) {
    std::vector<std::int32_t> out;
    if (const ContentsNodeTag* node = contents.NodeOf(book))
        for (const auto& child : node->children)
            if (child->level == kVolumeLevel) out.push_back(child->record);
    return out;
}

QString PageRangeText(const CContents& contents, std::int32_t volume) {
    const std::int32_t first = FirstPage(contents, volume);
    const std::int32_t last = LastPage(contents, volume);
    if (first == last) return QCoreApplication::translate("PageLocation", "第%1頁だけです").arg(first);
    return QCoreApplication::translate("PageLocation", "第%1頁～第%2頁").arg(first).arg(last);
}

PageLookup Failed(const QString& message) {
    PageLookup out;
    out.error = message;
    return out;
}

// Expects a volume already checked by the caller. A negative page is ParsePageNumber's sign for
// unreadable text, so the message quotes what was typed; a readable number outside the volume gets
// a message with the valid range instead.
PageLookup PageOf(const CContents& contents, std::int32_t volume, int page, const QString& typed,
                  const QString& volumeName) {
    if (page < 0) return Failed(QCoreApplication::translate("PageLocation", "「%1」は頁の番号ではありません。").arg(typed));
    if (page < FirstPage(contents, volume) || page > LastPage(contents, volume))
        return Failed(QCoreApplication::translate("PageLocation", "%1に第%2頁はありません（%3）。")
                          .arg(volumeName)
                          .arg(page)
                          .arg(PageRangeText(contents, volume)));
    PageLookup out;
    out.at = {volume, page};
    return out;
}

}  // namespace

QString PlaceText(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    return QString::fromStdU16String(RecordPath(contents, at.record, u" › "));  // core builds every record path
}

QString PageCountText(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    return QCoreApplication::translate("PageLocation", "第 %1 頁／全 %2 頁").arg(at.page).arg(contents.Item(at.record).docNo);
}

QString CitationLine(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    const std::int32_t book = contents.ParentRecord(at.record);
    const QString bookName = book ? NameOf(contents, book) : QString();
    return QStringLiteral("《%1》%2 第%3頁").arg(bookName, NameOf(contents, at.record)).arg(at.page);
}

// Puts the work's label before the citation when one work holds the given span of the page.
// Without works, with a page outside the volume, or with a negative or reversed span, the plain
// citation is returned.
QString CitationLine(const CContents& contents, const CWorks* works, const PageLocation& at, int fromHeadings,
                     int toHeadings) {
    const QString line = CitationLine(contents, at);
    const std::int64_t doc = DocOfLocation(contents, at);
    // The sign tests must precede the casts to unsigned below, where -1 would become a huge
    // position.
    if (line.isEmpty() || !works || doc < 0 || fromHeadings < 0 || toHeadings < fromHeadings) return line;
    const auto d = static_cast<std::uint32_t>(doc);
    const WorkTag* w =
        works->Holding(d, static_cast<std::uint32_t>(fromHeadings), d, static_cast<std::uint32_t>(toHeadings));
    return w ? QString::fromStdString(WorkLabel(*w)) + line : line;
}

// Document numbers count from 0 while docID counts from 1. With docID 101 and first page 5, page 7
// is document 100 + 2 = 102. A page outside the volume gives -1, so it can't run on into a
// neighbour's documents.
std::int64_t DocOfLocation(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return -1;
    const NodeItem& vol = contents.Item(at.record);
    if (vol.level != kVolumeLevel || vol.docID < 1 || at.page < vol.curFileName ||
        at.page >= vol.curFileName + vol.docNo)
        return -1;
    return static_cast<std::int64_t>(vol.docID) - 1 + (at.page - vol.curFileName);
}

// The way back from DocOfLocation, by a scan over the records for the volume whose documents
// include doc. An empty location means that no volume holds it.
PageLocation LocationOfDoc(const CContents& contents, CFileList* files, std::uint32_t doc) {
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
        const NodeItem& rec = contents.Item(r);
        if (rec.level != kVolumeLevel || rec.docID < 1 || rec.docNo < 1) continue;
        const std::uint32_t first = static_cast<std::uint32_t>(rec.docID) - 1;
        // The first test guards the unsigned subtraction in the second, which would wrap round for
        // a smaller doc.
        if (doc < first || doc - first >= static_cast<std::uint32_t>(rec.docNo)) continue;
        std::string name;
        // With a file list the page is read from the document's own name; without a list or a name
        // it is counted from the volume's first page, so document 102 in a volume with docID 101
        // and first page 5 is page 7.
        if (files && files->GetName(doc, name))
            return {r, CFileList::PageNumberOfName(name.data(), name.size())};
        return {r, rec.curFileName + static_cast<std::int32_t>(doc - first)};
    }
    return {};
}

// Accepts a bare number or one with 第 and 頁, so "第３頁" gives 3. Other text gives -1; 0 is returned
// as a number and left to the range check.
int ParsePageNumber(const QString& text) {
    QString t = text.trimmed();
    // Full-width digits read as digits.
    for (QChar& c : t)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(u'0' + (c.unicode() - 0xFF10));
    // Nine digits at most keep the number within an int.
    static const QRegularExpression re(QStringLiteral("^(?:第\\s*)?([0-9]{1,9})(?:\\s*頁)?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return -1;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok);
    return ok ? n : -1;
}

// The volume is checked first because PageOf reads its record unchecked. Text that is no number
// passes on as -1, and PageOf words the error.
PageLookup LookUpPageInVolume(const CContents& contents, std::int32_t volume, const QString& text) {
    if (!IsVolume(contents, volume)) return Failed(QCoreApplication::translate("PageLocation", "頁を表示している巻がありません。"));
    if (text.trimmed().isEmpty()) return Failed(QCoreApplication::translate("PageLocation", "頁の番号を入力して下さい。"));
    return PageOf(contents, volume, ParsePageNumber(text), text.trimmed(), QCoreApplication::translate("PageLocation", "この巻"));
}

// Reads the book first, then the page from the end, and takes what is left as the volume: "唐詩三百首
// 五言絕句 3" gives book 唐詩三百首, page 3 and volume 五言絕句.
PageLookup LookUpCitation(const CContents& contents, const CVariantTable* variants, const QString& text) {
    // The ideographic space is listed by itself because \s covers only ASCII white space unless
    // Unicode properties are switched on.
    static const QRegularExpression spaces(QStringLiteral("[\\s\\x{3000}]+"));
    const QString opens = QString::fromUtf8(kOpenBrackets);
    const QString closes = QString::fromUtf8(kCloseBrackets);
    const QString t = text.trimmed();
    if (t.isEmpty()) return Failed(QCoreApplication::translate("PageLocation", "書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。"));

    QString bookName;
    QStringList rest;
    if (const qsizetype kind = opens.indexOf(t.front()); kind >= 0) {  // 《書名》…, 『書名』…, 「書名」…
        const qsizetype close = t.indexOf(closes.at(kind));
        if (close < 0)
            return Failed(QCoreApplication::translate("PageLocation", "%1 に対応する %2がありません。")
                              .arg(t.front(), closes.at(kind)));
        // In "《詩經》國風 2" the closing bracket is at 3, so two characters from 1 are the name. The
        // rest starts right behind the bracket and needs no space before it.
        bookName = t.mid(1, close - 1).trimmed();
        rest = t.mid(close + 1).split(spaces, Qt::SkipEmptyParts);
    } else {
        rest = t.split(spaces, Qt::SkipEmptyParts);
        // The trimmed text is not empty, so there is a first word to take. An unbracketed book
        // name thus ends at its first space.
        bookName = rest.takeFirst();
    }
    int page = 0;  // 0: the volume's first page
    QString pageText;
    // Looked at only after the book is taken off, so a book name made of digits isn't read as a
    // page. A last word that reads as a number is always the page, never the volume.
    if (!rest.isEmpty() && ParsePageNumber(rest.last()) >= 0) {
        pageText = rest.takeLast();
        page = ParsePageNumber(pageText);
    }
    const QString volumeName = Unbracketed(rest.join(QLatin1Char(' ')));

    // Several books may share a name (two editions): their volumes are
    // looked through together.
    const std::vector<std::int32_t> books =
        FindByName(contents, RecordsOfLevel(contents, kBookLevel), bookName, variants, false);
    if (books.empty()) {
        PageLookup none = Failed(QCoreApplication::translate("PageLocation", "「%1」という書名はありません。").arg(bookName));
        // Lets LookUpCitationOrWork tell an unknown book from a known one whose volume or page is
        // wrong.
        none.noSuchBook = true;
        return none;
    }
    // Only the messages use this first book; the volumes come from all the books found.
    const std::int32_t book = books.front();
    const QString bookShown = QStringLiteral("《%1》").arg(NameOf(contents, book));
    std::vector<std::int32_t> volumes;
    for (std::int32_t b : books)
        for (std::int32_t v : VolumesOf(contents, b)) volumes.push_back(v);
    if (volumes.empty())
        return Failed(QCoreApplication::translate("PageLocation", "%1には巻がありません。").arg(bookShown));
    std::int32_t volume = 0;
    if (volumeName.isEmpty()) {
        // Without a volume name the choice is clear only if all the matching books together have a
        // single volume.
        if (volumes.size() > 1)
            return Failed(QCoreApplication::translate("PageLocation",
                                                      "%1には %2 の巻があります。巻の名も入力して下さい（例：%3）。")
                              .arg(bookShown)
                              .arg(volumes.size())
                              .arg(NameOf(contents, book) + QLatin1Char(' ') + NameOf(contents, volumes.front()) +
                                   QStringLiteral(" 1")));
        volume = volumes.front();
    } else {
        std::vector<std::int32_t> found = FindByName(contents, volumes, volumeName, variants, true);
        // A volume name with spaces in it, typed with or without them.
        if (found.empty() && volumeName.contains(QLatin1Char(' ')))
            found = FindByName(contents, volumes, QString(volumeName).remove(QLatin1Char(' ')), variants, true);
        if (found.empty())
            return Failed(QCoreApplication::translate("PageLocation", "%1に「%2」という巻はありません。")
                              .arg(bookShown, volumeName));
        // Several volumes may match equally well; the first in contents order is taken.
        volume = found.front();
    }
    // The empty pageText tells "no page typed" from a typed 0, which must go on to the range check
    // and not turn into the first page.
    if (page == 0 && pageText.isEmpty()) page = FirstPage(contents, volume);
    return PageOf(contents, volume, page, pageText, bookShown + NameOf(contents, volume));
}

// Tries three readings in turn: a citation behind a work's label, the whole text as a citation,
// then the text as a work's title. A name that is both a book and a work therefore opens the book.
PageLookup LookUpCitationOrWork(const CContents& contents, const CVariantTable* variants, const CWorks* works,
                                const QString& text) {
    const QString t = text.trimmed();
    // "作者〈題〉《書名》卷 第P頁": the citation after the work's label.
    const qsizetype close = t.indexOf(QChar(0x3009));  // 〉
    // Only 〉 directly followed by 《 marks a label, and the text from 《 on is looked up. If that
    // fails, its error is dropped and the whole text gets its turn.
    if (close > 0 && close + 1 < t.size() && t.at(close + 1) == QChar(0x300A)) {  // 《
        const PageLookup cited = LookUpCitation(contents, variants, t.mid(close + 1));
        if (cited.ok()) return cited;
    }
    PageLookup cited = LookUpCitation(contents, variants, t);
    if (cited.ok() || !works || works->Empty() || t.isEmpty()) return cited;
    PageLookup named;
    for (const WorkTag* w : works->Find(t.toStdString(), variants)) {
        // No file list is passed, so the page is counted from the volume's first page. Works whose
        // start lies in no volume are skipped.
        const PageLocation at = LocationOfDoc(contents, nullptr, w->startDoc);
        if (!at.IsValid()) continue;
        // The two lists are filled together, so the same index means the same work in both.
        named.workPages.push_back(at);
        named.workCitations.push_back(QString::fromStdString(WorkLabel(*w)) + CitationLine(contents, at));
    }
    if (named.workPages.empty()) {
        // The message is reworded only when the book name was unknown; a complaint about a volume
        // or page says more and is kept.
        if (cited.noSuchBook)
            cited.error = QCoreApplication::translate("PageLocation", "「%1」という書名も作品名もありません。").arg(t);
        return cited;
    }
    // Several works may share a title: the first is the place to go to, and the lists carry them
    // all for a choice.
    named.at = named.workPages.front();
    return named;
}

}  // namespace koten
