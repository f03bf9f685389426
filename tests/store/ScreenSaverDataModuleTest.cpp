/*
 * Exercises TScreenSaverDataModule, the store through which both programs open a dictionary, read
 * its count and draw random words. DataModuleBothTest runs each shared behaviour once per
 * ProgramVariant. EditorDataModuleTest and SaverDataModuleTest cover where the variants differ:
 * the editor keeps the largest ID once it has found one, while the saver counts once, draws from
 * the largest ID it read when connecting, and leaves another tool's file byte for byte as it was.
 * Each test follows the same sequence: OpenDatabase collects problems into a message list instead
 * of throwing, then Connected, GetRecordCount and ReadRandomRecord report what the opening
 * achieved.
 */
#include "store/ScreenSaverDataModule.h"
#include "store/Schema.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <functional>
#include <map>

#include <sys/stat.h>

namespace
{

std::string variantName(const testing::TestParamInfo<ProgramVariant>& info)
{
    // Names each instantiation by its variant, so a failure reads as ".../Saver" or ".../Editor".
    return info.param == ProgramVariant::Saver ? "Saver" : "Editor";
}

// An ASSERT here returns only from this helper, and the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // QFile flushes and closes when it goes out of scope, so the bytes are on disk before the
    // caller reads the path.
    file.write(bytes);
}

} // namespace

// Behaviour both programs share.
class DataModuleBothTest : public TempEnvTest, public testing::WithParamInterface<ProgramVariant>
{
};

// Every TEST_P below runs twice, once as the saver and once as the editor.
INSTANTIATE_TEST_SUITE_P(Variants, DataModuleBothTest,
                         testing::Values(ProgramVariant::Saver, ProgramVariant::Editor),
                         variantName);

TEST_P(DataModuleBothTest, MissingFileGivesTheOneMessageAndNoConnection)
{
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    // The folder does not exist either, so any attempt to create the file would show up in the
    // check at the end.
    const QString missing = path("no such dir/english.mdb");
    store.OpenDatabase(missing, messages);
    // The whole text is compared, wording included, because the user sees it as it stands.
    EXPECT_EQ(messages, QStringList{"The file " + missing + " does not exists !"});
    EXPECT_FALSE(store.Connected());
    EXPECT_FALSE(QFile::exists(missing)) << "opening must not create the file";
}

TEST_P(DataModuleBothTest, FilesThatAreNoDictionaryGiveTheEngineMessage)
{
    // make builds something that is not a usable dictionary at the given path; engineWords is a
    // piece of the engine's own message, which must appear in the single message reported.
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        const char* engineWords;
    };
    const std::vector<Case> cases{
        {"directory", [](const QString& p) { QDir().mkpath(p); }, "unable to open"},
        {"fifo",
         [](const QString& p) { ASSERT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0); },
         "not a regular file"},
        {"text file",
         [](const QString& p) {
             // A real text file, Cyrillic included, repeated so the engine reads a whole file that
             // is not a database.
             writeFile(p, QByteArray("ENAME;BULG\napple;ябълка\n").repeated(80));
         },
         "not a database"},
        {"no table English",
         [](const QString& p) {
             // Schema::connect turns on WAL, so the journal is put back below before the byte
             // comparison runs.
             QSqlDatabase db = Schema::connect("other", p);
             Schema::exec(db, "create table Words (ID integer)");
             // Another program's journal, which turning on WAL would change.
             Schema::exec(db, "PRAGMA journal_mode=DELETE");
             // Close, release, then remove the name, so a later case or test can use "other"
             // again.
             db.close();
             db = QSqlDatabase();
             QSqlDatabase::removeDatabase("other");
         },
         "no such table"},
        {"empty file", [](const QString& p) { writeFile(p, QByteArray()); }, "no such table"},
        {"truncated dictionary",
         [this](const QString& p) {
             {
                 // The fixture is closed at the end of this inner block, before its file is
                 // copied.
                 DictionaryFile full(path("full.db"));
                 full.insertNumbered(3000);
             }
             QFile source(path("full.db"));
             ASSERT_TRUE(source.open(QIODevice::ReadOnly));
             QByteArray bytes = source.readAll();
             // Keeping only the first third of the bytes leaves a database header with most pages
             // gone, which the engine reports as malformed.
             bytes.truncate(bytes.size() / 3);
             writeFile(p, bytes);
         },
         "malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name).replace(' ', '_'));
        c.make(file);
        // Reads the file both before and after opening; the directory and the FIFO give an empty
        // array both times.
        const auto bytes = [&file] {
            // Only a regular file is read: opening the FIFO would wait for a writer.
            QFile in(file);
            return QFileInfo(file).isFile() && in.open(QIODevice::ReadOnly) ? in.readAll()
                                                                            : QByteArray();
        };
        const QByteArray before = bytes();
        {
            TScreenSaverDataModule store(GetParam());
            QStringList messages;
            store.OpenDatabase(file, messages);
            // Exactly one message, and not the missing-file one: the path exists, so the refusal
            // must come from the engine.
            ASSERT_EQ(messages.size(), 1);
            EXPECT_FALSE(messages[0].contains("does not exists")) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(c.engineWords)) << messages[0].toStdString();
        }
        // Nothing that is not a dictionary of ours is changed by the attempt.
        EXPECT_EQ(bytes(), before);
    }
}

