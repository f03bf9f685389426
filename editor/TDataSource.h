#pragma once

#include "editor/TDBNavigator.h"
#include "store/EnglishTable.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class EnglishTableModel;
class QLineEdit;
class QPlainTextEdit;
class QTableView;

// Ties the main window's data controls to the editor's cursor on table English. Bound controls
// show the current row and follow every move, post and reload of the cursor; the grid and the
// navigator also move the cursor when the user works them. Whoever works the cursor directly
// (search, random pick, delete) needs to tell nobody: the controls follow its notifications.
//
// The grid lists the table through an EnglishTableModel, which reads only the rows in view.
class TDataSource : public QObject
{
    Q_OBJECT

public:
    explicit TDataSource(EnglishTable& dataSet, QObject* parent = nullptr);
    ~TDataSource() override;

    EnglishTable& dataSet() const { return m_dataSet; }
    EnglishTableModel& model() const { return *m_model; }

    void bindGrid(QTableView& grid);
    void bindEdit(QLineEdit& edit, EnglishTable::Field field);
    void bindMemo(QPlainTextEdit& memo, EnglishTable::Field field);
    void bindNavigator(TDBNavigator& navigator);

    // Shows a failure of a move the user made through a bound control; the move has not
    // happened. Without it the failure is dropped.
    void setErrorHandler(std::function<void(const std::exception& error)> handler);

private:
    void dataChanged();
    void showCurrentInGrid();
    void gridRowChosen(int row);
    void navigatorClicked(TDBNavigator::Button which);
    void report(const std::exception& error) const;

    EnglishTable& m_dataSet;
    std::unique_ptr<EnglishTableModel> m_model;
    QPointer<QTableView> m_grid;
    QPointer<TDBNavigator> m_navigator;
    struct BoundText {
        QPointer<QObject> control;
        EnglishTable::Field field;
    };
    std::vector<BoundText> m_texts;
    std::function<void(const std::exception&)> m_errorHandler;
    // True while the grid is being put on the cursor's row, so that this is not taken for the
    // user choosing a row.
    bool m_followingCursor = false;
};
