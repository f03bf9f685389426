// The editor's changes while another program writes the same dictionary, deletes it or puts
// another file in its place.

#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

const std::vector<FixtureRow> FiveRows{
    {1, "delta", "делта", "ˈdɛltə", 1},    {2, "alpha", "алфа", "ˈælfə", 2},
    {3, "echo", "ехо", "ˈɛkəʊ", 3},        {4, "bravo", "браво", "ˈbrɑːvəʊ", 4},
    {5, "charlie", "чарли", "ˈtʃɑːli", 5},
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class OtherWriterTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        dictionary = std::make_unique<DictionaryFile>(path("words.db"));
        dictionary->insert(FiveRows);
        store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        store->OpenDatabase(dictionary->path(), messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }
    void TearDown() override
    {
        store.reset();
        dictionary.reset();
        TempEnvTest::TearDown();
    }
    EnglishTable& table() { return store->table(); }

    // Every row in ID order, every column, so that any change shows.
    std::vector<QVariantList> rows()
    {
        return dictionary->select("select ID, ENAME, BULG, TRANS, LEVEL from English order by ID");
    }
    void expectSoundAndNumberedOneToN()
    {
        EXPECT_EQ(dictionary->select("PRAGMA integrity_check"),
                  (std::vector<QVariantList>{{"ok"}}));
        const auto r =
            dictionary->select("select Count(*), Count(distinct ID), "
                               "coalesce(Min(ID), 1), coalesce(Max(ID), 0) from English");
        EXPECT_EQ(r[0][0], r[0][1]) << "IDs repeat";
        EXPECT_EQ(r[0][2].toInt(), 1);
        EXPECT_EQ(r[0][3], r[0][0]);
    }

    std::unique_ptr<DictionaryFile> dictionary;
    std::unique_ptr<TScreenSaverDataModule> store;
};

// The tool, a second process, adds words between two of the editor's New: the second New takes
// the ID after the tool's words, and the editor lists them.
TEST_F(OtherWriterTest, NewAfterAnotherProgramAddedWordsTakesTheNextFreeId)
{
    store->AppendRecord({"foxtrot", "фокстрот", "", 0});
    ASSERT_EQ(store->cachedMaxId(), 6);

    const QString source = path("more.tsv");
    {
        QFile file(source);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("English\tTranscription\tBulgarian\tLevel\n"
                   "golf\t\tголф\t0\nhotel\t\tхотел\t0\n");
    }
    QProcess tool;
    tool.start(QStringLiteral(LUMO_VOCAB_TOOL),
               {QStringLiteral("import"), dictionary->path(), source});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    store->AppendRecord({"india", "индия", "", 0});
    EXPECT_EQ(table().currentRow().ID, 9);
    EXPECT_EQ(table().currentRow().ENAME, "india");
    EXPECT_EQ(store->cachedMaxId(), 9);
    EXPECT_EQ(table().rowCount(), 9) << "the tool's words are listed too";
    EXPECT_EQ(rows().size(), 9u);
    expectSoundAndNumberedOneToN();
}

// An edit or a delete of a row that another program changed since the editor read it stores
// nothing, says so, and shows the file afresh.
TEST_F(OtherWriterTest, EditOrDeleteOfARowAnotherProgramChangedStoresNothing)
{
    struct Case {
        const char* name;
        qint32 shownId;
        // What the other program does, on its own connection.
        std::vector<const char*> statements;
    };
    const std::vector<Case> cases{
        {"renumbered after a delete",
         3,
         {"delete from English where ID = 1", "update English set ID = ID - 1 where ID > 1"}},
        {"translation changed", 3, {"update English set BULG = 'ехото' where ID = 3"}},
        {"level changed", 3, {"update English set LEVEL = 8 where ID = 3"}},
        {"word deleted", 5, {"delete from English where ID = 5"}},
        {"word replaced under its ID",
         2,
         {"delete from English where ID = 2",
          "insert into English values (2, 'alpha', 'алфа', 'ˈælfə', 9)"}},
    };
    using Change = std::function<void(TScreenSaverDataModule&)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"Redact",
         [](TScreenSaverDataModule& s) {
             s.UpdateCurrent({"zulu", "зулу", "", 1});
         }},
        {"Delete", [](TScreenSaverDataModule& s) { s.DeleteCurrent(); }},
    };
    for (const Case& c : cases) {
        for (const auto& [changeName, change] : changes) {
            SCOPED_TRACE(std::string(c.name) + ", " + changeName);
            ASSERT_EQ(dictionary->exec("delete from English"), "");
            dictionary->insert(FiveRows);
            table().refresh();
            ASSERT_TRUE(table().locateId(c.shownId));
            for (const char* statement : c.statements)
                ASSERT_EQ(dictionary->exec(statement), "") << statement;
            const std::vector<QVariantList> before = rows();

            try {
                change(*store);
                ADD_FAILURE() << "the change went through";
            } catch (const StoreError& error) {
                EXPECT_EQ(error.message(), TScreenSaverDataModule::ChangedElsewhereMessage());
            }
            EXPECT_EQ(rows(), before);
            expectSoundAndNumberedOneToN();
            // Shown afresh: the count and the row under the cursor are the file's.
            EXPECT_EQ(table().rowCount(), int(before.size()));
            EXPECT_EQ(table().state(), EnglishTable::State::Browse);
            EXPECT_TRUE(table().currentRowUnchanged());
        }
    }
}

