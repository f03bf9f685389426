/*
 * Drives the lumo-vocab command-line tool end to end. Each test writes sources and dictionaries
 * into a temporary directory, runs the tool as a child process, and checks its exit code, its
 * output and the files and rows left behind. The exit codes are 0 for success, 1 for failure and 2
 * for wrong usage. VocabCommand can run the tool plainly, in a chosen interface language, under a
 * file-size limit, or under strace with injected delays and errors. It reads dictionaries back
 * through SQLite with connections of its own. Many tests check that a failed command leaves every
 * dictionary byte for byte as it was and leaves no .part file.
 */
#include "store/Schema.h"
#include "tests/TestEnvironment.h"
#include "tests/tools/FreeDictSamples.h"
#include "tools/ColumnFit.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Result of one run. exitCode stays -1 when the tool did not finish in time.
struct CommandRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// One dictionary row. The defaulted == lets whole tables be compared with a single EXPECT_EQ.
struct Row {
    qint64 id = 0;
    QString english;
    QString transcription;
    QString bulgarian;
    int level = 0;
    bool operator==(const Row&) const = default;
};

// gtest calls this to print a Row in failure messages. The brackets make empty fields and fields
// holding spaces visible.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.id << " [" << row.english.toStdString() << "] [" << row.transcription.toStdString()
        << "] [" << row.bulgarian.toStdString() << "] " << row.level;
}

class VocabCommand : public TempEnvTest
{
protected:
    // Some tests pass a shorter timeout, so a command that blocks fails quickly instead of after
    // two minutes.
    CommandRun lumoVocab(const QStringList& arguments, int timeoutMs = 120000)
    {
        return run(QStringLiteral(LUMO_VOCAB_TOOL), arguments, timeoutMs);
    }

    // lumo-vocab on a desktop whose interface language is `language` ("bg", "en").
    CommandRun lumoVocabIn(const QString& language, const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the environment is kept; only LANGUAGE is set, to pick the tool's message
        // language.
        environment.insert(u"LANGUAGE"_qs, language);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path(QString()));
        process.start(QStringLiteral(LUMO_VOCAB_TOOL), arguments);
        return finished(process, 120000);
    }

    // lumo-vocab allowed to write no file larger than `kilobytes`, as on a disk that fills up:
    // a write past it fails with EFBIG instead of ending the program.
    CommandRun lumoVocabOnAFullDisk(const QStringList& arguments, int kilobytes)
    {
        // trap '' XFSZ makes the shell ignore SIGXFSZ, and the tool it execs inherits that, so the
        // default action no longer ends the program. ulimit -f counts 512-byte blocks, so 256
        // kilobytes become 512 blocks. exec "$0" "$@" replaces the shell with the tool, which sh
        // -c receives as $0, and passes the arguments on.
        const QString script =
            QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(kilobytes * 2);
        return run(QStringLiteral("/bin/sh"),
                   QStringList{QStringLiteral("-c"), script, QStringLiteral(LUMO_VOCAB_TOOL)} +
                       arguments,
                   120000);
    }

    // lumo-vocab run by strace with `options` (which calls to trace, and what to inject).
    CommandRun lumoVocabTraced(const QStringList& options, const QStringList& arguments)
    {
        QProcess process;
        startTraced(process, options, arguments);
        return finished(process, 120000);
    }

    // Starts lumo-vocab under strace. LeakSanitizer cannot run in a traced process (it stops the
    // program with a fatal error), so a build with it goes without the leak check here.
    void startTraced(QProcess& process, const QStringList& options, const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Existing sanitizer options are kept, and detect_leaks=0 is appended after a colon.
        const QString sanitizer = environment.value(u"ASAN_OPTIONS"_qs);
        environment.insert(u"ASAN_OPTIONS"_qs, sanitizer.isEmpty()
                                                   ? u"detect_leaks=0"_qs
                                                   : sanitizer + u":detect_leaks=0"_qs);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(path(QString()));
        // -qq hides strace's own attach and exit messages, and -o /dev/null discards the trace, so
        // stderr holds only the tool's output.
        process.start(u"strace"_qs, QStringList{u"-qq"_qs, u"-o"_qs, u"/dev/null"_qs} + options +
                                        QStringList{QStringLiteral(LUMO_VOCAB_TOOL)} + arguments);
    }

    CommandRun run(const QString& program, const QStringList& arguments, int timeoutMs)
    {
        QProcess process;
        // Every run starts in the temporary directory, so relative files land where files() looks.
        process.setWorkingDirectory(path(QString()));
        process.start(program, arguments);
        return finished(process, timeoutMs);
    }

    CommandRun finished(QProcess& process, int timeoutMs)
    {
        // A run that hangs is killed and waited for, so no process outlives the test; its exitCode
        // stays -1.
        CommandRun run;
        if (!process.waitForFinished(timeoutMs)) {
            ADD_FAILURE() << "lumo-vocab did not finish: " << process.errorString().toStdString();
            process.kill();
            process.waitForFinished();
            return run;
        }
        // A crash or signal shows here as a non-normal exit, even when an exit code is still read.
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        run.exitCode = process.exitCode();
        run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        run.err = QString::fromLocal8Bit(process.readAllStandardError());
        return run;
    }

    // Every row of the dictionary, in ID order, read with a connection of its own.
    std::vector<Row> rows(const QString& dictionary)
    {
        std::vector<Row> result;
        // A missing dictionary is a test failure and yields no rows, rather than an SQL error
        // later.
        EXPECT_TRUE(QFileInfo::exists(dictionary)) << dictionary.toStdString();
        if (!QFileInfo::exists(dictionary))
            return result;
        // Each connection gets a new name from m_connections, because Qt keeps connections by name
        // in one registry per process.
        const QString name = QStringLiteral("vocab-command-test-%1").arg(++m_connections);
        {
            // db and query live in an inner scope, so they are destroyed before removeDatabase,
            // which expects no copy of the connection to remain.
            QSqlDatabase db = Schema::connect(name, dictionary);
            QSqlQuery query(db);
            EXPECT_TRUE(query.exec(
                QStringLiteral("SELECT ID, ENAME, TRANS, BULG, LEVEL FROM English ORDER BY ID")))
                << query.lastError().text().toStdString();
            while (query.next()) {
                result.push_back(Row{query.value(0).toLongLong(), query.value(1).toString(),
                                     query.value(2).toString(), query.value(3).toString(),
                                     query.value(4).toInt()});
            }
        }
        QSqlDatabase::removeDatabase(name);
        return result;
    }

    // A dictionary holding exactly these rows, written without lumo-vocab.
    void makeDictionary(const QString& dictionary, const std::vector<Row>& content)
    {
        const QString name = QStringLiteral("vocab-command-test-%1").arg(++m_connections);
        {
            QSqlDatabase db = Schema::connect(name, dictionary);
            // Tables come from Schema, so the file looks like one the tool made, yet the rows
            // carry exactly the IDs given.
            Schema::createTables(db);
            QSqlQuery insert(db);
            ASSERT_TRUE(insert.prepare(QStringLiteral(
                "INSERT INTO English (ID, ENAME, TRANS, BULG, LEVEL) VALUES (?, ?, ?, ?, ?)")));
            for (const Row& row : content) {
                insert.bindValue(0, row.id);
                insert.bindValue(1, row.english);
                insert.bindValue(2, row.transcription);
                insert.bindValue(3, row.bulgarian);
                insert.bindValue(4, row.level);
                // A failed ASSERT here returns from this helper only; the calling test goes on
                // with the failure recorded.
                ASSERT_TRUE(insert.exec()) << insert.lastError().text().toStdString();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }

    QStringList files() const
    {
        // Hidden files are listed too, so dot-named .part files show up. Names are sorted, which
        // is why the expected lists are alphabetical.
        return QDir(path(QString())).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // Returns a pointer into all, valid only while that vector lives, or nullptr when no row has
    // that English word.
    const Row* find(const std::vector<Row>& all, const QString& english)
    {
        for (const Row& row : all) {
            if (row.english == english)
                return &row;
        }
        return nullptr;
    }

    // The number after "label: " in the summary lumo-vocab prints.
    static qint64 count(const QString& summary, const QString& label)
    {
        // With label imported, the line "imported: 4" gives mid(10), the text after the eight
        // letters, the colon and the space, which reads as 4.
        for (const QString& line : summary.split(QLatin1Char('\n'))) {
            if (line.startsWith(label + u": "_qs))
                return line.mid(label.size() + 2).toLongLong();
        }
        ADD_FAILURE() << "no " << label.toStdString() << " in " << summary.toStdString();
        // A missing label fails the test and yields -1, which no expected count matches.
        return -1;
    }

private:
    // Counts the connections opened, so each can get a unique name.
    int m_connections = 0;
};

} // namespace

TEST_F(VocabCommand, CreatesAnEmptyDictionaryOnce)
{
    const QString dictionary = path("new.db");
    // create must make only the dictionary file, with no side or part files.
    const CommandRun created = lumoVocab({u"create"_qs, dictionary});
    EXPECT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(rows(dictionary).empty());
    EXPECT_EQ(files(), QStringList({u"new.db"_qs}));

    const CommandRun again = lumoVocab({u"create"_qs, dictionary});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(dictionary + u": already exists"_qs)) << again.err.toStdString();

    // A folder that does not exist is a failure that names the file.
    const CommandRun nowhere = lumoVocab({u"create"_qs, path("no/such/folder/x.db")});
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_TRUE(nowhere.err.contains(u"x.db"_qs)) << nowhere.err.toStdString();
}