TEST_P(DataModuleBothTest, RelativePathIsUsedUnchanged)
{
    DictionaryFile dictionary(path("english.mdb"));
    dictionary.insertNumbered(4);
    const QString oldDir = QDir::currentPath();
    // path("") is the temporary folder, so the bare name below is relative to it.
    ASSERT_TRUE(QDir::setCurrent(path("")));
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase("english.mdb", messages);
    // The folder is restored right after opening, so no failed check below leaves the process in
    // the temporary folder.
    QDir::setCurrent(oldDir);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(store.Connected());
    EXPECT_EQ(store.GetRecordCount(), 4);
}

TEST_P(DataModuleBothTest, RandomRecordIsUniformOverAllIds)
{
    DictionaryFile dictionary(path("three.db"));
    dictionary.insert({{1, "one", "едно", "wʌn", 1},
                       {2, "two", "две", "tuː", 2},
                       {3, "three", "три", "θriː", 3}});
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    ASSERT_TRUE(messages.isEmpty());

    std::map<QString, int> seen;
    // 6000 draws over three rows gives 2000 expected draws per word.
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        ++seen[record.English];
    }
    // All three IDs are reached; a fourth key would mean a draw found no row and kept the default
    // record.
    ASSERT_EQ(seen.size(), 3u);
    // Each word is expected 2000 times with a standard deviation of about 37; six deviations
    // either side is far beyond chance and well inside what a biased pick would produce.
    for (const auto& [word, count] : seen)
        EXPECT_NEAR(count, draws / 3, 220) << word.toStdString();
}

TEST_P(DataModuleBothTest, RecordReadsEveryColumnAndNullAsEmpty)
{
    DictionaryFile dictionary(path("nulls.db"));
    // Quotes, markup and a non-ASCII letter must come back unchanged; the Bulgarian and
    // transcription columns are Null.
    dictionary.insert({{1, "naïve \"quoted\" <b>", QVariant(), QVariant(), 12}});
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    // The record is prefilled, so a Null that left the old text in place would fail the check, and
    // an empty string is required instead.
    TEnBgRecord record{"old", "стар", "əʊld", 3};
    store.ReadRandomRecord(record);
    EXPECT_EQ(record.English, "naïve \"quoted\" <b>");
    EXPECT_EQ(record.Bulgarian, "");
    EXPECT_EQ(record.Transcription, "");
    EXPECT_EQ(record.Level, 12);
}

TEST_P(DataModuleBothTest, EmptyTableIsNoError)
{
    DictionaryFile dictionary(path("empty.db"));
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(store.Connected());
    EXPECT_EQ(store.GetRecordCount(), 0);
    // With no rows there is nothing to draw, so the prefilled record must come back untouched.
    TEnBgRecord record{"kept", "запазено", "kept", 5};
    store.ReadRandomRecord(record);
    EXPECT_EQ(record.English, "kept");
    EXPECT_EQ(record.Level, 5);
}

TEST_P(DataModuleBothTest, CloseDisconnectsAndReopenWorks)
{
    DictionaryFile dictionary(path("words.db"));
    dictionary.insertNumbered(2);
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    ASSERT_TRUE(store.Connected());
    store.CloseDatabase();
    EXPECT_FALSE(store.Connected());
    // The same list is reused, so its staying empty shows that reopening added no message.
    store.OpenDatabase(dictionary.path(), messages);
    EXPECT_TRUE(store.Connected());
    EXPECT_TRUE(messages.isEmpty());
}

