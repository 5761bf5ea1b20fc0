// The panel's frame, the contents tab and browsing. The search tab is in
// leftform_search.cpp.
#include "panel/leftform.h"

#include <QApplication>
#include <QCheckBox>
#include <QLocale>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>
#include <fstream>

#include "core/common/messages.h"
#include "core/contents/node_counts.h"
#include "panel/core_text.h"
#include "panel/keyword_edit.h"
#include "panel/panel_host.h"
#include "panel/panel_ids.h"
#include "panel/parallels_tab.h"

namespace koten {

namespace {

constexpr int kRecordRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;  // the record's name, without a count
constexpr int kMaxTreeLevel = 19;  // levels the item table can hold
const char* const kMsgNoContents = QT_TRANSLATE_NOOP("koten::CLeftForm", "you delete data file!");

QIcon BookIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap(QString::fromLatin1(PanelPicturePath(IDB_BOOK_CLOSED))), QIcon::Normal);
    icon.addPixmap(QPixmap(QString::fromLatin1(PanelPicturePath(IDB_BOOK_OPEN))), QIcon::Selected);
    return icon;
}

}  // namespace

// Core messages (the index cannot be opened) reach the reader through the
// host like the panel's own.
class CLeftForm::CHostSink : public CMessageSink {
public:
    explicit CHostSink(CLeftForm* form) : m_pForm(form) {}
    void ShowMessage(const std::string& utf8) override { m_pForm->Report(CoreText(utf8)); }

private:
    CLeftForm* m_pForm;
};

