/*
 * Tests the rules the dictionary file keeps by itself: which rows its columns accept, unique IDs,
 * a case-blind word order served by the EnglishEName index, the WAL journal that Schema::connect
 * turns on, and when Schema::undo logs a failed undo. Each test builds a DictionaryFile in the
 * test's temporary folder. Where a test opens its own named connection through Schema::connect, it
 * runs its queries in an inner block so the QSqlQuery is gone first. It then closes the
 * connection, drops the handle and removes the name, because Qt keeps a named connection until
 * removeDatabase is called.
 */
#include "store/Schema.h"
#include "store/StoreError.h"
#include "tests/LogCapture.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QSqlError>
#include <QSqlQuery>

class SchemaTest : public TempEnvTest
{
};

// The file itself refuses what the columns cannot hold, whoever writes it.
TEST_F(SchemaTest, TableRefusesRowsOutsideTheColumns)
{
    // One row to insert and whether the file must take it; QVariant lets a case pass Null, digits
    // as text, a fraction or raw bytes where the column expects something else.
    struct Case {
        const char* name;
        QVariant english, bulgarian, transcription, level;
        bool accepted;
    };
    // Thirty copies of one non-ASCII letter; the case is accepted while "English 31" is refused,
    // so the English width counts characters, not UTF-8 bytes.
    const QString cyrillic30 = QString(30, QChar(0x0436));
    const std::vector<Case> cases{
        {"all widths full", QString(30, 'e'), QString(255, 'b'), QString(30, 't'), 9, true},
        {"30 Cyrillic letters", cyrillic30, "", "", 0, true},
        {"Nulls", QVariant(), QVariant(), QVariant(), QVariant(), true},
        {"level 12", "w", "", "", 12, true},
        {"level 65535", "w", "", "", 65535, true},
        {"level as a numeric text", "w", "", "", "7", true},
        {"English 31", QString(31, 'e'), "", "", 0, false},
        {"Bulgarian 256", "w", QString(256, 'b'), "", 0, false},
        {"transcription 31", "w", "", QString(31, 't'), 0, false},
        {"level -1", "w", "", "", -1, false},
        {"level 65536", "w", "", "", 65536, false},
        {"level text", "w", "", "", "high", false},
        {"level fraction", "w", "", "", 1.5, false},
        {"English blob", QByteArray("\x01\x02", 2), "", "", 0, false},
    };
    // All cases write to one file, and accepted rows stay in it.
    DictionaryFile dictionary(path("schema.db"));
    int id = 0;
    // Pre-incrementing the ID gives every case a fresh key, so a refusal can only come from the
    // column being checked and never from colliding with an earlier accepted row.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString error =
            dictionary.exec("insert into English (ID, ENAME, BULG, TRANS, LEVEL) "
                            "values (?, ?, ?, ?, ?)",
                            {++id, c.english, c.bulgarian, c.transcription, c.level});
        // exec returns the engine's error text, which is empty when the row was stored; on a
        // mismatch the text is printed.
        EXPECT_EQ(error.isEmpty(), c.accepted) << error.toStdString();
    }
}

TEST_F(SchemaTest, IdIsUnique)
{
    DictionaryFile dictionary(path("ids.db"));
    dictionary.insert({{1, "a", "", "", 0}});
    // A second row with ID 1: any error text passes, and only an empty result (the row stored)
    // fails.
    EXPECT_NE(dictionary.exec("insert into English (ID, ENAME) values (1, 'b')"), "");
}

