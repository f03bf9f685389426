#include "store/EnglishTableModel.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/LogCapture.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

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
    EXPECT_GE(resets, 1);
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
    EXPECT_GE(resets, 1);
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