CLeftForm::CLeftForm(const QString& dataDir, CPanelHost* host, QWidget* parent)
    : QWidget(parent),
      m_strDataDir(dataDir),
      m_pHost(host),
      m_pSink(std::make_unique<CHostSink>(this)),
      m_TempDir(QDir::tempPath() + QStringLiteral("/koten-XXXXXX")),
      m_pState(std::make_unique<CReadingState>(m_Contents)) {
    // Private page directory: only this user may list or plant files in it.
    if (m_TempDir.isValid()) {
        m_strTempDir = m_TempDir.path();
        QFile::setPermissions(m_strTempDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    } else {
        qWarning("Cannot create a private directory for page files");
    }
    const QString dir = m_strTempDir.isEmpty() ? QString() : m_strTempDir + QLatin1Char('/');
    m_strPageFile = dir.isEmpty() ? QString() : dir + QStringLiteral("windows.html");
    m_strResultFile1 = dir.isEmpty() ? QString() : dir + QStringLiteral("windows1.html");
    m_strResultFile2 = dir.isEmpty() ? QString() : dir + QStringLiteral("windows2.html");

    m_pTab = new QTabWidget(this);
    m_pTab->setObjectName(QStringLiteral("tab"));
    m_mapControls.insert(IDC_TAB, m_pTab);
    m_pTree = new QTreeWidget;
    m_pTree->setObjectName(QStringLiteral("contentsTree"));
    m_mapControls.insert(IDC_CONTENTS_TREE, m_pTree);
    m_pTree->setHeaderHidden(true);
    m_pTree->setColumnCount(1);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTree->setIconSize(QSize(20, 20));
    m_pTree->setUniformRowHeights(true);
    // The contents tab: the tree, and under it the switch that hides nodes
    // without hits while a search's counts are shown.
    auto* contentsPage = new QWidget;
    contentsPage->setObjectName(QStringLiteral("contentsPage"));
    auto* contentsLayout = new QVBoxLayout(contentsPage);
    contentsLayout->setContentsMargins(2, 2, 2, 2);
    contentsLayout->setSpacing(2);
    contentsLayout->addWidget(m_pTree);
    m_pHideEmpty = new QCheckBox(tr("ヒットのない項目を隠す"), contentsPage);
    m_pHideEmpty->setObjectName(QStringLiteral("hideEmptyNodes"));
    m_pHideEmpty->setEnabled(false);
    contentsLayout->addWidget(m_pHideEmpty);
    connect(m_pHideEmpty, &QCheckBox::toggled, this, &CLeftForm::SetHideEmptyNodes);
    m_pSearchPage = new QWidget;
    m_pSearchPage->setObjectName(QStringLiteral("searchPage"));
    m_pTab->addTab(contentsPage, tr("目録"));
    m_pTab->addTab(m_pSearchPage, tr("検索"));
    m_pParallels = new CParallelsTab(*this, host);
    m_pTab->addTab(m_pParallels, tr("類似"));
    m_pTab->setCurrentIndex(0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(m_pTab);
    BuildSearchTab();
    connect(m_pTab, &QTabWidget::currentChanged, this, &CLeftForm::LayoutControls);

    // Enter in the panel searches, opens a tree item or turns the result
    // list's page (eventFilter).
    qApp->installEventFilter(this);

    // Nothing is kept across sessions until the program hands over its
    // settings file (UseSettings).
    m_pHistory = std::make_unique<CSearchHistory>(nullptr);

    m_Index.SetMessageSink(m_pSink.get());
    const bool opened = m_Index.Open(m_strDataDir.toStdString(), "Index", SearchTarget::kWhole);
    m_eIndexTarget = SearchTarget::kWhole;  // tried once: a failure has been reported, a search does not try again
    // A data set that cannot be opened at all has been reported already.
    UpdateVariantOption(opened);
}

CLeftForm::~CLeftForm() {
    qApp->removeEventFilter(this);
    m_Index.Close();
    // The page files go with the private directory (QTemporaryDir).
}

void CLeftForm::Report(const QString& text) {
    if (m_pHost)
        m_pHost->ShowMessage(text);
    else
        qWarning("%s", qUtf8Printable(text));
}

void CLeftForm::OnInitialUpdate() {
    if (m_bInitialUpdateDone) return;
    m_bInitialUpdateDone = true;
    BuildTree();
    ShowRangeLabel();
    RestoreRange();
    connect(m_pTree, &QTreeWidget::itemSelectionChanged, this, &CLeftForm::OnRangeChanged);
}

namespace {
const char* const kRangeKey = "search/range";
const char* const kRangePathKey = "search/rangePath";  // the range's path, to know it is the same book
}  // namespace

void CLeftForm::UseSettings(const QSettings& settings) {
    // The panel's own handle on the same file: the window may replace its
    // handle (a damaged file is put aside) while the panel lives on.
    m_pSettings = std::make_unique<QSettings>(settings.fileName(), settings.format());
    m_pHistory = std::make_unique<CSearchHistory>(m_pSettings.get());
    RestoreAdvancedOption();
    if (m_bInitialUpdateDone) RestoreRange();
}

void CLeftForm::RestoreRange() {
    if (!m_pSettings || m_pSettings->status() != QSettings::NoError) return;
    bool ok = false;
    const int r = m_pSettings->value(QLatin1String(kRangeKey)).toInt(&ok);
    // A range of another book, or of records this one does not have, is
    // not trusted: the range stays as it is.
    if (!ok || r < 0 || r >= m_Contents.NodeCount()) return;
    if (r != kWholeBookRange && m_pSettings->value(QLatin1String(kRangePathKey)).toString() != RangeText(r)) return;
    SetRange(r);
    SelectRangeInTree(r);
}

QString CLeftForm::RangeText(std::int32_t range) const {
    if (range == kWholeBookRange) return tr("全体");
    if (range < 1 || range >= m_Contents.NodeCount()) return QString();
    const std::u16string path = RecordPath(m_Contents, range);
    return QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size()));
}

void CLeftForm::SetRange(std::int32_t range) {
    m_nRange = static_cast<std::uint16_t>(range);
    m_strRange = RangeText(range);
    ShowRangeLabel();
    if (m_pSettings) {
        m_pSettings->setValue(QLatin1String(kRangeKey), range);
        // The path (not the whole book's label, which follows the language).
        m_pSettings->setValue(QLatin1String(kRangePathKey), range == kWholeBookRange ? QString() : m_strRange);
    }
}

