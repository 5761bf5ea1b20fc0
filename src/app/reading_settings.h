// What the program remembers between sessions, in the user's settings
// (QSettings; the program's file is ~/.config/Koten/koten.ini): the window,
// the panel's width, the search options, the text size and writing
// direction, the bars shown, and the page last read. Every value is checked
// as it is read; a missing, damaged or out-of-range value (or a file that
// cannot be parsed at all) reads as "not remembered", never as an error.
#pragma once

#include <QRect>
#include <QString>

#include <memory>

#include "core/search/search_target.h"

class QSettings;

namespace koten {

struct ReadingSettings {
    QRect window;              // the window's normal place and size; null: not remembered
    bool maximized = true;     // the first start fills the screen
    int panelWidth = 0;        // 0: not remembered
    bool panelHidden = false;
    bool haveSearchOptions = false;
    bool useOr = false;        // stored as method 1 (OR) or 0 (AND)
    bool variants = true;
    SearchTarget target = SearchTarget::kWhole;  // stored as its page target code
    double textSize = 1.0;
    bool vertical = false;
    bool toolBar = true;
    bool statusBar = true;
    // The page last read, kept to the data set it belongs to.
    QString dataDir;
    int lastRecord = 0;        // 0: none
    int lastPage = 0;
    QString lastVolume;        // the volume's name, to tell a stale record
};

// The program's settings file (the user's configuration folder).
std::unique_ptr<QSettings> OpenUserSettings();

ReadingSettings ReadReadingSettings(QSettings& settings);
void WriteReadingSettings(QSettings& settings, const ReadingSettings& values);

}  // namespace koten
