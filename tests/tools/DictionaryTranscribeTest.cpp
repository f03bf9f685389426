/*
 * Checks transcribeDictionary, which fills the TRANS column of a SQLite dictionary's English table
 * by calling a transcriber on each ENAME and cuts results to the column width. Each test starts
 * from a fixture file in a temporary directory holding five rows. Options choose between every row
 * and only those without a transcription, and take a progress callback. Counts report rows
 * written, words left without a transcription, and cut results. The tests also cover failures that
 * must leave the file unchanged, the command-line tool built on it, and files whose IDs do not
 * identify rows.
 */
#include "tools/DictionaryTranscribe.h"

#include "speech/SpeechEngine.h"
#include "speech/SpeechError.h"
#include "store/Schema.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"
#include "tools/ColumnFit.h"
#include "tools/VocabError.h"

#include <QDir>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <gtest/gtest.h>
#include <optional>

namespace
{

// Without a transcription, with one typed, Null, not Latin, longer than the column once
// transcribed.
const std::vector<FixtureRow> Rows{
    {1, QStringLiteral("house"), QStringLiteral("къща"), QStringLiteral(""), 0},
    {2, QStringLiteral("thought"), QStringLiteral("мисъл"), QStringLiteral("θɔːt (typed)"), 1},
    {3, QStringLiteral("through"), QStringLiteral("през"), QVariant(), 2},
    {4, QStringLiteral("къща"), QStringLiteral("house"), QStringLiteral(""), 3},
    {5, QStringLiteral("floccinaucinihilipilifications"), QStringLiteral("x"), QStringLiteral(""),
     4},
};

} // namespace

class DictionaryTranscribeTest : public TempEnvTest
{
protected:
    // The base SetUp must run first, because path() resolves inside the temporary directory it
    // prepares.
    void SetUp() override
    {
        TempEnvTest::SetUp();
        file = std::make_unique<DictionaryFile>(path(u"words.db"_qs));
        file->insert(Rows);
    }
    // The dictionary is released before the base class tears down the temporary environment that
    // holds its file.
    void TearDown() override
    {
        file.reset();
        TempEnvTest::TearDown();
    }

    // A whole-table snapshot ordered by ID, so two snapshots compare row by row.
    std::vector<QVariantList> all()
    {
        return file->select(u"SELECT ID, ENAME, BULG, TRANS, LEVEL FROM English ORDER BY ID"_qs);
    }
    // A NULL TRANS converts to an empty QString here.
    QString transcriptionOf(int id)
    {
        return file->select(u"SELECT TRANS FROM English WHERE ID = ?"_qs, {id})
            .at(0)
            .at(0)
            .toString();
    }
    // What the tool is expected to store: the engine's own result cut with ColumnFit to the column
    // width. This is how row 5's long word is checked.
    QString expectedFor(const QString& word)
    {
        return ColumnFit::cutToWidth(engine.transcription(word), Schema::TranscriptionWidth);
    }
    // The lambda captures this, so it must not outlive the fixture.
    std::function<QString(const QString&)> transcriber()
    {
        return [this](const QString& word) { return engine.transcription(word); };
    }

    std::unique_ptr<DictionaryFile> file;
    SpeechEngine engine;
};