TEST_F(VocabCommand, ImportsFreeDictWordsOneRowPerSpelling)
{
    // Writes the dictd index and compressed data built from the recorded sample entries.
    writeDictd(path("sample"), buildDictd(recordedEntries()));
    const QString dictionary = path("words.db");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, path("sample.index")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const std::vector<Row> all = rows(dictionary);
    // Every row gets the next ID, from 1, and level 0.
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].id, qint64(i + 1));
        EXPECT_EQ(all[i].level, 0);
    }
    const Row* outlook = find(all, u"outlook"_qs);
    ASSERT_NE(outlook, nullptr);
    EXPECT_EQ(outlook->transcription, u"ˈaʊtˌlʊk"_qs);
    EXPECT_EQ(outlook->bulgarian,
              u"гледна точка\nизглед, перспектива\nнаблюдателен пункт\nгледка"_qs);
    const Row* adams = find(all, u"Adam's apple"_qs);
    ASSERT_NE(adams, nullptr);
    EXPECT_EQ(adams->bulgarian, u"Ада́мова я́бълка"_qs);
    const Row* abyss = find(all, u"abyss"_qs);
    ASSERT_NE(abyss, nullptr);
    EXPECT_EQ(abyss->bulgarian, u"бе́здна, про́паст"_qs);
    // Proper nouns, affixes and a too-long phrase are left out by default.
    EXPECT_EQ(find(all, u"Aachen"_qs), nullptr);
    EXPECT_EQ(find(all, u"arch-"_qs), nullptr);
    EXPECT_EQ(find(all, u"the road to hell is paved with good intentions"_qs), nullptr);

    // Which spellings there are, told apart from the entry texts, not the index.
    QSet<QString> spellings;
    // A spelling is the entry text before " /", where its transcription starts. So the rows plus
    // every kind of skipped word must add up to the distinct spellings.
    for (const RecordedEntry& entry : recordedEntries())
        spellings.insert(QString::fromUtf8(entry.text).section(u" /"_qs, 0, 0));
    EXPECT_EQ(qsizetype(all.size()) + count(run.out, u"skipped proper nouns"_qs) +
                  count(run.out, u"skipped affixes"_qs) + count(run.out, u"skipped too long"_qs),
              spellings.size())
        << run.out.toStdString();
    EXPECT_EQ(count(run.out, u"imported"_qs), qint64(all.size()));
    EXPECT_EQ(count(run.out, u"skipped proper nouns"_qs), 3);
    EXPECT_EQ(count(run.out, u"skipped affixes"_qs), 1);
    EXPECT_EQ(count(run.out, u"skipped too long"_qs), 1);
    EXPECT_EQ(count(run.out, u"cut transcriptions"_qs), 0);
    // A short import has no progress to show.
    EXPECT_FALSE(run.err.contains(u"%"_qs)) << run.err.toStdString();
    // Only the sample pair and the new dictionary remain; no side or part files.
    EXPECT_EQ(files(), QStringList({u"sample.dict.dz"_qs, u"sample.index"_qs, u"words.db"_qs}));
}

TEST_F(VocabCommand, ImportsNamesAndWordPartsWhenAsked)
{
    writeDictd(path("sample"), buildDictd(recordedEntries()));
    const QString dictionary = path("all.db");
    // Options may come before or after the file names.
    const CommandRun run = lumoVocab({u"import"_qs, u"--with-affixes"_qs, dictionary,
                                      path("sample.dict.dz"), u"--with-proper-nouns"_qs});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Row> all = rows(dictionary);
    ASSERT_NE(find(all, u"Aachen"_qs), nullptr);
    EXPECT_EQ(find(all, u"Aachen"_qs)->bulgarian, u"Ахен, Аахен"_qs);
    ASSERT_NE(find(all, u"Ålesund"_qs), nullptr);
    ASSERT_NE(find(all, u"arch-"_qs), nullptr);
    EXPECT_EQ(find(all, u"arch-"_qs)->transcription, u"ɑ(ɹ)k"_qs);
    EXPECT_EQ(count(run.out, u"skipped proper nouns"_qs), 0);
    EXPECT_EQ(count(run.out, u"skipped affixes"_qs), 0);
}

TEST_F(VocabCommand, AddsAfterTheHighestIdOfAnExistingDictionary)
{
    const QString dictionary = path("mine.db");
    // IDs 1 and 2 are taken, so the new words must get 3 and 4 in file order, keeping their own
    // levels.
    makeDictionary(dictionary, {Row{1, u"one"_qs, u"wʌn"_qs, u"едно"_qs, 3},
                                Row{2, u"two"_qs, u"tuː"_qs, u"две"_qs, 0}});
    const QString source = path("more.tsv");
    writeBytes(source, "three\tθɹiː\tтри\t5\nfour\t\tчетири\t0\n");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const std::vector<Row> all = rows(dictionary);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], (Row{1, u"one"_qs, u"wʌn"_qs, u"едно"_qs, 3}));
    EXPECT_EQ(all[2], (Row{3, u"three"_qs, u"θɹiː"_qs, u"три"_qs, 5}));
    EXPECT_EQ(all[3], (Row{4, u"four"_qs, u""_qs, u"четири"_qs, 0}));
    EXPECT_EQ(count(run.out, u"imported"_qs), 2);
}

TEST_F(VocabCommand, ExportThenImportGivesTheSameRows)
{
    // Fields that stress the escapes: quotes, tabs, backslashes before a letter (C:\path\n), CRLF,
    // markup, combining accents, emoji, empty fields and the top level 65535.
    const std::vector<Row> original = {
        Row{1, u"say \"cheese\""_qs, u"seɪ ˈt͡ʃiːz"_qs, u"ка́жи „зеле“\nусми́вка"_qs, 0},
        Row{2, u"tab\there"_qs, u"tæb"_qs, u"табула́ция\tстоп"_qs, 9},
        Row{3, u"C:\\path\\n"_qs, u"\\"_qs, u"обра́тна\\наклонена\r\nчерта"_qs, 12},
        Row{4, u"<b>bold</b> & 'so'"_qs, u"bəʊld"_qs, u"<i>получе́р</i> &amp;"_qs, 65535},
        Row{5, u"Ålesund"_qs, u"ˈɔːləsʊn"_qs, u"О́лесун"_qs, 1},
        Row{6, u"empty"_qs, u""_qs, u""_qs, 0},
        Row{7, u"line\n"_qs, u"😀"_qs, u"\n\n"_qs, 2},
    };
    const QString dictionary = path("original.db");
    makeDictionary(dictionary, original);
    const QString exported = path("words.tsv");
    const CommandRun out = lumoVocab({u"export"_qs, dictionary, exported});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();

    QFile file(exported);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    // Seven rows give nine parts: the header, seven lines, and the empty text after the final line
    // break.
    ASSERT_EQ(lines.size(), qsizetype(original.size()) + 2); // header, rows, final line break
    EXPECT_EQ(lines[0], "English\tTranscription\tBulgarian\tLevel");
    EXPECT_EQ(lines[2], "tab\\there\ttæb\tтабула́ция\\tстоп\t9");
    // Each backslash is doubled and CR and LF become \r and \n, so an escaped backslash before n
    // is never read as a line break.
    EXPECT_EQ(lines[3], "C:\\\\path\\\\n\t\\\\\tобра́тна\\\\наклонена\\r\\nчерта\t12");
    EXPECT_TRUE(lines.last().isEmpty());

    const QString copy = path("copy.db");
    const CommandRun in = lumoVocab({u"import"_qs, copy, exported});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    // The copy starts empty and takes rows in file order, so the IDs 1 to 7 come back as they
    // were.
    EXPECT_EQ(rows(copy), original);
}

TEST_F(VocabCommand, BrokenLinesLeaveTheDictionaryAsItWas)
{
    struct Case {
        QByteArray content;
        int line;
    };
    const QList<Case> cases = {
        {"English\tTranscription\tBulgarian\tLevel\nok\t\tдобре\t1\nno level\t\tняма\n", 3},
        {"ok\t\tдобре\t1\nok\t\tдобре\t1\ntoo\tmany\tfields\there\t1\n", 3},
        {"bad\\escape\t\tлошо\t1\n", 1},
        {"ok\t\tдобре\t1\nhigh\t\tвисоко\t65536\n", 2},
        {"ok\t\tдобре\t1\nnegative\t\tотрицателно\t-3\n", 2},
        {"ok\t\tдобре\t1\nword\t\tдума\tfive\n", 2},
        {"ok\t\tдобре\t1\n\nlatin1\t\tcaf\xe9\t1\n", 3},
    };
    const std::vector<Row> before = {Row{1, u"keep"_qs, u"kiːp"_qs, u"пазя"_qs, 4}};
    const QString existing = path("existing.db");
    makeDictionary(existing, before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const QString source = path("broken.tsv");
        writeBytes(source, c.content);
        // The prefix every error must start with: source path, line, colon.
        const QString where = source + u':' + QString::number(c.line) + u": "_qs;

        const CommandRun intoExisting = lumoVocab({u"import"_qs, existing, source});
        EXPECT_EQ(intoExisting.exitCode, 1);
        EXPECT_TRUE(intoExisting.err.startsWith(where)) << intoExisting.err.toStdString();
        // The lines before the broken one were valid, yet none of them may reach the existing
        // dictionary.
        EXPECT_EQ(rows(existing), before);

        const CommandRun intoNew = lumoVocab({u"import"_qs, path("fresh.db"), source});
        EXPECT_EQ(intoNew.exitCode, 1);
        EXPECT_TRUE(intoNew.err.startsWith(where)) << intoNew.err.toStdString();
        // Importing into a name that did not exist must not leave fresh.db behind, not even an
        // empty one.
        EXPECT_EQ(files(), QStringList({u"broken.tsv"_qs, u"existing.db"_qs}));
    }
}