// Another program's change elsewhere in the file does not stop an edit of an untouched row.
TEST_F(OtherWriterTest, ChangeOfAnotherRowLetsTheEditThroughAndIsShown)
{
    ASSERT_TRUE(table().locateId(3));
    ASSERT_EQ(dictionary->exec("insert into English values (6, 'foxtrot', 'фокстрот', '', 0)"), "");
    store->UpdateCurrent({"echoes", "ехота", "", 4});
    EXPECT_EQ(rows()[2], (QVariantList{3, "echoes", "ехота", "", 4}));
    EXPECT_EQ(table().rowCount(), 6);
    store->DeleteCurrent();
    EXPECT_EQ(rows().size(), 5u);
    EXPECT_EQ(rows()[4][1], "foxtrot");
    EXPECT_EQ(table().rowCount(), 5);
    expectSoundAndNumberedOneToN();
}

// A file made by another program without the primary key may come to hold one ID twice while the
// editor runs (the editor numbers it 1..N when it opens it): an edit or a delete of either row
// would hit both.
TEST_F(OtherWriterTest, RowWhoseIdIsNotUniqueIsNeitherEditedNorDeleted)
{
    const QString file = path("foreign.db");
    {
        DictionaryFile maker(file);
        ASSERT_EQ(maker.exec("drop table English"), "");
        ASSERT_EQ(maker.exec("create table English (ID integer, ENAME text, BULG text, "
                             "TRANS text, LEVEL integer)"),
                  "");
        ASSERT_EQ(maker.exec("create index EnglishEName on English (ENAME collate nocase, ID)"),
                  "");
        ASSERT_EQ(maker.exec("insert into English values (1, 'apple', 'ябълка', '', 0), "
                             "(2, 'berry', 'зрънце', '', 0), (3, 'cherry', 'череша', '', 0)"),
                  "");
    }
    TScreenSaverDataModule foreign(ProgramVariant::Editor);
    QStringList messages;
    foreign.OpenDatabase(file, messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QSqlDatabase other = Schema::connect(QStringLiteral("other"), file);
    Schema::exec(other, QStringLiteral("update English set ID = 2 where ENAME = 'cherry'"));
    const auto allRows = [&] {
        QSqlQuery query(other);
        Schema::run(query, QStringLiteral("select * from English order by rowid"));
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString() + ' ' + query.value(1).toString() + ' ' +
                        query.value(2).toString();
        return rows;
    };
    ASSERT_TRUE(foreign.table().locateId(2));
    const QStringList before = allRows();
    EXPECT_THROW(foreign.UpdateCurrent({"zulu", "", "", 0}), StoreError);
    EXPECT_THROW(foreign.DeleteCurrent(), StoreError);
    foreign.CloseDatabase();
    EXPECT_EQ(allRows(), before);
    other.close();
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
}

// The file deleted, moved away or replaced while the editor runs: a change would go into a file
// that no longer has the name, so none is stored, and the file now at the path is left alone.
TEST_F(OtherWriterTest, ChangeAfterTheFileWasDeletedOrReplacedIsRefused)
{
    const QString file = dictionary->path();
    using Change = std::function<void(TScreenSaverDataModule&)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"New",
         [](TScreenSaverDataModule& s) {
             s.AppendRecord({"zulu", "зулу", "", 1});
         }},
        {"Redact",
         [](TScreenSaverDataModule& s) {
             s.UpdateCurrent({"zulu", "зулу", "", 1});
         }},
        {"Delete", [](TScreenSaverDataModule& s) { s.DeleteCurrent(); }},
        {"Delete All", [](TScreenSaverDataModule& s) { s.DeleteAll(); }},
    };
    const std::vector<std::pair<const char*, std::function<void()>>> fates{
        {"deleted", [&] { ASSERT_TRUE(QFile::remove(file)); }},
        {"moved away", [&] { ASSERT_TRUE(QFile::rename(file, path("elsewhere.db"))); }},
        {"replaced by a copy",
         [&] {
             ASSERT_TRUE(QFile::copy(file, path("copy.db")));
             ASSERT_EQ(::rename(QFile::encodeName(path("copy.db")).constData(),
                                QFile::encodeName(file).constData()),
                       0);
         }},
    };
    for (const auto& [fateName, fate] : fates) {
        for (const auto& [changeName, change] : changes) {
            SCOPED_TRACE(std::string(fateName) + ", " + changeName);
            store.reset();
            dictionary.reset();
            QFile::remove(file);
            QFile::remove(path("elsewhere.db"));
            dictionary = std::make_unique<DictionaryFile>(file);
            dictionary->insert(FiveRows);
            store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
            QStringList messages;
            store->OpenDatabase(file, messages);
            ASSERT_TRUE(messages.isEmpty());
            ASSERT_TRUE(table().locateId(3));
            fate();
            const QByteArray atPath = bytesOf(file);

            try {
                change(*store);
                ADD_FAILURE() << "the change went through";
            } catch (const StoreError& error) {
                EXPECT_TRUE(error.message().contains("is no longer the dictionary that is open"))
                    << error.message().toStdString();
                EXPECT_TRUE(error.message().contains(file)) << error.message().toStdString();
            }
            EXPECT_EQ(bytesOf(file), atPath);
            // The open file holds all it held: the cursor still lists every word.
            EXPECT_EQ(table().rowCount(), 5);
        }
    }
}
