#include "store/EnglishTableModel.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/LogCapture.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// The generated dictionaries hold at position p the word w<p>, zero-padded to six digits.
QString wordAt(int position)
{
    return QStringLiteral("w%1").arg(position, 6, 10, QLatin1Char('0'));
}

} // namespace

class EnglishTableModelTest : public TempEnvTest
{
protected:
    void openGenerated(int rows)
    {
        dictionary = std::make_unique<DictionaryFile>(path("words.db"));
        // A multiplier prime to the row count scatters the IDs over the word order.
        dictionary->insertSeries(rows,
                                 "printf('w%06d', (x * 7919) % " + QString::number(rows) + ")");
        store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        store->OpenDatabase(dictionary->path(), messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        model = std::make_unique<EnglishTableModel>(store->table());
    }

    // The ID the generator gave to the word at position p, asked of the file itself.
    qint32 idAt(int position)
    {
        const auto rows =
            dictionary->select("select ID from English where ENAME = ?", {wordAt(position)});
        return rows.size() == 1 ? rows[0][0].toInt() : -1;
    }

    std::unique_ptr<DictionaryFile> dictionary;
    std::unique_ptr<TScreenSaverDataModule> store;
    std::unique_ptr<EnglishTableModel> model;
};

TEST_F(EnglishTableModelTest, ListsTheWordAndItsLevelInWordOrder)
{
    openGenerated(300);
    EXPECT_EQ(model->rowCount(), 300);
    EXPECT_EQ(model->columnCount(), 2);
    for (int row : {0, 1, 63, 64, 65, 150, 255, 256, 299}) {
        SCOPED_TRACE(row);
        const qint32 id = idAt(row);
        EXPECT_EQ(model->data(model->index(row, EnglishTableModel::EnglishColumn)).toString(),
                  wordAt(row));
        EXPECT_EQ(model->data(model->index(row, EnglishTableModel::LevelColumn)).toInt(), id % 10);
        EXPECT_EQ(model->data(model->index(row, 0), EnglishTableModel::IdRole).toInt(), id);
    }
    EXPECT_FALSE(model->data(model->index(300, 0)).isValid());
    EXPECT_FALSE(model->rowAt(-1).has_value());
}

TEST_F(EnglishTableModelTest, ReadsARowDeepInALargeTableWithoutReadingTheRest)
{
    const int rows = 100000;
    openGenerated(rows);
    ASSERT_EQ(model->rowCount(), rows);
    EXPECT_EQ(model->cachedRowCount(), 0);

    const int deep = 73456;
    EXPECT_EQ(model->data(model->index(deep, 0)).toString(), wordAt(deep));
    EXPECT_LE(model->cachedRowCount(), EnglishTableModel::BlockSize);

    // Scrolling on either side walks from the block already held.
    for (int row = deep - 3 * EnglishTableModel::BlockSize;
         row < deep + 3 * EnglishTableModel::BlockSize; row += 7)
        ASSERT_EQ(model->data(model->index(row, 0)).toString(), wordAt(row)) << row;
    EXPECT_EQ(model->data(model->index(rows - 1, 0)).toString(), wordAt(rows - 1));

    // Paging through many screens keeps only a few blocks.
    for (int row = 0; row < rows; row += 997)
        ASSERT_EQ(model->data(model->index(row, 0)).toString(), wordAt(row)) << row;
    EXPECT_LE(model->cachedRowCount(), EnglishTableModel::MaxBlocks * EnglishTableModel::BlockSize);
}

TEST_F(EnglishTableModelTest, FollowsAppendsAndDeletes)
{
    openGenerated(200);
    int resets = 0;
    QObject::connect(model.get(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    ASSERT_EQ(model->data(model->index(100, 0)).toString(), wordAt(100));

    store->AppendRecord({"a first word", "дума", "", 9});
    EXPECT_EQ(resets, 0) << "one row came";
    EXPECT_EQ(model->rowCount(), 201);
    EXPECT_EQ(model->data(model->index(0, 0)).toString(), "a first word");
    EXPECT_EQ(model->data(model->index(0, 1)).toInt(), 9);
    EXPECT_EQ(model->data(model->index(101, 0)).toString(), wordAt(100));
    EXPECT_EQ(model->currentRow(), 0) << "the grid's row of the new word";

    resets = 0;
    store->LocateWord(wordAt(50));
    EXPECT_EQ(resets, 0) << "a move changes no rows";
    EXPECT_EQ(model->currentRow(), 51);

    const qint32 deletedId = store->table().currentRow().ID;
    store->DeleteCurrent();
    EXPECT_EQ(resets, 0) << "one row went";
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_EQ(model->data(model->index(51, 0)).toString(), wordAt(51));
    // The grid shows the new IDs: the row now carrying the deleted ID is current.
    const int current = model->currentRow();
    ASSERT_GE(current, 0);
    EXPECT_EQ(model->data(model->index(current, 0), EnglishTableModel::IdRole).toInt(), deletedId);

    store->DeleteAll();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->currentRow(), -1);
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
}

// A New, an edit and a delete each change one row: the model inserts, updates, moves or removes
// that row, and the new IDs after a delete are a change of IdRole, never a reset. The model
// tester checks every signal against the rows before and after.
TEST_F(EnglishTableModelTest, OneWordChangesMoveOneRowAndNeverResetTheModel)
{
    openGenerated(200);
    LogCapture log;
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(model.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    using Rows = std::vector<std::pair<int, int>>;
    // The first and last row of each rowsInserted or rowsRemoved.
    const auto rowsOf = [](const QSignalSpy& spy) {
        Rows rows;
        for (const QList<QVariant>& signal : spy)
            rows.emplace_back(signal[1].toInt(), signal[2].toInt());
        return rows;
    };

    // New: w000100a comes right after w000100.
    store->AppendRecord({"w000100a", "дума", "", 4});
    EXPECT_EQ(rowsOf(inserted), (Rows{{101, 101}}));
    EXPECT_EQ(model->rowCount(), 201);
    EXPECT_EQ(model->data(model->index(101, 0)).toString(), "w000100a");
    EXPECT_EQ(model->data(model->index(102, 0)).toString(), wordAt(101));

    // An edit that leaves the word in its place.
    store->LocateWord(wordAt(150));
    store->UpdateCurrent({wordAt(150), "друга дума", "", 7});
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model->index(151, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), model->index(151, EnglishTableModel::LevelColumn));
    EXPECT_EQ(model->data(model->index(151, EnglishTableModel::LevelColumn)).toInt(), 7);

    // An edit that moves the word: from row 20 to its new place after w000180.
    store->LocateWord(wordAt(20));
    store->UpdateCurrent({"w000180x", "", "", 1});
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved[0][1].toInt(), 20);
    EXPECT_EQ(model->data(model->index(20, 0)).toString(), wordAt(21));
    EXPECT_EQ(model->data(model->index(181, 0)).toString(), "w000180x");
    EXPECT_EQ(model->currentRow(), 181);

    // A delete: the row goes, and the IDs above the deleted one are read again.
    store->LocateWord(wordAt(50));
    const qint32 deletedId = store->table().currentRow().ID;
    changed.clear();
    store->DeleteCurrent();
    EXPECT_EQ(rowsOf(removed), (Rows{{49, 49}}));
    EXPECT_EQ(model->rowCount(), 200);
    EXPECT_EQ(model->data(model->index(49, 0)).toString(), wordAt(51));
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex(), model->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 199);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{EnglishTableModel::IdRole});
    for (int row = 0; row < model->rowCount(); row += 13) {
        const QString word = model->data(model->index(row, 0)).toString();
        EXPECT_EQ(
            model->data(model->index(row, 0), EnglishTableModel::IdRole).toInt(),
            dictionary->select("select ID from English where ENAME = ?", {word})[0][0].toInt())
            << row;
    }
    const int current = model->currentRow();
    ASSERT_GE(current, 0);
    EXPECT_EQ(model->data(model->index(current, 0), EnglishTableModel::IdRole).toInt(), deletedId);

    EXPECT_EQ(resets.size(), 0);
    EXPECT_TRUE(log.warnings().isEmpty()) << log.warnings().join('\n').toStdString();
}

