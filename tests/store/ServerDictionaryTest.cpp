#include "store/EnglishTable.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "store/ServerAddress.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"
#include "tests/store/RequirePostgres.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <map>
#include <unistd.h>

namespace
{

const char* const ChangesVariable = "LUMO_SERVER_CHANGES";

// Started with ChangesVariable set to "URI|NAME|COUNT", this test program is no test run but an
// editor of its own making COUNT mixed changes (new words, edits, deletes) at random on the
// server's dictionary, as fast as it can. Each change stored is printed, "+ WORD", "- WORD" or
// "~ OLD NEW"; one another editor's change made the store refuse is left out. The words it adds
// are NAME-n, unique across the run.
int runChangesWhenAsked()
{
    const QByteArray asked = qgetenv(ChangesVariable);
    if (asked.isEmpty())
        return 0;
    int argc = 1;
    char program[] = "changes";
    char* argv[] = {program, nullptr};
    QCoreApplication app(argc, argv);
    const QList<QByteArray> parts = asked.split('|');
    const QString uri = QString::fromUtf8(parts.value(0));
    const QString name = QString::fromUtf8(parts.value(1));
    const int count = parts.value(2).toInt();
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(uri, messages);
    if (!messages.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(messages.join('\n')));
        _exit(2);
    }
    QRandomGenerator random(quint32(qHash(name)));
    for (int i = 0; i < count; ++i) {
        const QString word = QStringLiteral("%1-%2").arg(name).arg(i);
        try {
            const quint32 kind = random.bounded(3u);
            if (kind == 0 || store.IsEmpty()) {
                store.AppendRecord({word, QStringLiteral("нова"), QString(), 1});
                std::printf("+ %s\n", qPrintable(word));
            } else {
                store.LocateRandomRecord(store.table());
                const QString old = store.table().currentRow().ENAME;
                if (kind == 1) {
                    store.UpdateCurrent({word, QStringLiteral("сменена"), QString(), 2});
                    std::printf("~ %s %s\n", qPrintable(old), qPrintable(word));
                } else {
                    store.DeleteCurrent();
                    std::printf("- %s\n", qPrintable(old));
                }
            }
        } catch (const StoreError& error) {
            // Only the refusal of a word another editor changed meanwhile is expected.
            if (error.message() != TScreenSaverDataModule::ChangedElsewhereMessage()) {
                std::fprintf(stderr, "%s\n", qPrintable(error.message()));
                _exit(3);
            }
        }
        std::fflush(stdout);
    }
    _exit(0);
}

[[maybe_unused]] const int changes = runChangesWhenAsked();

// A change an editor of its own stored, as it printed it: '+' a new word, '-' a delete, '~' an
// edit of replaced into word.
struct StoredChange {
    char kind;
    QString word;
    QString replaced;
};

// Editors of their own (runChangesWhenAsked), one process each, making changesEach mixed changes
// at once on the dictionary at uri.
class EditorsAtOnce
{
public:
    EditorsAtOnce(const QString& uri, const std::vector<const char*>& names, int changesEach)
    {
        for (const char* name : names) {
            auto editor = std::make_unique<QProcess>();
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(
                ChangesVariable,
                QStringLiteral("%1|%2|%3").arg(uri, QLatin1String(name)).arg(changesEach));
            editor->setProcessEnvironment(environment);
            editor->start(QCoreApplication::applicationFilePath(), {});
            EXPECT_TRUE(editor->waitForStarted(10000)) << name;
            m_editors.push_back(std::move(editor));
        }
    }

    // How many are still changing.
    int running()
    {
        int count = 0;
        for (auto& editor : m_editors)
            count += !editor->waitForFinished(0) && editor->state() != QProcess::NotRunning;
        return count;
    }