void CLeftForm::SelectRangeInTree(std::int32_t range) {
    const QSignalBlocker block(m_pTree);
    if (QTreeWidgetItem* item = ItemOfRecord(range)) {
        m_pTree->setCurrentItem(item);
        m_pTree->scrollToItem(item);
    } else {
        m_pTree->clearSelection();
    }
    m_pTree->viewport()->update();
}

void CLeftForm::ChooseWholeBook() {
    SetRange(kWholeBookRange);
    // No tree item stays selected, so a click on any item sets its range.
    SelectRangeInTree(kWholeBookRange);
    emit StateChanged();
}

void CLeftForm::BuildTree() {
    m_pTree->clear();
    m_arrItems.assign(1, nullptr);

    // The diagnostic listing goes to the user's cache directory; failing to
    // write it does not stop the tree.
    const QString cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    std::ofstream listing;
    if (!cacheDir.isEmpty() && QDir().mkpath(cacheDir)) {
        m_strListingPath = cacheDir + QStringLiteral("/vesk.txt");
        listing.open(QFile::encodeName(m_strListingPath).toStdString(), std::ios::binary | std::ios::trunc);
        if (!listing) m_strListingPath.clear();
    }

    const QString path = m_strDataDir + QStringLiteral("/vesk.dir");
    const ContentsLoadResult loaded =
        m_Contents.Load(QFile::encodeName(path).toStdString(), listing.is_open() ? &listing : nullptr);
    listing.close();
    if (!loaded.opened) {
        Report(tr(kMsgNoContents));
        return;
    }
    for (const std::string& w : loaded.warnings) qWarning("%s", w.c_str());

    const QIcon icon = BookIcon();
    std::array<QTreeWidgetItem*, kMaxTreeLevel + 1> levelItems{};
    const std::int32_t count = m_Contents.NodeCount();
    m_arrItems.assign(static_cast<std::size_t>(count), nullptr);
    for (std::int32_t r = 1; r < count; ++r) {
        const NodeItem& rec = m_Contents.Item(r);
        const int level = rec.level;
        QTreeWidgetItem* parentItem = nullptr;
        if (level >= 2 && level <= kMaxTreeLevel) parentItem = levelItems[static_cast<std::size_t>(level - 1)];
        // A record without a record of the level above before it (or with a
        // level outside 1..19) goes to the top level.
        auto* item = parentItem ? new QTreeWidgetItem(parentItem) : new QTreeWidgetItem(m_pTree);
        const std::u16string name = rec.Name();
        const QString text = QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
        item->setText(0, text);
        item->setData(0, kNameRole, text);
        item->setIcon(0, icon);
        item->setData(0, kRecordRole, r);
        if (level >= 1 && level <= kMaxTreeLevel) levelItems[static_cast<std::size_t>(level)] = item;
        m_arrItems[static_cast<std::size_t>(r)] = item;
    }
    // The range starts as record 1; its label shows that record's path.
    if (count > 1 && m_nRange == 1) m_strRange = RangeText(1);
}

QString CLeftForm::ItemName(const QTreeWidgetItem* item) {
    if (!item) return QString();
    const QVariant name = item->data(0, kNameRole);
    return name.isValid() ? name.toString() : item->text(0);
}

std::vector<NodeCount> CLeftForm::UpdateNodeCounts() {
    std::vector<koten::NodeCount> counts;
    if (m_bCountsShown) counts = CountByRecord(m_Contents, m_Index.GetResultDocs(), m_Index.GetResultHits());
    const bool hide = m_bCountsShown && m_pHideEmpty->isChecked();
    const QColor dim = palette().color(QPalette::Disabled, QPalette::Text);
    const QLocale numbers(QLocale::English);  // 1,204
    for (std::size_t r = 1; r < m_arrItems.size(); ++r) {
        QTreeWidgetItem* item = m_arrItems[r];
        if (!item) continue;
        const std::int64_t pages = r < counts.size() ? counts[r].pages : 0;
        if (!m_bCountsShown) {
            item->setText(0, ItemName(item));
            item->setData(0, Qt::ForegroundRole, QVariant());
            item->setHidden(false);
            continue;
        }
        item->setText(0, pages > 0 ? QStringLiteral("%1 (%2)").arg(ItemName(item), numbers.toString(static_cast<qlonglong>(pages)))
                                   : ItemName(item));
        if (pages > 0)
            item->setData(0, Qt::ForegroundRole, QVariant());
        else
            item->setForeground(0, dim);
        item->setHidden(hide && pages == 0);
    }
    m_pHideEmpty->setEnabled(m_bCountsShown);
    return counts;
}

