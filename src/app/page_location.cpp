#include "app/page_location.h"

#include <QRegularExpression>

#include "core/contents/contents.h"
#include "core/corpus/filelist.h"
#include "core/search/variants.h"

namespace koten {

namespace {

constexpr std::int32_t kVolumeLevel = 3;
constexpr std::int32_t kBookLevel = 2;

QString NameOf(const CContents& contents, std::int32_t record) {
    const std::u16string name = contents.Item(record).Name();
    return QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
}

bool IsRecord(const CContents& contents, std::int32_t record) {
    return record >= 1 && record < contents.NodeCount();
}

bool IsVolume(const CContents& contents, std::int32_t record) {
    return IsRecord(contents, record) && contents.Item(record).level == kVolumeLevel;
}

std::int32_t FirstPage(const CContents& contents, std::int32_t volume) { return contents.Item(volume).curFileName; }
std::int32_t LastPage(const CContents& contents, std::int32_t volume) {
    return contents.Item(volume).curFileName + contents.Item(volume).docNo - 1;
}

// Names compared character by character; with a variant table, characters
// of one variant group count as equal (絕 and 絶, 诗 and 詩).
bool SameName(const QString& a, const QString& b, const CVariantTable* variants) {
    if (a == b) return true;
    if (!variants) return false;
    const QList<uint> ca = a.toUcs4();
    const QList<uint> cb = b.toUcs4();
    if (ca.size() != cb.size()) return false;
    for (qsizetype i = 0; i < ca.size(); ++i) {
        if (ca[i] == cb[i]) continue;
        std::int32_t ga = 0;
        std::int32_t gb = 0;
        if (!variants->FindVariantGroup(ca[i], ga) || !variants->FindVariantGroup(cb[i], gb) || ga != gb)
            return false;
    }
    return true;
}

// First record of a level whose name matches, exact matches first; among
// candidates (children of a node) or the whole table when candidates is
// empty.
std::int32_t FindByName(const CContents& contents, const std::vector<std::int32_t>& candidates,
                        const QString& name, const CVariantTable* variants, bool allowShortName) {
    const auto matches = [&](std::int32_t r, int pass) {
        const QString own = NameOf(contents, r);
        if (pass == 0) return own == name;
        if (pass == 1) return SameName(own, name, variants);
        // "卷一" names "卷一・周文".
        const qsizetype dot = own.indexOf(QChar(0x30FB));
        return allowShortName && dot > 0 && SameName(own.left(dot), name, variants);
    };
    for (int pass = 0; pass < 3; ++pass)
        for (std::int32_t r : candidates)
            if (matches(r, pass)) return r;
    return 0;
}

std::vector<std::int32_t> RecordsOfLevel(const CContents& contents, std::int32_t level) {
    std::vector<std::int32_t> out;
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r)
        if (contents.Item(r).level == level) out.push_back(r);
    return out;
}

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
    if (first == last) return QStringLiteral("第%1頁だけです").arg(first);
    return QStringLiteral("第%1頁～第%2頁").arg(first).arg(last);
}

PageLookup Failed(const QString& message) {
    PageLookup out;
    out.error = message;
    return out;
}

PageLookup PageOf(const CContents& contents, std::int32_t volume, int page, const QString& typed,
                  const QString& volumeName) {
    if (page < 0) return Failed(QStringLiteral("「%1」は頁の番号ではありません。").arg(typed));
    if (page < FirstPage(contents, volume) || page > LastPage(contents, volume))
        return Failed(QStringLiteral("%1に第%2頁はありません（%3）。")
                          .arg(volumeName)
                          .arg(page)
                          .arg(PageRangeText(contents, volume)));
    PageLookup out;
    out.at = {volume, page};
    return out;
}

}  // namespace

QStringList RecordPathList(const CContents& contents, std::int32_t record) {
    QStringList names;
    for (const std::u16string& name : RecordPathNames(contents, record))
        names.append(QString::fromStdU16String(name));
    return names;
}

QString PlaceText(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    return RecordPathList(contents, at.record).join(QStringLiteral(" › "));
}

QString PageCountText(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    return QStringLiteral("第 %1 頁／全 %2 頁").arg(at.page).arg(contents.Item(at.record).docNo);
}

QString CitationLine(const CContents& contents, const PageLocation& at) {
    if (!IsRecord(contents, at.record)) return QString();
    const std::int32_t book = contents.ParentRecord(at.record);
    const QString bookName = book ? NameOf(contents, book) : QString();
    return QStringLiteral("《%1》%2 第%3頁").arg(bookName, NameOf(contents, at.record)).arg(at.page);
}

