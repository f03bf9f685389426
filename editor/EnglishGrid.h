#pragma once

#include <QHeaderView>
#include <QStyledItemDelegate>
#include <optional>

class QTableView;

// The look of the word list: no title row, an indicator column that marks the current row, lines
// between the columns only, the whole row selected and still shown as selected while another
// control has the focus, no editing in place. The words are in "Arial" 13 px, the rest of the
// grid in "Times New Roman" 15 px; the word column is 168 pixels wide, the level column 16.
void configureEnglishGrid(QTableView& grid);
// The widths of the two columns; a grid forgets them whenever its model is reset.
void setEnglishGridColumnWidths(QTableView& grid);

// The indicator column: the row headers, empty but for an arrow at the current row.
class TIndicatorHeader : public QHeaderView
{
    Q_OBJECT

public:
    static constexpr int IndicatorWidth = 11;

    explicit TIndicatorHeader(QWidget* parent = nullptr);
    void setSelectionModel(QItemSelectionModel* selectionModel) override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QMetaObject::Connection m_currentChanged;
};

// Draws one column of the grid: in a font of its own where it has one, with a line at its right
// edge in place of the grid lines that would also run between the rows.
class TGridColumnDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    TGridColumnDelegate(std::optional<QFont> font, Qt::Alignment alignment,
                        QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    std::optional<QFont> m_font;
    Qt::Alignment m_alignment;
};
