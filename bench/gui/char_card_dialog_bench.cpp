// The character card window on the default book, from the click to the
// card laid out and painted: CCharCardDlg::ShowCharacter (build and fill)
// and the paint that follows. The first card also opens the character
// table and the card's index. Prints the median of repeated opens of each
// character; the goal is 30 ms. The card is prepared first, as the window
// prepares it when idle after start-up (KOTEN_COLD_CARD=1: not).
//
//   char_card_dialog_bench [N]   KOTEN_DATA=DIR names the book
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/char_card_dlg.h"
#include "core/common/paths.h"
#include "core/contents/contents.h"

namespace {

constexpr std::int32_t kCollectionsPart = 104;  // 集部 of the default book, the range

double g_dFill = 0;  // build and fill, without the paint, summed

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const char* env = std::getenv("KOTEN_DATA");
    const QString data = env ? QString::fromLocal8Bit(env) : QString::fromStdString(koten::ExecutableDir());
    if (!QFileInfo::exists(data + QStringLiteral("/vesk.dir"))) {
        std::fprintf(stderr, "char_card_dialog_bench: no book in %s (set KOTEN_DATA)\n", qUtf8Printable(data));
        return 0;
    }
    koten::CContents contents;
    contents.Load(koten::JoinPath(data.toStdString(), "vesk.dir"), nullptr);
    koten::CCharCardDlg dlg(data, contents);
    if (!std::getenv("KOTEN_COLD_CARD")) {  // set: the first card cold
        // As the window does when idle after start-up.
        QElapsedTimer warm;
        warm.start();
        dlg.Prepare();
        std::printf("prepared when idle after start-up: %.3g ms\n", static_cast<double>(warm.nsecsElapsed()) / 1e6);
    }
    dlg.show();
    const auto open = [&](std::uint32_t cp) {
        QElapsedTimer t;
        t.start();
        dlg.ShowCharacter(cp, kCollectionsPart);
        g_dFill += static_cast<double>(t.nsecsElapsed()) / 1e6;
        dlg.repaint();
        QApplication::processEvents();
        return static_cast<double>(t.nsecsElapsed()) / 1e6;
    };
    const bool cold = std::getenv("KOTEN_COLD_CARD") != nullptr;
    std::printf("first card (%s): %.3g ms\n", cold ? "cold: it opens the table and the index" : "prepared beforehand",
                open(0x5B78));
    for (const std::uint32_t cp : {0x5B78u, 0x5B66u, 0x4E4Bu, 0x222D9u}) {
        std::vector<double> ms;
        g_dFill = 0;
        for (int i = 0; i < runs; ++i) ms.push_back(open(cp));
        std::printf("card of %s (U+%04X): median %.3g ms of %d opens, %.3g of the 30 ms budget\n",
                    qUtf8Printable(koten::CCharCardDlg::CharText(cp)), static_cast<unsigned>(cp), Median(ms), runs,
                    Median(ms) / 30.0);
        std::printf("  of which building and filling the card: %.3g ms on average\n", g_dFill / runs);
    }
    return 0;
}