// The saver reads while the editor writes: neither may fail the other.
TEST_P(DataModuleBothTest, ReaderAndWriterOnOneFileDoNotFailEachOther)
{
    DictionaryFile writer(path("shared.db"));
    writer.insertNumbered(50);
    TScreenSaverDataModule store(GetParam());
    QStringList messages;
    store.OpenDatabase(writer.path(), messages);
    ASSERT_TRUE(messages.isEmpty());

    // A write transaction left open by the other program does not stop reading...
    ASSERT_EQ(writer.exec("begin immediate"), "");
    ASSERT_EQ(writer.exec("update English set BULG = 'нова' where ID <= 50"), "");
    TEnBgRecord record;
    EXPECT_NO_THROW(store.ReadRandomRecord(record));
    EXPECT_NE(record.Bulgarian, "нова") << "uncommitted text must not be seen";
    // ...and a reader in the middle of a statement does not stop the writer's commit.
    QSqlQuery reading(QSqlDatabase::database(store.connectionName()));
    ASSERT_TRUE(reading.exec("select ID from English"));
    ASSERT_TRUE(reading.next());
    EXPECT_EQ(writer.exec("commit"), "");
    // Ending the read lets the next draw see the committed rows; all 50 rows were changed, so
    // whichever row is drawn shows the new text.
    reading.finish();
    store.ReadRandomRecord(record);
    EXPECT_EQ(record.Bulgarian, "нова");
}

// The editor's variant.

class EditorDataModuleTest : public TempEnvTest
{
};

TEST_F(EditorDataModuleTest, MaxIdIsCachedOnlyWhenTheTableHoldsRows)
{
    DictionaryFile dictionary(path("words.db"));
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    // With no rows the maximum is 0, and it is not kept: the next call asks the file again.
    EXPECT_EQ(store.GetMaxId(), 0);
    dictionary.insertNumbered(2);
    EXPECT_EQ(store.GetMaxId(), 2) << "an empty table must be asked again";
    dictionary.insert({{3, "three", "три", "θriː", 0}});
    // Row 3 is now in the file, but the 2 found by the previous call is returned unchanged.
    EXPECT_EQ(store.GetMaxId(), 2) << "a found maximum stays cached";
}

TEST_F(EditorDataModuleTest, RecordCountIsTheOpenTablesRowCountElseMaxId)
{
    DictionaryFile dictionary(path("words.db"));
    dictionary.insertNumbered(5);
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    EXPECT_TRUE(store.table().isOpen());
    EXPECT_EQ(store.GetRecordCount(), 5);
    EXPECT_EQ(store.GetMaxId(), 5);
    store.CloseDatabase();
    EXPECT_FALSE(store.table().isOpen());
    // With the table closed, the count falls back to the cached maximum of 5.
    EXPECT_EQ(store.GetRecordCount(), 5) << "the cached maximum answers once the table is closed";
}

// Dictionaries made elsewhere whose IDs are not 1..N: every pick still gives one of their words,
// and each word comes up (the editor numbers a file it may write 1..N first).
TEST_P(DataModuleBothTest, PickGivesAWordWhateverTheIds)
{
    struct Case {
        const char* name;
        std::vector<qint32> ids;
        // Made without a primary key, as another program may, so that IDs can repeat.
        bool repeatable;
    };
    const std::vector<Case> cases{
        {"rows deleted elsewhere", {1, 2, 5, 9, 10}, false},
        {"IDs from 100001", {100001, 100002, 100003, 100004}, false},
        {"one row, ID 42", {42}, false},
        {"IDs 0 and below", {-3, 0, 7}, false},
        {"IDs repeated", {1, 1, 2, 2, 3}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index in the vector, from pointer subtraction, gives every case its own file.
        const QString file = path(QStringLiteral("ids-%1.db").arg(&c - cases.data()));
        {
            DictionaryFile dictionary(file);
            // Dropping the fixture's table and recreating it without a primary key lets the same
            // ID be inserted twice.
            if (c.repeatable) {
                ASSERT_EQ(dictionary.exec("DROP TABLE English"), "");
                ASSERT_EQ(
                    dictionary.exec("CREATE TABLE English (ID INTEGER, ENAME TEXT, BULG TEXT, "
                                    "TRANS TEXT, LEVEL INTEGER)"),
                    "");
            }
            // Words w0, w1 and so on make every row's word distinct, so the number of distinct
            // words seen counts the rows reached.
            for (std::size_t i = 0; i < c.ids.size(); ++i)
                ASSERT_EQ(dictionary.exec("INSERT INTO English VALUES (?, ?, 'дума', '', 0)",
                                          {c.ids[i], QStringLiteral("w%1").arg(i)}),
                          "");
        }
        TScreenSaverDataModule store(GetParam());
        QStringList messages;
        store.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        std::map<QString, int> seen;
        for (int i = 0; i < 1000; ++i) {
            // Prefilled, so a draw that found no row shows up as "kept".
            TEnBgRecord record{"kept", "запазено", "kept", 5};
            store.ReadRandomRecord(record);
            ++seen[record.English];
        }
        EXPECT_EQ(seen.count("kept"), 0u) << "a pick found no word";
        // Where IDs repeat, the saver reaches one word of each ID by its ID; the others only
        // through a pick that misses.
        if (!c.repeatable || GetParam() == ProgramVariant::Editor) {
            // Here every row must be reached, for example 5 distinct words for the IDs {1, 2, 5,
            // 9, 10}.
            EXPECT_EQ(seen.size(), c.ids.size());
        }
    }
}

// The saver's variant.

class SaverDataModuleTest : public TempEnvTest
{
};

TEST_F(SaverDataModuleTest, CountIsTakenOnceAndMaxIdAskedEveryTime)
{
    DictionaryFile dictionary(path("words.db"));
    dictionary.insertNumbered(3);
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    EXPECT_EQ(store.GetRecordCount(), 3);
    dictionary.insert({{4, "four", "четири", "fɔː", 0}});
    // The count taken at opening stays at 3 after row 4 is added; QueryMaxId asks the file and
    // finds 4.
    EXPECT_EQ(store.GetRecordCount(), 3);
    EXPECT_EQ(store.QueryMaxId(), 4);
}

TEST_F(SaverDataModuleTest, PickDrawsFromTheMaxIdReadAtConnection)
{
    DictionaryFile dictionary(path("words.db"));
    dictionary.insertNumbered(1);
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(dictionary.path(), messages);
    // Rows added later are out of the saver's reach until it connects again.
    dictionary.insert({{2, "two", "две", "tuː", 2}});
    for (int i = 0; i < 200; ++i) {
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        // Row 2 lies above the largest ID read at connection, which was 1, so all 200 draws give
        // word1.
        ASSERT_EQ(record.English, "word1");
    }
}

TEST_F(SaverDataModuleTest, MissingTableIsReportedButTheConnectionStays)
{
    {
        // The handle dies at the end of this block, before removeDatabase below, so the name is
        // free to remove.
        QSqlDatabase db = Schema::connect("bare", path("bare.db"));
        Schema::exec(db, "create table Other (ID integer)");
    }
    QSqlDatabase::removeDatabase("bare");
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(path("bare.db"), messages);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("English")) << messages[0].toStdString();
    // The missing table is reported by name, yet the connection is kept.
    EXPECT_TRUE(store.Connected());
}

