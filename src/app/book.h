// CBookApp: the application object. InitInstance reads the command line
// (koten [--data DIR] [--no-splash], --help, --version), builds the main
// window over the data directory (the executable's folder unless --data
// names another) and shows it maximised; ExitInstance deletes it. The
// application is the last target of the command chain: About and Exit.
//
// CAboutDlg: the about box, a caption-less picture; a left-button release
// on it closes it as confirmed, Esc as cancelled.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include <memory>

#include "app/cmdtarget.h"

namespace koten {

class CMainFrame;

class CBookApp : public QApplication, public CCmdTarget {
    Q_OBJECT
public:
    CBookApp(int& argc, char** argv);
    ~CBookApp() override;

    // Parses the command line (args[0] is the program) and creates the
    // main window. Returns false when the program should end at once;
    // exitCode then says how (0 after --help / --version, 2 on bad use).
    bool InitInstance(const QStringList& args, int& exitCode);
    void ExitInstance();

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    const QString& DataDir() const { return m_strDataDir; }

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

private:
    std::unique_ptr<CMainFrame> m_pMainWnd;
    QString m_strDataDir;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_Picture;
};

}  // namespace koten
