#include "store/EnglishTable.h"

#include "store/PositionIndex.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "store/WordOrder.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <algorithm>

namespace
{

// Functions rather than constants, so that they serve also code that runs before main.
QString selectRows()
{
    return QStringLiteral("select ID, ENAME, BULG, TRANS, LEVEL from English ");
}

EnglishRow readRow(const QSqlQuery& query)
{
    EnglishRow row;
    row.ID = query.value(0).toInt();
    row.enameNull = query.isNull(1);
    row.ENAME = query.value(1).toString();
    row.BULG = query.value(2).toString();
    row.TRANS = query.value(3).toString();
    row.LEVEL = query.value(4).toInt();
    return row;
}

void readRows(QSqlQuery& query, std::vector<EnglishRow>& rows)
{
    while (query.next())
        rows.push_back(readRow(query));
}

const EnglishRow& noRow()
{
    static const EnglishRow empty;
    return empty;
}

} // namespace

EnglishTable::EnglishTable(QObject* parent)
    : QObject(parent), m_positions(std::make_unique<PositionIndex>())
{
}

EnglishTable::~EnglishTable() = default;

void EnglishTable::open(const QString& connectionName)
{
    close();
    m_connectionName = connectionName;
    countRows();
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    m_utf8 = Schema::keepsUtf8(db);
    m_order = Schema::wordOrderSql(db);
    m_open = true;
    Q_EMIT contentsChanged();
    first();
}

void EnglishTable::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_rowCount = 0;
    m_current.reset();
    m_recNo = 0;
    m_bof = m_eof = true;
    m_state = State::Browse;
    m_buffer = {};
    m_positions->clear();
    if (wasOpen)
        Q_EMIT contentsChanged();
}

void EnglishTable::countRows()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // Count(*) counts the entries of the narrowest index; Count(ID) would read every row.
    Schema::run(query, QStringLiteral("select Count(*) from English"));
    m_rowCount = query.next() ? query.value(0).toInt() : 0;
}

void EnglishTable::requireOpen() const
{
    if (!m_open)
        throw StoreError(QStringLiteral("The table English is not open"));
}

void EnglishTable::requireCurrent(const char* operation) const
{
    requireOpen();
    if (!m_current)
        throw StoreError(QStringLiteral("Cannot %1: the table English holds no words")
                             .arg(QLatin1String(operation)));
}

int EnglishTable::recNo() const
{
    if (!m_open || !m_current)
        return -1;
    if (m_recNo != 0)
        return m_recNo;
    const EnglishRow& row = *m_current;
    if (useMilestones()) {
        if (!m_positions->isBuilt())
            buildMilestones();
        if (const PositionIndex::Milestone* milestone = m_positions->atOrBefore(row)) {
            m_recNo = milestone->row.ID == row.ID
                          ? milestone->position + 1
                          : milestone->position + 2 + countBetween(milestone->row, row);
            return m_recNo;
        }
    }
    m_recNo = countBefore(row) + 1;
    return m_recNo;
}

const EnglishRow& EnglishTable::currentRow() const
{
    return m_current ? *m_current : noRow();
}

QVariant EnglishTable::fieldValue(Field field) const
{
    if (m_state != State::Browse)
        return m_buffer[size_t(field)];
    if (!m_current)
        return QVariant();
    const EnglishRow& row = *m_current;
    switch (field) {
    case Field::ID:
        return row.ID;
    case Field::ENAME:
        return row.enameNull ? QVariant() : QVariant(row.ENAME);
    case Field::BULG:
        return row.BULG;
    case Field::TRANS:
        return row.TRANS;
    case Field::LEVEL:
        return row.LEVEL;
    }
    return QVariant();
}

void EnglishTable::setCurrent(std::optional<EnglishRow> row, int recNo)
{
    m_current = std::move(row);
    m_recNo = m_current ? recNo : 0;
}

std::optional<EnglishRow> EnglishTable::rowById(qint32 id) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, selectRows() + QStringLiteral("where ID = ?"), {id});
    if (!query.next())
        return std::nullopt;
    return readRow(query);
}