// A grid scrolled far down with a word selected: an edit, a New or a delete moves only the rows
// it touches, so the grid neither jumps back to the top nor loses the selected word.
TEST_F(EnglishTableModelTest, TheViewKeepsItsScrollPositionAndSelectionAcrossOneWordChanges)
{
    openGenerated(1000);
    QTableView view;
    view.setModel(model.get());
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    view.scrollTo(model->index(700, 0), QAbstractItemView::PositionAtTop);
    view.selectRow(702);
    // The view brings its new current row wholly into sight before it is measured.
    QCoreApplication::processEvents();
    const int scrolled = view.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    const auto selectedWords = [&] {
        QStringList words;
        for (const QModelIndex& row : view.selectionModel()->selectedRows())
            words << row.data().toString();
        return words;
    };
    ASSERT_EQ(selectedWords(), QStringList{wordAt(702)});

    struct Change {
        const char* name;
        std::function<void()> run;
        // Rows coming or going above the view move the rows in it, and the selection with them.
        bool keepsScroll;
    };
    const Change changes[] = {
        {"the selected word edited",
         [&] {
             store->UpdateCurrent({wordAt(702), "нова", "", 8});
         },
         true},
        {"a word edited in the view",
         [&] {
             store->LocateWord(wordAt(703));
             store->UpdateCurrent({wordAt(703), "", "", 9});
         },
         true},
        {"a word added after the view",
         [&] {
             store->AppendRecord({"zz last", "", "", 1});
         },
         true},
        {"a word deleted after the view",
         [&] {
             store->LocateWord(wordAt(900));
             store->DeleteCurrent();
         },
         true},
        {"a word added before the view",
         [&] {
             store->AppendRecord({"a first", "", "", 1});
         },
         false},
        {"a word deleted before the view",
         [&] {
             store->LocateWord(wordAt(10));
             store->DeleteCurrent();
         },
         false},
    };
    store->LocateWord(wordAt(702));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.run();
        // The view lays itself out again later, from the event loop.
        QCoreApplication::processEvents();
        if (change.keepsScroll) {
            EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
        }
        EXPECT_GT(view.verticalScrollBar()->value(), scrolled / 2);
        EXPECT_EQ(selectedWords(), QStringList{wordAt(702)});
    }
    const int selected = view.selectionModel()->selectedRows().at(0).row();
    EXPECT_EQ(model->data(model->index(selected, EnglishTableModel::LevelColumn)).toInt(), 8);
    EXPECT_EQ(model->data(model->index(selected + 1, EnglishTableModel::LevelColumn)).toInt(), 9);
    EXPECT_EQ(model->rowCount(), 1000);
}

