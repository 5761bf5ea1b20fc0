// What the statistics window asks of the panel: a hit of the last search
// opened as the result list opens a row (leftform_search.cpp), but at the
// hit asked for rather than the first.
#include <QFile>

#include "panel/leftform.h"
#include "panel/panel_host.h"

namespace koten {

bool CLeftForm::ShowResultAt(std::int32_t doc, std::int32_t anchor) {
    const QString path = m_bUseFile1 ? m_strResultFile1 : m_strResultFile2;
    if (!m_Search.valid || doc < 0 || path.isEmpty()) return false;
    std::string page;
    const int hits = m_Index.MakeResultPage(static_cast<std::uint32_t>(doc), page, m_Search.marks, m_Search.target,
                                            m_Search.foldVariants);
    if (hits <= 0) return false;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    const qint64 written = file.write(page.data(), static_cast<qint64>(page.size()));
    file.close();
    // A page not written whole is not shown: the hit state would point at
    // anchors the viewer does not have.
    if (written != static_cast<qint64>(page.size())) return false;
    const std::int32_t at = anchor >= 0 && anchor < hits ? anchor : 0;
    if (m_pHost) m_pHost->ShowPageFile(path, QString::asprintf("%04d", static_cast<int>(at)));
    m_bUseFile1 = !m_bUseFile1;
    m_pState->ResultPageShown(doc, path, hits);
    m_pState->SetCurHit(at);
    return true;
}

}  // namespace koten
