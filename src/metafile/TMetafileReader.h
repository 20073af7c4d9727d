#pragma once
// The record reader under the metafile player. It takes WMF (plain or with
// the 22-byte placeable header) and EMF bytes apart into records and checks
// each record's size against the bytes left before handing it over; the
// players read the fields through TMetafileRecord, whose accessors never
// read outside the record (a field past its end reads as zero, and Has()
// tells the player whether a count of items really fits).
//
// The reader also owns the work budget of one picture: a record count and a
// time budget. When either is spent, Next() stops as it does at the end of
// the data, so a hostile file draws what came before and the paint ends.

#include <QByteArray>
#include <QByteArrayView>
#include <QElapsedTimer>
#include <QRect>
#include <QtGlobal>

namespace qm {

// Limits of one picture. A file may declare anything; beyond these the
// player stops or ignores the item, so no allocation or loop is sized from
// an unchecked value.
inline constexpr qint64 kMetafileMaxRecords = 1'000'000;
inline constexpr qint64 kMetafileTimeBudgetMs = 3000;
inline constexpr int kMetafileMaxObjects = 16384;     // object table slots
inline constexpr qint64 kMetafileMaxPoints = 1 << 20; // points in one record or path
inline constexpr int kMetafileMaxSaveDepth = 256;     // nested SaveDC
inline constexpr qint64 kMetafileMaxTextChars = 8192; // characters in one text record
inline constexpr qint64 kMetafileMaxRects = 16384;    // rectangles in one region
inline constexpr qint64 kMetafileMaxDibPixels = qint64(16) * 1024 * 1024;   // one bitmap
inline constexpr qint64 kMetafileMaxTotalPixels = qint64(64) * 1024 * 1024; // all bitmaps

enum class TMetafileKind
{
    None,
    Wmf,          // a plain Windows metafile
    PlaceableWmf, // a Windows metafile after a 22-byte placeable header
    Emf,
};

// One record: its type (the WMF function number or the EMF record type) and
// its bytes, counted from the start of the record (a WMF record's parameters
// begin at 6, an EMF record's fields at 8).
class TMetafileRecord
{
public:
    TMetafileRecord() = default;
    TMetafileRecord(quint32 type, QByteArrayView bytes) : m_type(type), m_bytes(bytes) {}

    quint32 Type() const { return m_type; }
    qint64 Size() const { return m_bytes.size(); }

    // True when `count` items of `itemSize` bytes starting at `at` lie in the
    // record (computed in 64 bits, so hostile counts cannot wrap).
    bool Has(qint64 at, qint64 count = 1, qint64 itemSize = 1) const;

    quint8 U8(qint64 at) const;
    quint16 U16(qint64 at) const;
    qint16 I16(qint64 at) const;
    quint32 U32(qint64 at) const;
    qint32 I32(qint64 at) const;
    float F32(qint64 at) const; // NaN and infinities read as 0
    // The bytes from `at`, at most `length` of them (fewer at the record's end).
    QByteArrayView Bytes(qint64 at, qint64 length) const;

    // WMF parameters: the 16-bit word `index` after the 6-byte record header.
    qint16 Param(int index) const { return I16(6 + 2 * qint64(index)); }
    quint16 UParam(int index) const { return U16(6 + 2 * qint64(index)); }

private:
    quint32 m_type = 0;
    QByteArrayView m_bytes;
};

class TMetafileReader
{
public:
    explicit TMetafileReader(const QByteArray& data);

    TMetafileKind Kind() const { return m_kind; }

    // WMF: the placeable header's bounding box and units per inch (only for
    // PlaceableWmf), and the number of object slots the header declares.
    QRect PlaceableBox() const { return m_placeableBox; }
    int UnitsPerInch() const { return m_unitsPerInch; }
    int DeclaredObjects() const { return m_declaredObjects; }

    // The next record; false at the end record, at the end of the data, at a
    // record that does not fit the bytes left (Damaged()), or when the work
    // budget is spent (BudgetSpent()). The EMF header is the first record.
    bool Next(TMetafileRecord* record);
    bool Damaged() const { return m_damaged; }
    bool BudgetSpent() const { return m_budgetSpent; }
    qint64 RecordsRead() const { return m_records; }

    // Starts again at the first record (for a pre-scan); the budget carries on.
    void Rewind()
    {
        m_at = m_first;
        m_damaged = false;
    }

private:
    QByteArray m_data;
    TMetafileKind m_kind = TMetafileKind::None;
    QRect m_placeableBox;
    int m_unitsPerInch = 0;
    int m_declaredObjects = 0;
    qint64 m_first = 0;
    qint64 m_at = 0;
    qint64 m_records = 0;
    bool m_damaged = false;
    bool m_budgetSpent = false;
    QElapsedTimer m_clock;
};

} // namespace qm
