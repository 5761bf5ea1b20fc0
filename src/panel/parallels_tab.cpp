/*
 * Builds the parallels tab and runs its searches on a worker thread. Start copies the passage and
 * options into a shared Job and launches the worker, which fills in the answer and sets done as
 * its last write. A timer calls Poll on the window's thread, and Finish joins the worker and turns
 * the answer into m_Rows and list items. Each item carries its index into m_Rows, through which
 * the detail pane, the page view and the comparison find their row. The worker uses m_Index and
 * m_pFinder, so it must be joined before anything else touches them.
 */
#include "panel/parallels_tab.h"

#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBrowser>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <map>

#include "core/common/utf.h"
#include "core/corpus/compose.h"
#include "core/corpus/filelist.h"
#include "core/search/page_span.h"
#include "core/search/page_text.h"
#include "core/search/parallel_columns.h"
#include "panel/aligned_text.h"
#include "panel/leftform.h"
#include "panel/panel_host.h"

namespace koten {

namespace {

// Item data, set on column 0: the row's index into m_Rows, which the click, menu and selection
// code reads back.
constexpr int kRowRole = Qt::UserRole;

QString Utf16(const std::u16string& s) { return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size())); }

// Page text as one line: line breaks and tabs read as spaces.
QString OneLine(const std::u32string& text) {
    // A character beyond U+FFFF becomes two QChars here. The replacement below compares single
    // units and swaps one for one, so it cannot split such a pair.
    QString s = QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size()));
    for (QChar& c : s)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return s;
}

}  // namespace

// One search: what it looks for, its progress and its answer. The thread
// writes the answer and then sets done; the window reads it only after.
struct CParallelsTab::Job {
    // A copy of the passage: FindParallels replaces m_Spans before Start has stopped the earlier
    // worker, which may still be reading its own spans.
    std::vector<PassageSpan> spans;
    ParallelOptions options;
    // Set by the window, read by the worker in the progress callback and between two contexts.
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // Progress as last reported by the worker. A docCount of 0 means nothing has been reported
    // yet, and Poll then leaves the bar as it is.
    std::atomic<std::uint32_t> doc{0};
    std::atomic<std::uint32_t> docCount{0};
    PassageProblem problem = PassageProblem::kNone;
    std::vector<Parallel> found;
    // Per parallel: the page's characters before it, itself, after it.
    std::vector<std::u32string> before, inside, after;
};

