#include "app/bookview.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QLayout>
#include <QPainter>
#include <QWebEngineFindTextResult>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

#include <algorithm>
#include <cmath>

#include "app/command_ids.h"
#include "app/findbar.h"

namespace koten {

namespace {

constexpr const char* kStyleScriptName = "koten-reading-style";
constexpr const char* kVerticalClass = "koten-vertical";
constexpr int kFocusFrameWidth = 2;
// Text sizes of Ctrl++ and Ctrl+- (the engine's own zoom steps).
constexpr qreal kTextSizes[] = {0.5, 0.67, 0.75, 0.8, 0.9, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0, 2.5, 3.0};

// The viewer's style sheet. Fonts: the serif first, so that the page's
// punctuation (also “ ”) comes from the CJK face and not from a Latin one.
// Vertical writing: the page's table and its fixed widths become plain
// blocks, so that the columns run the height of the window and the page
// scrolls from right to left; the label cell is read in the same columns.
QString PageStyleSheet() {
    QStringList quoted;
    for (const QString& f : PageFontFamilies()) quoted << QLatin1Char('"') + f + QLatin1Char('"');
    const QString v = QStringLiteral("html.") + QLatin1String(kVerticalClass);
    QString css = QStringLiteral("html{font-family:%1,serif}").arg(quoted.join(QLatin1Char(',')));
    css += v + QStringLiteral("{writing-mode:vertical-rl;text-orientation:upright}");
    css += v + QStringLiteral(" body{margin:12px}");
    const QString blocks = QStringList{v + QStringLiteral(" table"), v + QStringLiteral(" tbody"),
                                       v + QStringLiteral(" tr"), v + QStringLiteral(" td"),
                                       v + QStringLiteral(" center")}
                               .join(QLatin1Char(','));
    css += blocks + QStringLiteral("{display:block;width:auto!important;height:auto!important;margin:0}");
    css += v + QStringLiteral(" td{text-align:start!important;margin-block-end:10px!important}");
    css += v + QStringLiteral(" div{width:auto!important;min-width:0!important;max-width:none!important;"
                              "height:auto!important;min-height:0!important;max-height:none!important;"
                              "text-align:start!important}");
    // The current hit: the marked text right after the anchor the location
    // names. An outline takes no room, so the page does not move, and it
    // sits inside the text's own box, so that of two adjacent hits only
    // the current one is framed.
    css += QStringLiteral("a[name]:target+*{outline:2px solid #0050d0;outline-offset:-1px;"
                          "border-radius:2px;background-color:rgba(0,80,208,0.12)}");
    // The anchor of a wildcard's gap lies inside its mark, before the gap's
    // text: a bar (that takes no room) stands before that text.
    css += QStringLiteral("b>a[name]:target:first-child::before{content:\"\";border-left:3px solid #0050d0;"
                          "margin-right:-3px}");
    return css;
}

// Runs at document creation in the application world: adds the style
// sheet as soon as the document has its root element, and gives a page that
// declares no language (result pages, books built before pages declared
// theirs) the book's, so that its glyphs and punctuation are the
// traditional-Chinese ones whatever the desktop's language.
QString PageStyleScript(bool vertical) {
    QString css = PageStyleSheet();
    css.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral(
               "(function(){var css=\"%1\";var vertical=%2;"
               "function apply(){var root=document.documentElement;if(!root.lang)root.lang='zh-Hant';"
               "if(!document.getElementById('%3')){var s=document.createElement('style');s.id='%3';"
               "s.textContent=css;root.appendChild(s);}"
               "root.classList.toggle('%4',vertical);}"
               "if(document.documentElement)apply();"
               "else new MutationObserver(function(m,o){if(document.documentElement){o.disconnect();apply();}})"
               ".observe(document,{childList:true});})();")
        .arg(css, vertical ? QStringLiteral("true") : QStringLiteral("false"), QLatin1String(kStyleScriptName),
             QLatin1String(kVerticalClass));
}

// Scrolls by 90% of the window along the page's block direction (down in
// horizontal writing, to the left in vertical); true when it moved.
QString ScrollScript(int step) {
    return QStringLiteral(
               "(function(step){var se=document.scrollingElement||document.documentElement;if(!se)return false;"
               "var vertical=getComputedStyle(document.documentElement).writingMode.indexOf('vertical')==0;"
               "var before=vertical?se.scrollLeft:se.scrollTop;"
               "var d=Math.max(40,0.9*(vertical?window.innerWidth:window.innerHeight))*step;"
               "if(vertical)se.scrollLeft=before-d;else se.scrollTop=before+d;"
               "var after=vertical?se.scrollLeft:se.scrollTop;return Math.abs(after-before)>=1;})(%1)")
        .arg(step);
}

}  // namespace

QStringList PageFontFamilies() {
    return {QStringLiteral("Noto Serif CJK TC"), QStringLiteral("HanaMinA"), QStringLiteral("HanaMinB")};
}

namespace {

// The viewer's page: a link of the start page to "?open=NAME" is reported to
// the view instead of being followed.
class CViewerPage : public QWebEnginePage {
public:
    explicit CViewerPage(CBookView* view) : QWebEnginePage(view), m_pView(view) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
        const QString open = QUrlQuery(url).queryItemValue(QStringLiteral("open"));
        if (isMainFrame && !open.isEmpty() && m_pView->IsStartPage() && url.isLocalFile() &&
            url.toLocalFile() == m_pView->url().toLocalFile()) {
            QMetaObject::invokeMethod(m_pView, [view = m_pView, open] { emit view->StartPageLink(open); },
                                      Qt::QueuedConnection);
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    CBookView* m_pView;
};

}  // namespace

CBookView::CBookView(QWidget* parent) : QWebEngineView(parent), m_Printer(QPrinter::HighResolution) {
    setPage(new CViewerPage(this));
    connect(this, &QWebEngineView::urlChanged, this, &CBookView::StateChanged);
    connect(this, &QWebEngineView::loadFinished, this, &CBookView::StateChanged);
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_bPrinting = false;
        emit PrintDone(ok);
    });
    connect(this, &QWebEngineView::pdfPrintingFinished, this, [this](const QString&, bool ok) {
        m_bPrinting = false;
        emit PrintDone(ok);
    });
    // The text size holds from page to page and after Ctrl+wheel.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        if (!IsBlank() && std::abs(zoomFactor() - m_dTextSize) > 0.001) setZoomFactor(m_dTextSize);
    });
    // Pages are static text from the data set: no script runs in them (a
    // damaged or hostile data set cannot act through the viewer), and they
    // reach nothing on the network.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // A Song/Mincho serif by default; the style sheet adds HanaMin for the
    // characters Noto lacks (Extension B).
    settings()->setFontFamily(QWebEngineSettings::StandardFont, PageFontFamilies().first());
    settings()->setFontFamily(QWebEngineSettings::SerifFont, PageFontFamilies().first());
    InstallPageStyle();

    // Room for the focus frame around the page.
    if (layout())
        layout()->setContentsMargins(kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth, kFocusFrameWidth);
    m_pFindBar = new CFindBar(this);
    connect(m_pFindBar, &CFindBar::FindRequested, this, &CBookView::FindInPage);
    connect(m_pFindBar, &CFindBar::Closed, this, [this] { setFocus(Qt::OtherFocusReason); });
    connect(page(), &QWebEnginePage::findTextFinished, this, [this](const QWebEngineFindTextResult& r) {
        m_pFindBar->SetResult(r.activeMatch(), r.numberOfMatches());
    });
    // A new page keeps the bar's text; its matches are counted anew.
    connect(this, &QWebEngineView::loadFinished, this, [this] {
        if (m_pFindBar->isVisible() && !m_pFindBar->Text().isEmpty()) FindInPage(m_pFindBar->Text(), false);
    });

    installEventFilter(this);
    for (QObject* child : children()) WatchChild(child);
    Navigate(QString::fromLatin1(kBlankLocation));
}