TEST_F(DictionaryTranscribeTest, FillsTheWordsWithoutATranscriptionOrAllOfThem)
{
    // One run: whether all rows are redone, the expected count written, and what row 2 must hold
    // afterwards.
    struct Case {
        bool all;
        qint64 transcribed;
        QString thought;
    };
    // Without --all, rows 1, 3 and 5 are written: 4 is not Latin and 2 already has one. With
    // --all, row 2 is added, giving 4. Row 4 is always the one left without a transcription, and
    // row 5 the one cut.
    for (const Case& c : {Case{false, 3, u"θɔːt (typed)"_qs}, Case{true, 4, QString()}}) {
        SCOPED_TRACE(c.all ? "--all" : "empty only");
        // The table is reset each time, because the first run fills the empty rows. Row 3 is made
        // NULL so that NULL is treated as missing.
        file->exec(u"UPDATE English SET TRANS = '' WHERE ID <> 2"_qs);
        file->exec(u"UPDATE English SET TRANS = NULL WHERE ID = 3"_qs);
        file->exec(u"UPDATE English SET TRANS = 'θɔːt (typed)' WHERE ID = 2"_qs);
        std::vector<int> progress;
        const TranscribeCounts counts = transcribeDictionary(
            file->path(), transcriber(),
            {.all = c.all, .progress = [&progress](int percent) { progress.push_back(percent); }});
        EXPECT_EQ(counts.transcribed, c.transcribed);
        EXPECT_EQ(counts.withoutOne, 1);
        EXPECT_EQ(counts.cut, 1);
        EXPECT_TRUE(progress.empty()) << "a handful of words needs no progress";

        EXPECT_EQ(transcriptionOf(1), expectedFor(u"house"_qs));
        EXPECT_EQ(transcriptionOf(2), c.all ? expectedFor(u"thought"_qs) : c.thought);
        EXPECT_EQ(transcriptionOf(3), expectedFor(u"through"_qs));
        EXPECT_EQ(transcriptionOf(4), QString()) << "not Latin: left as it was";
        const QString cut = transcriptionOf(5);
        EXPECT_EQ(cut.size(), Schema::TranscriptionWidth);
        EXPECT_EQ(cut, expectedFor(u"floccinaucinihilipilifications"_qs));
        EXPECT_FALSE(transcriptionOf(1).isEmpty());
    }
}

TEST_F(DictionaryTranscribeTest, AFailureLeavesTheDictionaryAsItWas)
{
    // The engine points at an empty directory, so every transcription it tries fails.
    // EXPECT_ANY_THROW accepts whatever that failure surfaces as.
    QDir(path(QString())).mkpath(u"no-voices"_qs);
    SpeechEngine broken(path(u"no-voices"_qs));
    struct Case {
        const char* name;
        std::function<QString(const QString&)> transcribe;
        // A trigger that makes the file refuse one of the rows.
        std::optional<QString> refusal;
    };
    // The trigger aborts the update of row 3, so a failure partway through must also undo any row
    // already written.
    const std::vector<Case> cases{
        {"the file refuses the third word", transcriber(),
         u"CREATE TRIGGER refuse BEFORE UPDATE ON English WHEN NEW.ID = 3 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END"_qs},
        {"the engine has no data",
         [&broken](const QString& word) { return broken.transcription(word); }, std::nullopt},
    };
    const std::vector<QVariantList> before = all();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.refusal) {
            // exec returns an empty string when the statement succeeds.
            ASSERT_EQ(file->exec(*c.refusal), QString());
        }
        EXPECT_ANY_THROW(
            transcribeDictionary(file->path(), c.transcribe, {.all = true, .progress = {}}));
        EXPECT_EQ(all(), before);
        // Dropped so the engine case runs without the trigger; it is created again below.
        file->exec(u"DROP TRIGGER IF EXISTS refuse"_qs);
    }
    // Refused by the file: the reason names the dictionary and the word.
    file->exec(*cases[0].refusal);
    // The default options still reach row 3, because its NULL TRANS counts as missing. The error
    // must name the file and the refused row's word.
    try {
        transcribeDictionary(file->path(), transcriber());
        ADD_FAILURE() << "no error";
    } catch (const VocabError& error) {
        EXPECT_EQ(error.file(), file->path());
        EXPECT_TRUE(error.message().contains(u"through"_qs)) << error.text().toStdString();
    }
}