TEST_F(VocabCommand, AFailedWriteRollsBackEverything)
{
    // The last free IDs are taken, so the second new word cannot be stored; the first must not
    // stay behind.
    const std::vector<Row> before = {Row{2147483646, u"last"_qs, u""_qs, u"последен"_qs, 0}};
    const QString dictionary = path("full.db");
    makeDictionary(dictionary, before);
    const QString source = path("two.tsv");
    writeBytes(source, "one\t\tедно\t0\ntwo\t\tдве\t0\n");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, source});
    EXPECT_EQ(run.exitCode, 1);
    // The failure is in storing, so the message names the dictionary rather than the source.
    EXPECT_TRUE(run.err.startsWith(dictionary + u": "_qs)) << run.err.toStdString();
    EXPECT_EQ(rows(dictionary), before);
}

TEST_F(VocabCommand, AWordRefusedHalfwayLeavesNoneBehind)
{
    // The database itself refuses the third word; the two before it were already written in
    // the same transaction and must go too.
    const std::vector<Row> before = {Row{1, u"keep"_qs, u""_qs, u"пазя"_qs, 0}};
    const QString dictionary = path("guarded.db");
    makeDictionary(dictionary, before);
    {
        QSqlDatabase db = Schema::connect(u"vocab-command-trigger"_qs, dictionary);
        // The trigger aborts any insert of the English word three, so the third line fails inside
        // the database after one and two were written.
        Schema::exec(db, u"CREATE TRIGGER refuseThree BEFORE INSERT ON English "
                         "WHEN NEW.ENAME = 'three' BEGIN SELECT RAISE(ABORT, 'no threes'); END"_qs);
    }
    QSqlDatabase::removeDatabase(u"vocab-command-trigger"_qs);
    const QString source = path("three.tsv");
    writeBytes(source, "one\t\tедно\t0\ntwo\t\tдве\t0\nthree\t\tтри\t0\n");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, source});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(dictionary + u": "_qs)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"no threes"_qs)) << run.err.toStdString();
    EXPECT_EQ(rows(dictionary), before);
}

TEST_F(VocabCommand, AFileThatIsNoDictionaryIsLeftAlone)
{
    const QString source = path("words.tsv");
    writeBytes(source, "one\t\tедно\t0\n");
    const QByteArray notes = "shopping list\n";
    writeBytes(path("notes.txt"), notes);
    {
        // other.db is an SQLite file without the English table, and notes.txt is not a database at
        // all.
        QSqlDatabase db = Schema::connect(u"vocab-command-other"_qs, path("other.db"));
        Schema::exec(db, u"CREATE TABLE Other (x)"_qs);
    }
    QSqlDatabase::removeDatabase(u"vocab-command-other"_qs);

    for (const QString& target : {path("notes.txt"), path("other.db")}) {
        SCOPED_TRACE(target.toStdString());
        const CommandRun imported = lumoVocab({u"import"_qs, target, source});
        EXPECT_EQ(imported.exitCode, 1);
        EXPECT_TRUE(imported.err.startsWith(target + u": "_qs)) << imported.err.toStdString();
        const CommandRun exported = lumoVocab({u"export"_qs, target, path("out.tsv")});
        EXPECT_EQ(exported.exitCode, 1);
        EXPECT_TRUE(exported.err.startsWith(target + u": "_qs)) << exported.err.toStdString();
        // A refused export must not create its output file.
        EXPECT_FALSE(QFileInfo::exists(path("out.tsv")));
    }
    QFile file(path("notes.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // notes.txt keeps its bytes after both refusals.
    EXPECT_EQ(file.readAll(), notes);
}

TEST_F(VocabCommand, AMissingSourceCreatesNothing)
{
    for (const QString& source :
         {path("missing.tsv"), path("missing.index"), path("gone.dict.dz")}) {
        SCOPED_TRACE(source.toStdString());
        const CommandRun run = lumoVocab({u"import"_qs, path("d.db"), source});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u"no such file"_qs)) << run.err.toStdString();
        // The message must contain the source's name up to its first dot, e.g. gone for
        // gone.dict.dz. This allows the message to name the other file of a dictd pair.
        EXPECT_TRUE(run.err.contains(QFileInfo(source).completeBaseName().section(u'.', 0, 0)))
            << run.err.toStdString();
        // Not even an empty d.db may be created.
        EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
    }
}

TEST_F(VocabCommand, ASourceOfTheWrongKindIsRefused)
{
    const DictdFiles dictd = buildDictd(recordedEntries());
    makeDictionary(path("other.db"), {Row{1, u"a"_qs, u""_qs, u"а"_qs, 0}});
    // list.tsv holds gzip-compressed content under a .tsv name, and text.index holds our
    // tab-separated text under a dictd name.
    writeBytes(path("list.tsv"), gzipped("a\t\tа\t0\n"));
    writeBytes(path("text.index"), "English\tTranscription\tBulgarian\tLevel\na\t\tа\t0\n");
    writeBytes(path("text.dict.dz"), dictd.data);
    writeBytes(path("plain.index"), dictd.index);
    writeBytes(path("plain.dict.dz"), dictd.data);
    // Each refusal below must leave the directory exactly as listed here.
    const QStringList before = files();

    struct Case {
        QString source;
        QString where;
    };
    // Each source with the prefix its error must start with. Only text.index is refused at a line,
    // the first.
    const QList<Case> cases = {
        {path("other.db"), path("other.db") + u": "_qs},
        {path("list.tsv"), path("list.tsv") + u": "_qs},
        {path("text.index"), path("text.index") + u":1: "_qs},
        {path("plain.dict.dz"), path("plain.dict.dz") + u": "_qs},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source.toStdString());
        const CommandRun run = lumoVocab({u"import"_qs, path("d.db"), c.source});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(c.where)) << run.err.toStdString();
        EXPECT_EQ(files(), before);
    }
}

TEST_F(VocabCommand, AnOffsetOutsideTheDataNamesTheIndexLine)
{
    DictdFiles dictd = buildDictd(recordedEntries());
    QList<QByteArray> lines = dictd.index.split('\n');
    lines[5] = "abyss\t" + dictdNumber(dictd.data.size()) + "\tB";
    dictd.index = lines.join('\n');
    writeDictd(path("bad"), dictd);
    const CommandRun run = lumoVocab({u"import"_qs, path("d.db"), path("bad.index")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.startsWith(path("bad.index") + u":6: "_qs)) << run.err.toStdString();
    // Nothing is created when the index is broken.
    EXPECT_FALSE(QFileInfo::exists(path("d.db")));
}

TEST_F(VocabCommand, ExportNeedsAnExistingDictionary)
{
    const CommandRun run = lumoVocab({u"export"_qs, path("none.db"), path("out.tsv")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(path("none.db"))) << run.err.toStdString();
    EXPECT_TRUE(files().isEmpty()) << files().join(u' ').toStdString();
}

TEST_F(VocabCommand, WrongUsageShowsTheUsage)
{
    // Missing, extra or misplaced arguments and unknown options are all usage errors with exit
    // code 2. This includes an import option given to export.
    const QList<QStringList> wrong = {
        {},
        {u"frobnicate"_qs},
        {u"create"_qs},
        {u"create"_qs, path("a.db"), path("b.db")},
        {u"import"_qs, path("a.db")},
        {u"import"_qs, path("a.db"), path("b.tsv"), path("c.tsv")},
        {u"import"_qs, path("a.db"), path("b.tsv"), u"--with-everything"_qs},
        {u"export"_qs, path("a.db"), path("b.tsv"), u"--with-affixes"_qs},
        {u"export"_qs, path("a.db")},
    };
    for (const QStringList& arguments : wrong) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const CommandRun run = lumoVocab(arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"Usage: lumo-vocab"_qs)) << run.err.toStdString();
        EXPECT_TRUE(files().isEmpty());
    }
    // --help is not an error: the usage goes to stdout with exit code 0.
    const CommandRun help = lumoVocab({u"--help"_qs});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains(u"Usage: lumo-vocab"_qs));
}

TEST_F(VocabCommand, ShowsProgressOnLongImports)
{
    QByteArray content = "English\tTranscription\tBulgarian\tLevel\n";
    // 5000 lines are enough for progress to print 50% and 100% on stderr.
    for (int i = 0; i < 5000; ++i)
        content += "word" + QByteArray::number(i) + "\twɜːd\tдума номер " + QByteArray::number(i) +
                   "\t" + QByteArray::number(i % 10) + "\n";
    writeBytes(path("long.tsv"), content);
    const CommandRun run = lumoVocab({u"import"_qs, path("long.db"), path("long.tsv")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"50%"_qs)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"100%"_qs)) << run.err.toStdString();
    EXPECT_EQ(count(run.out, u"imported"_qs), 5000);
    EXPECT_EQ(rows(path("long.db")).size(), 5000u);
}