CBookView::~CBookView() = default;

void CBookView::Navigate(const QString& path, const QString& fragment) {
    if (path == QLatin1String(kBlankLocation)) {
        m_strLastPath.clear();
        setUrl(QUrl(QString::fromLatin1(kBlankLocation)));
        return;
    }
    // Ctrl+wheel changes the zoom of the page on show; keep it.
    if (!IsBlank()) m_dTextSize = std::clamp(zoomFactor(), kMinTextSize, kMaxTextSize);
    QUrl url = QUrl::fromLocalFile(path);
    // The same file again (the next page is written over the last) would
    // count as a reload and come back at the old scroll position, or, with
    // an anchor, as a move inside the document the engine still holds. A
    // load number makes each page a new document; another anchor of the
    // file navigated to last keeps its number and so only moves inside it.
    if (fragment.isEmpty() || path != m_strLastPath) ++m_nLoadNumber;
    m_strLastPath = path;
    url.setQuery(QStringLiteral("load=%1").arg(m_nLoadNumber));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    setUrl(url);
}

bool CBookView::IsBlank() const { return Location() == QLatin1String(kBlankLocation) || IsStartPage(); }

bool CBookView::IsStartPage() const {
    const QUrl u = url();
    return !m_strStartPage.isEmpty() && u.isLocalFile() && u.toLocalFile() == m_strStartPage;
}

