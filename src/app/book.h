// CBookApp: the application object. InitInstance reads the command line
// (koten [--data DIR] [--no-splash], --help, --version), finds the book
// (core/common/data_lookup.h: --data, $KOTEN_DATA, the executable's folder,
// the XDG data folders), builds the main window over it and shows it with
// the size and place it had last time (maximised the first time and when it
// was left maximised); without a book it starts all the same, without the
// splash, says where it looked and offers to make the default book
// (no_book_page.h), which it opens once made (OpenBook). ExitInstance
// deletes the window. The user interface and Qt's own dialogs speak the reader's language; the
// window reads and writes the user's settings (reading_settings.h). The
// application is the last target of the command chain: About and Exit.
//
// CAboutDlg: the about box: the program's picture, then its version, the
// data set's header text (what it is, its source and variant tables) and
// the licences of the data sources. A left-button release on the picture
// or OK closes it as confirmed, Esc as cancelled.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QPixmap>

#include <array>
#include <memory>
#include <optional>

#include "app/cmdtarget.h"
#include "app/shelf_dlg.h"
#include "core/common/data_lookup.h"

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

    // The environment the data lookup reads; tests replace the process's
    // (std::nullopt restores it).
    void SetDataLookupEnv(std::optional<DataLookupEnv> env) { m_LookupEnv = std::move(env); }

    CMainFrame* MainFrame() const { return m_pMainWnd.get(); }
    const QString& DataDir() const { return m_strDataDir; }

    // Opens the book in dir as at start-up, in a new main window that takes
    // the place (and the settings) of the one on show, which goes.
    void OpenBook(const QString& dir);

    bool OnCmdMsg(int id) override;
    bool OnUpdateCmdUI(CCmdUI& ui) override;

    // 書庫: the shelf dialog; the book (and result page) chosen is opened
    // and remembered for the next start.
    void OnShelf();
    void OpenShelfChoice(const ShelfChoice& choice);

private:
    // Gives the main window the user's settings and shows it.
    void ShowMainFrame();

    std::unique_ptr<CMainFrame> m_pMainWnd;
    QString m_strDataDir;
    std::optional<DataLookupEnv> m_LookupEnv;
};

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    // dataText: the data set's header text (may be empty).
    explicit CAboutDlg(QWidget* parent = nullptr, const QString& dataText = QString());

    // The text under the picture (rich text).
    QString InfoText() const { return m_strInfo; }
    static QString MakeInfoText(const QString& dataText);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_Picture;
    QString m_strInfo;
};

// The header text of the data set's file list, up to its first NUL.
QString DataSetHeaderText(const std::array<char, 260>& header);

}  // namespace koten