std::optional<EnglishRow> EnglishTable::firstRow(bool backwards) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, selectRows() + (backwards ? m_order.descending : m_order.ascending) +
                           QStringLiteral(" limit 1"));
    if (!query.next())
        return std::nullopt;
    return readRow(query);
}

void EnglishTable::first()
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    setCurrent(firstRow(false), 1);
    m_bof = true;
    m_eof = !m_current;
    Q_EMIT afterScroll();
}

void EnglishTable::last()
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    setCurrent(firstRow(true), m_rowCount);
    m_eof = true;
    m_bof = !m_current;
    Q_EMIT afterScroll();
}

void EnglishTable::next()
{
    step(true);
}

void EnglishTable::prior()
{
    step(false);
}

void EnglishTable::step(bool forward)
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    // The end the move heads for, and the one it leaves.
    bool& ahead = forward ? m_eof : m_bof;
    bool& behind = forward ? m_bof : m_eof;
    if (!ahead) {
        behind = false;
        std::vector<EnglishRow> rows;
        if (m_current)
            rows = forward ? rowsAfter(*m_current, 1) : rowsBefore(*m_current, 1);
        if (rows.empty()) {
            ahead = true;
        } else {
            // An unknown position stays unknown.
            const int recNo = m_recNo + (forward ? 1 : -1);
            setCurrent(rows.front(), m_recNo > 0 && recNo > 0 ? recNo : 0);
        }
    }
    Q_EMIT afterScroll();
}

void EnglishTable::land(EnglishRow row, int recNo)
{
    // Landing on the row the cursor is already on keeps its known position.
    if (recNo <= 0)
        recNo = m_current && m_current->ID == row.ID ? m_recNo : 0;
    setCurrent(std::move(row), recNo);
    m_bof = m_eof = false;
    Q_EMIT afterScroll();
}

bool EnglishTable::locateId(qint32 id, int position)
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    std::optional<EnglishRow> row = rowById(id);
    if (!row)
        return false;
    land(std::move(*row), position);
    return true;
}

bool EnglishTable::locateEnglishPrefix(const QString& text)
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    // The words that begin with text lie together in the index, starting at the first word not
    // below text; so that one word is the only candidate, and a search costs one step into the
    // index whatever the size of the table. Being a bound range, not a LIKE pattern, it also
    // reads "%", "_" and quotes as the letters they are.
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query,
                selectRows() + QStringLiteral("where %1").arg(m_order.compare(">=")) +
                    m_order.ascending + QStringLiteral(" limit 1"),
                {text});
    if (!query.next())
        return false;
    EnglishRow row = readRow(query);
    query.finish();
    if (!startsInWordOrder(row.ENAME, text))
        return false;
    land(std::move(row), 0);
    return true;
}

void EnglishTable::append()
{
    requireOpen();
    if (m_state != State::Browse)
        post();
    m_buffer = {};
    m_state = State::Insert;
}

void EnglishTable::edit()
{
    requireCurrent("edit");
    if (m_state == State::Insert)
        post();
    if (m_state == State::Edit)
        return;
    for (Field field : {Field::ID, Field::ENAME, Field::BULG, Field::TRANS, Field::LEVEL})
        m_buffer[size_t(field)] = fieldValue(field);
    m_state = State::Edit;
}

void EnglishTable::setFieldValue(Field field, const QVariant& value)
{
    if (m_state == State::Browse)
        throw StoreError(QStringLiteral("The table English is not in edit or insert mode"));
    m_buffer[size_t(field)] = value;
}