TEST_F(VocabCommand, ImportsTheWholeDebianFreeDict)
{
    const QString index = u"/usr/share/dictd/freedict-eng-bul.index"_qs;
    // Runs only where the Debian package's files exist in the system dictd folder.
    if (!QFileInfo::exists(index) ||
        !QFileInfo::exists(u"/usr/share/dictd/freedict-eng-bul.dict.dz"_qs))
        GTEST_SKIP() << "dict-freedict-eng-bul is not installed";

    // The index lists every entry once; spellings with several entries share one row.
    qint64 entries = 0;
    {
        QFile file(index);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Counts the index lines that are not 00database header entries; one spelling may appear
        // on several lines.
        while (!file.atEnd()) {
            if (!file.readLine().startsWith("00database"))
                ++entries;
        }
    }
    const QString dictionary = path("freedict.db");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, index});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(u"100%"_qs));

    const std::vector<Row> all = rows(dictionary);
    const qint64 imported = count(run.out, u"imported"_qs);
    EXPECT_EQ(qint64(all.size()), imported);
    // Merging spellings and skipping names and affixes must leave more than half and fewer than
    // all of the entries.
    EXPECT_GT(imported, entries / 2);
    EXPECT_LT(imported, entries);
    EXPECT_GT(count(run.out, u"skipped proper nouns"_qs), 0);
    EXPECT_GT(count(run.out, u"skipped affixes"_qs), 0);

    QSet<QString> seen;
    for (const Row& row : all) {
        EXPECT_FALSE(seen.contains(row.english)) << row.english.toStdString();
        seen.insert(row.english);
        EXPECT_FALSE(row.bulgarian.isEmpty()) << row.english.toStdString();
        EXPECT_FALSE(row.bulgarian.contains(u"[["_qs)) << row.english.toStdString();
        // Every text fits its column width, counted in characters as ColumnFit counts them.
        EXPECT_LE(ColumnFit::characterCount(row.bulgarian), Schema::BulgarianWidth);
        EXPECT_LE(ColumnFit::characterCount(row.transcription), Schema::TranscriptionWidth);
        EXPECT_FALSE(row.transcription.contains(u'/')) << row.english.toStdString();
        for (const QString& sense : row.bulgarian.split(u'\n')) {
            EXPECT_FALSE(sense.isEmpty()) << row.english.toStdString();
            // Senses must sit on lines of their own without leading numbers such as "1. ".
            EXPECT_FALSE(sense.front().isDigit() && sense.contains(u". "_qs))
                << row.english.toStdString();
        }
    }
    const Row* outlook = find(all, u"outlook"_qs);
    ASSERT_NE(outlook, nullptr);
    EXPECT_TRUE(outlook->bulgarian.startsWith(u"гледна точка\n"_qs));
    EXPECT_EQ(find(all, u"Aachen"_qs), nullptr);
}

TEST_F(VocabCommand, ShowsTheCountAndRandomWordsThroughTheStore)
{
    const QString dictionary = path("show.db");
    makeDictionary(dictionary, {{1, u"apple"_qs, u"ˈæpəl"_qs, u"ябълка\nябълково дърво"_qs, 1},
                                {2, u"pear"_qs, u"peə"_qs, u"круша"_qs, 2}});
    // Six random lines are asked of two words, so words repeat, and each line must be one of the
    // two.
    const CommandRun shown = lumoVocab({u"show"_qs, dictionary, u"6"_qs});
    ASSERT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    QStringList lines = shown.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 7) << shown.out.toStdString();
    EXPECT_EQ(lines.takeFirst(), dictionary + u": 2 words"_qs);
    // A line break in the translation is shown as "; ".
    for (const QString& line : lines)
        EXPECT_TRUE(line == u"apple [ˈæpəl] ябълка; ябълково дърво"_qs ||
                    line == u"pear [peə] круша"_qs)
            << line.toStdString();

    const CommandRun missing = lumoVocab({u"show"_qs, path("none.db")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err.trimmed(), u"The file "_qs + path("none.db") + u" does not exists !"_qs);
    // A count that is not a number is a usage error.
    EXPECT_EQ(lumoVocab({u"show"_qs, dictionary, u"many"_qs}).exitCode, 2);
}

namespace
{

// Reads a whole file; a file that cannot be opened reads as empty.
QByteArray fileBytes(const QString& file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

} // namespace

TEST_F(VocabCommand, ExportOntoTheDictionaryItselfIsRefused)
{
    const QString dictionary = path("words.db");
    makeDictionary(dictionary, {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}});
    // A symbolic link and a hard link both name the dictionary, so the tool must compare the files
    // themselves, not their paths.
    ASSERT_TRUE(QFile::link(dictionary, path("link.tsv")));
    ASSERT_EQ(::link(QFile::encodeName(dictionary).constData(),
                     QFile::encodeName(path("second-name.tsv")).constData()),
              0);
    const QByteArray before = fileBytes(dictionary);
    for (const QString& target : {dictionary, path("link.tsv"), path("second-name.tsv")}) {
        SCOPED_TRACE(target.toStdString());
        const CommandRun run = lumoVocab({u"export"_qs, dictionary, target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(target + u": is the dictionary itself"_qs))
            << run.err.toStdString();
        // The dictionary's bytes stay the same after every refusal.
        EXPECT_EQ(fileBytes(dictionary), before);
    }
    EXPECT_EQ(rows(dictionary).size(), 1u);

    // A link to another file is written through, and stays a link.
    const QString elsewhere = path("out/words.tsv");
    ASSERT_TRUE(QDir().mkpath(path("out")));
    // The link points at a file that does not exist yet. The export must create the target and
    // keep words-link.tsv a link.
    ASSERT_TRUE(QFile::link(elsewhere, path("words-link.tsv")));
    const CommandRun through = lumoVocab({u"export"_qs, dictionary, path("words-link.tsv")});
    EXPECT_EQ(through.exitCode, 0) << through.err.toStdString();
    EXPECT_TRUE(QFileInfo(path("words-link.tsv")).isSymLink());
    EXPECT_TRUE(fileBytes(elsewhere).contains("apple"));
}

TEST_F(VocabCommand, TargetThatIsNotAFileIsRefusedWithoutWaiting)
{
    const QString dictionary = path("words.db");
    makeDictionary(dictionary, {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}});
    const QString source = path("one.tsv");
    writeBytes(source, "pear\t\tкруша\t0\n");
    const QString fifo = path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // A FIFO as output, a FIFO as dictionary, and /dev/null are each refused. The 20-second
    // timeout catches a run that would block on the FIFO.
    const QStringList commands[] = {
        {u"export"_qs, dictionary, fifo},
        {u"export"_qs, fifo, path("out.tsv")},
        {u"import"_qs, fifo, source},
        {u"export"_qs, dictionary, u"/dev/null"_qs},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        const CommandRun run = lumoVocab(command, 20000);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(u": not a regular file"_qs)) << run.err.toStdString();
    }
    struct stat info {
    };
    ASSERT_EQ(::stat("/dev/null", &info), 0);
    // /dev/null and the FIFO are still what they were, not replaced by regular files.
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    ASSERT_EQ(::stat(QFile::encodeName(fifo).constData(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(QFileInfo::exists(path("out.tsv")));
}

TEST_F(VocabCommand, ImportRemovesWhatAKilledImportLeftButNotARunningOnesFile)
{
    const QString dictionary = path("words.db");
    const QString stale = path(".words.db.0badf00d.part");
    const QString running = path(".words.db.0000beef.part");
    // A stale part file with its -wal and -shm side files, and one part file another import is
    // still building.
    for (const QString& file : {stale, stale + u"-wal"_qs, stale + u"-shm"_qs, running})
        writeBytes(file, "left behind");
    // Another import still building its file holds it locked.
    const int held = ::open(QFile::encodeName(running).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    // An exclusive flock on the running part file stands for the other import; the tool must see
    // the lock and keep that file.
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    const QString source = path("one.tsv");
    writeBytes(source, "pear\t\tкруша\t0\n");
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, source});
    ::close(held);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The stale file and its side files are gone, while the locked one remains beside the new
    // dictionary.
    EXPECT_EQ(files(), QStringList({u".words.db.0000beef.part"_qs, u"one.tsv"_qs, u"words.db"_qs}));
    EXPECT_EQ(rows(dictionary).size(), 1u);
}

TEST_F(VocabCommand, FullDiskLeavesTheDictionaryAsItWasAndSaysWhere)
{
    QString source;
    {
        QByteArray lines;
        // 20000 lines, about 800 KB of text, far more than the 256-kilobyte limit below can hold.
        for (int i = 0; i < 20000; ++i)
            lines += "word" + QByteArray::number(i) + "\t[wɜːd]\tдума номер " +
                     QByteArray::number(i) + "\t0\n";
        source = path("many.tsv");
        writeBytes(source, lines);
    }
    const std::vector<Row> existing = {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 3}};
    struct Case {
        const char* label;
        bool dictionaryExists;
    };
    // The same import runs into a dictionary that does not exist and into one that does.
    for (const Case& row : {Case{"NewDictionary", false}, Case{"ExistingDictionary", true}}) {
        SCOPED_TRACE(row.label);
        const QString dictionary = path(QString::fromLatin1(row.label) + u".db"_qs);
        if (row.dictionaryExists)
            makeDictionary(dictionary, existing);
        const QByteArray before = row.dictionaryExists ? fileBytes(dictionary) : QByteArray();
        // 256 kilobytes is the largest file the tool may write here.
        const CommandRun run = lumoVocabOnAFullDisk({u"import"_qs, dictionary, source}, 256);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        // The progress lines come first; the failure is the last line.
        const QString failure = run.err.trimmed().section(u'\n', -1);
        EXPECT_TRUE(failure.startsWith(dictionary + u": "_qs)) << run.err.toStdString();
        // The message must carry the real reason, not a placeholder text.
        EXPECT_FALSE(failure.contains(u"Unknown error"_qs)) << run.err.toStdString();
        // The system's reason, which the engine's "disk I/O error" alone leaves out.
        EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << run.err.toStdString();
        // No success summary may be printed for a failed import.
        EXPECT_FALSE(run.out.contains(u"imported"_qs, Qt::CaseInsensitive))
            << run.out.toStdString();
        if (row.dictionaryExists) {
            EXPECT_EQ(rows(dictionary), existing);
        } else {
            EXPECT_FALSE(QFileInfo::exists(dictionary));
        }
        // No .part file, and no side file of one such as .part-wal, may remain.
        for (const QString& file : files())
            EXPECT_FALSE(file.endsWith(u".part"_qs) || file.contains(u".part-"_qs))
                << file.toStdString();
    }
    // The same import with room to spare succeeds, so the limit above is what stopped it.
    const CommandRun roomy = lumoVocab({u"import"_qs, path("roomy.db"), source});
    EXPECT_EQ(roomy.exitCode, 0) << roomy.err.toStdString();
    EXPECT_EQ(rows(path("roomy.db")).size(), 20000u);
}

