/*
 * Sets up the word list's QTableView. configureEnglishGrid installs a TIndicatorHeader as the row
 * header and one TGridColumnDelegate for each column, all owned by the grid.
 * setEnglishGridColumnWidths puts back the column widths after a model reset. The header repaints
 * when the current row changes, through a connection it renews for each selection model. It paints
 * the section frames and an arrow at the current row only.
 */
#include "editor/EnglishGrid.h"

#include "store/EnglishTableModel.h"

#include <QPainter>
#include <QPainterPath>
#include <QTableView>

namespace
{

// Sized in pixels, not points, so the text keeps the same pixel height whatever the screen's dot
// density.
QFont pixelFont(const QString& family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

TIndicatorHeader::TIndicatorHeader(QWidget* parent) : QHeaderView(Qt::Vertical, parent)
{
    setSectionsClickable(false);
    setHighlightSections(false);
}

void TIndicatorHeader::setSelectionModel(QItemSelectionModel* selectionModel)
{
    // The old connection goes first, so a selection model the view has replaced no longer repaints
    // this header; a null model leaves no connection at all.
    disconnect(m_currentChanged);
    QHeaderView::setSelectionModel(selectionModel);
    if (selectionModel)
        m_currentChanged = connect(selectionModel, &QItemSelectionModel::currentRowChanged,
                                   viewport(), qOverload<>(&QWidget::update));
}

void TIndicatorHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    // The frame of a header section, without the row number the model would put in it.
    QStyleOptionHeader frame;
    initStyleOption(&frame);
    frame.rect = rect;
    frame.section = logicalIndex;
    style()->drawControl(QStyle::CE_HeaderSection, &frame, painter, this);

    // Rows other than the current one, and every row of a header with no selection model, stay
    // blank frames.
    if (!selectionModel() || selectionModel()->currentIndex().row() != logicalIndex)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    const QPointF centre = QRectF(rect).center();
    // A right-pointing triangle 4.5 pixels wide and 8 high around the section's centre: for a
    // centre of (5.5, 10) its corners are (3.5, 6), (8, 10) and (3.5, 14).
    QPainterPath arrow;
    arrow.moveTo(centre.x() - 2, centre.y() - 4);
    arrow.lineTo(centre.x() + 2.5, centre.y());
    arrow.lineTo(centre.x() - 2, centre.y() + 4);
    arrow.closeSubpath();
    painter->drawPath(arrow);
    painter->restore();
}

TGridColumnDelegate::TGridColumnDelegate(std::optional<QFont> font, Qt::Alignment alignment,
                                         QObject* parent)
    : QStyledItemDelegate(parent), m_font(std::move(font)), m_alignment(alignment)
{
}

void TGridColumnDelegate::initStyleOption(QStyleOptionViewItem* option,
                                          const QModelIndex& index) const
{
    // The column's own font and alignment replace the model's. The font metrics change with the
    // font, so eliding and sizing measure the font that is drawn.
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_font) {
        option->font = *m_font;
        option->fontMetrics = QFontMetrics(*m_font);
    }
    option->displayAlignment = m_alignment;
}

void TGridColumnDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const
{
    // The line in the palette's Mid colour at each cell's right edge gives column separators; with
    // showGrid off, no lines run between the rows.
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(option.rect.topRight(), option.rect.bottomRight());
    painter->restore();
}

void configureEnglishGrid(QTableView& grid)
{
    grid.setFont(pixelFont(QStringLiteral("Times New Roman"), 15));
    grid.setShowGrid(false);
    grid.setSelectionBehavior(QAbstractItemView::SelectRows);
    grid.setSelectionMode(QAbstractItemView::SingleSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setTabKeyNavigation(false);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
    grid.horizontalHeader()->hide();

    auto* indicator = new TIndicatorHeader(&grid);
    grid.setVerticalHeader(indicator);
    indicator->setFixedWidth(TIndicatorHeader::IndicatorWidth + 1);
    // Every row is as high as the grid's font needs; a fixed height lets the view place a row
    // of a million-word list without asking the rows above it.
    indicator->setMinimumSectionSize(1);
    // The row height is the font height plus 3 pixels: a font 17 pixels high gives rows of 20.
    indicator->setDefaultSectionSize(QFontMetrics(grid.font()).height() + 3);
    indicator->setSectionResizeMode(QHeaderView::Fixed);

    // The selection looks the same whether or not the grid has the focus.
    QPalette palette = grid.palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    grid.setPalette(palette);

    // The word column gets its own Arial font and left alignment. The level column keeps the
    // grid's font (nullopt) and is right-aligned.
    grid.setItemDelegateForColumn(EnglishTableModel::EnglishColumn,
                                  new TGridColumnDelegate(pixelFont(QStringLiteral("Arial"), 13),
                                                          Qt::AlignLeft | Qt::AlignVCenter, &grid));
    grid.setItemDelegateForColumn(
        EnglishTableModel::LevelColumn,
        new TGridColumnDelegate(std::nullopt, Qt::AlignRight | Qt::AlignVCenter, &grid));
}

void setEnglishGridColumnWidths(QTableView& grid)
{
    grid.setColumnWidth(EnglishTableModel::EnglishColumn, 168);
    grid.setColumnWidth(EnglishTableModel::LevelColumn, 16);
}