CParallelsTab::CParallelsTab(CLeftForm& form, CPanelHost* host, QWidget* parent)
    : QWidget(parent), m_Form(form), m_pHost(host) {
    setObjectName(QStringLiteral("parallelsPage"));
    QFont face = font();
    face.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK SC"), face.family()});
    face.setPixelSize(12);
    setFont(face);
    // Without a private folder the path stays empty, and OpenRow then refuses every row while
    // searching still works.
    if (!form.PrivateDir().isEmpty()) m_strPageFile = form.PrivateDir() + QStringLiteral("/parallel.html");

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    m_pPassage = new QLabel(tr("頁の本文を選ぶか目録で巻を選んで「類似箇所を探す」（Ctrl+Shift+P）を実行して下さい。"), this);
    m_pPassage->setObjectName(QStringLiteral("parallelPassage"));
    m_pPassage->setWordWrap(true);
    m_pPassage->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_pPassage);

    auto* options = new QHBoxLayout;
    options->setSpacing(4);
    auto* minLabel = new QLabel(tr("最小字数"), this);
    m_pMin = new QSpinBox(this);
    m_pMin->setObjectName(QStringLiteral("parallelMinimum"));
    m_pMin->setRange(1, 999);
    m_pMin->setValue(ParallelOptions().minShared);
    m_pMin->setToolTip(tr("類似箇所が本文と共有する字の数の下限"));
    minLabel->setBuddy(m_pMin);
    m_pVariants = new QCheckBox(tr("異体字を同一視"), this);
    m_pVariants->setObjectName(QStringLiteral("parallelVariants"));
    m_pVariants->setChecked(ParallelOptions().foldVariants);
    options->addWidget(minLabel);
    options->addWidget(m_pMin);
    options->addSpacing(6);
    options->addWidget(m_pVariants);
    options->addStretch(1);
    layout->addLayout(options);

    auto* status = new QHBoxLayout;
    m_pStatus = new QLabel(this);
    m_pStatus->setObjectName(QStringLiteral("parallelStatus"));
    m_pStatus->setWordWrap(true);
    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QStringLiteral("parallelProgress"));
    m_pProgress->setTextVisible(false);
    m_pProgress->setMaximumHeight(14);
    m_pProgress->hide();
    m_pCancel = new QPushButton(tr("中止"), this);
    m_pCancel->setObjectName(QStringLiteral("parallelCancel"));
    m_pCancel->setAutoDefault(false);
    m_pCancel->hide();
    status->addWidget(m_pStatus, 1);
    status->addWidget(m_pProgress, 1);
    status->addWidget(m_pCancel);
    layout->addLayout(status);

    m_pList = new QTreeWidget(this);
    m_pList->setObjectName(QStringLiteral("parallelList"));
    m_pList->setRootIsDecorated(false);
    m_pList->setUniformRowHeights(true);
    m_pList->setAlternatingRowColors(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pList->setHeaderLabels({tr("書名"), tr("巻"), tr("頁"), tr("字数"), tr("類似度"), tr("文脈")});
    m_pList->header()->setStretchLastSection(true);
    m_pList->header()->setMinimumSectionSize(24);
    m_pList->setContextMenuPolicy(Qt::CustomContextMenu);
    // Lets eventFilter see Enter before the list handles it.
    m_pList->installEventFilter(this);
    layout->addWidget(m_pList, 3);

    m_pDetail = new QTextBrowser(this);
    m_pDetail->setObjectName(QStringLiteral("parallelDetail"));
    m_pDetail->setOpenLinks(false);
    m_pDetail->setMinimumHeight(60);
    layout->addWidget(m_pDetail, 1);

    auto* buttons = new QHBoxLayout;
    m_pCompare = new QPushButton(tr("対照表示…"), this);
    m_pCompare->setObjectName(QStringLiteral("parallelCompare"));
    m_pCompare->setAutoDefault(false);
    m_pCompare->setEnabled(false);
    m_pCompare->setToolTip(tr("本文と選んだ類似箇所を並べて、違いを色分けして示します"));
    buttons->addStretch(1);
    buttons->addWidget(m_pCompare);
    layout->addLayout(buttons);

    m_pPoll = new QTimer(this);
    // Widgets may be touched from the window's thread alone, so the worker signals nothing itself;
    // this timer looks for its answer every 50 ms.
    m_pPoll->setInterval(50);
    connect(m_pPoll, &QTimer::timeout, this, &CParallelsTab::Poll);
    // An option changed: the passage again, once the reader has stopped
    // changing it.
    m_pRerun = new QTimer(this);
    // Each start() begins the 400 ms anew, so stepping the minimum quickly from 10 to 15 gives one
    // search, with 15.
    m_pRerun->setSingleShot(true);
    m_pRerun->setInterval(400);
    connect(m_pRerun, &QTimer::timeout, this, &CParallelsTab::Start);
    connect(m_pMin, qOverload<int>(&QSpinBox::valueChanged), this, [this] {
        if (HasPassage()) m_pRerun->start();
    });
    connect(m_pVariants, &QCheckBox::toggled, this, [this] {
        if (HasPassage()) m_pRerun->start();
    });
    connect(m_pCancel, &QPushButton::clicked, this, &CParallelsTab::Cancel);
    // Also runs when the selection is emptied: CurrentRow is then -1, the detail pane is cleared
    // and no page is opened.
    connect(m_pList, &QTreeWidget::itemSelectionChanged, this, [this] {
        ShowDetail();
        if (CurrentRow() >= 0) OpenRow(CurrentRow());
    });
    // A click on the row already chosen, or Enter, shows its page again
    // (the viewer may have gone elsewhere since).
    connect(m_pList, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->isSelected()) OpenRow(item->data(0, kRowRole).toInt());
    });
    connect(m_pList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { OpenRow(item->data(0, kRowRole).toInt()); });
    connect(m_pCompare, &QPushButton::clicked, this, [this] {
        if (CurrentRow() >= 0) emit CompareRequested(CurrentRow());
    });
    connect(m_pList, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QTreeWidgetItem* item = m_pList->itemAt(at);
        if (!item) return;
        // The actions keep the row number, not the item: exec runs an event loop, in which the
        // rerun timer may clear the list and delete the item.
        const int row = item->data(0, kRowRole).toInt();
        QMenu menu(this);
        menu.addAction(tr("頁を表示"), this, [this, row] { OpenRow(row); });
        menu.addAction(tr("対照表示…"), this, [this, row] { emit CompareRequested(row); });
        menu.exec(m_pList->viewport()->mapToGlobal(at));
    });
}