TEST_F(EnglishTableModelTest, ClickingARowMovesTheCursorThere)
{
    openGenerated(1000);
    int scrolls = 0;
    QObject::connect(&store->table(), &EnglishTable::afterScroll, [&] { ++scrolls; });
    for (int row : {0, 517, 999}) {
        SCOPED_TRACE(row);
        ASSERT_TRUE(model->moveCursorTo(row));
        EXPECT_EQ(store->table().currentRow().ENAME, wordAt(row));
        EXPECT_EQ(store->table().recNo(), row + 1);
        EXPECT_EQ(model->currentRow(), row);
    }
    EXPECT_EQ(scrolls, 3);
    EXPECT_FALSE(model->moveCursorTo(1000));
}

TEST_F(EnglishTableModelTest, ListsNothingOnceTheTableIsClosedOrGone)
{
    openGenerated(10);
    store->CloseDatabase();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->data(model->index(0, 0)).isValid());
    store.reset();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(model->moveCursorTo(0));
    EXPECT_EQ(model->currentRow(), -1);
}

// A grid cannot show an exception: rows the engine fails to read stay blank, and what the engine
// said goes to the log, once for as long as the same failure lasts, not once per cell painted.
TEST_F(EnglishTableModelTest, ARowTheEngineFailsToReadIsBlankAndLogged)
{
    openGenerated(300);
    ASSERT_EQ(model->data(model->index(0, 0)).toString(), wordAt(0));
    // Another program takes the table away while the grid shows it.
    ASSERT_EQ(dictionary->exec("drop table English"), QString());
    LogCapture log;
    for (int row = 100; row < 140; ++row)
        EXPECT_FALSE(model->data(model->index(row, 0)).isValid()) << row;
    ASSERT_EQ(log.warnings().size(), 1) << log.warnings().join('\n').toStdString();
    EXPECT_TRUE(log.warnings()[0].startsWith("Cannot read the words to list: no such table"))
        << log.warnings()[0].toStdString();
}
