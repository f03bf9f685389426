#include "editor/TDataSource.h"

#include "editor/EnglishGrid.h"
#include "store/EnglishTableModel.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <exception>

TDataSource::TDataSource(EnglishTable& dataSet, QObject* parent)
    : QObject(parent), m_dataSet(dataSet), m_model(std::make_unique<EnglishTableModel>(dataSet))
{
    // The model follows contentsChanged and rowChanged, connected first; by the time dataChanged
    // runs the grid already lists the new rows.
    connect(&dataSet, &EnglishTable::afterScroll, this, &TDataSource::dataChanged);
    connect(&dataSet, &EnglishTable::afterPost, this, &TDataSource::dataChanged);
    connect(&dataSet, &EnglishTable::contentsChanged, this, &TDataSource::dataChanged);
}

TDataSource::~TDataSource()
{
    // The grid outlives this object when both belong to one window; it must not keep a model
    // that is about to go.
    if (m_grid)
        m_grid->setModel(nullptr);
}

void TDataSource::setErrorHandler(std::function<void(const std::exception&)> handler)
{
    m_errorHandler = std::move(handler);
}

void TDataSource::bindGrid(QTableView& grid)
{
    m_grid = &grid;
    grid.setModel(m_model.get());
    setEnglishGridColumnWidths(grid);
    connect(m_model.get(), &QAbstractItemModel::modelReset, &grid,
            [&grid] { setEnglishGridColumnWidths(grid); });
    // While the model inserts, removes or moves a row, the grid may move its current row by
    // itself (off a row that goes, to a neighbour numbered as the rows stood before): no user
    // chose it, and the cursor is already where it belongs. The grid follows the cursor once the
    // rows are in place.
    connect(grid.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!m_followingCursor && !m_model->changingRows() && current.isValid())
                    gridRowChosen(current.row());
            });
    showCurrentInGrid();
}

void TDataSource::bindEdit(QLineEdit& edit, EnglishTable::Field field)
{
    m_texts.push_back({&edit, field});
    dataChanged();
}

void TDataSource::bindMemo(QPlainTextEdit& memo, EnglishTable::Field field)
{
    m_texts.push_back({&memo, field});
    dataChanged();
}

void TDataSource::bindNavigator(TDBNavigator& navigator)
{
    m_navigator = &navigator;
    connect(&navigator, &TDBNavigator::clicked, this, &TDataSource::navigatorClicked);
    dataChanged();
}

void TDataSource::dataChanged()
{
    for (const BoundText& bound : m_texts) {
        const QString text = m_dataSet.fieldValue(bound.field).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(bound.control)) {
            if (edit->text() != text) {
                edit->setText(text);
                // A long transcription shows from its start, as it is read.
                edit->setCursorPosition(0);
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(bound.control)) {
            if (memo->toPlainText() != text)
                memo->setPlainText(text);
        }
    }
    if (m_navigator) {
        const bool open = m_dataSet.isOpen();
        m_navigator->setButtonsEnabled(open && !m_dataSet.bof(), open && !m_dataSet.eof());
    }
    showCurrentInGrid();
}

void TDataSource::showCurrentInGrid()
{
    if (!m_grid || !m_grid->selectionModel())
        return;
    m_followingCursor = true;
    try {
        const int row = m_dataSet.hasCurrent() ? m_dataSet.recNo() - 1 : -1;
        QItemSelectionModel& selection = *m_grid->selectionModel();
        if (row >= 0 && row < m_model->rowCount()) {
            const int column = std::max(selection.currentIndex().column(), 0);
            const QModelIndex index = m_model->index(row, column);
            if (selection.currentIndex() != index || !selection.isRowSelected(row))
                selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
            m_grid->scrollTo(index);
        } else {
            selection.clear();
        }
    } catch (const std::exception& error) {
        m_followingCursor = false;
        report(error);
        return;
    }
    m_followingCursor = false;
}

void TDataSource::gridRowChosen(int row)
{
    try {
        if (!m_model->moveCursorTo(row))
            showCurrentInGrid();
    } catch (const std::exception& error) {
        report(error);
        showCurrentInGrid();
    }
}

void TDataSource::navigatorClicked(TDBNavigator::Button which)
{
    try {
        switch (which) {
        case TDBNavigator::First:
            m_dataSet.first();
            break;
        case TDBNavigator::Prior:
            m_dataSet.prior();
            break;
        case TDBNavigator::Next:
            m_dataSet.next();
            break;
        case TDBNavigator::Last:
            m_dataSet.last();
            break;
        }
    } catch (const std::exception& error) {
        report(error);
    }
}

void TDataSource::report(const std::exception& error) const
{
    if (m_errorHandler)
        m_errorHandler(error);
}