TEST_F(VocabCommand, EmptyNameGivesOneLineAndNoWarnings)
{
    makeDictionary(path("d.db"), {{1, u"one"_qs, u""_qs, u"едно"_qs, 0}});
    writeBytes(path("words.tsv"), "two\t\tдве\t0\n");
    // An empty name in any position of any command gets the same single line and exit code 1.
    const std::vector<QStringList> commands{
        {u"create"_qs, u""_qs},
        {u"show"_qs, u""_qs},
        {u"export"_qs, u""_qs, path("out.tsv")},
        {u"export"_qs, path("d.db"), u""_qs},
        {u"import"_qs, u""_qs, path("words.tsv")},
        {u"import"_qs, path("d.db"), u""_qs},
    };
    const QStringList before = files();
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u" | "_qs).toStdString());
        const CommandRun run = lumoVocab(command);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err,
                  u"lumo-vocab: a file name is empty; name the dictionary or file to use\n"_qs);
        // No file is created or removed.
        EXPECT_EQ(files(), before);
    }
}

// A control character inside a field is refused with the file and line: it would reach the
// screen as a box or cut a text short, and the editor could not show it.
TEST_F(VocabCommand, ControlCharacterInAFieldIsRefusedWithFileAndLine)
{
    makeDictionary(path("d.db"), {{1, u"one"_qs, u""_qs, u"едно"_qs, 0}});
    const QByteArray dictionary = fileBytes(path("d.db"));
    struct Case {
        const char* name;
        QByteArray line;
        const char* shown;
    };
    // Each case puts one control character in the third line, and the third element is how the
    // message writes its code point. The NUL case gives an explicit length so the NUL is kept.
    const std::vector<Case> cases{
        {"start of heading in the word", QByteArray("tw\x01o\t\tдве\t0\n"), "U+0001"},
        {"NUL in the translation", QByteArray("two\t\tдв\0е\t0\n", 14), "U+0000"},
        {"vertical tab in the transcription", QByteArray("two\ttu\x0b\tдве\t0\n"), "U+000B"},
        {"delete in the word", QByteArray("two\x7f\t\tдве\t0\n"), "U+007F"},
        {"carriage return inside a line", QByteArray("two\t\tдве\rтри\t0\n"), "U+000D"},
        {"C1 control in the translation", QByteArray("two\t\tдве\xc2\x85\t0\n"), "U+0085"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path("words.tsv"), "English\tTranscription\tBulgarian\tLevel\n"
                                      "three\t\tтри\t0\n" +
                                          c.line);
        const CommandRun run = lumoVocab({u"import"_qs, path("d.db"), path("words.tsv")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(path("words.tsv") + u":3: "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"control character "_qs + QLatin1String(c.shown)))
            << run.err.toStdString();
        // The dictionary file is untouched byte for byte.
        EXPECT_EQ(fileBytes(path("d.db")), dictionary);
    }
    // Line breaks, written as escapes, still go in.
    writeBytes(path("words.tsv"), "two\t\tдве\\nдвама\\r\\nдвойка\t0\n");
    const CommandRun run = lumoVocab({u"import"_qs, path("d.db"), path("words.tsv")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // The escapes become real CR and LF in the stored text, which the control check lets through.
    EXPECT_EQ(rows(path("d.db")).back().bulgarian, u"две\nдвама\r\nдвойка"_qs);
}

// A file made by another program may hold any level or text: an export writes only what an import
// takes back, and refuses the file, naming the word, rather than write something else.
TEST_F(VocabCommand, ExportWritesOnlyLevelsAndTextsAnImportTakesBack)
{
    const QString dictionary = path("foreign.db");
    {
        // The table is made without Schema, with BULG before TRANS and a LEVEL column with no
        // type, so SQLite stores any value there as given.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"vocab-foreign"_qs);
        db.setDatabaseName(dictionary);
        ASSERT_TRUE(db.open());
        Schema::exec(db, u"CREATE TABLE English (ID INTEGER PRIMARY KEY, ENAME TEXT, BULG TEXT, "
                         "TRANS TEXT, LEVEL)"_qs);
    }
    QSqlDatabase::removeDatabase(u"vocab-foreign"_qs);
    // The second word, two, with this translation and level, each an SQL expression.
    const auto setTwo = [&](const QString& bulgarian, const QString& level) {
        const QString name = u"vocab-foreign-level"_qs;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, name);
            db.setDatabaseName(dictionary);
            ASSERT_TRUE(db.open());
            Schema::exec(db, u"DELETE FROM English"_qs);
            // Values fill the columns by position (ID, ENAME, BULG, TRANS, LEVEL), so the third
            // value is the translation.
            Schema::exec(db, u"INSERT INTO English VALUES (1, 'one', 'едно', '', 1), "
                             "(2, 'two', %1, '', %2)"_qs.arg(bulgarian, level));
        }
        QSqlDatabase::removeDatabase(name);
    };
    // Levels an import would refuse: above 65535, negative, text, a fraction and a blob.
    for (const char* level : {"70000", "-1", "'high'", "2.5", "x'01'"}) {
        SCOPED_TRACE(level);
        setTwo(u"'две'"_qs, QLatin1String(level));
        const CommandRun run = lumoVocab({u"export"_qs, dictionary, path("out.tsv")});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(dictionary + u": the word two (ID 2) has the level"_qs))
            << run.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path("out.tsv")));
    }
    // Nor is a text written that an import would refuse or read otherwise, in any format (a deck
    // separates its fields by U+001F).
    for (const char* character : {"char(1)", "char(31)"}) {
        // char() puts the character with that code point into the middle of the translation.
        setTwo(u"'дв' || %1 || 'е'"_qs.arg(QLatin1String(character)), u"3"_qs);
        // Every export format refuses, whatever the file extension.
        for (const char* file : {"out.tsv", "out.csv", "out.kvtml", "out.apkg"}) {
            SCOPED_TRACE(std::string(character) + " " + file);
            const CommandRun control = lumoVocab({u"export"_qs, dictionary, path(file)});
            EXPECT_EQ(control.exitCode, 1);
            EXPECT_TRUE(
                control.err.startsWith(dictionary + u": the word two (ID 2) holds a control"_qs))
                << control.err.toStdString();
            EXPECT_FALSE(QFileInfo::exists(path(file)));
        }
    }
    // No level at all is written as 0, which an import takes back.
    setTwo(u"'две'"_qs, u"NULL"_qs);
    // A NULL level exports, and the import reads it back as 0.
    const CommandRun exported = lumoVocab({u"export"_qs, dictionary, path("out.tsv")});
    ASSERT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    const CommandRun imported = lumoVocab({u"import"_qs, path("back.db"), path("out.tsv")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err.toStdString();
    EXPECT_EQ(rows(path("back.db")).back().level, 0);
}

// Reading a dictionary (show, export) changes nothing, and works where the user may only read:
// run as the user nobody when the tests run as root.
TEST_F(VocabCommand, ReadingADictionaryTheUserMayOnlyReadChangesNothing)
{
    QStringList prefix;
    // As root every file is writable, so the commands run through setpriv as uid and gid 65534
    // with no extra groups.
    if (geteuid() == 0) {
        if (QStandardPaths::findExecutable(u"setpriv"_qs).isEmpty())
            GTEST_SKIP() << "running as root without setpriv: no other user can be taken";
        prefix = {u"--reuid=65534"_qs, u"--regid=65534"_qs, u"--clear-groups"_qs,
                  QStringLiteral(LUMO_VOCAB_TOOL)};
    }
    const QString shelf = path("shelf");
    const QString out = path("out");
    ASSERT_TRUE(QDir().mkpath(shelf));
    ASSERT_TRUE(QDir().mkpath(out));
    const QString dictionary = shelf + u"/words.db"_qs;
    makeDictionary(dictionary,
                   {{1, u"one"_qs, u""_qs, u"едно"_qs, 0}, {2, u"two"_qs, u""_qs, u"две"_qs, 7}});
    {
        // A file another program made with a rollback journal, which turning on WAL would change.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"vocab-journal"_qs);
        db.setDatabaseName(dictionary);
        ASSERT_TRUE(db.open());
        // journal_mode=DELETE turns the file away from WAL, so a reader that turned WAL back on
        // would change the file.
        Schema::exec(db, u"PRAGMA journal_mode=DELETE"_qs);
    }
    QSqlDatabase::removeDatabase(u"vocab-journal"_qs);
    const auto all = QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther |
                     QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // The dictionary can be read by anyone but written by no one.
    ASSERT_TRUE(QFile::setPermissions(dictionary, QFile::ReadOwner | QFile::ReadUser |
                                                      QFile::ReadGroup | QFile::ReadOther));
    // The shelf may be read and searched but not written, so no side file can appear next to the
    // dictionary.
    ASSERT_TRUE(QFile::setPermissions(shelf, all));
    // out may be written by everyone, including the user the commands run as.
    ASSERT_TRUE(QFile::setPermissions(out, all | QFile::WriteOwner | QFile::WriteUser |
                                               QFile::WriteGroup | QFile::WriteOther));
    // The test directory keeps write rights for its owner only.
    ASSERT_TRUE(QFile::setPermissions(path(QString()), all | QFile::WriteOwner));
    // A user who can still open the file for writing would not test a read-only case.
    if (geteuid() != 0 && QFile(dictionary).open(QIODevice::ReadWrite))
        GTEST_SKIP() << "this user may write the file despite its rights";
    const QByteArray before = fileBytes(dictionary);
    // Runs the tool directly or, under root, through setpriv with the prefix.
    const auto tool = [&](const QStringList& arguments) {
        return prefix.isEmpty() ? lumoVocab(arguments)
                                : run(u"setpriv"_qs, prefix + arguments, 120000);
    };

    const CommandRun shown = tool({u"show"_qs, dictionary, u"2"_qs});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
    EXPECT_TRUE(shown.out.startsWith(dictionary + u": 2 words\n"_qs)) << shown.out.toStdString();
    const CommandRun exported = tool({u"export"_qs, dictionary, out + u"/words.tsv"_qs});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    EXPECT_EQ(fileBytes(out + u"/words.tsv"_qs),
              "English\tTranscription\tBulgarian\tLevel\none\t\tедно\t0\ntwo\t\tдве\t7\n");
    // Reading changed no byte of the dictionary and left no side file on the shelf.
    EXPECT_EQ(fileBytes(dictionary), before);
    EXPECT_EQ(QDir(shelf).entryList(QDir::Files | QDir::Hidden), QStringList{u"words.db"_qs});
    QFile::setPermissions(path(QString()), all | QFile::WriteOwner);
}

namespace
{

// The process strace started: the one child of the strace process.
qint64 tracedChild(qint64 stracePid)
{
    // The children file of the main thread lists child PIDs separated by spaces. The first is
    // taken; 0 means there is none yet or no such file.
    QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(stracePid));
    if (!children.open(QIODevice::ReadOnly))
        return 0;
    return children.readAll().trimmed().split(' ').value(0).toLongLong();
}

// Whether the process is stopped on its way into renameat2 (x86-64 system call 316).
bool enteringRename(qint64 pid)
{
    QFile call(QStringLiteral("/proc/%1/syscall").arg(pid));
    // The first field of the syscall file is the number of the call the process is stopped in.
    return call.open(QIODevice::ReadOnly) && call.readAll().split(' ').value(0) == "316";
}

} // namespace