// With 2500 rows, progress is reported once per tenth, from 10 to 100 percent, never in between.
TEST_F(DictionaryTranscribeTest, ALargeDictionaryReportsItsProgressInTens)
{
    file->exec(u"DELETE FROM English"_qs);
    file->insertSeries(2500, u"'word'"_qs);
    file->exec(u"UPDATE English SET TRANS = ''"_qs);
    std::vector<int> progress;
    const TranscribeCounts counts = transcribeDictionary(
        file->path(), transcriber(),
        {.progress = [&progress](int percent) { progress.push_back(percent); }});
    EXPECT_EQ(counts.transcribed, 2500);
    EXPECT_EQ(progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
}

TEST_F(DictionaryTranscribeTest, CommandLine)
{
    struct Run {
        int exitCode;
        QString out;
        QString err;
    };
    // Runs the built tool, waits up to a minute, and collects its exit code and both output
    // streams.
    const auto lumoVocab = [](const QStringList& arguments) {
        QProcess process;
        process.start(QStringLiteral(LUMO_VOCAB_TOOL), arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        return Run{process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
                   QString::fromLocal8Bit(process.readAllStandardError())};
    };
    // The fixture's handle is released before another process opens the same file.
    file.reset();
    const QString dictionary = path(u"words.db"_qs);

    const Run filled = lumoVocab({u"transcribe"_qs, dictionary});
    EXPECT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    // The report lists the three counts one per line, in this order.
    EXPECT_EQ(filled.out,
              u"transcribed: 3\nwithout a transcription: 1\ncut transcriptions: 1\n"_qs);
    const Run again = lumoVocab({u"transcribe"_qs, dictionary, u"--all"_qs});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.startsWith(u"transcribed: 4\n"_qs)) << again.out.toStdString();

    // A missing dictionary exits with 1, names the path on stderr and creates no file. Wrong
    // arguments exit with 2.
    const Run missing = lumoVocab({u"transcribe"_qs, path(u"none.db"_qs)});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(u"none.db"_qs)) << missing.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path(u"none.db"_qs)));
    EXPECT_EQ(lumoVocab({u"transcribe"_qs}).exitCode, 2);
    EXPECT_EQ(lumoVocab({u"import"_qs, dictionary, dictionary, u"--all"_qs}).exitCode, 2);
}

// A file made by another program may give two rows one ID, or an ID that is a fraction, NULL or
// beyond 32 bits: each row gets the transcription of its own word, a stored one is never
// replaced, and the count is of the rows written.
TEST_F(DictionaryTranscribeTest, EachRowOfAForeignFileGetsItsOwnWordsTranscription)
{
    // The ID column has no type, so it can hold a repeated 5, a fraction, NULL and a value beyond
    // 32 bits. Each connection lives in its own block so no QSqlDatabase copy remains when
    // removeDatabase runs.
    const QString foreign = path(u"foreign.db"_qs);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"transcribe-foreign"_qs);
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        Schema::exec(db, u"CREATE TABLE English (ID, ENAME TEXT, BULG TEXT, TRANS TEXT, LEVEL)"_qs);
        Schema::exec(db, u"INSERT INTO English VALUES (5, 'one', '', '', 0), "
                         "(5, 'two', '', 'typed', 0), (5, 'three', '', NULL, 0), "
                         "(2.5, 'four', '', '', 0), (3, 'five', '', '', 0), "
                         "(NULL, 'six', '', '', 0), (4294967301, 'seven', '', '', 0)"_qs);
    }
    QSqlDatabase::removeDatabase(u"transcribe-foreign"_qs);
    // A predictable transcriber: the stored "t-" plus the word shows which row's word each result
    // came from.
    const auto marked = [](const QString& word) { return u"t-"_qs + word; };

    const TranscribeCounts counts = transcribeDictionary(foreign, marked);
    // Seven rows minus "two", whose typed transcription is kept.
    EXPECT_EQ(counts.transcribed, 6);

    // Keyed by ENAME, because the IDs cannot tell the rows apart.
    QMap<QString, QString> stored;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"transcribe-foreign"_qs);
        db.setDatabaseName(foreign);
        ASSERT_TRUE(db.open());
        QSqlQuery rows(db);
        ASSERT_TRUE(rows.exec(u"SELECT ENAME, TRANS FROM English"_qs));
        while (rows.next())
            stored.insert(rows.value(0).toString(), rows.value(1).toString());
    }
    QSqlDatabase::removeDatabase(u"transcribe-foreign"_qs);
    const QMap<QString, QString> expected{
        {u"one"_qs, u"t-one"_qs},     {u"two"_qs, u"typed"_qs},   {u"three"_qs, u"t-three"_qs},
        {u"four"_qs, u"t-four"_qs},   {u"five"_qs, u"t-five"_qs}, {u"six"_qs, u"t-six"_qs},
        {u"seven"_qs, u"t-seven"_qs},
    };
    EXPECT_EQ(stored, expected);
}
