// CReadingState: where the reader is. The panel owns it and records there
// what it shows; observers (the main window, which keeps its enable rules,
// status bar and the toolbar's page indicator with it) follow Changed.
//
// It holds the reading position (record m_nCurNode of the volume on show,
// 0 before any page, and its page m_nCurPage), whether the page on show is
// a result page (m_bResultOnShow) and which document that is
// (m_nResultDoc), and the hit state of the last result page: the current
// hit m_nCurHit of m_nHitCount anchors in the file m_strPagePath.
//
// Views read it through the accessors and change it only through the
// methods below; every call that alters something emits Changed once, with
// what it altered. A call that alters nothing emits nothing.
//
// Rules: a page step back may not go before the first page of the volume
// on show (curFileName of its record), a step on not past its last
// (curFileName + docNo - 1); a hit step back not before anchor 0, a step on
// not past anchor m_nHitCount - 1. A step that would is refused and changes
// nothing, as is any page change while no page is on show.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

namespace koten {

class CContents;

class CReadingState : public QObject {
    Q_OBJECT
public:
    enum Change : unsigned {
        kVolume = 1,       // m_nCurNode
        kPage = 2,         // m_nCurPage
        kPageOnShow = 4,   // m_bResultOnShow, m_nResultDoc
        kHits = 8,         // m_nCurHit, m_nHitCount, m_strPagePath
    };
    Q_DECLARE_FLAGS(Changes, Change)
    Q_FLAG(Changes)

    // contents: the records whose volumes bound the page steps; it must
    // outlive this object.
    explicit CReadingState(const CContents& contents, QObject* parent = nullptr);

    std::int32_t CurNode() const { return m_nCurNode; }
    std::int32_t CurPage() const { return m_nCurPage; }
    bool HasPage() const { return m_nCurNode != 0; }
    // Makes page of record node the reading position (the caller has checked
    // the record).
    void MoveTo(std::int32_t node, std::int32_t page);
    // Another page of the volume on show (the page slider); false while no
    // page is on show.
    bool SetPage(std::int32_t page);
    bool CanStepPage(int step) const;
    bool StepPage(int step);

    bool IsResultOnShow() const { return m_bResultOnShow; }
    std::int32_t ResultDoc() const { return m_nResultDoc; }
    // A contents page went to the viewer.
    void ContentsPageShown();
    // Result page path of document doc, with hitCount anchors, went to the
    // viewer at its first hit.
    void ResultPageShown(std::int32_t doc, const QString& path, std::int32_t hitCount);

    std::int32_t CurHit() const { return m_nCurHit; }
    std::int32_t HitCount() const { return m_nHitCount; }
    const QString& PagePath() const { return m_strPagePath; }
    void SetHits(const QString& path, std::int32_t count, std::int32_t current);
    void SetCurHit(std::int32_t hit);
    bool CanStepHit(int step) const;
    bool StepHit(int step);

signals:
    void Changed(koten::CReadingState::Changes what);

private:
    void Tell(Changes what);
    Changes AssignHits(const QString& path, std::int32_t count, std::int32_t current);

    const CContents& m_Contents;
    std::int32_t m_nCurNode = 0;
    std::int32_t m_nCurPage = 0;
    bool m_bResultOnShow = false;
    std::int32_t m_nResultDoc = -1;
    std::int32_t m_nCurHit = 0;
    std::int32_t m_nHitCount = 0;
    QString m_strPagePath;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(CReadingState::Changes)

}  // namespace koten