void EnglishTable::post()
{
    if (m_state == State::Browse)
        return;
    const State state = m_state;
    const QVariantList values{m_buffer[0], m_buffer[1], m_buffer[2], m_buffer[3], m_buffer[4]};
    const std::optional<EnglishRow> edited = state == State::Edit ? m_current : std::nullopt;
    const int before = edited ? recNo() - 1 : -1;
    // Whatever happens, the cursor goes back to browsing: a row that could not be stored is
    // dropped, and the next append starts afresh.
    m_state = State::Browse;
    m_buffer = {};
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    if (state == State::Insert) {
        Schema::run(query,
                    QStringLiteral("insert into English (ID, ENAME, BULG, TRANS, LEVEL) "
                                   "values (?, ?, ?, ?, ?)"),
                    values);
        ++m_rowCount;
    } else {
        Schema::run(query,
                    QStringLiteral("update English set ID = ?, ENAME = ?, BULG = ?, TRANS = ?, "
                                   "LEVEL = ? where ID = ?"),
                    values + QVariantList{m_current->ID});
    }
    // A row stored without an ID was numbered by the engine.
    const qint32 id = values[0].isNull() ? query.lastInsertId().toInt() : values[0].toInt();
    query.finish();
    // Read back what the file now holds, and where the row now stands in the word order.
    setCurrent(rowById(id), 0);
    m_bof = m_eof = !m_current;
    if (edited)
        m_positions->shift(*edited, -1);
    if (m_current)
        m_positions->shift(*m_current, 1);
    else
        m_positions->clear();
    Q_EMIT rowChanged(before, m_current ? recNo() - 1 : -1);
    Q_EMIT afterPost();
}

void EnglishTable::cancel()
{
    m_state = State::Browse;
    m_buffer = {};
}

void EnglishTable::deleteCurrent()
{
    requireCurrent("delete");
    cancel();
    const EnglishRow gone = *m_current;
    const int position = recNo();
    {
        QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
        Schema::run(query, QStringLiteral("delete from English where ID = ?"), {gone.ID});
    }
    --m_rowCount;
    m_positions->shift(gone, -1);
    // The deleted row's key still marks its place in the index.
    std::vector<EnglishRow> rows = rowsAfter(gone, 1);
    if (!rows.empty()) {
        setCurrent(rows.front(), position);
    } else {
        rows = rowsBefore(gone, 1);
        setCurrent(rows.empty() ? std::nullopt : std::optional(rows.front()),
                   position > 1 ? position - 1 : 0);
    }
    m_bof = m_eof = !m_current;
    Q_EMIT rowChanged(position - 1, -1);
    Q_EMIT afterScroll();
}

void EnglishTable::refresh()
{
    requireOpen();
    cancel();
    m_positions->clear();
    countRows();
    std::optional<EnglishRow> row = m_current ? rowById(m_current->ID) : std::nullopt;
    if (!row)
        row = firstRow(false);
    setCurrent(std::move(row), 0);
    m_bof = m_eof = !m_current;
    Q_EMIT contentsChanged();
    Q_EMIT afterScroll();
}

void EnglishTable::renumberedAfter(qint32 id)
{
    requireOpen();
    if (m_current && m_current->ID > id)
        --m_current->ID;
    // The milestones are kept, their IDs lowered: noting them again would walk the whole index.
    m_positions->lowerIdsAbove(id);
    Q_EMIT idsChanged();
}

bool EnglishTable::currentRowUnchanged() const
{
    if (!m_open || !m_current)
        return false;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // Two rows are enough to tell that the ID is not unique: a file made by another program may
    // lack the primary key.
    Schema::run(query, selectRows() + QStringLiteral("where ID = ? limit 2"), {m_current->ID});
    std::vector<EnglishRow> rows;
    readRows(query, rows);
    return rows.size() == 1 && rows.front() == *m_current;
}

