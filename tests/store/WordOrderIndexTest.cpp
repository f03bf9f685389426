// A dictionary made by another program without the index that orders the words: the editor,
// which may write, adds it when it opens the file, and says so while it works on a large one.

#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

class WordOrderIndexTest : public TempEnvTest
{
};

TEST_F(WordOrderIndexTest, EditorAddsTheMissingIndexAndSaysSoOnALargeDictionary)
{
    struct Case {
        const char* name;
        int words;
        int notices;
    };
    const std::vector<Case> cases{
        {"small", 3, 0},
        {"large", TScreenSaverDataModule::LongWorkRows, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.db").arg(c.name));
        DictionaryFile dictionary(file);
        dictionary.insertSeries(c.words, "'w' || x");
        ASSERT_EQ(dictionary.exec("DROP INDEX EnglishEName"), "");
        const auto sorts = [&] {
            // A read first, so that this connection sees the schema as the file now holds it.
            dictionary.select("SELECT count(*) FROM sqlite_master");
            for (const QVariantList& step : dictionary.select(
                     "EXPLAIN QUERY PLAN SELECT ID FROM English ORDER BY ENAME COLLATE NOCASE, ID"))
                if (step[3].toString().contains("TEMP B-TREE"))
                    return true;
            return false;
        };
        ASSERT_TRUE(sorts());

        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList notices;
        store.setLongWorkNotice([&](const QString& text) -> std::shared_ptr<void> {
            notices.append(text);
            return nullptr;
        });
        QStringList messages;
        store.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(notices.size(), c.notices);
        EXPECT_FALSE(sorts()) << "the file has no index for the word order";
        EXPECT_EQ(dictionary.select("PRAGMA integrity_check"), (std::vector<QVariantList>{{"ok"}}));
        EXPECT_EQ(store.table().rowCount(), c.words);
        EXPECT_EQ(store.table().currentRow().ENAME, "w1");
    }
}

// Words that compare equal stand in the order of their IDs, in the programs' own table (ID the
// rowid) and in another program's table whose ID is a column of its own, its rows added out of
// ID order, which gets the index on opening. A delete in the middle keeps the IDs 1..N and the
// order.
TEST_F(WordOrderIndexTest, EqualWordsFollowTheirIdsAndADeleteKeepsTheOrder)
{
    struct Case {
        const char* name;
        const char* table; // made by hand when set; else by the programs
    };
    const std::vector<Case> cases{
        {"ours", nullptr},
        {"ID not the rowid",
         "CREATE TABLE English (ID INTEGER NOT NULL, ENAME TEXT, BULG TEXT, TRANS TEXT, "
         "LEVEL INTEGER)"},
    };
    // ID, word; each row's Bulgarian names it. Added in this order, which is not the IDs'.
    const std::vector<std::pair<int, QString>> rows{{5, "APPLE"}, {1, "pear"}, {3, "apple"},
                                                    {2, "Apple"}, {7, "Axe"},  {4, "banana"},
                                                    {6, "apple"}};
    const QStringList ordered{"2", "3", "5", "6", "7", "4", "1"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.db").arg(c.name).replace(' ', '-'));
        {
            QSqlDatabase db = Schema::connect(QStringLiteral("maker"), file);
            if (c.table)
                Schema::exec(db, QString::fromLatin1(c.table));
            else
                Schema::createTables(db);
            for (const auto& [id, word] : rows) {
                QSqlQuery query(db);
                Schema::run(query,
                            QStringLiteral("INSERT INTO English (ID, ENAME, BULG, TRANS, LEVEL) "
                                           "VALUES (?, ?, ?, '', 0)"),
                            {id, word, QString::number(id)});
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("maker"));

        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList messages;
        store.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EnglishTable& table = store.table();
        const auto walk = [&] {
            QStringList names;
            for (table.first(); !table.eof(); table.next())
                names << table.currentRow().BULG;
            return names;
        };
        ASSERT_EQ(walk(), ordered);

        // The fourth word, ID 6: the IDs above it go one down.
        ASSERT_TRUE(table.locateId(6));
        store.DeleteCurrent();
        QStringList remaining = ordered;
        remaining.removeAll(QStringLiteral("6"));
        EXPECT_EQ(walk(), remaining);
        store.CloseDatabase();
        {
            QSqlDatabase db = Schema::connect(QStringLiteral("checker"), file);
            QSqlQuery query(db);
            Schema::run(query, QStringLiteral("SELECT ID, BULG FROM English ORDER BY ID"));
            int expected = 0;
            while (query.next()) {
                const int was = query.value(1).toInt();
                EXPECT_EQ(query.value(0).toInt(), ++expected) << "the word of ID " << was;
                EXPECT_EQ(query.value(0).toInt(), was > 6 ? was - 1 : was);
            }
            EXPECT_EQ(expected, 6);
            query.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("checker"));
    }
}