// A dictionary that another program creates while this one builds its own under the same name
// is never overwritten: an import adds its words to it, a create says the name is taken.
TEST_F(VocabCommand, ANameTakenWhileTheDictionaryIsBuiltIsNeverOverwritten)
{
    if (QStandardPaths::findExecutable(u"strace"_qs).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    writeBytes(path("apple.tsv"), "apple\t\tябълка\t0\n");
    writeBytes(path("pear.tsv"), "pear\t\tкруша\t0\n");
    struct Case {
        const char* name;
        QStringList command;
        int exitCode;
        QString says;
        QStringList words;
    };
    const QString dictionary = path("words.db");
    // The second import always makes the dictionary with pear. The held import must then add apple
    // after it, and the held create must report the name as taken.
    const std::vector<Case> cases{
        {"import",
         {u"import"_qs, dictionary, path("apple.tsv")},
         0,
         u"imported: 1"_qs,
         {u"pear"_qs, u"apple"_qs}},
        {"create",
         {u"create"_qs, dictionary},
         1,
         dictionary + u": already exists"_qs,
         {u"pear"_qs}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no dictionary.
        QFile::remove(dictionary);
        // The first program is held on its way into the rename that gives its file the name.
        QProcess first;
        // delay_enter is in microseconds, so renameat2 is held for 4 seconds on entry, the window
        // in which the second import runs.
        startTraced(first,
                    {u"-e"_qs, u"trace=renameat2,rename"_qs, u"-e"_qs,
                     u"inject=renameat2:delay_enter=4000000"_qs},
                    c.command);
        ASSERT_TRUE(first.waitForStarted());
        QElapsedTimer waited;
        waited.start();
        qint64 child = 0;
        // Polls every 5 ms, for at most a minute and only while strace runs, until the traced
        // child stops on renameat2.
        while (!(child && enteringRename(child)) && waited.elapsed() < 60000 &&
               first.state() == QProcess::Running) {
            child = tracedChild(first.processId());
            QThread::msleep(5);
        }
        // If strace ended or the minute passed, the race was never set up and the case stops here.
        ASSERT_TRUE(child && enteringRename(child)) << first.readAllStandardError().toStdString();

        // Meanwhile another import makes the dictionary.
        const CommandRun second = lumoVocab({u"import"_qs, dictionary, path("pear.tsv")});
        EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();

        ASSERT_TRUE(first.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(first.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(first.readAllStandardError());
        EXPECT_EQ(first.exitCode(), c.exitCode) << err.toStdString();
        EXPECT_TRUE((out + err).contains(c.says)) << out.toStdString() << err.toStdString();
        QStringList words;
        for (const Row& row : rows(dictionary))
            words.append(row.english);
        // pear from the second import stays first; apple, when imported, follows it.
        EXPECT_EQ(words, c.words);
        for (const QString& file : files())
            EXPECT_FALSE(file.contains(u".part"_qs)) << file.toStdString();
    }
}

// A rename that fails is a failure with the system's reason: nothing is copied over the name in
// its place, and no part file stays behind.
TEST_F(VocabCommand, ARenameThatFailsIsAFailureWithItsReason)
{
    if (QStandardPaths::findExecutable(u"strace"_qs).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    writeBytes(path("apple.tsv"), "apple\t\tябълка\t0\n");
    const QString dictionary = path("words.db");
    for (const QStringList& command : {QStringList{u"create"_qs, dictionary},
                                       QStringList{u"import"_qs, dictionary, path("apple.tsv")}}) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        // EIO is injected into renameat2, rename and link alike, so no way of giving the file its
        // name succeeds.
        const CommandRun run =
            lumoVocabTraced({u"-e"_qs, u"trace=renameat2,rename,link"_qs, u"-e"_qs,
                             u"inject=renameat2,rename,link:error=EIO"_qs},
                            command);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(dictionary + u": "_qs)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromLocal8Bit(std::strerror(EIO))))
            << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(u"created"_qs) || run.out.contains(u"imported"_qs))
            << run.out.toStdString();
        // Only the source is left: no dictionary and no part file.
        EXPECT_EQ(files(), QStringList{u"apple.tsv"_qs});
    }
}

// Pairs of imports into a dictionary that does not exist yet, started together: every word
// either of them says it imported is there.
TEST_F(VocabCommand, TwoImportsCreatingOneDictionaryLoseNoWord)
{
    writeBytes(path("apple.tsv"), "apple\t\tябълка\t0\n");
    writeBytes(path("pear.tsv"), "pear\t\tкруша\t0\n");
    // Eight pairs make an overlapping start more likely, and each pair has its own dictionary.
    for (int pair = 0; pair < 8; ++pair) {
        SCOPED_TRACE(pair);
        const QString dictionary = path(QStringLiteral("pair%1.db").arg(pair));
        QProcess imports[2];
        const QString sources[2] = {path("apple.tsv"), path("pear.tsv")};
        for (int i = 0; i < 2; ++i) {
            imports[i].setWorkingDirectory(path(QString()));
            imports[i].start(QStringLiteral(LUMO_VOCAB_TOOL),
                             {u"import"_qs, dictionary, sources[i]});
        }
        qint64 said = 0;
        for (QProcess& import : imports) {
            ASSERT_TRUE(import.waitForFinished(120000));
            const QString out = QString::fromLocal8Bit(import.readAllStandardOutput());
            const QString err = QString::fromLocal8Bit(import.readAllStandardError());
            // Both succeed: the later one adds its word to the dictionary the other made.
            EXPECT_EQ(import.exitCode(), 0) << err.toStdString();
            if (import.exitCode() == 0)
                said += count(out, u"imported"_qs);
        }
        // Every word either run reported is in the dictionary.
        EXPECT_EQ(qint64(rows(dictionary).size()), said);
        EXPECT_EQ(said, 2);
    }
    for (const QString& file : files())
        EXPECT_FALSE(file.contains(u".part"_qs)) << file.toStdString();
}

// The dictionary's log, shared-memory and journal files are read by every program that opens
// it: an export never writes there, by whatever path or link it is named.
TEST_F(VocabCommand, ExportOntoAFileTheDictionaryKeepsBesideItIsRefused)
{
    const QString dictionary = path("words.db");
    makeDictionary(dictionary, {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}});
    // A connection that stays open keeps the log and shared-memory files beside the dictionary.
    QSqlDatabase open = Schema::connect(u"vocab-side-files"_qs, dictionary);
    // The write through a connection that stays open leaves the -wal and -shm files beside the
    // dictionary.
    Schema::exec(open, u"UPDATE English SET LEVEL = 1"_qs);
    ASSERT_TRUE(QFileInfo::exists(dictionary + u"-wal"_qs));
    // alias is a link to the test directory, so alias/words.db-wal names the same file by another
    // path.
    ASSERT_TRUE(QFile::link(path(QString()), path("alias")));
    // to-journal.tsv links to a journal that does not exist, so writing through it would create
    // one.
    ASSERT_TRUE(QFile::link(dictionary + u"-journal"_qs, path("to-journal.tsv")));
    // A hard link gives the -wal file a second name that a comparison of paths would miss.
    ASSERT_EQ(::link(QFile::encodeName(dictionary + u"-wal"_qs).constData(),
                     QFile::encodeName(path("second-name.tsv")).constData()),
              0);
    const QByteArray wal = fileBytes(dictionary + u"-wal"_qs);
    const QByteArray shm = fileBytes(dictionary + u"-shm"_qs);
    for (const QString& target :
         {dictionary + u"-wal"_qs, dictionary + u"-shm"_qs, dictionary + u"-journal"_qs,
          path("alias/words.db-wal"), path("alias/words.db-journal"), path("to-journal.tsv"),
          path("second-name.tsv")}) {
        SCOPED_TRACE(target.toStdString());
        const CommandRun run = lumoVocab({u"export"_qs, dictionary, target});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(target + u": is a file the dictionary keeps beside it"_qs))
            << run.err.toStdString();
        EXPECT_EQ(fileBytes(dictionary + u"-wal"_qs), wal);
        EXPECT_EQ(fileBytes(dictionary + u"-shm"_qs), shm);
        // No attempt created a journal.
        EXPECT_FALSE(QFileInfo::exists(dictionary + u"-journal"_qs));
    }
    QSqlQuery read(open);
    ASSERT_TRUE(read.exec(u"SELECT LEVEL FROM English"_qs));
    ASSERT_TRUE(read.next());
    // The open connection still reads level 1 from its log, so the log survived.
    EXPECT_EQ(read.value(0).toInt(), 1);
    read.finish();
    open.close();
    // The handle is cleared before removeDatabase, so Qt does not see the connection still in use.
    open = QSqlDatabase();
    QSqlDatabase::removeDatabase(u"vocab-side-files"_qs);
    // After closing, the update is in the dictionary itself.
    EXPECT_EQ(rows(dictionary), (std::vector<Row>{Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 1}}));
}