void CBookView::ShowStartPage(const QString& path) {
    m_strStartPage = path;
    Navigate(path);
}

QString CBookView::Location() const {
    QUrl u = url();
    // A view that has loaded nothing yet shows a blank page.
    if (u.isEmpty()) return QString::fromLatin1(kBlankLocation);
    if (u.isLocalFile()) u.setQuery(QString());
    return u.toString(QUrl::FullyEncoded);
}

void CBookView::InstallPageStyle() {
    QWebEngineScriptCollection& scripts = page()->scripts();
    for (const QWebEngineScript& old : scripts.find(QLatin1String(kStyleScriptName))) scripts.remove(old);
    QWebEngineScript script;
    script.setName(QLatin1String(kStyleScriptName));
    script.setWorldId(QWebEngineScript::ApplicationWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(PageStyleScript(m_bVertical));
    scripts.insert(script);
}

void CBookView::SetVertical(bool vertical) {
    if (vertical == m_bVertical) return;
    m_bVertical = vertical;
    InstallPageStyle();
    // The page on show changes at once and starts again at its beginning.
    if (!IsBlank())
        page()->runJavaScript(QStringLiteral("(function(){var r=document.documentElement;if(!r)return;"
                                             "r.classList.toggle('%1',%2);var se=document.scrollingElement;"
                                             "if(se){se.scrollLeft=0;se.scrollTop=0;}})()")
                                  .arg(QLatin1String(kVerticalClass), vertical ? QStringLiteral("true")
                                                                               : QStringLiteral("false")),
                              QWebEngineScript::ApplicationWorld);
    emit ReadingStyleChanged();
}

qreal CBookView::TextSize() const {
    return IsBlank() ? m_dTextSize : std::clamp(zoomFactor(), kMinTextSize, kMaxTextSize);
}

void CBookView::SetTextSize(qreal factor) {
    if (!std::isfinite(factor)) factor = 1.0;
    m_dTextSize = std::clamp(factor, kMinTextSize, kMaxTextSize);
    setZoomFactor(m_dTextSize);
    emit ReadingStyleChanged();
}

void CBookView::StepTextSize(int step) {
    const qreal now = TextSize();
    qreal next = now;
    if (step > 0) {
        for (qreal s : kTextSizes)
            if (s > now + 0.001) {
                next = s;
                break;
            }
    } else {
        for (qreal s : kTextSizes)
            if (s < now - 0.001) next = s;
    }
    SetTextSize(next);
}

void CBookView::ScrollOrTurn(int step) {
    if (IsBlank()) return;
    page()->runJavaScript(ScrollScript(step), QWebEngineScript::ApplicationWorld, [this, step](const QVariant& moved) {
        if (!moved.toBool()) emit PageTurnRequested(step);
    });
}

void CBookView::FetchSelectionPlace(const std::function<void(const QString&, int, int)>& done) {
    if (IsBlank()) {
        done(QString(), -1, -1);
        return;
    }
    // Headings that start before a boundary point are counted by comparing
    // a range at each heading's start with the point.
    static const QString script = QStringLiteral(
        "(function(){var s=window.getSelection();"
        "if(!s||s.rangeCount===0||s.isCollapsed)return [String(s||''),-1,-1];"
        "var r=s.getRangeAt(0),hs=document.querySelectorAll('h4');"
        "function before(c,o){var p=document.createRange();p.setStart(c,o);var n=0;"
        "for(var i=0;i<hs.length;i++){var q=document.createRange();q.setStartBefore(hs[i]);"
        "if(q.compareBoundaryPoints(Range.START_TO_START,p)<0)n++;}return n;}"
        "return [String(s),before(r.startContainer,r.startOffset),before(r.endContainer,r.endOffset)];})()");
    QPointer<CBookView> self(this);
    page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [self, done](const QVariant& v) {
        if (!self) return;
        const QVariantList l = v.toList();
        if (l.size() != 3) {
            done(self->selectedText(), -1, -1);
            return;
        }
        done(l.at(0).toString(), l.at(1).toInt(), l.at(2).toInt());
    });
}