void CLeftForm::SetHideEmptyNodes(bool hide) {
    if (m_pHideEmpty->isChecked() != hide) m_pHideEmpty->setChecked(hide);  // comes back here
    else UpdateNodeCounts();
}

QTreeWidgetItem* CLeftForm::ItemOfRecord(std::int32_t r) const {
    if (r < 1 || static_cast<std::size_t>(r) >= m_arrItems.size()) return nullptr;
    return m_arrItems[static_cast<std::size_t>(r)];
}

void CLeftForm::OnRangeChanged() {
    const QList<QTreeWidgetItem*> selected = m_pTree->selectedItems();
    if (selected.isEmpty()) return;
    QTreeWidgetItem* item = selected.first();
    const std::int32_t r = item->data(0, kRecordRole).toInt();
    SetRange(r);
    if (item->childCount() == 0) {
        m_pState->MoveTo(r, m_Contents.Item(r).curFileName);
        ShowPage(r, 1, 1);
    }
    emit StateChanged();
}

void CLeftForm::OpenTreeItem(QTreeWidgetItem* item) {
    if (!item) return;
    if (item->childCount() > 0) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    const std::int32_t r = item->data(0, kRecordRole).toInt();
    if (r < 1 || r >= m_Contents.NodeCount()) return;
    m_pState->MoveTo(r, m_Contents.Item(r).curFileName);
    ShowPage(r, 1, 1);
    emit StateChanged();
}

bool CLeftForm::ShowPage(std::int32_t r, int firstPage, std::int32_t p) {
    if (r < 1 || r >= m_Contents.NodeCount() || m_strPageFile.isEmpty()) return false;
    const NodeItem& rec = m_Contents.Item(r);
    if (firstPage == 1) p = rec.curFileName;
    std::int32_t doc = -1;
    if (!m_Index.FindPage(rec.docID - 1, p, doc)) return false;
    std::string text;
    if (!m_Index.ReadText(static_cast<std::uint32_t>(doc), text)) return false;
    QFile file(m_strPageFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qint64 written = file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    if (written != static_cast<qint64>(text.size())) return false;
    if (m_pHost) m_pHost->ShowPageFile(m_strPageFile, QString());
    m_pState->ContentsPageShown();
    return true;
}

bool CLeftForm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(e)->key();
        // The parallels tab takes its own Enter (it opens the row's page).
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (w == this || isAncestorOf(w)) &&
            !m_pParallels->isAncestorOf(w)) {
            // Taken here, so that the widget's own handling and its parents'
            // do not see the key a second time. The keyword field always
            // searches (the list on show belongs to the query in the field);
            // the tree opens its item; elsewhere Enter turns to the typed
            // list page while there are several.
            if (w == m_pKeyword)
                OnSearch();
            else if (w == m_pTree || m_pTree->isAncestorOf(w))
                OpenTreeItem(m_pTree->currentItem());
            else if (m_nResultPages > 1)
                GoToTypedPage();
            else
                OnSearch();
            return true;
        }
        if (key == Qt::Key_Down && w == m_pKeyword && !m_pHistory->Entries().isEmpty()) {
            ShowHistoryMenu();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && watched == m_pPageBox) {
        GoToTypedPage();
    } else if (e->type() == QEvent::Resize && watched == m_pSearchPage) {
        LayoutControls();
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace koten
