/*
 * The list in memory is read from the settings once, in the constructor, and leads from then on:
 * Add and Clear change it and then have Save rewrite the stored array whole. Array order is list
 * order, so index 0 holds the newest entry. Without settings the list works the same but starts
 * empty and Save does nothing.
 */
#include "panel/search_history.h"

namespace koten {

namespace {
const char* const kGroup = "history";
}

CSearchHistory::CSearchHistory(QSettings* settings) : m_pSettings(settings) {
    if (!m_pSettings) return;
    const int n = m_pSettings->beginReadArray(QLatin1String(kGroup));
    // The limit counts accepted entries, so a skipped or repeated one does not use up a place.
    for (int i = 0; i < n && m_arrEntries.size() < kMaxEntries; ++i) {
        m_pSettings->setArrayIndex(i);
        HistoryEntry e;
        // toInt clears its flag for a missing or non-numeric value, which tells such a value from
        // a stored 0.
        bool ok[4] = {};
        e.query = m_pSettings->value(QStringLiteral("query")).toString();
        const int method = m_pSettings->value(QStringLiteral("method")).toInt(&ok[0]);
        const int variant = m_pSettings->value(QStringLiteral("variant")).toInt(&ok[1]);
        const int target = m_pSettings->value(QStringLiteral("target")).toInt(&ok[2]);
        e.range = m_pSettings->value(QStringLiteral("range")).toInt(&ok[3]);
        // A damaged or foreign entry is left out, never trusted.
        if (e.query.trimmed().isEmpty() || !ok[0] || !ok[1] || !ok[2] || !ok[3] || method < 0 || method > 1 ||
            variant < 0 || variant > 1 || target < 0 || target > 2 || e.range < 0 || e.range > 9999)
            continue;
        e.useOr = method == 1;
        e.foldVariants = variant == 1;
        e.target = SearchTargetOfPageTarget(target);
        // Of equal entries the first read stays, which is the newest.
        if (!m_arrEntries.contains(e)) m_arrEntries.push_back(e);
    }
    m_pSettings->endArray();
}

void CSearchHistory::Add(const HistoryEntry& entry) {
    // Removing the equal entry before prepending keeps the list free of duplicates and moves a
    // repeated query to the top.
    m_arrEntries.removeAll(entry);
    m_arrEntries.prepend(entry);
    while (m_arrEntries.size() > kMaxEntries) m_arrEntries.removeLast();
    Save();
}

void CSearchHistory::Clear() {
    m_arrEntries.clear();
    Save();
}

void CSearchHistory::Save() {
    if (!m_pSettings) return;
    // Clears the old group first; otherwise, when the list shrinks from 5 entries to 3, the keys
    // of the last two would stay in the store.
    m_pSettings->remove(QLatin1String(kGroup));
    m_pSettings->beginWriteArray(QLatin1String(kGroup), static_cast<int>(m_arrEntries.size()));
    for (int i = 0; i < m_arrEntries.size(); ++i) {
        const HistoryEntry& e = m_arrEntries[i];
        m_pSettings->setArrayIndex(i);
        m_pSettings->setValue(QStringLiteral("query"), e.query);
        m_pSettings->setValue(QStringLiteral("method"), e.useOr ? 1 : 0);
        m_pSettings->setValue(QStringLiteral("variant"), e.foldVariants ? 1 : 0);
        m_pSettings->setValue(QStringLiteral("target"), PageTargetOf(e.target));
        m_pSettings->setValue(QStringLiteral("range"), e.range);
    }
    m_pSettings->endArray();  // written out by QSettings itself, off the search's path
}

}  // namespace koten