// A file-size limit (ulimit -f) does not end the tool with a signal: the write fails, and is
// reported with the system's reason like a full disk, and no part file stays behind.
TEST_F(VocabCommand, AFileSizeLimitIsReportedLikeAFullDisk)
{
    QByteArray lines;
    for (int i = 0; i < 20000; ++i)
        lines += "word" + QByteArray::number(i) + "\t[wɜːd]\tдума номер " + QByteArray::number(i) +
                 "\t0\n";
    writeBytes(path("many.tsv"), lines);
    // big.db is filled first, without a limit, so it can be exported below.
    const CommandRun filled = lumoVocab({u"import"_qs, path("big.db"), path("many.tsv")});
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();
    // Each limit is below what the command writes, and above what the dictionary's
    // shared-memory file beside it takes when it is read.
    struct Case {
        QStringList command;
        QString failing;
        int kilobytes;
    };
    // Each command with the file its failure must name and its limit in kilobytes.
    const std::vector<Case> cases{
        {{u"create"_qs, path("new.db")}, path("new.db"), 2},
        {{u"import"_qs, path("imported.db"), path("many.tsv")}, path("imported.db"), 256},
        {{u"export"_qs, path("big.db"), path("out.tsv")}, path("out.tsv"), 128},
    };
    // A reader may leave the dictionary's log and shared-memory files; no other file may stay.
    const auto written = [this] {
        QStringList names = files();
        // Reading big.db may leave its side files, whose names start with big.db-.
        names.removeIf([](const QString& name) { return name.startsWith(u"big.db-"_qs); });
        return names;
    };
    const QStringList before = written();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        // ulimit -f counts blocks of 512 bytes.
        const CommandRun run = this->run(
            u"/bin/sh"_qs,
            QStringList{u"-c"_qs,
                        QStringLiteral("ulimit -f %1; exec \"$0\" \"$@\"").arg(c.kilobytes * 2),
                        QStringLiteral(LUMO_VOCAB_TOOL)} +
                c.command,
            120000);
        EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
        const QString failure = run.err.trimmed().section(u'\n', -1);
        EXPECT_TRUE(failure.startsWith(c.failing + u": "_qs)) << run.err.toStdString();
        EXPECT_TRUE(failure.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << run.err.toStdString();
        EXPECT_FALSE(failure.contains(u"Unknown error"_qs)) << run.err.toStdString();
        // No file was added or removed apart from big.db's side files.
        EXPECT_EQ(written(), before);
    }
}

// A failed flush is a failure: the file is not given its name, and the user is told why.
TEST_F(VocabCommand, ExportWhoseFlushFailsPublishesNothing)
{
    if (QStandardPaths::findExecutable(u"strace"_qs).isEmpty())
        GTEST_SKIP() << "strace is not installed";
    const QString dictionary = path("words.db");
    makeDictionary(dictionary, {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}});
    writeBytes(path("out.tsv"), "the old file\n");
    // fdatasync and fsync fail with EIO, so the finished export cannot be flushed.
    const CommandRun run = lumoVocabTraced(
        {u"-e"_qs, u"trace=fdatasync,fsync"_qs, u"-e"_qs, u"inject=fdatasync,fsync:error=EIO"_qs},
        {u"export"_qs, dictionary, path("out.tsv")});
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(path("out.tsv") + u": "_qs)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QString::fromLocal8Bit(std::strerror(EIO))))
        << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(u"exported"_qs)) << run.out.toStdString();
    // The old out.tsv keeps its contents: the new one never took its name.
    EXPECT_EQ(fileBytes(path("out.tsv")), "the old file\n");
    // Only the dictionary's own log files, which its reader may leave, beside the two.
    QStringList left = files();
    left.removeIf([](const QString& name) { return name.startsWith(u"words.db-"_qs); });
    EXPECT_EQ(left, (QStringList{u"out.tsv"_qs, u"words.db"_qs}));
}

// Messages name the file they are about, and a word is named whole, a NUL in it included.
TEST_F(VocabCommand, MessagesNameTheFileAndTheWholeWord)
{
    writeBytes(path("notes.txt"), "shopping list\n");
    const CommandRun shown = lumoVocab({u"show"_qs, path("notes.txt")});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_FALSE(shown.err.isEmpty());
    // Every line of the message names notes.txt.
    for (const QString& line : shown.err.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.contains(path("notes.txt"))) << line.toStdString();

    const QString dictionary = path("foreign.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"vocab-nul"_qs);
        db.setDatabaseName(dictionary);
        ASSERT_TRUE(db.open());
        Schema::exec(db, u"CREATE TABLE English (ID INTEGER PRIMARY KEY, ENAME TEXT, BULG TEXT, "
                         "TRANS TEXT, LEVEL)"_qs);
        // The English word holds a NUL between tw and o, and the level 70000 makes the export
        // refuse it.
        Schema::exec(db, u"INSERT INTO English VALUES (7, 'tw' || char(0) || 'o', 'две', '', "
                         "70000)"_qs);
    }
    QSqlDatabase::removeDatabase(u"vocab-nul"_qs);
    const CommandRun exported = lumoVocab({u"export"_qs, dictionary, path("out.tsv")});
    EXPECT_EQ(exported.exitCode, 1);
    // The NUL is written as <U+0000>, so the word is shown whole and no raw NUL reaches the
    // terminal.
    EXPECT_TRUE(exported.err.startsWith(dictionary + u": the word tw<U+0000>o (ID 7) has the "
                                                     "level \"70000\""_qs))
        << exported.err.toStdString();
    EXPECT_FALSE(exported.err.contains(QChar(0)));
    EXPECT_FALSE(QFileInfo::exists(path("out.tsv")));
}

// A source that is not a regular file is refused at once: a device such as /dev/zero never ends,
// and a FIFO would wait for a writer for ever.
TEST_F(VocabCommand, SourceThatIsNotAFileIsRefusedAtOnce)
{
    const QString fifo = path("words.tsv");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dictdFifo = path("fifo.index");
    ASSERT_EQ(::mkfifo(QFile::encodeName(dictdFifo).constData(), 0600), 0);
    makeDictionary(path("d.db"), {Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}});
    const QByteArray before = fileBytes(path("d.db"));
    // /dev/zero never ends and both FIFOs would block. Each is tried into an existing and a new
    // dictionary under a 20-second timeout.
    for (const QString& source : {u"/dev/zero"_qs, fifo, dictdFifo}) {
        for (const QString& dictionary : {path("d.db"), path("new.db")}) {
            SCOPED_TRACE((source + u" into "_qs + dictionary).toStdString());
            const CommandRun run = lumoVocab({u"import"_qs, dictionary, source}, 20000);
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.startsWith(source + u": not a regular file"_qs))
                << run.err.toStdString();
            EXPECT_EQ(fileBytes(path("d.db")), before);
            EXPECT_FALSE(QFileInfo::exists(path("new.db")));
        }
    }
}

// A tab-separated file is read as a stream, yet a broken line at its very end still leaves the
// dictionary as it was: one transaction.
TEST_F(VocabCommand, ABrokenLastLineOfALongFileLeavesTheDictionaryAsItWas)
{
    QByteArray lines;
    for (int i = 0; i < 50000; ++i)
        lines += "word" + QByteArray::number(i) + "\t\tдума\t0\n";
    lines += "broken\t\tсчупено\n";
    writeBytes(path("long.tsv"), lines);
    const std::vector<Row> existing{Row{1, u"apple"_qs, u""_qs, u"ябълка"_qs, 0}};
    makeDictionary(path("d.db"), existing);
    const QString where = path("long.tsv") + u":50001: "_qs;

    const CommandRun intoExisting = lumoVocab({u"import"_qs, path("d.db"), path("long.tsv")});
    EXPECT_EQ(intoExisting.exitCode, 1);
    // Progress lines come first on stderr, so only the last line is checked.
    EXPECT_TRUE(intoExisting.err.trimmed().section(u'\n', -1).startsWith(where))
        << intoExisting.err.toStdString();
    EXPECT_EQ(rows(path("d.db")), existing);

    const CommandRun intoNew = lumoVocab({u"import"_qs, path("new.db"), path("long.tsv")});
    EXPECT_EQ(intoNew.exitCode, 1);
    EXPECT_TRUE(intoNew.err.trimmed().section(u'\n', -1).startsWith(where))
        << intoNew.err.toStdString();
    // No new.db and no part file remain.
    EXPECT_EQ(files(), (QStringList{u"d.db"_qs, u"long.tsv"_qs}));
}

