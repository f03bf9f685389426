#include "store/EnglishTableModel.h"

#include "store/StoreError.h"

#include <algorithm>

EnglishTableModel::EnglishTableModel(EnglishTable& table, QObject* parent)
    : QAbstractTableModel(parent), m_table(&table)
{
    connect(&table, &EnglishTable::contentsChanged, this, &EnglishTableModel::reload);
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
    const int start = index * BlockSize;
    const int wanted = std::min(BlockSize, m_rowCount - start);
    if (!m_table || !m_table->isOpen() || wanted <= 0)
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
    return m_table->locateId(listed->ID, row + 1);
}

int EnglishTableModel::cachedRowCount() const
{
    int rows = 0;
    for (const auto& [index, held] : m_blocks)
        rows += int(held.rows.size());
    return rows;
}