PageLocation LocationOfDoc(const CContents& contents, CFileList* files, std::uint32_t doc) {
    for (std::int32_t r = 1; r < contents.NodeCount(); ++r) {
        const NodeItem& rec = contents.Item(r);
        if (rec.level != kVolumeLevel || rec.docID < 1 || rec.docNo < 1) continue;
        const std::uint32_t first = static_cast<std::uint32_t>(rec.docID) - 1;
        if (doc < first || doc - first >= static_cast<std::uint32_t>(rec.docNo)) continue;
        std::string name;
        if (files && files->GetName(doc, name))
            return {r, CFileList::PageNumberOfName(name.data(), name.size())};
        return {r, rec.curFileName + static_cast<std::int32_t>(doc - first)};
    }
    return {};
}

int ParsePageNumber(const QString& text) {
    QString t = text.trimmed();
    // Full-width digits read as digits.
    for (QChar& c : t)
        if (c.unicode() >= 0xFF10 && c.unicode() <= 0xFF19) c = QChar(u'0' + (c.unicode() - 0xFF10));
    static const QRegularExpression re(QStringLiteral("^(?:第\\s*)?([0-9]{1,9})(?:\\s*頁)?$"));
    const QRegularExpressionMatch m = re.match(t);
    if (!m.hasMatch()) return -1;
    bool ok = false;
    const int n = m.captured(1).toInt(&ok);
    return ok ? n : -1;
}

PageLookup LookUpPageInVolume(const CContents& contents, std::int32_t volume, const QString& text) {
    if (!IsVolume(contents, volume)) return Failed(QStringLiteral("頁を表示している巻がありません。"));
    if (text.trimmed().isEmpty()) return Failed(QStringLiteral("頁の番号を入力して下さい。"));
    return PageOf(contents, volume, ParsePageNumber(text), text.trimmed(), QStringLiteral("この巻"));
}

PageLookup LookUpCitation(const CContents& contents, const CVariantTable* variants, const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("[\\s\\x{3000}]+"));
    const QString t = text.trimmed();
    if (t.isEmpty()) return Failed(QStringLiteral("書名・巻・頁を入力して下さい（例：唐詩三百首 五言絕句 3）。"));

    QString bookName;
    QStringList rest;
    if (t.startsWith(QChar(0x300A))) {  // 《書名》…
        const qsizetype close = t.indexOf(QChar(0x300B));
        if (close < 0) return Failed(QStringLiteral("《 に対応する 》がありません。"));
        bookName = t.mid(1, close - 1).trimmed();
        rest = t.mid(close + 1).split(spaces, Qt::SkipEmptyParts);
    } else {
        rest = t.split(spaces, Qt::SkipEmptyParts);
        bookName = rest.takeFirst();
    }
    int page = 0;  // 0: the volume's first page
    QString pageText;
    if (!rest.isEmpty() && ParsePageNumber(rest.last()) >= 0) {
        pageText = rest.takeLast();
        page = ParsePageNumber(pageText);
    }
    const QString volumeName = rest.join(QLatin1Char(' '));

    const std::int32_t book = FindByName(contents, RecordsOfLevel(contents, kBookLevel), bookName, variants, false);
    if (book == 0) return Failed(QStringLiteral("「%1」という書名はありません。").arg(bookName));
    const QString bookShown = QStringLiteral("《%1》").arg(NameOf(contents, book));
    const std::vector<std::int32_t> volumes = VolumesOf(contents, book);
    if (volumes.empty()) return Failed(QStringLiteral("%1には巻がありません。").arg(bookShown));
    std::int32_t volume = 0;
    if (volumeName.isEmpty()) {
        if (volumes.size() > 1)
            return Failed(QStringLiteral("%1には %2 の巻があります。巻の名も入力して下さい（例：%3）。")
                              .arg(bookShown)
                              .arg(volumes.size())
                              .arg(NameOf(contents, book) + QLatin1Char(' ') + NameOf(contents, volumes.front()) +
                                   QStringLiteral(" 1")));
        volume = volumes.front();
    } else {
        volume = FindByName(contents, volumes, volumeName, variants, true);
        if (volume == 0) return Failed(QStringLiteral("%1に「%2」という巻はありません。").arg(bookShown, volumeName));
    }
    if (page == 0 && pageText.isEmpty()) page = FirstPage(contents, volume);
    return PageOf(contents, volume, page, pageText, bookShown + NameOf(contents, volume));
}

}  // namespace koten