CParallelsTab::~CParallelsTab() {
    // Must come first: the worker uses m_Index and m_pFinder, and destroying a std::thread that is
    // still joinable ends the program.
    StopWorker();
    // The list goes after this object: its last signals open no page.
    disconnect(m_pList, nullptr, this, nullptr);
}

// Reads the widgets, so it belongs to the window's thread; the worker gets the values through its
// Job. The progress callback is added in Start.
ParallelOptions CParallelsTab::Options() const {
    ParallelOptions o;
    o.minShared = m_pMin->value();
    o.foldVariants = m_pVariants->isChecked();
    return o;
}

void CParallelsTab::FindParallels(const std::vector<PassageSpan>& spans, const QString& label) {
    m_Spans = spans;
    m_pPassage->setText(label);
    // A rerun still pending from an option change would search this new passage a second time.
    m_pRerun->stop();
    Start();
}

// Asks the worker to stop and blocks until it has, so the wait lasts until the worker next looks
// at the flag. Does no harm when nothing runs. m_pJob is left in place for the caller to drop.
void CParallelsTab::StopWorker() {
    if (m_pJob) m_pJob->stop = true;
    if (m_Worker.joinable()) m_Worker.join();
    m_pPoll->stop();
}

// IsBusy holds until the thread is joined, not merely until done is set, so an answer that is
// ready but not yet polled is discarded too. The list stays empty, because Start cleared it.
void CParallelsTab::Cancel() {
    if (!IsBusy()) return;
    StopWorker();
    m_pJob.reset();
    unsetCursor();
    m_pProgress->hide();
    m_pCancel->hide();
    m_pStatus->setText(tr("中止しました。"));
    emit Finished();
}

