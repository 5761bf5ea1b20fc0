#include "app/bookview.h"

#include <QAction>
#include <QChildEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QMenu>
#include <QMouseEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinterInfo>
#include <QWebEngineSettings>

#include "app/command_ids.h"

namespace koten {

CBookView::CBookView(QWidget* parent) : QWebEngineView(parent), m_Printer(QPrinter::HighResolution) {
    connect(this, &QWebEngineView::urlChanged, this, &CBookView::StateChanged);
    connect(this, &QWebEngineView::loadFinished, this, &CBookView::StateChanged);
    connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
        m_bPrinting = false;
        emit PrintDone(ok);
    });
    // Pages are static text from the data set: no script runs in them (a
    // damaged or hostile data set cannot act through the viewer), and they
    // reach nothing on the network.
    settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    installEventFilter(this);
    for (QObject* child : children()) WatchChild(child);
    Navigate(QString::fromLatin1(kBlankLocation));
}

CBookView::~CBookView() = default;

void CBookView::Navigate(const QString& path, const QString& fragment) {
    if (path == QLatin1String(kBlankLocation)) {
        setUrl(QUrl(QString::fromLatin1(kBlankLocation)));
        return;
    }
    QUrl url = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty()) url.setFragment(fragment);
    setUrl(url);
}

QString CBookView::Location() const {
    const QUrl u = url();
    // A view that has loaded nothing yet shows a blank page.
    if (u.isEmpty()) return QString::fromLatin1(kBlankLocation);
    return u.toString(QUrl::FullyEncoded);
}

void CBookView::Copy() { triggerPageAction(QWebEnginePage::Copy); }

void CBookView::SelectAll() { triggerPageAction(QWebEnginePage::SelectAll); }

void CBookView::PrintTo(QPrinter* printer) {
    if (m_bPrinting) return;  // the engine prints one job at a time
    m_bPrinting = true;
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
    connect(menu, &QMenu::triggered, this, [this](QAction* a) { OnCmdMsg(a->data().toInt()); });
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