    // Waits for every editor to end and gives the changes they stored, in each one's order;
    // fails the test when one did not end well.
    std::vector<StoredChange> finish()
    {
        std::vector<StoredChange> stored;
        for (auto& editor : m_editors) {
            // An editor already seen ending is not waited for: the wait would say it failed.
            if ((editor->state() != QProcess::NotRunning && !editor->waitForFinished(300000)) ||
                editor->exitStatus() != QProcess::NormalExit || editor->exitCode() != 0) {
                ADD_FAILURE() << "an editor failed (" << editor->exitCode()
                              << "): " << editor->readAllStandardError().toStdString();
                continue;
            }
            for (const QByteArray& line : editor->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (line.startsWith("+ ") || line.startsWith("- "))
                    stored.push_back({line[0], QString::fromUtf8(words[1]), QString()});
                else if (line.startsWith("~ "))
                    stored.push_back(
                        {'~', QString::fromUtf8(words[2]), QString::fromUtf8(words[1])});
            }
        }
        return stored;
    }

private:
    std::vector<std::unique_ptr<QProcess>> m_editors;
};

// The screen saver's reading of random words, as its paint engine does it at each next word: a
// read another writer's lock refused is simply tried at the next word, and a server that went
// away is connected to anew at the next word. Every other failure is kept, as is every word read.
class SaverReading
{
public:
    explicit SaverReading(const QString& uri) : m_uri(uri), m_store(ProgramVariant::Saver)
    {
        QStringList messages;
        m_store.OpenDatabase(uri, messages);
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    }

    // One next word; true when one was read.
    bool next()
    {
        if (m_connectAnew) {
            QStringList messages;
            m_store.OpenDatabase(m_uri, messages);
            if (!messages.isEmpty()) {
                if (m_store.OpenFailedOnALock())
                    ++awayOrLocked;
                else
                    failures << messages;
                return false;
            }
            m_connectAnew = false;
        }
        try {
            if (m_store.GetRecordCount() < 1) {
                failures << QStringLiteral("the saver counted no words");
                return false;
            }
            TEnBgRecord record;
            m_store.ReadRandomRecord(record);
            words.push_back(record);
            return true;
        } catch (const StoreError& error) {
            if (error.onALock()) {
                ++awayOrLocked;
            } else if (error.serverAway()) {
                ++awayOrLocked;
                m_connectAnew = true;
            } else {
                failures << error.message();
            }
        }
        return false;
    }

    std::vector<TEnBgRecord> words;
    // Reads or connections refused for a lock or a server away, each tried again.
    int awayOrLocked = 0;
    QStringList failures;

private:
    const QString m_uri;
    TScreenSaverDataModule m_store;
    bool m_connectAnew = false;
};

// Words whose order a careless folding or the server's own collation would change: ASCII case,
// punctuation between the capitals and the small letters, accented Latin and Cyrillic capitals
// that the word order keeps apart from their small letters, letters whose case rules are special
// elsewhere, the empty word and Null.
const std::vector<FixtureRow> AwkwardRows{
    {1, "apple", "", "", 0},     {2, "Apple", "", "", 0},  {3, "APPLE", "", "", 0},
    {4, "[bracket]", "", "", 0}, {5, "_under", "", "", 0}, {6, "^caret", "", "", 0},
    {7, "`tick", "", "", 0},     {8, "Zebra", "", "", 0},  {9, "zebra", "", "", 0},
    {10, "Ábc", "", "", 0},      {11, "ábc", "", "", 0},   {12, "abc", "", "", 0},
    {13, "жаба", "", "", 0},     {14, "Жаба", "", "", 0},  {15, "éclair", "", "", 0},
    {16, "Éclair", "", "", 0},   {17, "a b", "", "", 0},   {18, "a-b", "", "", 0},
    {19, "ab", "", "", 0},       {20, "AB", "", "", 0},    {21, "", "", "", 0},
    {22, QVariant(), "", "", 0}, {23, "ß", "", "", 0},     {24, "ss", "", "", 0},
    {25, "SS", "", "", 0},       {26, "İ", "", "", 0},     {27, "i", "", "", 0},
    {28, "I", "", "", 0},        {29, "ı", "", "", 0},     {30, "\u00a0x", "", "", 0},
    {31, "z~", "", "", 0},       {32, "Z{", "", "", 0},    {33, "1st", "", "", 0},
    {34, QVariant(), "", "", 0}, {35, "ǅ", "", "", 0},     {36, "apple", "", "", 0}};

