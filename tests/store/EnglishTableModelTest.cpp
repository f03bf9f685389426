#include "store/EnglishTableModel.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/LogCapture.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QScrollBar>
#include <QTableView>
#include <functional>
#include <memory>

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

// A grid scrolled into the middle of the dictionary with a word selected: adding or deleting a
// word moves only the rows after it, so the grid neither jumps back to the top nor loses the
// selected word, wherever the change falls.
TEST_F(EnglishTableModelTest, TheViewKeepsItsScrollPositionAndSelectionAcrossAnAddAndADelete)
{
    openGenerated(200);
    QTableView view;
    view.setModel(model.get());
    view.resize(300, 200);
    view.show();
    QCoreApplication::processEvents();
    view.scrollTo(model->index(100, 0), QAbstractItemView::PositionAtTop);
    const int scrolled = view.verticalScrollBar()->value();
    ASSERT_GT(scrolled, 0);
    view.selectRow(105);
    const auto selectedWords = [&] {
        QStringList words;
        for (const QModelIndex& row : view.selectionModel()->selectedRows())
            words << row.data().toString();
        return words;
    };
    ASSERT_EQ(selectedWords(), QStringList{wordAt(105)});

    struct Change {
        const char* name;
        std::function<void()> run;
        bool keepsScroll;
    };
    const Change changes[] = {
        {"a word added after the view",
         [&] {
             store->AppendRecord({"zz last", "", "", 1});
         },
         true},
        {"a word deleted after the view",
         [&] {
             store->LocateWord(wordAt(150));
             store->DeleteCurrent();
         },
         true},
        // Rows before the view move the rows in it down by one; the selection goes with them.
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
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        change.run();
        // The view lays itself out again later, from the event loop.
        QCoreApplication::processEvents();
        if (change.keepsScroll)
            EXPECT_EQ(view.verticalScrollBar()->value(), scrolled);
        EXPECT_GT(view.verticalScrollBar()->value(), 0);
        EXPECT_EQ(selectedWords(), QStringList{wordAt(105)});
    }
    EXPECT_EQ(model->rowCount(), 200);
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
