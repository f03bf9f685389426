/*
 * Runs the lumo-vocab tool as a child process against dictionaries on a PostgreSQL server, then
 * checks its exit codes, its exact output and the rows it leaves behind. Each test asks the server
 * fixture for a fresh database URI and drives create, copy, show, export and import on it. It then
 * reads rows back through DictionaryFile to compare them with a local file. SetUp hands the
 * fixture to LUMO_REQUIRE_POSTGRES before any test body uses it.
 */
#include "store/Schema.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"
#include "tests/store/RequirePostgres.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// Result of one tool run. exitCode keeps -1 when the process timed out or did not exit normally,
// so an exit-code check fails instead of matching.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran lumoVocab(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(LUMO_VOCAB_TOOL), arguments);
    Ran ran;
    // After two minutes without an end the run counts as failed, and its output stays empty.
    if (!process.waitForFinished(120000))
        return ran;
    // A crash maps to -1, so it can never be read as a success code.
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Output is decoded as UTF-8, so Cyrillic words and file names compare exactly with the
    // expected QStrings.
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// Every word as the tool keeps it, in ID order.
std::vector<QVariantList> words(DictionaryFile& dictionary)
{
    // All five columns in ID order make the result comparable across dictionaries: two equal lists
    // mean the same words with the same IDs, texts and levels.
    return dictionary.select(
        QStringLiteral("select ID, ENAME, TRANS, BULG, LEVEL from English order by ID"));
}

// These words stress a copy: a translation with a line break and a Cyrillic English field. They
// also include text full of quotes and a semicolon that must travel as data, empty transcriptions,
// and levels from 0 up to 65535.
const std::vector<FixtureRow> Words{
    {1, "apple", "ябълка\nплод", "ˈæpl", 3},
    {2, "Жаба", "жаба", "", 0},
    {3, "it's \"q\"; drop table x", "кавички", "", 65535},
    {4, "Zebra", "зебра", "ˈziːbrə", 9},
};

} // namespace

class ServerCommandTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        // This runs after the base SetUp, so the temporary environment exists first. server is
        // handed to the macro, and the tests call newDatabase() on it.
        LUMO_REQUIRE_POSTGRES(server);
    }

    PostgresServer* server = nullptr;
};

// create makes the table and its word-order index on the server, once.
TEST_F(ServerCommandTest, CreateMakesTheTableAndItsIndexOnce)
{
    // Each test takes a new database of its own, so runs never see each other's tables.
    const QString uri = server->newDatabase();
    const Ran created = lumoVocab({QStringLiteral("create"), uri});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_EQ(created.out, QStringLiteral("created %1\n").arg(uri));
    {
        // The connection lives in its own scope so it is gone before removeDatabase, which Qt
        // expects of a connection no longer in use.
        QSqlDatabase db = Schema::connect(QStringLiteral("check"), uri);
        EXPECT_TRUE(Schema::holdsTable(db));
        EXPECT_TRUE(Schema::hasWordOrderIndex(db));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));

    // A second create on the same URI must fail with exit code 1 and name the URI.
    const Ran again = lumoVocab({QStringLiteral("create"), uri});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, QStringLiteral("%1: already exists\n").arg(uri));
}

// A dictionary goes from a file to a server and back whole: every field of every word, the
// count printed, and show, export and import work on the server's dictionary as on a file.
TEST_F(ServerCommandTest, CopyTakesADictionaryToAServerAndBackWhole)
{
    DictionaryFile source(path("source.db"));
    source.insert(Words);
    const QString uri = server->newDatabase();

    const Ran there = lumoVocab({QStringLiteral("copy"), source.path(), uri});
    ASSERT_EQ(there.exitCode, 0) << there.err.toStdString();
    EXPECT_EQ(there.out, QStringLiteral("copied: 4 words from %1 to %2\n").arg(source.path(), uri));
    DictionaryFile onServer(uri);
    // The server copy must match the source row for row, IDs included.
    EXPECT_EQ(words(onServer), words(source));

    const Ran shown = lumoVocab({QStringLiteral("show"), uri, QStringLiteral("0")});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_EQ(shown.out, QStringLiteral("%1: 4 words\n").arg(uri));

    // Copying back to a new file proves that the way from server to file keeps every field too.
    const Ran back = lumoVocab({QStringLiteral("copy"), uri, path("back.db")});
    ASSERT_EQ(back.exitCode, 0) << back.err.toStdString();
    DictionaryFile returned(path("back.db"));
    EXPECT_EQ(words(returned), words(source));

    const Ran exported = lumoVocab({QStringLiteral("export"), uri, path("words.tsv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // Importing the just-exported file into the same dictionary appends the four words again, so
    // the table ends with eight rows.
    const Ran imported = lumoVocab({QStringLiteral("import"), uri, path("words.tsv")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_TRUE(imported.out.contains(QLatin1String("imported: 4\n")))
        << imported.out.toStdString();
    const auto doubled = words(onServer);
    ASSERT_EQ(doubled.size(), 8u);
    for (size_t i = 0; i < 4; ++i) {
        // Appended words take IDs after the highest, so the copy of row i gets i + 5; for example,
        // ID 1 is copied as ID 5. Every column after the ID equals the original's.
        EXPECT_EQ(doubled[i + 4][0].toInt(), int(i) + 5);
        EXPECT_EQ(doubled[i + 4].mid(1), doubled[i].mid(1));
    }
}

// A copy never mixes two dictionaries: a target that holds words, or a file that is there, is
// refused and left as it was.
TEST_F(ServerCommandTest, CopyRefusesATargetThatHoldsWords)
{
    DictionaryFile source(path("source.db"));
    source.insert(Words);
    const QString uri = server->newDatabase();
    DictionaryFile onServer(uri);
    // The target already holds one word under ID 1, and that is what makes the copy refuse it.
    onServer.insert({{1, "kept", "запазена", "", 1}});

    const Ran refused = lumoVocab({QStringLiteral("copy"), source.path(), uri});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QLatin1String("already holds words")))
        << refused.err.toStdString();
    // The refused copy added nothing: only the word inserted above is there.
    EXPECT_EQ(words(onServer).size(), 1u);

    // Copying the other way, onto the existing source file, is refused as well, and the file keeps
    // all its words.
    const Ran onAFile = lumoVocab({QStringLiteral("copy"), uri, source.path()});
    EXPECT_EQ(onAFile.exitCode, 1);
    EXPECT_EQ(onAFile.err, QStringLiteral("%1: already exists\n").arg(source.path()));
    EXPECT_EQ(words(source).size(), Words.size());
}