std::vector<EnglishRow> EnglishTable::rowsAt(int position, int count) const
{
    std::vector<EnglishRow> rows;
    if (!m_open || position < 0 || count <= 0 || position >= m_rowCount)
        return rows;
    count = std::min(count, m_rowCount - position);
    // An offset walks the index entry by entry, so the walk starts from the nearer end. Near
    // either end that walk is shorter than noting the milestones, which walks the whole index:
    // the grid's first screen of a large table, at its top, reads its rows at once.
    const int fromEnd = m_rowCount - position - count;
    if (useMilestones() && std::min(position, fromEnd) > 4 * m_milestoneSpacing) {
        if (!m_positions->isBuilt())
            buildMilestones();
        if (const PositionIndex::Milestone* milestone = m_positions->atOrBefore(position))
            return rowsFrom(milestone->row, position - milestone->position, count);
    }
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    if (fromEnd < position) {
        Schema::run(query, selectRows() + m_order.descending + QStringLiteral(" limit ? offset ?"),
                    {count, fromEnd});
        readRows(query, rows);
        std::reverse(rows.begin(), rows.end());
    } else {
        Schema::run(query, selectRows() + m_order.ascending + QStringLiteral(" limit ? offset ?"),
                    {count, position});
        readRows(query, rows);
    }
    return rows;
}

std::vector<EnglishRow> EnglishTable::rowsAfter(const EnglishRow& row, int count) const
{
    // The rest of the rows that share the word, then the words after it. A Null word sorts
    // before every word.
    if (row.enameNull)
        return readRanges({{QStringLiteral("where ENAME is null and ID > ? order by ID"), {row.ID}},
                           {QStringLiteral("where ENAME is not null") + m_order.ascending, {}}},
                          count);
    return readRanges(
        {{QStringLiteral("where %1 and ID > ? order by ID").arg(m_order.compare("=")),
          {row.ENAME, row.ID}},
         {QStringLiteral("where %1").arg(m_order.compare(">")) + m_order.ascending, {row.ENAME}}},
        count);
}

std::vector<EnglishRow> EnglishTable::rowsBefore(const EnglishRow& row, int count) const
{
    // The same walk backwards: the rows of the same word with lower IDs, the words before it,
    // then the Null words.
    std::vector<RowRange> ranges;
    if (row.enameNull) {
        ranges.push_back(
            {QStringLiteral("where ENAME is null and ID < ? order by ID desc"), {row.ID}});
    } else {
        ranges.push_back(
            {QStringLiteral("where %1 and ID < ? order by ID desc").arg(m_order.compare("=")),
             {row.ENAME, row.ID}});
        ranges.push_back({QStringLiteral("where %1").arg(m_order.compare("<")) + m_order.descending,
                          {row.ENAME}});
        ranges.push_back({QStringLiteral("where ENAME is null order by ID desc"), {}});
    }
    std::vector<EnglishRow> rows = readRanges(ranges, count);
    std::reverse(rows.begin(), rows.end());
    return rows;
}

std::vector<EnglishRow> EnglishTable::readRanges(const std::vector<RowRange>& ranges,
                                                 int count) const
{
    std::vector<EnglishRow> rows;
    if (!m_open)
        return rows;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // Each range is a walk along the index from a sought key, cut at the rows still missing.
    for (const RowRange& range : ranges) {
        const int missing = count - int(rows.size());
        if (missing <= 0)
            break;
        QVariantList values = range.values;
        values.append(missing);
        Schema::run(query, selectRows() + range.condition + QStringLiteral(" limit ?"), values);
        readRows(query, rows);
    }
    return rows;
}

int EnglishTable::countBefore(const EnglishRow& row) const
{
    requireOpen();
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // Each part counts one range of the index without touching the table.
    if (row.enameNull) {
        Schema::run(query,
                    QStringLiteral("select Count(*) from English where ENAME is null and ID < ?"),
                    {row.ID});
    } else {
        Schema::run(query,
                    QStringLiteral("select (select Count(*) from English where ENAME is null)"
                                   " + (select Count(*) from English where %1)"
                                   " + (select Count(*) from English"
                                   "    where %2 and ID < ?)")
                        .arg(m_order.compare("<"), m_order.compare("=")),
                    {row.ENAME, row.ENAME, row.ID});
    }
    return query.next() ? query.value(0).toInt() : 0;
}

void EnglishTable::setMilestoneSpacing(int rows)
{
    m_milestoneSpacing = std::max(rows, 0);
    m_positions->clear();
}

int EnglishTable::milestoneCount() const
{
    return m_positions->size();
}