void CBookView::FetchSelectionInCell(int cell, const std::function<void(const QString&, const QString&)>& done) {
    if (IsBlank()) {
        done(QString(), QString());
        return;
    }
    // Each text node of the cell (outside style elements) split at the
    // selection's two boundary points.
    static const QString script = QStringLiteral(
        "(function(c){try{var s=window.getSelection();"
        "if(!s||s.rangeCount===0||s.isCollapsed)return ['',''];"
        "var r=s.getRangeAt(0),tds=document.getElementsByTagName('td');"
        "var cell=c<tds.length?tds[c]:document.body;"
        "var w=document.createTreeWalker(cell,NodeFilter.SHOW_TEXT,null),b='',t='',n;"
        "while((n=w.nextNode())){var p=n.parentNode,skip=false;"
        "for(;p&&p!==cell;p=p.parentNode)if(p.nodeName==='STYLE'){skip=true;break;}"
        "if(skip)continue;var d=n.data,len=d.length,at=r.comparePoint(n,0),st,en;"
        "st=n===r.startContainer?r.startOffset:(at>=0?0:len);"
        "en=n===r.endContainer?r.endOffset:(at>0?0:len);"
        "if(en<st)en=st;b+=d.substring(0,st);t+=d.substring(st,en);}"
        "return [b,t];}catch(e){return ['',''];}})(%1)");
    QPointer<CBookView> self(this);
    page()->runJavaScript(script.arg(cell), QWebEngineScript::ApplicationWorld, [self, done](const QVariant& v) {
        if (!self) return;
        const QVariantList l = v.toList();
        if (l.size() != 2) {
            done(QString(), QString());
            return;
        }
        done(l.at(0).toString(), l.at(1).toString());
    });
}

void CBookView::ShowFindBar() {
    PlaceFindBar();
    m_pFindBar->Open();
}

void CBookView::FindInPage(const QString& text, bool backward) {
    if (text.isEmpty()) {
        findText(QString());
        m_pFindBar->SetResult(0, 0);
        return;
    }
    findText(text, backward ? QWebEnginePage::FindBackward : QWebEnginePage::FindFlags());
}

void CBookView::PlaceFindBar() {
    const QSize hint = m_pFindBar->sizeHint();
    const int w = std::min(std::max(hint.width(), 420), std::max(0, width() - 24));
    m_pFindBar->setGeometry(width() - w - 16, kFocusFrameWidth + 4, w, hint.height());
    m_pFindBar->raise();
}

void CBookView::resizeEvent(QResizeEvent* e) {
    QWebEngineView::resizeEvent(e);
    PlaceFindBar();
}

bool CBookView::HasFocusWithin() const {
    const QWidget* f = QApplication::focusWidget();
    return f && (f == this || (isAncestorOf(f) && !m_pFindBar->isAncestorOf(f)));
}

void CBookView::paintEvent(QPaintEvent* e) {
    QWebEngineView::paintEvent(e);
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    p.setPen(QPen(m_bFocusFrame ? palette().color(QPalette::Highlight) : palette().color(QPalette::Window),
                  kFocusFrameWidth));
    p.drawRect(r.adjusted(kFocusFrameWidth / 2, kFocusFrameWidth / 2, -kFocusFrameWidth / 2 + 1,
                          -kFocusFrameWidth / 2 + 1));
}

void CBookView::Copy() { triggerPageAction(QWebEnginePage::Copy); }

void CBookView::SelectAll() {
    // The engine selects in the page that has the focus: without it (the
    // toolbar button or the menu while the panel has the focus) nothing
    // would be selected.
    if (!HasFocusWithin()) setFocus(Qt::OtherFocusReason);
    triggerPageAction(QWebEnginePage::SelectAll);
}

void CBookView::PrintTo(QPrinter* printer) {
    if (m_bPrinting) return;  // the engine prints one job at a time
    m_bPrinting = true;
    if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
        // The engine's PDF keeps the text as text (searchable, copyable);
        // print() would give one picture per page.
        printToPdf(printer->outputFileName(), printer->pageLayout(), printer->pageRanges());
        return;
    }
    print(printer);
}

void CBookView::PrintDirect() {
    const bool toFile = !m_Printer.outputFileName().isEmpty();
    if (!toFile && QPrinterInfo::defaultPrinter().isNull() && m_Printer.printerName().isEmpty()) {
        // No printer to print on at once: let the reader choose one (or a
        // file) rather than fail silently.
        PrintWithDialog();
        return;
    }
    PrintTo(&m_Printer);
}

void CBookView::PrintWithDialog() {
    if (m_bPrinting) return;
    QPrintDialog dlg(&m_Printer, this);
    if (dlg.exec() == QDialog::Accepted) PrintTo(&m_Printer);
}