TEST_F(SchemaTest, WordOrderIgnoresCaseAndUsesTheIndex)
{
    DictionaryFile dictionary(path("order.db"));
    // "Axe" lands between "apple" and "banana" only when case is ignored; a byte order would put
    // it first.
    dictionary.insert({{1, "banana", "", "", 0}, {2, "Axe", "", "", 0}, {3, "apple", "", "", 0}});
    QSqlDatabase db = Schema::connect("order", dictionary.path());
    {
        QSqlQuery query(db);
        Schema::run(query, "select ENAME from English order by ENAME collate nocase");
        QStringList words;
        while (query.next())
            words << query.value(0).toString();
        EXPECT_EQ(words, (QStringList{"apple", "Axe", "banana"}));

        // Each plan row describes one step, and column 3 holds its text; naming the index shows
        // that the order is read from it rather than sorted.
        Schema::run(query, "explain query plan select ENAME from English "
                           "order by ENAME collate nocase");
        QString plan;
        while (query.next())
            plan += query.value(3).toString();
        EXPECT_TRUE(plan.contains("EnglishEName")) << plan.toStdString();
    }
    // Close, release the handle, then remove the name; removing a name whose handle is still alive
    // leaves the connection in use.
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("order");
}

TEST_F(SchemaTest, ConnectSetsWriteAheadJournal)
{
    DictionaryFile dictionary(path("wal.db"));
    QSqlDatabase db = Schema::connect("wal", dictionary.path());
    {
        QSqlQuery query(db);
        Schema::run(query, "pragma journal_mode");
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), "wal");
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("wal");
}

// Undoing runs where an error is already on its way to the user and a second cannot be thrown:
// an undo that fails and leaves the change open goes to the log; one the engine made needless by
// ending the transaction itself (as on a full disk) is no failure.
TEST_F(SchemaTest, AnUndoThatFailsIsLoggedUnlessTheEngineHadUndoneTheChangeItself)
{
    struct Case {
        const char* name;
        QStringList before;
        QString undo;
        QString logged;
        bool refused = false; // the engine refuses the last statement before the undo
    };
    const std::vector<Case> cases{
        {"open change",
         {"begin immediate", "insert into English (ID, ENAME) values (1, 'a')"},
         "rollback",
         ""},
        {"savepoint",
         {"savepoint step", "insert into English (ID, ENAME) values (1, 'a')"},
         "rollback to step",
         ""},
        {"no savepoint of that name, change still open",
         {"begin immediate", "insert into English (ID, ENAME) values (1, 'a')"},
         "rollback to step",
         "Could not undo an unfinished change to the dictionary (rollback to step): "
         "no such savepoint: step"},
        // The file may not grow: the engine ends the transaction itself.
        {"disk full",
         {"pragma max_page_count = 1", "begin immediate",
          "with recursive n(x) as (select 1 union all select x + 1 from n where x < 1000) "
          "insert into English (ID, ENAME, BULG) select x, 'w' || x, printf('%255d', x) from n"},
         "rollback",
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, so a change still open or half undone cannot reach the next
        // case.
        const QString file = path(QString::fromLatin1(c.name) + ".db");
        DictionaryFile dictionary(file);
        QSqlDatabase db = Schema::connect("undo", file);
        {
            QSqlQuery query(db);
            // done keeps only the result of the last statement: the "disk full" case expects just
            // its final insert to be refused, with the statements before it succeeding.
            bool done = true;
            for (const QString& statement : c.before)
                done = query.exec(statement);
            ASSERT_EQ(done, !c.refused) << query.lastError().text().toStdString();
            // The log is captured only from here, so only warnings from the undo itself are
            // compared.
            LogCapture log;
            Schema::undo(db, c.undo);
            EXPECT_EQ(log.warnings().join('\n'), c.logged);
            // The connection sees its own change for as long as it is open.
            Schema::run(query, "select count(*) from English");
            ASSERT_TRUE(query.next());
            // When the undo failed, the row with ID 1 is still in the open change and this
            // connection counts it: for "no such savepoint", begin immediate stays open, so the
            // count is 1. In every other case the count is 0.
            EXPECT_EQ(query.value(0).toInt(), c.logged.isEmpty() ? 0 : 1);
        }
        // The same connection name is reused in every case, so it must be removed before the next
        // case adds it again.
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("undo");
    }
}