void CParallelsTab::Start() {
    if (m_Spans.empty()) return;
    // Before anything below: the old worker may still be using the finder and the index.
    StopWorker();
    m_pJob.reset();
    // Cleared before the list, so that a selection signal sent while the list empties finds no
    // valid row in CurrentRow and opens nothing.
    m_Rows.clear();
    m_Contexts.clear();
    m_pList->clear();
    m_pDetail->clear();
    m_pCompare->setEnabled(false);
    // The index is opened at the first search, not when the tab is built. The flag is set before
    // the attempt, so a failed opening is not tried again and later searches go straight to the
    // message below.
    if (!m_bIndexTried) {
        // The whole text, whatever the search tab searches.
        m_bIndexTried = true;
        const std::string dir = QFile::encodeName(m_Form.DataDir()).toStdString();
        if (m_Index.Open(dir, "Index", SearchTarget::kWhole)) {
            m_pFinder = std::make_unique<CParallelFinder>(m_Index);
            m_pFinder->MapPages(dir);
        }
    }
    if (!m_pFinder) {
        m_pStatus->setText(tr("索引を開けないので、類似箇所を探せません。"));
        emit Finished();
        return;
    }
    auto job = std::make_shared<Job>();
    job->spans = m_Spans;
    job->options = Options();
    // A plain pointer on purpose: the callback is stored inside the Job, and a shared_ptr captured
    // there would keep the Job alive for ever.
    Job* raw = job.get();
    job->options.progress = [raw](std::uint32_t doc, std::uint32_t docCount) {
        raw->doc = doc;
        raw->docCount = docCount;
        // False once stop is set, which tells the search to give up.
        return !raw->stop.load();
    };
    m_pJob = job;
    m_pStatus->setText(tr("探しています…"));
    // An empty range makes QProgressBar show a busy animation until Poll knows the number of
    // documents.
    m_pProgress->setRange(0, 0);
    m_pProgress->show();
    m_pCancel->show();
    setCursor(Qt::BusyCursor);
    // The lambda shares ownership of the Job, but reaches the finder and the index through this,
    // which is why each path that ends a search joins the thread.
    m_Worker = std::thread([this, job] {
        job->problem = m_pFinder->FindForSpans(job->spans, job->options, job->found);
        // The contexts, one page read per page.
        std::map<std::uint32_t, std::u32string> pages;
        for (const Parallel& p : job->found) {
            // Leaves fewer contexts than parallels; done is still set below.
            if (job->stop) break;
            auto it = pages.find(p.doc);
            if (it == pages.end()) {
                std::u32string text;
                // If the text stays empty, the clamps below give three empty strings, so the
                // context lists keep step with found.
                ReadPageText(m_Index, p.doc, text);
                it = pages.emplace(p.doc, std::move(text)).first;
            }
            const std::u32string& t = it->second;
            const auto size = static_cast<std::int32_t>(t.size());
            // The clamps keep substr inside the page and e from falling before s. With 100
            // characters and a parallel from 5 to 20, from is 0 and to is 28: 5 characters before,
            // 15 inside, 8 after.
            const std::int32_t s = std::clamp(p.start, 0, size), e = std::clamp(p.end, s, size);
            const std::int32_t from = std::max(0, s - kContextWidth), to = std::min(size, e + kContextWidth);
            job->before.push_back(t.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(s - from)));
            job->inside.push_back(t.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)));
            job->after.push_back(t.substr(static_cast<std::size_t>(e), static_cast<std::size_t>(to - e)));
        }
        // Must stay last: the atomic store publishes the plain fields written above, so a window
        // that sees done may read them without a lock.
        job->done = true;
    });
    m_pPoll->start();
}

// Runs on the window's thread at each tick. Until done is set it reads just the atomic counters,
// since the worker may still be writing the rest of the Job.
void CParallelsTab::Poll() {
    if (!m_pJob) {
        m_pPoll->stop();
        return;
    }
    if (!m_pJob->done) {
        const std::uint32_t count = m_pJob->docCount;
        if (count > 0) {
            // The counts are unsigned 32-bit and the bar takes int, so larger values are held at
            // INT32_MAX.
            m_pProgress->setRange(0, static_cast<int>(std::min<std::uint32_t>(count, INT32_MAX)));
            m_pProgress->setValue(static_cast<int>(std::min<std::uint32_t>(m_pJob->doc.load(), INT32_MAX)));
        }
        return;
    }
    Finish();
}