namespace
{

QByteArray bytesOf(const QString& file)
{
    QFile in(file);
    // An empty array when the file cannot be opened.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// A dictionary as another tool leaves it: the rollback journal, no WAL.
void makeForeignDictionary(const QString& file)
{
    {
        // A plain QSQLITE connection rather than Schema::connect, so the file keeps the engine's
        // default rollback journal and never switches to WAL.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "foreign");
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        Schema::createTables(db);
        Schema::exec(db, "insert into English values (1, 'apple', 'ябълка', 'æpl', 0)");
    }
    QSqlDatabase::removeDatabase("foreign");
}

} // namespace

TEST_F(SaverDataModuleTest, ReadingLeavesTheFileExactlyAsItWas)
{
    const QString file = path("foreign.db");
    makeForeignDictionary(file);
    const QByteArray before = bytesOf(file);
    {
        TScreenSaverDataModule store(ProgramVariant::Saver);
        QStringList messages;
        store.OpenDatabase(file, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        EXPECT_EQ(record.English, "apple");
    }
    EXPECT_EQ(bytesOf(file), before);
    // Hidden entries are listed too, so any journal, WAL or shared-memory file left beside the
    // dictionary would fail the check.
    EXPECT_EQ(QDir(path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"foreign.db"});
}

TEST_F(SaverDataModuleTest, DictionaryInAPlaceOnlyToBeReadShowsItsWords)
{
    const QString folder = path("shelf");
    const QString file = path("shelf/words.db");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        DictionaryFile dictionary(file);
        dictionary.insertNumbered(2);
    }
    // Gives the folder its owner's write right back at the end of the test, including after an
    // early ASSERT or skip, so the temporary folder can be cleared.
    struct RestoreRights {
        QString folder;
        ~RestoreRights()
        {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    } restore{folder};
    ASSERT_TRUE(QFile::setPermissions(file, QFile::ReadOwner));
    // Read and search rights only, so no journal or WAL file can be created beside the dictionary.
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    QFile probe(QDir(folder).filePath("probe"));
    // A user whom permissions do not bind, such as root, can still write here; the test would
    // prove nothing, so it is skipped.
    if (probe.open(QIODevice::WriteOnly)) {
        probe.remove();
        GTEST_SKIP() << "permissions do not stop this user from writing ";
    }
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(file, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
    // Both rows are counted, read from a file the saver could not write to.
    EXPECT_EQ(store.GetRecordCount(), 2);
}
