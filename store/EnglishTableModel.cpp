#include "store/EnglishTableModel.h"

#include "store/StoreError.h"

#include <QScopedValueRollback>
#include <algorithm>

EnglishTableModel::EnglishTableModel(EnglishTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(&table)
{
    connect(&table, &EnglishTable::contentsChanged, this, &EnglishTableModel::reload);
    connect(&table, &EnglishTable::rowChanged, this, &EnglishTableModel::followRow);
    connect(&table, &EnglishTable::idsChanged, this, &EnglishTableModel::rereadIds);
    connect(&table, &QObject::destroyed, this, &EnglishTableModel::reload);
    m_rowCount = table.isOpen() ? table.rowCount() : 0;
}

void EnglishTableModel::reload()
{
    beginResetModel();
    m_blocks.clear();
    m_loggedFailure.clear();
    m_rowCount = m_table && m_table->isOpen() ? m_table->rowCount() : 0;
    endResetModel();
}

void EnglishTableModel::followRow(int before, int after)
{
    const int count = m_table && m_table->isOpen() ? m_table->rowCount() : 0;
    // A change that does not add up with the rows listed is taken as a whole.
    const int expected = m_rowCount + (before < 0 ? 1 : 0) - (after < 0 ? 1 : 0);
    if ((before < 0 && after < 0) || before >= m_rowCount || after >= count || count != expected) {
        reload();
        return;
    }
    // The file holds the change already. Between the begin and the end of the change the views
    // still number the rows as they stood, so the rows they read then are found at their new
    // places; the blocks are read afresh from the file.
    m_blocks.clear();
    if (before == after) {
        Q_EMIT dataChanged(index(after, 0), index(after, ColumnCount - 1));
        return;
    }
    const QScopedValueRollback changing(m_changingRows, true);
    m_change = Change{before, after};
    // Qt names the place a moved row goes to among the rows as they stand before the move.
    if (before < 0)
        beginInsertRows(QModelIndex(), after, after);
    else if (after < 0)
        beginRemoveRows(QModelIndex(), before, before);
    else
        beginMoveRows(QModelIndex(), before, before, QModelIndex(),
                      after > before ? after + 1 : after);
    m_change.reset();
    m_rowCount = count;
    if (before < 0)
        endInsertRows();
    else if (after < 0)
        endRemoveRows();
    else
        endMoveRows();
}

int EnglishTableModel::tableRow(int row) const
{
    if (!m_change)
        return row;
    if (row == m_change->before)
        return m_change->after;
    if (m_change->before >= 0 && row > m_change->before)
        --row;
    if (m_change->after >= 0 && row >= m_change->after)
        ++row;
    return row;
}

void EnglishTableModel::rereadIds()
{
    // The IDs that changed lie anywhere in the word order; a view that shows no ID repaints what
    // it shows and reads nothing more.
    m_blocks.clear();
    if (m_rowCount > 0)
        Q_EMIT dataChanged(index(0, 0), index(m_rowCount - 1, ColumnCount - 1), {IdRole});
}

int EnglishTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int EnglishTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

const EnglishTableModel::Block* EnglishTableModel::block(int index) const
{
    if (const auto found = m_blocks.find(index); found != m_blocks.end()) {
        found->second.lastUse = ++m_useClock;
        return &found->second;
    }
    if (!m_table || !m_table->isOpen())
        return nullptr;
    // Blocks hold the table's rows as they stand now, also while the model is changing.
    const int start = index * BlockSize;
    const int wanted = std::min(BlockSize, m_table->rowCount() - start);
    if (wanted <= 0)
        return nullptr;
    Block fetched;
    try {
        // Scrolling asks for the neighbour of a block already held: walk on from its edge key
        // instead of counting an offset from an end of the table.
        const auto before = m_blocks.find(index - 1);
        const auto after = m_blocks.find(index + 1);
        if (before != m_blocks.end() && int(before->second.rows.size()) == BlockSize)
            fetched.rows = m_table->rowsAfter(before->second.rows.back(), wanted);
        else if (after != m_blocks.end() && !after->second.rows.empty())
            fetched.rows = m_table->rowsBefore(after->second.rows.front(), wanted);
        else
            fetched.rows = m_table->rowsAt(start, wanted);
    } catch (const StoreError& error) {
        logReadFailure(error.message());
        return nullptr;
    }
    m_loggedFailure.clear();
    if (int(m_blocks.size()) >= MaxBlocks) {
        const auto oldest =
            std::min_element(m_blocks.begin(), m_blocks.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
        m_blocks.erase(oldest);
    }
    fetched.lastUse = ++m_useClock;
    return &(m_blocks[index] = std::move(fetched));
}

void EnglishTableModel::logReadFailure(const QString& message) const
{
    // The view asks again for every cell it paints: a failure that lasts is logged once.
    if (message == m_loggedFailure)
        return;
    m_loggedFailure = message;
    qWarning("Cannot read the words to list: %s", qUtf8Printable(message));
}

std::optional<EnglishRow> EnglishTableModel::rowAt(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return std::nullopt;
    row = tableRow(row);
    if (row < 0)
        return std::nullopt;
    const Block* held = block(row / BlockSize);
    if (!held || row % BlockSize >= int(held->rows.size()))
        return std::nullopt;
    return held->rows[size_t(row % BlockSize)];
}

QVariant EnglishTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= ColumnCount)
        return QVariant();
    if (role != Qt::DisplayRole && role != IdRole)
        return QVariant();
    const std::optional<EnglishRow> row = rowAt(index.row());
    if (!row)
        return QVariant();
    if (role == IdRole)
        return row->ID;
    if (index.column() == EnglishColumn)
        return row->ENAME;
    return row->LEVEL;
}

QVariant EnglishTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case EnglishColumn:
        return QStringLiteral("ENAME");
    case LevelColumn:
        return QStringLiteral("LEVEL");
    default:
        return QVariant();
    }
}

int EnglishTableModel::currentRow() const
{
    if (!m_table || !m_table->hasCurrent())
        return -1;
    return m_table->recNo() - 1;
}

bool EnglishTableModel::moveCursorTo(int row)
{
    const std::optional<EnglishRow> listed = rowAt(row);
    if (!listed || !m_table)
        return false;
    return m_table->locateId(listed->ID, tableRow(row) + 1);
}

int EnglishTableModel::cachedRowCount() const
{
    int rows = 0;
    for (const auto& [index, held] : m_blocks)
        rows += int(held.rows.size());
    return rows;
}
