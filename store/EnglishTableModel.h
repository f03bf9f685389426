#pragma once

#include "store/EnglishTable.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <optional>
#include <unordered_map>
#include <vector>

// The rows of the editor's grid, read from the cursor's table a block at a time.
//
// The grid may list a million words, of which it shows a screenful. Only the blocks of rows the
// grid asks for are read, and only a few of them are kept; a block next to one already held is
// found from that block's edge key, which costs one step into the index wherever the block lies.
// A change of one row (a post, a delete) drops the blocks and inserts, removes, moves or updates
// just that row, so that a view keeps its scroll position and its selection; new IDs after a
// delete are a dataChanged of IdRole. A change of the whole table (open, close, refresh) resets
// the model.
//
// The model only uses the cursor; whoever owns the cursor keeps it alive, and a model whose
// cursor is gone lists nothing.
class EnglishTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The grid's columns: the word and its level.
    enum Column { EnglishColumn, LevelColumn, ColumnCount };
    enum Role { IdRole = Qt::UserRole + 1 };
    static constexpr int BlockSize = 64;
    static constexpr int MaxBlocks = 16;

    explicit EnglishTableModel(EnglishTable& table, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The row listed at row (0-based); nullopt past the end, or when the engine failed to read
    // it (a view cannot take an exception: the failure goes to the log instead).
    std::optional<EnglishRow> rowAt(int row) const;
    // The listed row of the cursor's current row; -1 when there is none.
    int currentRow() const;
    // Makes the row listed at row the cursor's current row, as a click in the grid does.
    bool moveCursorTo(int row);
    // Rows read and held now; stays a few blocks however long the table is.
    int cachedRowCount() const;
    // Whether the model is inserting, removing or moving a row. A view moves its current row off
    // a row that goes by itself meanwhile, which is nobody's choice of a row.
    bool changingRows() const { return m_changingRows; }

private:
    struct Block {
        std::vector<EnglishRow> rows;
        quint64 lastUse = 0;
    };

    // One row's change: where it stood (-1 for a new row) and where it stands (-1 once deleted).
    struct Change {
        int before = -1;
        int after = -1;
    };
    void reload();
    // Where the table now holds a row as the views number it; -1 for the row that went.
    int tableRow(int row) const;
    // The table's rowChanged.
    void followRow(int before, int after);
    // The table's idsChanged.
    void rereadIds();
    const Block* block(int index) const;
    void logReadFailure(const QString& message) const;

    QPointer<EnglishTable> m_table;
    int m_rowCount = 0;
    bool m_changingRows = false;
    // The change of one row between its begin and its end, while the views still number the
    // rows as they stood before it.
    std::optional<Change> m_change;
    mutable std::unordered_map<int, Block> m_blocks;
    mutable quint64 m_useClock = 0;
    // The engine's message last logged, until a read succeeds again.
    mutable QString m_loggedFailure;
};
