#pragma once

#include "store/Schema.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>
#include <optional>
#include <vector>

class PositionIndex;

// One row of table English, as the cursor and the grid hold it. Null texts read as empty; a Null
// ENAME is remembered apart, because it sorts before every word and the cursor must find its way
// past it.
struct EnglishRow {
    qint32 ID = 0;
    QString ENAME;
    QString BULG;
    QString TRANS;
    qint32 LEVEL = 0;
    bool enameNull = false;

    bool operator==(const EnglishRow&) const = default;
};

// The editor's cursor on table English: the rows in word order (ENAME without regard to ASCII
// case, then ID, which makes the order total and is exactly the index EnglishEName), one of them
// current, positions 1..N.
//
// A dictionary may hold a million words, so the cursor never reads the table whole. Every move
// asks the index for the one row it needs, next to the current row's key (ENAME, ID). The row
// count is counted once when the table opens and then kept by the cursor's own edits. A position
// is known for free after First, Last and steps from a known position; after a jump (a search, a
// random pick, a store) it is counted by one query over the index when somebody asks for it.
//
// In a large table that count would walk up to the whole index. So the first time a large
// table needs a position, the cursor walks the index once and notes every milestoneSpacing()-th
// key with its position; from then on a count only walks from the nearest milestone, and the
// cursor's own edits move the milestones after the changed key. Reopening drops them. Rows
// within four spacings of either end are read by a walk from that end and need no milestones.
class EnglishTable : public QObject
{
    Q_OBJECT

public:
    enum class Field { ID, ENAME, BULG, TRANS, LEVEL };
    enum class State { Browse, Edit, Insert };

    explicit EnglishTable(QObject* parent = nullptr);
    ~EnglishTable() override;

    // Opens the cursor on the connection and puts it on the first row; throws StoreError with the
    // engine's message when the table cannot be read.
    void open(const QString& connectionName);
    void close();
    bool isOpen() const { return m_open; }
    const QString& connectionName() const { return m_connectionName; }

    // Number of rows; 0 while closed.
    int rowCount() const { return m_rowCount; }
    // Position of the current row, 1..rowCount(); -1 when there is none (closed or empty).
    int recNo() const;
    // As on the record navigator: bof() after First or a Prior that found nothing, eof() after
    // Last or a Next that found nothing; both exactly when there is no row.
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool hasCurrent() const { return m_current.has_value(); }
    // The current row; an empty row when there is none.
    const EnglishRow& currentRow() const;
    QVariant fieldValue(Field field) const;

    // Moves; each ends with afterScroll(), also when there was nowhere to go.
    void first();
    void last();
    void next();
    void prior();
    // Finds a row and makes it current (afterScroll()); false, without moving, when none matches.
    // position (1..rowCount()) is where the row stands when the caller already knows it, as the
    // grid does when the user clicks a row it lists; 0 leaves it to be counted when asked for.
    bool locateId(qint32 id, int position = 0);
    // The first row in word order whose ENAME begins with text, ignoring ASCII case as the
    // word order does.
    bool locateEnglishPrefix(const QString& text);

    // Editing, one row at a time: append() or edit(), setFieldValue() for each field, then post()
    // or cancel(). A failed post throws StoreError and leaves the cursor browsing where it was.
    // A move during an edit stores the row first, as the record navigator does.
    State state() const { return m_state; }
    void append();
    void edit();
    void setFieldValue(Field field, const QVariant& value);
    void post();
    void cancel();
    // Deletes the current row and moves to the row after it in word order, or to the row before
    // it when it was the last.
    void deleteCurrent();
    // Counts and reads the table again, keeping the current row where it still exists.
    void refresh();
    // Every ID above id went one down, as after the gap a delete left was closed: the rows keep
    // their order and places, and views read their IDs again (idsChanged()).
    void renumberedAfter(qint32 id);
    // Whether the file still holds the current row as the cursor read it: alone under its ID and
    // with the same values. Another program may have renumbered, changed or deleted it since.
    bool currentRowUnchanged() const;

    // Reads rows without moving the cursor, for views of the table. Positions are 0-based.
    std::vector<EnglishRow> rowsAt(int position, int count) const;
    std::vector<EnglishRow> rowsAfter(const EnglishRow& row, int count) const;
    // Rows before row, returned in word order.
    std::vector<EnglishRow> rowsBefore(const EnglishRow& row, int count) const;
    // How many rows come before row in word order.
    int countBefore(const EnglishRow& row) const;

    // Rows between two milestones; tables of up to four times as many rows are simply counted.
    int milestoneSpacing() const { return m_milestoneSpacing; }
    void setMilestoneSpacing(int rows);
    // Milestones noted now (0 until a large table first needs a position).
    int milestoneCount() const;

Q_SIGNALS:
    void afterScroll();
    void afterPost();
    // The rows changed as a whole (open, close, refresh): views read them again.
    void contentsChanged();
    // One row changed (a post or a delete): it stood at before (0-based, -1 for a new row) and
    // stands at after (-1 once deleted), so that a view moves just that row.
    void rowChanged(int before, int after);
    // The rows stand where they stood, but some of their IDs changed.
    void idsChanged();

private:
    void requireOpen() const;
    // Makes row current after a search found it, at recNo when known, else where the current
    // row stood if it is the same row.
    void land(EnglishRow row, int recNo);
    // Next (forward) or Prior.
    void step(bool forward);
    void requireCurrent(const char* operation) const;
    std::optional<EnglishRow> rowById(qint32 id) const;
    // A part of the table in a walk order: what follows "select ... from English", without the
    // limit, and the values it binds.
    struct RowRange {
        QString condition;
        QVariantList values;
    };
    // Reads the ranges in turn until count rows are read or the ranges run out.
    std::vector<EnglishRow> readRanges(const std::vector<RowRange>& ranges, int count) const;
    std::optional<EnglishRow> firstRow(bool backwards) const;
    void setCurrent(std::optional<EnglishRow> row, int recNo);
    void countRows();

    bool useMilestones() const;
    void buildMilestones() const;
    // Rows strictly between low and high in word order, low before high.
    int countBetween(const EnglishRow& low, const EnglishRow& high) const;
    // Rows from row on (row included, if it exists), skipping skip of them.
    std::vector<EnglishRow> rowsFrom(const EnglishRow& row, int skip, int count) const;

    QString m_connectionName;
    bool m_open = false;
    int m_rowCount = 0;
    std::optional<EnglishRow> m_current;
    // 0 while the position of the current row has not been counted.
    mutable int m_recNo = 0;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Browse;
    std::array<QVariant, 5> m_buffer;
    int m_milestoneSpacing = 2048;
    // Milestones compare words as the index does only where the file keeps its texts in UTF-8.
    bool m_utf8 = true;
    // The word order as the connection's statements spell it.
    Schema::WordOrderSql m_order;
    // Noted by the first read that needs a position, which may be a const one.
    std::unique_ptr<PositionIndex> m_positions;
};