void CParallelsTab::Finish() {
    // The wait is short, as done is the worker's last write. Without the join IsBusy would stay
    // true.
    if (m_Worker.joinable()) m_Worker.join();
    m_pPoll->stop();
    // Taken out of the member before Finished is emitted, so a slot that starts another search
    // finds no old job, while this function keeps its own alive.
    std::shared_ptr<Job> job = std::move(m_pJob);
    unsetCursor();
    m_pProgress->hide();
    m_pCancel->hide();
    if (!job) return;
    // Each problem leaves the list empty, as Start left it, and still emits Finished so that
    // listeners are not kept waiting.
    switch (job->problem) {
    case PassageProblem::kNone: break;
    case PassageProblem::kEmpty:
        m_pStatus->setText(tr("選んだ範囲には照らし合わせる字（漢字・かな）がありません。"));
        emit Finished();
        return;
    case PassageProblem::kStopped:
        m_pStatus->setText(tr("中止しました。"));
        emit Finished();
        return;
    default:
        m_pStatus->setText(tr("選んだ範囲を頁の本文に見つけられません。"));
        emit Finished();
        return;
    }
    m_Rows = PlaceParallels(m_Form.Contents().Root(), job->found);
    // Row i takes the context of found[i], so the rows must come back in found's order. If the
    // counts differ, the context column stays blank.
    const bool withContext = job->before.size() == m_Rows.size();
    QList<QTreeWidgetItem*> items;
    for (std::size_t i = 0; i < m_Rows.size(); ++i) {
        const ParallelRow& r = m_Rows[i];
        auto* item = new QTreeWidgetItem;
        item->setText(kBookColumn, Utf16(r.book));
        item->setText(kVolumeColumn, Utf16(r.volume));
        // A page of 0 or less shows as blank, and OpenRow refuses such a row.
        item->setText(kPageColumn, r.page > 0 ? QString::number(r.page) : QString());
        item->setText(kSharedColumn, QString::number(r.parallel.shared));
        item->setText(kSimilarityColumn, QString::fromStdString(SimilarityText(r.parallel.similarity)));
        for (int c : {kPageColumn, kSharedColumn, kSimilarityColumn}) item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The three texts go into a single arg call, which replaces all places at once; in chained
        // calls a "%2" in the page text would be taken for a place.
        QString context;
        if (withContext)
            context = tr("%1【%2】%3", "the parallel between its context").arg(OneLine(job->before[i]), OneLine(job->inside[i]),
                                                                              OneLine(job->after[i]));
        item->setText(kContextColumn, context);
        // Which page of the passage it comes from (a volume's passage has many).
        QString from;
        // A typed passage has no page to name, so v is 0 and the tooltip holds the context alone.
        if (const std::int32_t v = r.parallel.typed ? 0 : VolumeOfDoc(r.parallel.passageDoc)) {
            const NodeItem& vol = m_Form.Item(v);
            const std::u16string name = vol.Name();
            // Documents count from 0 and docID from 1, and curFileName is the number of the
            // volume's first page. With docID 101 and curFileName 1, passageDoc 104 gives 104 + 1
            // - 101 + 1 = page 5. The 64-bit cast keeps the subtraction signed.
            from = tr("本文：%1 第%2頁")
                       .arg(Utf16(name))
                       .arg(static_cast<std::int64_t>(r.parallel.passageDoc) + 1 - vol.docID + vol.curFileName);
        }
        item->setToolTip(kContextColumn, from.isEmpty() ? context : context + QLatin1Char('\n') + from);
        item->setToolTip(kBookColumn, Utf16(r.part) + QStringLiteral(" › ") + Utf16(r.book) + QStringLiteral(" › ") +
                                          Utf16(r.volume));
        item->setData(0, kRowRole, static_cast<int>(i));
        m_Contexts.push_back(context);
        items << item;
    }
    m_pList->addTopLevelItems(items);
    // The context column is left out because, as the last section, it stretches over the remaining
    // width.
    for (int c : {kBookColumn, kVolumeColumn, kPageColumn, kSharedColumn, kSimilarityColumn})
        m_pList->resizeColumnToContents(c);
    // The minimum comes from the job, since the spin box may have changed while the search ran.
    m_pStatus->setText(m_Rows.empty() ? tr("類似箇所は見つかりませんでした（最小字数 %1）。").arg(job->options.minShared)
                                      : tr("類似箇所 %1 件").arg(m_Rows.size()));
    emit Finished();
}

// Scans the level 3 records for the one whose range holds doc, which counts from 0 while docID
// counts from 1. A record with docID 101 and docNo 20 holds docs 100 to 119. A negative docNo
// counts as an empty range. Record 0 is skipped, which leaves 0 free to mean not found.
std::int32_t CParallelsTab::VolumeOfDoc(std::uint32_t doc) const {
    for (std::int32_t v = 1; v < m_Form.NodeCount(); ++v) {
        const NodeItem& item = m_Form.Item(v);
        if (item.level == 3 && item.docID >= 1 && doc + 1 >= static_cast<std::uint32_t>(item.docID) &&
            doc + 1 < static_cast<std::uint32_t>(item.docID) + static_cast<std::uint32_t>(std::max(0, item.docNo)))
            return v;
    }
    return 0;
}

