/*
 * Turns the settings file into a ReadingSettings and back. Reading starts from the struct's
 * defaults and replaces a value only when the stored one passes its check; values that make sense
 * only together (the window's rectangle, the search options, the page last read) are taken as a
 * group or not at all. Writing skips the window and the page when there is none to store, then
 * flushes the file.
 */
#include "app/reading_settings.h"

#include <QSettings>

#include <cmath>

namespace koten {

namespace {

// Each value read on its own: a wrong type or range leaves the default.
bool ReadInt(const QSettings& s, const char* key, int low, int high, int& out) {
    // Going through the string form treats a number and its text alike; "12px" fails the
    // conversion. out is touched only on success, so callers can pass a field that already holds
    // its default.
    const QVariant v = s.value(QLatin1String(key));
    if (!v.isValid()) return false;
    bool ok = false;
    const int n = v.toString().trimmed().toInt(&ok);
    if (!ok || n < low || n > high) return false;
    out = n;
    return true;
}

void ReadBool(const QSettings& s, const char* key, bool& out) {
    // A missing key gives an empty string, which matches neither list and so keeps the default.
    const QString t = s.value(QLatin1String(key)).toString().trimmed().toLower();
    if (t == QLatin1String("true") || t == QLatin1String("1"))
        out = true;
    else if (t == QLatin1String("false") || t == QLatin1String("0"))
        out = false;
}

}  // namespace

std::unique_ptr<QSettings> OpenUserSettings() {
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Koten"),
                                       QStringLiteral("koten"));
}

ReadingSettings ReadReadingSettings(QSettings& settings) {
    ReadingSettings r;
    // A file that cannot be parsed is not looked into at all.
    if (settings.status() != QSettings::NoError) return r;
    int x = 0, y = 0, w = 0, h = 0;
    // All four numbers must be good, since a rectangle with one default side would be meaningless.
    // The maximized flag is read only along with them.
    if (ReadInt(settings, "window/x", -100000, 100000, x) && ReadInt(settings, "window/y", -100000, 100000, y) &&
        ReadInt(settings, "window/width", 200, 100000, w) && ReadInt(settings, "window/height", 150, 100000, h)) {
        r.window = QRect(x, y, w, h);
        ReadBool(settings, "window/maximized", r.maximized);
    }
    ReadInt(settings, "window/panelWidth", 40, 5000, r.panelWidth);
    ReadBool(settings, "window/panelHidden", r.panelHidden);
    ReadBool(settings, "window/toolBar", r.toolBar);
    ReadBool(settings, "window/statusBar", r.statusBar);

    int method = 0;
    int target = 0;
    // A valid method with a target of 3 leaves both at their defaults and haveSearchOptions false.
    if (ReadInt(settings, "search/method", 0, 1, method) && ReadInt(settings, "search/target", 0, 2, target)) {
        r.haveSearchOptions = true;
        r.useOr = method == 1;
        r.target = SearchTargetOfPageTarget(target);
        ReadBool(settings, "search/variants", r.variants);
    }

    bool ok = false;
    const double size = settings.value(QStringLiteral("view/textSize")).toString().toDouble(&ok);
    if (ok && std::isfinite(size) && size >= 0.5 && size <= 3.0) r.textSize = size;
    ReadBool(settings, "view/vertical", r.vertical);

    r.dataDir = settings.value(QStringLiteral("reading/dataDir")).toString();
    // ReadInt writes straight into the fields, so record 12 with page 70000 has already set
    // lastRecord when the page is refused; the else branch takes it back to 0, "none".
    if (ReadInt(settings, "reading/record", 1, 9999, r.lastRecord) &&
        ReadInt(settings, "reading/page", 0, 65535, r.lastPage)) {
        r.lastVolume = settings.value(QStringLiteral("reading/volume")).toString();
    } else {
        r.lastRecord = 0;
        r.lastPage = 0;
    }
    return r;
}

void WriteReadingSettings(QSettings& settings, const ReadingSettings& values) {
    settings.remove(QStringLiteral("window/geometry"));
    // A null rectangle leaves the window values of an earlier session in the file.
    if (!values.window.isNull()) {
        settings.setValue(QStringLiteral("window/x"), values.window.x());
        settings.setValue(QStringLiteral("window/y"), values.window.y());
        settings.setValue(QStringLiteral("window/width"), values.window.width());
        settings.setValue(QStringLiteral("window/height"), values.window.height());
        settings.setValue(QStringLiteral("window/maximized"), values.maximized);
    }
    // A width of 0 is stored as well, and being below the limit of 40 it reads back as not
    // remembered.
    settings.setValue(QStringLiteral("window/panelWidth"), values.panelWidth);
    settings.setValue(QStringLiteral("window/panelHidden"), values.panelHidden);
    settings.setValue(QStringLiteral("window/toolBar"), values.toolBar);
    settings.setValue(QStringLiteral("window/statusBar"), values.statusBar);
    settings.setValue(QStringLiteral("search/method"), values.useOr ? 1 : 0);
    settings.setValue(QStringLiteral("search/variants"), values.variants);
    settings.setValue(QStringLiteral("search/target"), PageTargetOf(values.target));
    settings.setValue(QStringLiteral("view/textSize"), values.textSize);
    settings.setValue(QStringLiteral("view/vertical"), values.vertical);
    // Without a current page the one saved before stays remembered, together with its data folder
    // and volume name.
    if (values.lastRecord > 0) {
        settings.setValue(QStringLiteral("reading/dataDir"), values.dataDir);
        settings.setValue(QStringLiteral("reading/record"), values.lastRecord);
        settings.setValue(QStringLiteral("reading/page"), values.lastPage);
        settings.setValue(QStringLiteral("reading/volume"), values.lastVolume);
    }
    // Writes to disk now rather than when the QSettings object is destroyed or the event loop gets
    // to it.
    settings.sync();
}

}  // namespace koten