// A CSV export reads back with every field as it was, and an import of a spreadsheet's file
// lists each word it leaves out with the file and line.
TEST_F(VocabCommand, CsvReadsBackAndWordsLeftOutAreListed)
{
    // Fields that are touchy in CSV: commas, quotes, semicolons, a leading equals sign,
    // surrounding spaces, and tabs and line breaks inside fields.
    const std::vector<Row> original = {
        Row{1, u"say \"cheese\", please"_qs, u"seɪ ˈt͡ʃiːz"_qs, u"ка́жи „зеле“;\nусми́вка"_qs, 0},
        Row{2, u"tab\there"_qs, u"tæb"_qs, u"табула́ция\tстоп"_qs, 9},
        Row{3, u"=1+2"_qs, u"\\"_qs, u"обра́тна\\наклонена\r\nчерта"_qs, 12},
        Row{4, u" spaced "_qs, u""_qs, u""_qs, 65535},
        Row{5, u"line\n"_qs, u"😀"_qs, u"\n\n"_qs, 2},
    };
    const QString dictionary = path("original.db");
    makeDictionary(dictionary, original);
    const CommandRun out = lumoVocab({u"export"_qs, dictionary, path("words.csv")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    const CommandRun in = lumoVocab({u"import"_qs, path("copy.db"), path("words.csv")});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(rows(path("copy.db")), original);

    const QString source = path("sheet.txt");
    QFile sheet(source);
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    sheet.write("Английски;Български\r\ncat;котка\r\n;без дума\r\ncat;котка\r\n");
    sheet.close();
    const CommandRun run = lumoVocab({u"import"_qs, dictionary, source});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    // Skipped lines are listed on stdout before the counts.
    EXPECT_TRUE(run.out.startsWith(source + u":3: skipped: no English word\n"_qs + source +
                                   u":4: skipped: \"cat\" is the same word as at line 2\n"_qs))
        << run.out.toStdString();
    EXPECT_EQ(count(run.out, u"imported"_qs), 1);
    EXPECT_EQ(count(run.out, u"skipped without an English word"_qs), 1);
    EXPECT_EQ(count(run.out, u"skipped repeated"_qs), 1);
    // The five original rows hold IDs 1 to 5, so cat gets 6, with an empty transcription and level
    // 0.
    EXPECT_EQ(rows(dictionary).back(), (Row{6, u"cat"_qs, u""_qs, u"котка"_qs, 0}));
}

// --columns names the two languages of a KVTML file to take, in either form of the option.
TEST_F(VocabCommand, KvtmlColumnsAreTakenAsNamed)
{
    const QString source = path("words.kvtml");
    QFile file(source);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three languages in identifier order 0, 1, 2, and one entry with a text in each.
    file.write("<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers>"
               "<identifier id=\"0\"><name>Deutsch</name></identifier>"
               "<identifier id=\"1\"><name>Русский</name></identifier>"
               "<identifier id=\"2\"><name>Français</name></identifier></identifiers>"
               "<entries><entry id=\"0\"><translation id=\"0\"><text>Katze</text></translation>"
               "<translation id=\"1\"><text>кошка</text></translation>"
               "<translation id=\"2\"><text>chat</text></translation></entry></entries></kvtml>\n");
    file.close();
    // Without --columns the first two languages are taken. A column is named by its name, in any
    // case, or by its number; the first becomes English and the second Bulgarian.
    const QList<std::pair<QStringList, Row>> cases = {
        {{}, Row{1, u"Katze"_qs, u""_qs, u"кошка"_qs, 0}},
        {{u"--columns"_qs, u"Français,1"_qs}, Row{1, u"chat"_qs, u""_qs, u"кошка"_qs, 0}},
        {{u"--columns=2,deutsch"_qs}, Row{1, u"chat"_qs, u""_qs, u"Katze"_qs, 0}},
    };
    int made = 0;
    for (const auto& [options, row] : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const QString dictionary = path(QStringLiteral("d%1.db").arg(++made));
        const CommandRun run = lumoVocab(QStringList{u"import"_qs, dictionary, source} + options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(rows(dictionary), std::vector<Row>{row});
    }
    // --columns without a value, with one name, or with three is a usage error.
    for (const QStringList& wrong : {QStringList{u"--columns"_qs},
                                     {u"--columns=Deutsch"_qs},
                                     {u"--columns"_qs, u"a,b,c"_qs}}) {
        const CommandRun run = lumoVocab(QStringList{u"import"_qs, path("x.db"), source} + wrong);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(u"--columns takes two names"_qs)) << run.err.toStdString();
    }
    const CommandRun unknown =
        lumoVocab({u"import"_qs, path("x.db"), source, u"--columns"_qs, u"English,Deutsch"_qs});
    EXPECT_EQ(unknown.exitCode, 1);
    // A name that is not in the file is a failure naming the source, and no dictionary is made.
    EXPECT_TRUE(unknown.err.startsWith(source + u": no language \"English\""_qs))
        << unknown.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path("x.db")));
}

// An Anki deck of ours reads back through the tool, also with the fields named, up to three.
TEST_F(VocabCommand, AnkiDeckReadsBackWithTheFieldsNamed)
{
    const std::vector<Row> original = {
        Row{1, u"say \"cheese\""_qs, u"seɪ ˈt͡ʃiːz"_qs, u"ка́жи <зеле> & \nусми́вка"_qs, 0},
        Row{2, u"tab\there"_qs, u"tæb"_qs, u"табула́ция\tстоп\r\n"_qs, 0},
    };
    const QString dictionary = path("original.db");
    makeDictionary(dictionary, original);
    const CommandRun out = lumoVocab({u"export"_qs, dictionary, path("words.apkg")});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    // Naming the fields in the order the export wrote them gives back the original rows.
    const CommandRun in = lumoVocab({u"import"_qs, path("copy.db"), path("words.apkg"),
                                     u"--fields=English,Bulgarian,Transcription"_qs});
    ASSERT_EQ(in.exitCode, 0) << in.err.toStdString();
    EXPECT_EQ(rows(path("copy.db")), original);
    // With two names, English is filled from the transcription field and Bulgarian from the
    // English field, leaving the transcription empty.
    const CommandRun swapped = lumoVocab({u"import"_qs, path("swapped.db"), path("words.apkg"),
                                          u"--fields"_qs, u"Transcription,English"_qs});
    ASSERT_EQ(swapped.exitCode, 0) << swapped.err.toStdString();
    EXPECT_EQ(rows(path("swapped.db")).front(),
              (Row{1, u"seɪ ˈt͡ʃiːz"_qs, u""_qs, u"say \"cheese\""_qs, 0}));
    // Four names is a usage error.
    const CommandRun wrong =
        lumoVocab({u"import"_qs, path("x.db"), path("words.apkg"), u"--fields=a,b,c,d"_qs});
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_TRUE(wrong.err.contains(u"--fields takes two or three names"_qs))
        << wrong.err.toStdString();
}

// On a Bulgarian desktop the tool says everything in Bulgarian: its usage errors, its counts, the
// words an import leaves out and why, and its failures; the words and file names as they are. In
// English it says what it always said. Each language works on a dictionary of its own (%D).
TEST_F(VocabCommand, SpeaksTheDesktopsLanguage)
{
    QFile sheet(path("sheet.csv"));
    ASSERT_TRUE(sheet.open(QIODevice::WriteOnly));
    // The same kind of sheet as in the CSV test, with an English header.
    sheet.write("English;Bulgarian\r\ncat;котка\r\n;без дума\r\ncat;котка\r\n");
    sheet.close();
    // Each case holds the arguments, the exit code, and the start of what a Bulgarian and an
    // English run print. Cases run in order, so show finds the one word the import added after
    // create.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* bulgarian;
        const char* english;
    } cases[] = {
        {{u"frobnicate"_qs},
         2,
         "lumo-vocab: непозната команда frobnicate\nУпотреба: lumo-vocab",
         "lumo-vocab: unknown command frobnicate\nUsage: lumo-vocab"},
        {{u"create"_qs, u"%D"_qs}, 0, "създаден е %D\n", "created %D\n"},
        {{u"import"_qs, u"%D"_qs, path("sheet.csv")},
         0,
         "%F:3: пропусната: няма английска дума\n"
         "%F:4: пропусната: „cat“ е същата дума като при ред 2\n"
         "внесени: 1\n",
         "%F:3: skipped: no English word\n"
         "%F:4: skipped: \"cat\" is the same word as at line 2\n"
         "imported: 1\n"},
        {{u"show"_qs, u"%D"_qs, u"0"_qs}, 0, "%D: 1 думи\n", "%D: 1 words\n"},
        {{u"import"_qs, u"%D"_qs, path("missing.tsv")},
         1,
         "%M: няма такъв файл\n",
         "%M: no such file\n"},
        {{u"export"_qs, u"%D"_qs, u"%D"_qs},
         1,
         "%D: това е самият речник; изберете друг файл\n",
         "%D: is the dictionary itself; choose another file\n"},
    };
    // Each language uses a dictionary named after it, so its create finds the name free.
    for (const char* language : {"bg", "en"}) {
        const QString dictionary = path(QLatin1String(language) + u".db"_qs);
        // %D, %F and %M become the dictionary, the sheet and the missing file, in arguments and
        // expected texts alike.
        const auto filledIn = [&](QString text) {
            return text.replace(u"%D"_qs, dictionary)
                .replace(u"%F"_qs, path("sheet.csv"))
                .replace(u"%M"_qs, path("missing.tsv"));
        };
        for (const auto& [arguments, exitCode, bulgarian, english] : cases) {
            QStringList given;
            for (const QString& argument : arguments)
                given.append(filledIn(argument));
            SCOPED_TRACE(std::string(language) + ": " + given.join(u' ').toStdString());
            const CommandRun run = lumoVocabIn(QLatin1String(language), given);
            EXPECT_EQ(run.exitCode, exitCode) << run.err.toStdString();
            const QString expected =
                filledIn(QString::fromUtf8(std::string(language) == "bg" ? bulgarian : english));
            // A successful run is checked on stdout and a failing one on stderr. startsWith lets
            // usage text and counts follow.
            const QString said = exitCode == 0 ? run.out : run.err;
            EXPECT_TRUE(said.startsWith(expected)) << said.toStdString();
        }
    }
}