int CParallelsTab::CurrentRow() const {
    const QList<QTreeWidgetItem*> selected = m_pList->selectedItems();
    if (selected.isEmpty()) return -1;
    const int row = selected.first()->data(0, kRowRole).toInt();
    // The bounds check matters while Start is clearing: m_Rows is already empty though items may
    // still be selected.
    return row >= 0 && static_cast<std::size_t>(row) < m_Rows.size() ? row : -1;
}

void CParallelsTab::ShowDetail() {
    const int row = CurrentRow();
    m_pCompare->setEnabled(row >= 0);
    if (row < 0) {
        m_pDetail->clear();
        return;
    }
    const Parallel& p = m_Rows[static_cast<std::size_t>(row)].parallel;
    std::vector<ParallelColumn> columns;
    QString html = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    // Both lines are drawn from the same columns, so matching characters stand under each other.
    // When the texts cannot be aligned, they are shown plainly, one below the other.
    if (AlignedColumns(p.passageText, p.parallelText, columns)) {
        html += QStringLiteral("<tr><td style=\"color:#666\">%1&nbsp;</td><td>%2</td></tr>")
                    .arg(tr("本文"), AlignedSideHtml(columns, 0, columns.size(), false, true));
        html += QStringLiteral("<tr><td style=\"color:#666\">%1&nbsp;</td><td>%2</td></tr>")
                    .arg(tr("類似"), AlignedSideHtml(columns, 0, columns.size(), true, true));
        html += QStringLiteral("</table><p style=\"font-size:small\">%1</p>").arg(AlignedLegendHtml());
    } else {
        html += QStringLiteral("<tr><td>%1</td></tr><tr><td>%2</td></tr></table>")
                    .arg(HtmlText(QString::fromStdString(p.passageText)), HtmlText(QString::fromStdString(p.parallelText)));
    }
    m_pDetail->setHtml(html);
}

std::u32string CParallelsTab::PageText(std::uint32_t doc) {
    std::u32string text;
    // Reads through the form's index rather than m_Index, which the worker may be using at this
    // moment.
    ReadPageText(m_Form.Index(), doc, text);
    return text;
}

// Writes a marked copy of the row's page to the tab's page file, moves the reading position there
// and has the host show it. Reading and marking come before the file is opened, so a failure in
// them leaves the page written earlier untouched.
bool CParallelsTab::OpenRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= m_Rows.size() || m_strPageFile.isEmpty()) return false;
    const ParallelRow& r = m_Rows[static_cast<std::size_t>(row)];
    // The volume record holding the page (the row's page is counted in it).
    const std::int32_t volume = VolumeOfDoc(r.parallel.doc);
    if (volume == 0 || r.page <= 0) return false;
    CIndex& index = m_Form.Index();
    std::string stored, name, marked;
    if (!index.ReadText(r.parallel.doc, stored) || !index.FileList().GetName(r.parallel.doc, name)) return false;
    // The cell choice follows from the number in the document's stored file name, not from r.page.
    const int cell = CellChoiceOfPage(CFileList::PageNumberOfName(name.data(), name.size()));
    if (!MarkPageSpan(stored, cell, r.parallel.start, r.parallel.end, marked)) return false;
    QFile file(m_strPageFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qint64 written = file.write(marked.data(), static_cast<qint64>(marked.size()));
    file.close();
    // A short or failed write (-1) ends here, before the reading position moves.
    if (written != static_cast<qint64>(marked.size())) return false;
    // The page is the reading position, as a page opened from the tree.
    if (!m_Form.ReadFrom(volume, r.page, false)) return false;
    // Recorded once ReadFrom has accepted the position, and before the host is asked to show the
    // page.
    m_Form.ReadingState().ContentsPageShown();
    if (m_pHost) m_pHost->ShowPageFile(m_strPageFile, QString::fromLatin1(kSpanAnchor));
    return true;
}

bool CParallelsTab::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_pList && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && CurrentRow() >= 0) {
            OpenRow(CurrentRow());
            // Consuming the key keeps the list from also reporting the item as activated, which
            // would open the page twice. With no row chosen, Enter passes on as usual.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace koten
