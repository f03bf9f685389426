// The write-ahead log and its index that SQLite keeps beside a dictionary (name-wal, name-shm):
// programs that only read leave none behind, and a file put in the place of an open dictionary
// never gets the old file's pages from them.

#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/stat.h>

namespace
{

const std::vector<FixtureRow> FiveRows{
    {1, "delta", "делта", "ˈdɛltə", 1},    {2, "alpha", "алфа", "ˈælfə", 2},
    {3, "echo", "ехо", "ˈɛkəʊ", 3},        {4, "bravo", "браво", "ˈbrɑːvəʊ", 4},
    {5, "charlie", "чарли", "ˈtʃɑːli", 5},
};

QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

ino_t inodeOf(const QString& path)
{
    struct stat status {
    };
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dictionary of the words given, made and closed, so that nothing but the file is left.
void makeDictionary(const QString& file, const QStringList& words)
{
    DictionaryFile dictionary(file);
    std::vector<FixtureRow> rows;
    for (int i = 0; i < words.size(); ++i)
        rows.push_back({i + 1, words[i], QStringLiteral("дума"), QString(), 0});
    dictionary.insert(rows);
}

// What lumo-vocab prints, after it ended with exit code 0.
QString runTool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(LUMO_VOCAB_TOOL), arguments);
    EXPECT_TRUE(tool.waitForFinished(60000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// The sqlite3 shell on a dictionary, as another program that holds it open: each say() runs
// statements and returns what they printed once the shell has run them.
class Shell
{
public:
    explicit Shell(const QString& file)
    {
        m_process.start(QStringLiteral("sqlite3"), {QStringLiteral("-batch"), file});
        EXPECT_TRUE(m_process.waitForStarted()) << "the sqlite3 shell is needed";
    }
    ~Shell() { quit(); }
    QString say(const QByteArray& statements)
    {
        const QByteArray mark = "said " + QByteArray::number(++m_said);
        m_process.write(statements + "\nSELECT '" + mark + "';\n");
        QByteArray out;
        while (!out.contains(mark) && m_process.waitForReadyRead(20000))
            out += m_process.readAllStandardOutput();
        EXPECT_TRUE(out.contains(mark)) << m_process.readAllStandardError().toStdString();
        return QString::fromUtf8(out.left(out.indexOf(mark))).trimmed();
    }
    void quit()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.write(".quit\n");
        m_process.closeWriteChannel();
        EXPECT_TRUE(m_process.waitForFinished(20000));
    }

private:
    QProcess m_process;
    int m_said = 0;
};

// What the next program to open the file finds in it: whether it is sound, and its words in ID
// order.
QString soundnessAndWords(const QString& file)
{
    Shell next(file);
    return next.say("PRAGMA integrity_check; SELECT group_concat(ENAME, ',') FROM "
                    "(SELECT ENAME FROM English ORDER BY ID);");
}

} // namespace

class LogFilesTest : public TempEnvTest
{
};

// A dictionary in WAL mode in a folder the reader may write, with no log beside it: the saver,
// show and export read it and leave the folder as they found it.
TEST_F(LogFilesTest, ReadersLeaveNoFileBesideTheDictionary)
{
    const std::vector<std::pair<const char*, std::function<void(const QString&)>>> readers{
        {"the saver",
         [](const QString& file) {
             TScreenSaverDataModule saver(ProgramVariant::Saver);
             QStringList messages;
             saver.OpenDatabase(file, messages);
             ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
             for (int i = 0; i < 20; ++i) {
                 TEnBgRecord record;
                 saver.ReadRandomRecord(record);
                 ASSERT_FALSE(record.English.isEmpty());
             }
         }},
        {"lumo-vocab show",
         [](const QString& file) {
             EXPECT_TRUE(runTool({"show", file}).contains("5 words"));
         }},
        {"lumo-vocab export",
         [this](const QString& file) {
             runTool({"export", file, path("words.tsv")});
             EXPECT_TRUE(bytesOf(path("words.tsv")).contains("charlie"));
         }},
    };
    for (std::size_t i = 0; i < readers.size(); ++i) {
        const auto& [name, read] = readers[i];
        SCOPED_TRACE(name);
        const QString folder = path(QStringLiteral("shelf-%1").arg(i));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/words.db";
        makeDictionary(file, {"delta", "alpha", "echo", "bravo", "charlie"});
        ASSERT_EQ(filesIn(folder), QStringList{"words.db"});
        const QByteArray before = bytesOf(file);
        read(file);
        EXPECT_EQ(filesIn(folder), QStringList{"words.db"});
        EXPECT_EQ(bytesOf(file), before);
    }
}

// Another program writes while the saver reads, having started before the saver or after it:
// the saver shows each word it commits, a second reader does too and leaves the writer's log
// alone, and once both have ended, the last to close leaves the words in the file and nothing
// beside it.
TEST_F(LogFilesTest, ReadersSeeWhatAWriterCommitsAndTheLastToCloseLeavesNothing)
{
    for (const bool writerFirst : {true, false}) {
        SCOPED_TRACE(writerFirst ? "writer first" : "reader first");
        const QString folder = path(writerFirst ? "first" : "second");
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/words.db";
        makeDictionary(file, {"cat"});

        std::unique_ptr<Shell> writer;
        if (writerFirst) {
            writer = std::make_unique<Shell>(file);
            ASSERT_EQ(writer->say("SELECT count(*) FROM English;"), "1");
        }
        TScreenSaverDataModule saver(ProgramVariant::Saver);
        QStringList messages;
        saver.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        if (!writerFirst)
            writer = std::make_unique<Shell>(file);

        writer->say("UPDATE English SET BULG = 'котарак' WHERE ID = 1;");
        TEnBgRecord record;
        saver.ReadRandomRecord(record);
        EXPECT_EQ(record.Bulgarian, "котарак");

        const ino_t log = inodeOf(file + "-wal");
        ASSERT_NE(log, 0u);
        EXPECT_TRUE(runTool({"show", file, "1"}).contains("котарак"));
        EXPECT_TRUE(QFileInfo::exists(file + "-wal")) << "show took the writer's log away";
        EXPECT_TRUE(QFileInfo::exists(file + "-shm")) << "show took the writer's index away";
        EXPECT_EQ(inodeOf(file + "-wal"), log);

        writer->say("UPDATE English SET BULG = 'коте' WHERE ID = 1;");
        saver.ReadRandomRecord(record);
        EXPECT_EQ(record.Bulgarian, "коте");
        // The writer ends first: the saver still reads, so the writer leaves the log to it.
        writer->quit();
        saver.CloseDatabase();
        EXPECT_EQ(filesIn(folder), QStringList{"words.db"});
        EXPECT_TRUE(runTool({"show", file, "1"}).contains("коте"));
    }
}

class ReplacedDictionaryTest : public TempEnvTest
{
};

// The editor adds a word, the file is then deleted, moved away or replaced (cp other tmp && mv
// tmp words.db), and the editor ends: the next program to open the file at the path finds that
// file, sound and with its own words only, and a file moved away keeps every word.
TEST_F(ReplacedDictionaryTest, WhatTheEditorLeavesNeverReachesTheFileNowAtThePath)
{
    struct Fate {
        const char* name;
        // Done to the file while the editor has it open.
        std::function<void(const QString& file)> meanwhile;
        // Done once the editor has ended.
        std::function<void(const QString& file)> afterwards;
        // The words then at the path, and in the file moved away.
        QString wordsAtPath;
        QString wordsMovedAway;
    };
    const auto replaceBy = [this](const QStringList& words) {
        return [this, words](const QString& file) {
            const QString other = path("other.db");
            makeDictionary(other, words);
            ASSERT_TRUE(QFile::copy(other, path("tmp")));
            ASSERT_EQ(::rename(QFile::encodeName(path("tmp")).constData(),
                               QFile::encodeName(file).constData()),
                      0);
            QFile::remove(other);
        };
    };
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many << QStringLiteral("word%1").arg(i);
    const auto nothing = [](const QString&) {};
    const std::vector<Fate> fates{
        {"replaced by a larger dictionary", replaceBy(many), nothing, "ok\n" + many.join(','), ""},
        {"replaced by a smaller dictionary", replaceBy({"x", "y"}), nothing, "ok\nx,y", ""},
        {"replaced by one of the same size", replaceBy({"one", "two", "three", "four", "five"}),
         nothing, "ok\none,two,three,four,five", ""},
        {"deleted, and a new one made at the path later",
         [](const QString& file) { ASSERT_TRUE(QFile::remove(file)); },
         [](const QString& file) { makeDictionary(file, {"fresh"}); }, "ok\nfresh", ""},
        {"moved away",
         [this](const QString& file) { ASSERT_TRUE(QFile::rename(file, path("elsewhere.db"))); },
         nothing, "", "ok\ndelta,alpha,echo,bravo,charlie,foxtrot"},
    };
    for (const Fate& fate : fates) {
        SCOPED_TRACE(fate.name);
        const QString folder = path(QStringLiteral("shelf-%1").arg(&fate - fates.data()));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + "/words.db";
        QFile::remove(path("elsewhere.db"));
        {
            DictionaryFile dictionary(file);
            dictionary.insert(FiveRows);
        }
        {
            TScreenSaverDataModule editor(ProgramVariant::Editor);
            QStringList messages;
            editor.OpenDatabase(file, messages);
            ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
            editor.AppendRecord({"foxtrot", "фокстрот", "", 0});
            fate.meanwhile(file);
        }
        EXPECT_FALSE(QFileInfo::exists(file + "-wal")) << "the old file's log is left at the path";
        EXPECT_FALSE(QFileInfo::exists(file + "-shm"))
            << "the old file's index is left at the path";
        fate.afterwards(file);
        if (!fate.wordsAtPath.isEmpty()) {
            EXPECT_EQ(soundnessAndWords(file), fate.wordsAtPath);
        }
        if (!fate.wordsMovedAway.isEmpty()) {
            EXPECT_EQ(soundnessAndWords(path("elsewhere.db")), fate.wordsMovedAway);
        }
    }
}

// Another program wrote to the saver's file and ended before it, leaving its words in the log
// the saver still reads; the file is then replaced, and the saver, the last to close the old
// file, ends: the file at the path holds its own words only.
TEST_F(ReplacedDictionaryTest, TheSaverLastToCloseTheOldFileLeavesNothingOfItEither)
{
    const QString file = path("words.db");
    makeDictionary(file, {"delta", "alpha"});
    {
        TScreenSaverDataModule saver(ProgramVariant::Saver);
        QStringList messages;
        saver.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        {
            Shell writer(file);
            writer.say("INSERT INTO English VALUES (3, 'echo', 'ехо', '', 0);");
        }
        ASSERT_GT(QFileInfo(file + "-wal").size(), 0);
        makeDictionary(path("other.db"), {"x", "y", "z"});
        ASSERT_EQ(::rename(QFile::encodeName(path("other.db")).constData(),
                           QFile::encodeName(file).constData()),
                  0);
    }
    EXPECT_FALSE(QFileInfo::exists(file + "-wal"));
    EXPECT_EQ(soundnessAndWords(file), "ok\nx,y,z");
}

// The old file was moved away with its log and index, and another program opened the new file
// at the path and writes to it: when the editor ends, the new file's log and index stay, and
// none of its words is lost.
TEST_F(ReplacedDictionaryTest, TheLogOfTheNewFileAtThePathStays)
{
    const QString file = path("words.db");
    makeDictionary(file, {"delta", "alpha"});
    ASSERT_TRUE(QDir().mkpath(path("old")));
    {
        TScreenSaverDataModule editor(ProgramVariant::Editor);
        QStringList messages;
        editor.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        editor.AppendRecord({"echo", "ехо", "", 0});
        for (const QString suffix : {"", "-wal", "-shm"})
            ASSERT_TRUE(QFile::rename(file + suffix, path("old/words.db") + suffix));
        makeDictionary(file, {"x", "y"});
        Shell writer(file);
        writer.say("INSERT INTO English VALUES (3, 'z', '', '', 0);");
        ASSERT_TRUE(QFileInfo::exists(file + "-wal"));
        editor.CloseDatabase();
        EXPECT_TRUE(QFileInfo::exists(file + "-wal")) << "the new file's log was taken away";
        EXPECT_TRUE(QFileInfo::exists(file + "-shm")) << "the new file's index was taken away";
        writer.say("INSERT INTO English VALUES (4, 'w', '', '', 0);");
    }
    EXPECT_EQ(soundnessAndWords(file), "ok\nx,y,z,w");
    EXPECT_EQ(soundnessAndWords(path("old/words.db")), "ok\ndelta,alpha,echo");
}
