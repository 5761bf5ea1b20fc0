// The last queries searched from the panel, newest first, with the options
// each was searched with; kept in the user's settings (QSettings group
// "history"). At most kMaxEntries; searching a query again with the same
// options moves it to the top. Entries that cannot be read are skipped.
#pragma once

#include <QSettings>
#include <QString>
#include <QVector>

#include "core/search/search_target.h"

#include <cstdint>

namespace koten {

struct HistoryEntry {
    QString query;
    bool useOr = false;        // stored as method 1 (OR) or 0 (AND)
    bool foldVariants = true;  // stored as variant 1 or 0
    SearchTarget target = SearchTarget::kWhole;  // stored as its page target code
    std::int32_t range = 1;    // contents record, 0 the whole book

    bool operator==(const HistoryEntry& o) const {
        return query == o.query && useOr == o.useOr && foldVariants == o.foldVariants && target == o.target &&
               range == o.range;
    }
};

class CSearchHistory {
public:
    static constexpr int kMaxEntries = 50;

    // settings: where the entries live (not owned; may be null: nothing is
    // kept across sessions).
    explicit CSearchHistory(QSettings* settings = nullptr);

    void Add(const HistoryEntry& entry);
    const QVector<HistoryEntry>& Entries() const { return m_arrEntries; }
    void Clear();

private:
    void Save();

    QSettings* m_pSettings;
    QVector<HistoryEntry> m_arrEntries;
};

}  // namespace koten