void CBookView::PageSetup() {
    QPageSetupDialog dlg(&m_Printer, this);
    dlg.exec();
}

void CBookView::PrintPreview() {
    if (m_bPrinting) return;
    QPrintPreviewDialog dlg(&m_Printer, this);
    // The preview paints synchronously; the engine prints asynchronously.
    connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* printer) {
        QEventLoop loop;
        connect(this, &QWebEngineView::printFinished, &loop, &QEventLoop::quit);
        m_bPrinting = true;
        print(printer);
        loop.exec();
    });
    dlg.exec();
}

bool CBookView::ShowContextMenu(const QPoint& globalPos) {
    if (IsBlank()) return false;
    delete m_pContextMenu;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("RightClick"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(tr("コピー(&C)"));
    copy->setData(ID_CONTEXT_COPY);
    QAction* all = menu->addAction(tr("すべて選択。"));
    all->setData(ID_CONTEXT_SELECT_ALL);
    for (QAction* a : menu->actions()) {
        CCmdUI ui;
        ui.m_nID = a->data().toInt();
        OnUpdateCmdUI(ui);
        a->setEnabled(ui.m_bEnabled);
    }
    menu->addSeparator();
    QAction* parallels = menu->addAction(tr("類似箇所を探す(&P)"));
    parallels->setData(ID_FIND_PARALLELS);
    parallels->setEnabled(!SelectionText().trimmed().isEmpty());
    QAction* info = menu->addAction(tr("文字情報(&I)"));
    info->setData(ID_CHAR_INFO);
    info->setEnabled(!SelectionText().trimmed().isEmpty());
    connect(menu, &QMenu::triggered, this, [this](QAction* a) {
        if (!OnCmdMsg(a->data().toInt())) emit CommandRequested(a->data().toInt());
    });
    m_pContextMenu = menu;
    menu->popup(globalPos);
    return true;
}

bool CBookView::OnCmdMsg(int id) {
    CCmdUI ui;
    ui.m_nID = id;
    if (!OnUpdateCmdUI(ui)) return false;
    if (!ui.m_bEnabled) return true;  // known here, but its rule does not hold
    switch (id) {
    case ID_CONTEXT_COPY: Copy(); break;
    case ID_CONTEXT_SELECT_ALL: SelectAll(); break;
    case ID_PRINT: PrintDirect(); break;
    case ID_PRINT_SETUP: PageSetup(); break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT: PrintWithDialog(); break;
    default: break;
    }
    return true;
}

bool CBookView::OnUpdateCmdUI(CCmdUI& ui) {
    switch (ui.m_nID) {
    case ID_CONTEXT_COPY:
    case ID_CONTEXT_SELECT_ALL:
    case ID_PRINT:
    case ID_PRINT_SETUP:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
        ui.Enable(!IsBlank());
        return true;
    default:
        return false;
    }
}

void CBookView::WatchChild(QObject* child) {
    if (child && child->isWidgetType()) child->installEventFilter(this);
}

bool CBookView::event(QEvent* e) {
    // The engine renders into a child widget it creates later; watch it.
    if (e->type() == QEvent::ChildAdded) WatchChild(static_cast<QChildEvent*>(e)->child());
    return QWebEngineView::event(e);
}

bool CBookView::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = ke->modifiers() & ~Qt::KeypadModifier;
        if (watched == focusProxy() && ke->key() == Qt::Key_Space &&
            (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            ScrollOrTurn(mods == Qt::ShiftModifier ? -1 : 1);
            return true;
        }
        // The pages hold nothing to tab to: Tab goes on to the next control
        // (the toolbar's slider), as it does everywhere else in the window.
        if (watched == focusProxy() && (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) &&
            !(mods & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextPrevChild(ke->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier));
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        const bool on = HasFocusWithin();
        if (on != m_bFocusFrame) {
            m_bFocusFrame = on;
            update();
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(e);
        emit Activated();
        if (me->button() == Qt::RightButton) {
            ShowContextMenu(me->globalPosition().toPoint());
            return true;  // the page never sees a right-button press
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) return true;
        break;
    case QEvent::ContextMenu:
        return true;  // handled at the press
    default:
        break;
    }
    return QWebEngineView::eventFilter(watched, e);
}

void CBookView::contextMenuEvent(QContextMenuEvent* e) {
    // The keyboard's menu key: the same menu, at the pointer.
    if (e->reason() != QContextMenuEvent::Mouse) ShowContextMenu(e->globalPos());
    e->accept();
}

}  // namespace koten