// The IDs of the rows from the first to the last, step by step (or backwards).
std::vector<qint32> walk(EnglishTable& table, bool backwards = false)
{
    std::vector<qint32> ids;
    backwards ? table.last() : table.first();
    while (table.hasCurrent()) {
        ids.push_back(table.currentRow().ID);
        backwards ? table.prior() : table.next();
        if (backwards ? table.bof() : table.eof())
            break;
    }
    if (backwards)
        std::reverse(ids.begin(), ids.end());
    return ids;
}

} // namespace

class ServerDictionaryTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        LUMO_REQUIRE_POSTGRES(server);
    }

    PostgresServer* server = nullptr;
};

// The server's index orders the words exactly as the file's: only A to Z folded, the UTF-8 bytes
// compared, Null first, then the ID, whatever the server's own collation (here Bulgarian).
TEST_F(ServerDictionaryTest, WordOrderAndSearchAreTheFilesOnAwkwardWords)
{
    DictionaryFile file(path("words.db"));
    file.insert(AwkwardRows);
    DictionaryFile onServer(server->newDatabase());
    onServer.insert(AwkwardRows);

    TScreenSaverDataModule fileStore(ProgramVariant::Editor);
    TScreenSaverDataModule serverStore(ProgramVariant::Editor);
    QStringList messages;
    fileStore.OpenDatabase(file.path(), messages);
    serverStore.OpenDatabase(onServer.path(), messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    const std::vector<qint32> fileOrder = walk(fileStore.table());
    ASSERT_EQ(fileOrder.size(), AwkwardRows.size());
    EXPECT_EQ(walk(serverStore.table()), fileOrder);
    // Backwards too, and the rows read by position.
    EXPECT_EQ(walk(serverStore.table(), true), fileOrder);
    for (const int position : {0, 5, 17, 30}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(serverStore.table().rowsAt(position, 4), fileStore.table().rowsAt(position, 4));
    }

    for (const char* prefix : {"a", "A", "ap", "APP", "á",  "Á", "ж", "Ж", "s",  "S",
                               "ß", "i", "I",  "z",   "Z{", "[", "_", "1", "éc", "q"}) {
        SCOPED_TRACE(prefix);
        fileStore.table().first();
        serverStore.table().first();
        fileStore.LocateWord(QString::fromUtf8(prefix));
        serverStore.LocateWord(QString::fromUtf8(prefix));
        EXPECT_EQ(serverStore.table().currentRow().ID, fileStore.table().currentRow().ID);
        EXPECT_EQ(serverStore.table().recNo(), fileStore.table().recNo());
    }
}

// Every read of the cursor walks the server's index from a key; none sorts the table.
TEST_F(ServerDictionaryTest, TheCursorsOrderIsAWalkAlongTheIndex)
{
    DictionaryFile onServer(server->newDatabase());
    onServer.insertNumbered(2000);
    onServer.exec(QStringLiteral("analyze English"));
    for (const QString& statement :
         {QStringLiteral("explain select ID from English") + onServer.byWordOrder() +
              QStringLiteral(" limit 5"),
          QStringLiteral("explain select ID from English where ") +
              Schema::wordOrderSql(
                  QSqlDatabase::database(QStringLiteral("fixture-") + onServer.path(), false))
                  .compare(">=")
                  // A statement explained cannot be prepared: the sought word as a literal.
                  .replace(u'?', QStringLiteral("'word5'")) +
              onServer.byWordOrder() + QStringLiteral(" limit 1")}) {
        SCOPED_TRACE(statement.toStdString());
        QStringList plan;
        QSqlQuery query(
            QSqlDatabase::database(QStringLiteral("fixture-") + onServer.path(), false));
        ASSERT_TRUE(query.exec(statement)) << query.lastError().text().toStdString();
        while (query.next())
            plan << query.value(0).toString();
        const QString text = plan.join('\n');
        EXPECT_TRUE(text.contains(QLatin1String("englishename"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QLatin1String("Sort"))) << text.toStdString();
    }
}

// The rows between two places are counted from the index alone, never from the table's pages,
// also on a dictionary whose index was made before it carried the word: an editor makes it anew.
TEST_F(ServerDictionaryTest, CountsOfTheWordOrderReadTheIndexAlone)
{
    DictionaryFile onServer(server->newDatabase());
    onServer.insertNumbered(2000);
    const QString key = QStringLiteral("translate(ENAME, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                                       "'abcdefghijklmnopqrstuvwxyz') collate \"C\"");
    ASSERT_EQ(onServer.exec(QStringLiteral("drop index EnglishEName")), QString());
    ASSERT_EQ(onServer.exec(QStringLiteral("create index EnglishEName on English "
                                           "((%1) nulls first, ID)")
                                .arg(key)),
              QString());
    {
        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList messages;
        store.OpenDatabase(onServer.path(), messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        store.LocateWord(QStringLiteral("word15"));
        EXPECT_EQ(store.table().currentRow().ENAME, QStringLiteral("word15"));
    }
    ASSERT_EQ(onServer.exec(QStringLiteral("vacuum analyze English")), QString());
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("fixture-") + onServer.path(), false);
    const Schema::WordOrderSql order = Schema::wordOrderSql(db);
    // A statement explained cannot be prepared: the sought words as literals.
    QSqlQuery query(db);
    ASSERT_TRUE(
        query.exec(QStringLiteral("explain analyze select Count(*) from English where %1 and %2")
                       .arg(order.compare(">").replace(u'?', QStringLiteral("'word15'")),
                            order.compare("<").replace(u'?', QStringLiteral("'word16'")))))
        << query.lastError().text().toStdString();
    QStringList plan;
    while (query.next())
        plan << query.value(0).toString();
    const QString text = plan.join('\n');
    EXPECT_TRUE(text.contains(QLatin1String("Index Only Scan using englishename")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Heap Fetches: 0"))) << text.toStdString();
}

// Two editors making 1,000 changes at once on one server: every change stored is in the
// dictionary afterwards, none twice, and the IDs run 1..N.
TEST_F(ServerDictionaryTest, TwoEditorsChangingAtOnceKeepEveryChangeAndTheIdsOneToN)
{
    DictionaryFile onServer(server->newDatabase());
    std::vector<FixtureRow> rows;
    std::map<QString, int> expected;
    for (int id = 1; id <= 100; ++id) {
        const QString word = QStringLiteral("start-%1").arg(id);
        rows.push_back({id, word, QStringLiteral("дума"), QString(), 0});
        ++expected[word];
    }
    onServer.insert(rows);

    EditorsAtOnce editors(onServer.path(), {"first", "second"}, 500);
    const std::vector<StoredChange> changes = editors.finish();
    for (const StoredChange& change : changes) {
        if (change.kind == '+')
            ++expected[change.word];
        else if (change.kind == '-')
            --expected[change.word];
        else {
            --expected[change.replaced];
            ++expected[change.word];
        }
    }
    const int stored = int(changes.size());
    // How many meet a change of the other editor depends on how the two are scheduled (107 of
    // 1,000 were refused on a busy machine): the bound only shows that the run was not mostly
    // refusals.
    EXPECT_GT(stored, 500) << "most changes meet no change of the other editor";

    std::map<QString, int> found;
    for (const QVariantList& row : onServer.select(QStringLiteral("select ENAME from English")))
        ++found[row[0].toString()];
    std::erase_if(expected, [](const auto& entry) { return entry.second == 0; });
    EXPECT_EQ(found, expected);
    const auto ids = onServer.select(
        QStringLiteral("select Count(*), Count(distinct ID), Min(ID), Max(ID) from English"));
    ASSERT_EQ(ids.size(), 1u);
    const qint64 count = ids[0][0].toLongLong();
    EXPECT_EQ(ids[0][1].toLongLong(), count);
    EXPECT_EQ(ids[0][2].toLongLong(), 1);
    EXPECT_EQ(ids[0][3].toLongLong(), count);
}

// A screen saver reading random words while two editors change them at once reads only whole
// words as some editor stored them, and fails on nothing but what it tries again; then, with the
// server stopped and started under it, it finds the server away and reads again once it is back.
TEST_F(ServerDictionaryTest, ASaverReadsWholeWordsWhileTwoEditorsChangeThemAndAcrossARestart)
{
    DictionaryFile onServer(server->newDatabase());
    // Each word as it may be read: the words at the start, and each word an editor stored, with
    // the texts and level the editor stores with it.
    std::map<QString, TEnBgRecord> existed;
    std::vector<FixtureRow> rows;
    for (int id = 1; id <= 100; ++id) {
        const QString word = QStringLiteral("start-%1").arg(id);
        rows.push_back({id, word, QStringLiteral("дума"), QString(), 0});
        existed[word] = {word, QStringLiteral("дума"), QString(), 0};
    }
    onServer.insert(rows);

    SaverReading saver(onServer.path());
    EditorsAtOnce editors(onServer.path(), {"first", "second"}, 500);
    int readWhileBothChanged = 0;
    while (editors.running() > 0) {
        const bool both = editors.running() == 2;
        readWhileBothChanged += saver.next() && both;
    }
    for (const StoredChange& change : editors.finish()) {
        if (change.kind == '+')
            existed[change.word] = {change.word, QStringLiteral("нова"), QString(), 1};
        else if (change.kind == '~')
            existed[change.word] = {change.word, QStringLiteral("сменена"), QString(), 2};
    }
    EXPECT_GT(readWhileBothChanged, 0) << "the saver read while both editors changed words";
    EXPECT_TRUE(saver.failures.isEmpty()) << saver.failures.join('\n').toStdString();

    // The server stopped and started under the saver.
    const size_t readBeforeTheStop = saver.words.size();
    ASSERT_TRUE(server->stop());
    for (int tries = 0; tries < 10; ++tries)
        EXPECT_FALSE(saver.next()) << "a word read from a stopped server";
    EXPECT_GT(saver.awayOrLocked, 0);
    EXPECT_TRUE(saver.failures.isEmpty()) << saver.failures.join('\n').toStdString();
    ASSERT_TRUE(server->start());
    // Every try reaches the server at once now; a few in vain would be a fault.
    int readAfterTheStart = 0;
    for (int tries = 0; tries < 100; ++tries)
        readAfterTheStart += saver.next();
    EXPECT_EQ(readAfterTheStart, 100);
    EXPECT_EQ(saver.words.size(), readBeforeTheStop + 100);
    EXPECT_TRUE(saver.failures.isEmpty()) << saver.failures.join('\n').toStdString();

    // Whole words only, each one that existed: never an empty or a torn word.
    int notStored = 0;
    for (const TEnBgRecord& word : saver.words) {
        const auto found = existed.find(word.English);
        const bool whole = found != existed.end() && found->second == word;
        if (!whole && ++notStored <= 5)
            ADD_FAILURE() << "read a word no editor stored: \"" << word.English.toStdString()
                          << "\" \"" << word.Bulgarian.toStdString() << "\" level " << word.Level;
    }
    EXPECT_EQ(notStored, 0) << "of " << saver.words.size() << " words read";
}

// A table whose IDs are not its key, as another program may have made it, is numbered 1..N when
// the editor opens it, although its lowest and highest IDs and its count look right.
TEST_F(ServerDictionaryTest, AnEditorNumbersATableWhoseIdsAreNotItsKey)
{
    DictionaryFile onServer(server->newDatabase());
    ASSERT_EQ(onServer.exec(QStringLiteral("alter table English drop constraint english_pkey")),
              QString());
    onServer.insert({{1, "a", "", "", 0}, {3, "b", "", "", 0}, {3, "c", "", "", 0}});
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(onServer.path(), messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_FALSE(store.OpeningNotice().isEmpty());
    EXPECT_EQ(onServer.select(QStringLiteral("select ID from English order by ID")),
              (std::vector<QVariantList>{{1}, {2}, {3}}));
}

// A server that wants a password the client library cannot find says so, and how to give it;
// the address itself never holds one.
TEST_F(ServerDictionaryTest, AMissingPasswordIsNamedClearly)
{
    const QString database = server->newDatabase();
    ASSERT_EQ(server->runAsAdmin(QStringLiteral("postgres"),
                                 QStringLiteral("create role lumo_pw login password 'secret'")),
              QString());
    const QString uri =
        QString(database).replace(QStringLiteral("lumo_admin@"), QStringLiteral("lumo_pw@"));
    const QByteArray oldPassword = qgetenv("PGPASSWORD");
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", path("no-pgpass").toLocal8Bit());
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    store.OpenDatabase(uri, messages);
    EXPECT_FALSE(store.Connected());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("asks for a password")) &&
                messages[0].contains(QLatin1String("~/.pgpass")))
        << messages[0].toStdString();

    qputenv("PGPASSWORD", "secret");
    messages.clear();
    store.OpenDatabase(uri, messages);
    EXPECT_TRUE(store.Connected()) << messages.join('\n').toStdString();
    qunsetenv("PGPASSFILE");
    if (oldPassword.isNull())
        qunsetenv("PGPASSWORD");
    else
        qputenv("PGPASSWORD", oldPassword);
}

TEST(ServerAddressTest, AddressesAreReadOrRefusedWithTheirReason)
{
    struct Case {
        const char* uri;
        const char* host;
        int port;
        const char* user;
        const char* database;
        const char* refusal; // part of the message, or nullptr when read
    };
    const Case cases[] = {
        {"postgresql://teacher@school.example:5433/class", "school.example", 5433, "teacher",
         "class", nullptr},
        {"postgresql:///words?host=/run/postgresql", "/run/postgresql", -1, "", "words", nullptr},
        {"postgres://h/d%27%3B%20drop?user=o%27k&port=6000", "h", 6000, "o'k", "d'; drop", nullptr},
        {"postgresql://u:secret@h/d", nullptr, 0, nullptr, nullptr, "password"},
        {"postgresql://h/d?password=secret", nullptr, 0, nullptr, nullptr, "password"},
        {"postgresql://h/d?sslkey=/x", nullptr, 0, nullptr, nullptr, "sslkey"},
        {"postgresql://h/", nullptr, 0, nullptr, nullptr, "no database"},
        {"postgresql://h/d?port=99999", nullptr, 0, nullptr, nullptr, "99999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_TRUE(ServerAddress::names(QString::fromUtf8(c.uri)));
        if (c.refusal) {
            try {
                ServerAddress::parse(QString::fromUtf8(c.uri));
                ADD_FAILURE() << "read";
            } catch (const StoreError& error) {
                EXPECT_TRUE(error.message().contains(QLatin1String(c.refusal)))
                    << error.message().toStdString();
            }
            continue;
        }
        const ServerAddress address = ServerAddress::parse(QString::fromUtf8(c.uri));
        EXPECT_EQ(address.host, QString::fromUtf8(c.host));
        EXPECT_EQ(address.port, c.port);
        EXPECT_EQ(address.user, QString::fromUtf8(c.user));
        EXPECT_EQ(address.database, QString::fromUtf8(c.database));
    }
    EXPECT_FALSE(ServerAddress::names(QStringLiteral("/home/u/english.mdb")));
    EXPECT_FALSE(ServerAddress::names(QStringLiteral("english.mdb")));
}

// The problem screen names the dictionary it could not open by this name.
TEST(ServerAddressTest, MessagesNameAFileByItsNameAndAServerDictionaryByItsDatabase)
{
    const struct {
        const char* dataFile;
        const char* shown;
    } cases[] = {
        {"english.mdb", "english.mdb"},
        {"/home/ana/words/english.mdb", "english.mdb"},
        {"postgresql:///words?host=/run/postgresql", "words"},
        {"postgresql://teacher@school.example:5433/class-7b", "class-7b"},
        {"postgres://host", "postgres://host"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ServerAddress::shownName(QString::fromUtf8(c.dataFile)),
                  QString::fromUtf8(c.shown))
            << c.dataFile;
}

// Another user's change reaches an editor without a move of its own: the server announces it, and
// the cursor counts and reads the table afresh, keeping its word.
TEST_F(ServerDictionaryTest, AnEditorSeesAnotherUsersChangeAsItIsCommitted)
{
    DictionaryFile onServer(server->newDatabase());
    onServer.insert({{1, "b", "", "", 0}, {2, "c", "", "", 0}});
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(onServer.path(), messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    ASSERT_TRUE(store.table().locateId(2));
    int scrolls = 0;
    QObject::connect(&store.table(), &EnglishTable::afterScroll, [&] { ++scrolls; });

    onServer.insert({{3, "a", "", "", 0}});
    EXPECT_TRUE(serveUntil([&] { return store.table().rowCount() == 3; }));
    EXPECT_EQ(store.table().currentRow().ID, 2);
    EXPECT_EQ(store.table().recNo(), 3);
    EXPECT_GT(scrolls, 0) << "the caption follows the cursor's scroll";
    EXPECT_EQ(store.GetMaxId(), 3);
}

// A change waits for another writer that holds the table, saying so meanwhile, and stores nothing
// once it has waited in vain, as on a file.
TEST_F(ServerDictionaryTest, AChangeWaitsForAnotherWritersLockThenStoresNothing)
{
    DictionaryFile onServer(server->newDatabase());
    onServer.insert({{1, "b", "", "", 0}});
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(onServer.path(), messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    QStringList notices;
    store.setLockWaitNotice([&](const QString& text) -> std::shared_ptr<void> {
        notices << text;
        return nullptr;
    });

    ASSERT_EQ(onServer.exec(QStringLiteral("begin")), QString());
    ASSERT_EQ(onServer.exec(QStringLiteral("lock table English in exclusive mode")), QString());
    try {
        store.AppendRecord({QStringLiteral("c"), QString(), QString(), 0});
        ADD_FAILURE() << "stored while another writer held the table";
    } catch (const StoreError& error) {
        EXPECT_TRUE(error.onALock()) << error.nativeCode().toStdString();
        EXPECT_TRUE(error.message().contains(QLatin1String("locked for more than 5 seconds")))
            << error.message().toStdString();
    }
    EXPECT_EQ(notices.size(), 1);
    ASSERT_EQ(onServer.exec(QStringLiteral("rollback")), QString());
    EXPECT_EQ(onServer.select(QStringLiteral("select Count(*) from English"))[0][0].toInt(), 1);

    store.AppendRecord({QStringLiteral("c"), QString(), QString(), 0});
    EXPECT_EQ(onServer.select(QStringLiteral("select Max(ID) from English"))[0][0].toInt(), 2);
}

// A user the server lets only read is shown the words, and every change is refused with the one
// message, as for a file only to be read.
TEST_F(ServerDictionaryTest, AUserWhoMayOnlyReadSeesTheWordsAndChangesNothing)
{
    DictionaryFile onServer(server->newDatabase());
    onServer.insert({{1, "b", "", "", 0}, {2, "a", "", "", 0}});
    ASSERT_EQ(server->runAsAdmin(QStringLiteral("postgres"),
                                 QStringLiteral("create role lumo_reader login")),
              QString());
    ASSERT_EQ(
        onServer.exec(QStringLiteral("grant select on English, EnglishChanges to lumo_reader")),
        QString());
    const QString uri = QString(onServer.path())
                            .replace(QStringLiteral("lumo_admin@"), QStringLiteral("lumo_reader@"));
    TScreenSaverDataModule store(ProgramVariant::Editor);
    QStringList messages;
    store.OpenDatabase(uri, messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_TRUE(store.ReadOnly());
    EXPECT_EQ(store.table().rowCount(), 2);
    EXPECT_EQ(store.table().currentRow().ENAME, QStringLiteral("a"));
    try {
        store.DeleteCurrent();
        ADD_FAILURE() << "deleted";
    } catch (const StoreError& error) {
        EXPECT_EQ(error.message(), store.ReadOnlyMessage());
    }
    EXPECT_EQ(onServer.select(QStringLiteral("select Count(*) from English"))[0][0].toInt(), 2);
}

// A server that goes away while an editor works: a change stores nothing and says that the
// server cannot be reached, naming the dictionary. Once the server is back the editor connects
// anew at its next change, whether or not it had seen the server go, stores the change and sees
// another user's changes again as they are committed.
TEST_F(ServerDictionaryTest, AnEditorWorksAgainOnceItsServerIsBack)
{
    for (const bool changeWhileAway : {true, false}) {
        SCOPED_TRACE(changeWhileAway ? "a change while the server was away"
                                     : "the server back before any change");
        const QString uri = server->newDatabase();
        DictionaryFile(uri).insert({{1, "b", "", "", 0}, {2, "c", "", "", 0}});
        const QString database = ServerAddress::parse(uri).database;
        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList messages;
        store.OpenDatabase(uri, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_TRUE(store.table().locateId(2));

        ASSERT_TRUE(server->stop());
        if (changeWhileAway) {
            try {
                store.AppendRecord({QStringLiteral("lost"), QString(), QString(), 0});
                ADD_FAILURE() << "stored while the server was away";
            } catch (const StoreError& error) {
                EXPECT_TRUE(error.serverAway()) << error.nativeCode().toStdString();
                EXPECT_TRUE(error.message().contains(uri) &&
                            error.message().contains(QLatin1String("cannot be reached")) &&
                            error.message().contains(QLatin1String("nothing was stored")))
                    << error.message().toStdString();
            }
            EXPECT_TRUE(store.ConnectionLost());
            EXPECT_FALSE(store.Reconnect()) << "the server is still away";
        }
        ASSERT_TRUE(server->start());

        store.AppendRecord({QStringLiteral("found"), QString(), QString(), 0});
        EXPECT_FALSE(store.ConnectionLost());
        EXPECT_EQ(store.table().currentRow().ENAME, QStringLiteral("found"));
        DictionaryFile after(uri);
        EXPECT_EQ(after.select(QStringLiteral("select ID, ENAME from English order by ID")),
                  (std::vector<QVariantList>{{1, QStringLiteral("b")},
                                             {2, QStringLiteral("c")},
                                             {3, QStringLiteral("found")}}));

        ASSERT_EQ(server->runAsAdmin(database, QStringLiteral("insert into English values "
                                                              "(4, 'a', '', '', 0)")),
                  QString());
        EXPECT_TRUE(serveUntil([&] { return store.table().rowCount() == 4; }))
            << "another user's change is announced again";
    }
}