bool EnglishTable::useMilestones() const
{
    return m_open && m_utf8 && m_milestoneSpacing > 0 && m_rowCount > 4 * m_milestoneSpacing;
}

void EnglishTable::buildMilestones() const
{
    // One walk along the index, hopping from each milestone to the next by an offset.
    m_positions->build(firstRow(false), m_milestoneSpacing,
                       [this](const EnglishRow& row) -> std::optional<EnglishRow> {
                           const std::vector<EnglishRow> next =
                               rowsFrom(row, m_milestoneSpacing, 1);
                           if (next.empty())
                               return std::nullopt;
                           return next.front();
                       });
}

int EnglishTable::countBetween(const EnglishRow& low, const EnglishRow& high) const
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    // As in countBefore, each part is one range of the index.
    if (low.enameNull && high.enameNull) {
        Schema::run(query,
                    QStringLiteral("select Count(*) from English "
                                   "where ENAME is null and ID > ? and ID < ?"),
                    {low.ID, high.ID});
    } else if (low.enameNull) {
        Schema::run(query,
                    QStringLiteral("select (select Count(*) from English"
                                   "         where ENAME is null and ID > ?)"
                                   " + (select Count(*) from English where %1)"
                                   " + (select Count(*) from English"
                                   "    where %2 and ID < ?)")
                        .arg(m_order.compare("<"), m_order.compare("=")),
                    {low.ID, high.ENAME, high.ENAME, high.ID});
    } else if (PositionIndex::foldedWord(low) == PositionIndex::foldedWord(high)) {
        Schema::run(query,
                    QStringLiteral("select Count(*) from English "
                                   "where %1 and ID > ? and ID < ?")
                        .arg(m_order.compare("=")),
                    {low.ENAME, low.ID, high.ID});
    } else {
        Schema::run(query,
                    QStringLiteral("select (select Count(*) from English"
                                   "         where %1 and ID > ?)"
                                   " + (select Count(*) from English"
                                   "    where %2 and %3)"
                                   " + (select Count(*) from English"
                                   "    where %4 and ID < ?)")
                        .arg(m_order.compare("="), m_order.compare(">"), m_order.compare("<"),
                             m_order.compare("=")),
                    {low.ENAME, low.ID, low.ENAME, high.ENAME, high.ENAME, high.ID});
    }
    return query.next() ? query.value(0).toInt() : 0;
}

std::vector<EnglishRow> EnglishTable::rowsFrom(const EnglishRow& row, int skip, int count) const
{
    struct Part {
        QString where;
        QVariantList values;
        QString order;
    };
    // The rest of the rows sharing the word, from row on, then the words after it.
    std::vector<Part> parts;
    if (row.enameNull) {
        parts.push_back({QStringLiteral("where ENAME is null and ID >= ?"),
                         {row.ID},
                         QStringLiteral(" order by ID")});
        parts.push_back({QStringLiteral("where ENAME is not null"), {}, m_order.ascending});
    } else {
        parts.push_back({QStringLiteral("where %1 and ID >= ?").arg(m_order.compare("=")),
                         {row.ENAME, row.ID},
                         QStringLiteral(" order by ID")});
        parts.push_back(
            {QStringLiteral("where %1").arg(m_order.compare(">")), {row.ENAME}, m_order.ascending});
    }
    std::vector<EnglishRow> rows;
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    for (const Part& part : parts) {
        if (int(rows.size()) >= count)
            break;
        const size_t before = rows.size();
        Schema::run(query,
                    selectRows() + part.where + part.order + QStringLiteral(" limit ? offset ?"),
                    part.values + QVariantList{count - int(rows.size()), skip});
        readRows(query, rows);
        if (rows.size() > before) {
            skip = 0;
        } else if (skip > 0) {
            // The whole part was skipped: take its rows off what is left to skip.
            Schema::run(query,
                        QStringLiteral("select Count(*) from (select 1 from English ") +
                            part.where + QStringLiteral(" limit ?) as part"),
                        part.values + QVariantList{skip});
            skip -= query.next() ? query.value(0).toInt() : 0;
        }
    }
    return rows;
}
