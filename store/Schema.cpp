#include "store/Schema.h"

#include "store/ServerAddress.h"
#include "store/StoreError.h"

#include <QCoreApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <algorithm>
#include <cstring>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace Schema
{

namespace
{

sqlite3* handleOf(const QSqlDriver* driver)
{
    if (!driver)
        return nullptr;
    const QVariant handle = driver->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

QString engineMessage(const QSqlError& error, const QSqlDriver* driver)
{
    // The driver text ("Unable to execute statement") adds nothing a user can act on.
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    // "disk I/O error" or "unable to open database file" alone does not say why; the engine
    // keeps the system's reason for the call that failed.
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number) & 0xff;
    sqlite3* connection = handleOf(driver);
    if (number && connection &&
        (code == SQLITE_IOERR || code == SQLITE_CANTOPEN || code == SQLITE_FULL)) {
        if (const int reason = sqlite3_system_errno(connection))
            text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(std::strerror(reason)));
    }
    return text;
}

// The engine's code for the error. The server's client library gives no SQLSTATE where the
// connection itself failed (the server went away meanwhile): that one is named as a lost
// connection, 08006.
QString engineCode(const QSqlError& error, const QSqlDriver* driver)
{
    const QString code = error.nativeErrorCode();
    if (code.isEmpty() && driver && driver->dbmsType() == QSqlDriver::PostgreSQL)
        return QStringLiteral("08006");
    return code;
}

} // namespace

namespace
{

// SQLite would wait on a FIFO for ever, and gives a folder no better reason than an I/O error.
void requireRegularFile(const QString& path)
{
    const QFileInfo file(path);
    if (file.exists() && !file.isFile())
        throw StoreError(QStringLiteral("unable to open database file: %1 is not a regular file")
                             .arg(QDir::toNativeSeparators(path)));
}

// Opens the connection to name (a path, or a file: URI of one that requireRegularFile passed)
// and runs statements in turn. SQLite opens any file lazily: the first statement that reads the
// file finds out whether it is a database at all.
QSqlDatabase openConnection(const QString& connectionName, const QString& name,
                            const QString& options, const QStringList& statements)
{
    QString message;
    QString code;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(name);
        db.setConnectOptions(options);
        if (!db.open()) {
            message = engineMessage(db.lastError(), db.driver());
            code = db.lastError().nativeErrorCode();
        } else {
            QSqlQuery query(db);
            const bool ran = std::all_of(statements.begin(), statements.end(),
                                         [&](const QString& s) { return query.exec(s); });
            if (ran)
                return db;
            message = engineMessage(query.lastError(), db.driver());
            code = query.lastError().nativeErrorCode();
            query.finish();
            db.close();
        }
    }
    // Unregistered, so that the caller may try again under the same name without a warning.
    QSqlDatabase::removeDatabase(connectionName);
    throw StoreError(message, code);
}

// SQLite's primary result codes SQLITE_READONLY and SQLITE_CANTOPEN: the file, its folder or the
// log and shared-memory files beside it cannot be written or made.
bool refusedWriting(const StoreError& error)
{
    bool number = false;
    const int code = error.nativeCode().toInt(&number) & 0xff;
    return number && (code == SQLITE_READONLY || code == SQLITE_CANTOPEN);
}

// Whether the engine opened the file for reading only, which it does without a word when the
// file refuses writes.
bool openedReadOnly(const QSqlDatabase& db)
{
    sqlite3* connection = handleOf(db.driver());
    return connection && sqlite3_db_readonly(connection, "main") == 1;
}

// A reader waits this long for a writer of the other program instead of failing at once.
const QString BusyTimeout = QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000");

// The first statement that reads the file. A function, not a constant: a program may connect
// before the constants of this file are made, as a test's child process does.
QString probe()
{
    return QStringLiteral("SELECT count(*) FROM sqlite_master");
}

// The file as a URI, for the options SQLite takes only there.
QString uriOf(const QString& path)
{
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// Whether this process may change the file and make files beside it.
bool mayWriteBeside(const QString& path)
{
    const QFileInfo info(path);
    return ::access(QFile::encodeName(info.absoluteFilePath()).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(info.absolutePath()).constData(), W_OK) == 0;
}

// Whether the file's header asks for WAL mode (read version 2): SQLite then reads it through the
// log and the index beside it, and makes both where they are missing.
bool inWalMode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    return header.size() == 20 && header.startsWith("SQLite format 3") && header[19] == 2;
}

// The folding of the word order, for the server's statements and its index: translate() maps
// A to Z alone, and the collation "C" compares the UTF-8 bytes, as SQLite's NOCASE does.
QString serverKey(const QString& operand)
{
    return QStringLiteral("translate(%1, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
                          "'abcdefghijklmnopqrstuvwxyz') collate \"C\"")
        .arg(operand);
}

// What the client library says when the server wants a password that it could not find.
bool wantedAPassword(const QString& text)
{
    return text.contains(QLatin1String("no password supplied")) ||
           text.contains(QLatin1String("password authentication failed"));
}

// Opens the connection to the server the URI names; readOnly makes every transaction of the
// connection refuse changes.
QSqlDatabase openServer(const QString& connectionName, const QString& uri, bool readOnly)
{
    const ServerAddress address = ServerAddress::parse(uri);
    QString message;
    QString code;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
        if (!db.isValid()) {
            message = QCoreApplication::translate(
                          "Schema", "%1 is on a PostgreSQL server, and Qt's driver for it is not "
                                    "installed (package libqt6sql6-psql).")
                          .arg(uri);
        } else {
            // The driver hands each of these to the client library as one quoted value.
            db.setHostName(address.host);
            db.setPort(address.port);
            db.setUserName(address.user);
            db.setDatabaseName(address.database);
            db.setConnectOptions(QStringLiteral("connect_timeout=5"));
            if (db.open()) {
                QSqlQuery query(db);
                if (!readOnly || query.exec(QStringLiteral(
                                     "set session characteristics as transaction read only")))
                    return db;
                message = query.lastError().databaseText();
                query.finish();
                db.close();
            } else {
                const QString text = db.lastError().databaseText().trimmed();
                message =
                    wantedAPassword(text)
                        ? QCoreApplication::translate(
                              "Schema", "The server of %1 asks for a password, and none was found. "
                                        "Put it in ~/.pgpass (or PGPASSWORD); it is never kept in "
                                        "the settings. The server said: %2")
                              .arg(uri, text)
                        : QCoreApplication::translate("Schema",
                                                      "The server of %1 cannot be reached: %2")
                              .arg(uri, text);
                if (!wantedAPassword(text))
                    code = QStringLiteral("08006");
            }
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    throw StoreError(message, code);
}

bool holdsTableOnServer(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query, QStringLiteral("select to_regclass('english') is not null"));
    return query.next() && query.value(0).toBool();
}

} // namespace

bool onServer(const QSqlDatabase& db)
{
    return db.driverName() == QLatin1String("QPSQL");
}

QSqlDatabase connect(const QString& connectionName, const QString& path)
{
    if (ServerAddress::names(path))
        return openServer(connectionName, path, false);
    // WAL lets one program read while the other writes. The read after it opens the log, which
    // turning a file to WAL does not do by itself.
    requireRegularFile(path);
    return openConnection(connectionName, path, BusyTimeout,
                          {QStringLiteral("PRAGMA journal_mode=WAL"), probe()});
}

QSqlDatabase connectReadOnly(const QString& connectionName, const QString& path, LockWait lockWait)
{
    // A server's readers never wait for its writers.
    if (ServerAddress::names(path))
        return openServer(connectionName, path, true);
    requireRegularFile(path);
    // Without the option Qt's driver waits 5 s as well: no waiting has to be asked for.
    const QString busy =
        lockWait == LockWait::Wait ? BusyTimeout : QStringLiteral("QSQLITE_BUSY_TIMEOUT=0");
    const QString uriOptions = busy + QStringLiteral(";QSQLITE_OPEN_URI");
    // SQLite makes the log and its index beside a WAL file that has none, and only a connection
    // that may write removes them again, as the last one to close the file. A reader opened
    // read-only would leave both behind; so where it may write, the reader opens the file for
    // writing and refuses every change itself. It takes part in the log like any connection, and
    // so sees each word a writer commits while it reads.
    if (mayWriteBeside(path))
        return openConnection(connectionName, uriOf(path) + QStringLiteral("?mode=rw"), uriOptions,
                              {QStringLiteral("PRAGMA query_only = 1"), probe()});
    // Without a log beside a WAL file every word is in the file itself, and no writer is at work
    // (a writer keeps its log while it runs): the engine may read it as a file nobody changes,
    // and so makes nothing beside it.
    if (inWalMode(path) && !QFileInfo::exists(path + QStringLiteral("-wal")))
        return openConnection(connectionName, uriOf(path) + QStringLiteral("?immutable=1"),
                              uriOptions + QStringLiteral(";QSQLITE_OPEN_READONLY"), {probe()});
    return openConnection(connectionName, path, busy + QStringLiteral(";QSQLITE_OPEN_READONLY"),
                          {probe()});
}

bool holdsTableEnglish(const QString& connectionName, const QString& path)
{
    const QString probeName = connectionName + QStringLiteral("-probe");
    bool holds = false;
    try {
        QSqlDatabase db = connectReadOnly(probeName, path);
        holds = holdsTable(db);
        db.close();
    } catch (const StoreError&) {
        // The connection that follows reports why.
    }
    QSqlDatabase::removeDatabase(probeName);
    return holds;
}

QSqlDatabase connectForEditing(const QString& connectionName, const QString& path, bool& readOnly)
{
    if (ServerAddress::names(path)) {
        QSqlDatabase db = openServer(connectionName, path, false);
        // A user the server lets only read is shown the words, as for a file only to be read.
        QSqlQuery query(db);
        query.setForwardOnly(true);
        readOnly = !holdsTableOnServer(db) ||
                   !query.exec(QStringLiteral(
                       "select has_table_privilege('english', 'insert, update, delete')")) ||
                   !query.next() || !query.value(0).toBool();
        return db;
    }
    // Turning on WAL would change a file that is not a dictionary of ours (an empty file
    // included) before its missing table were found: such a file is only read. So is one that
    // may not be written, which the engine would otherwise open read-only by itself, making a
    // log and its index beside it that it could not remove again.
    if (!mayWriteBeside(path) || !holdsTableEnglish(connectionName, path)) {
        readOnly = true;
        return connectReadOnly(connectionName, path);
    }
    try {
        QSqlDatabase db = connect(connectionName, path);
        readOnly = openedReadOnly(db);
        return db;
    } catch (const StoreError& error) {
        // Turning on WAL writes to the file: a file that refuses it can still be shown.
        if (!refusedWriting(error))
            throw;
    }
    readOnly = true;
    return connectReadOnly(connectionName, path);
}

namespace
{

void createTablesOnServer(QSqlDatabase& db)
{
    // The key is deferrable so that it is checked at the end of each statement, not row by row:
    // closing the gap after a delete moves every later ID one down in one statement.
    exec(db, QStringLiteral("create table English ("
                            " ID integer not null primary key deferrable initially immediate,"
                            " ENAME varchar(%1),"
                            " BULG varchar(%2),"
                            " TRANS varchar(%3),"
                            " LEVEL integer check (LEVEL between 0 and %4))")
                 .arg(EnglishWidth)
                 .arg(BulgarianWidth)
                 .arg(TranscriptionWidth)
                 .arg(MaxLevel));
    createWordOrderIndex(db);
    // Every committed change counts one up and is announced, so that each program sees that
    // another one wrote, as a file's data_version tells it.
    exec(db, QStringLiteral("create table EnglishChanges (Version bigint not null)"));
    exec(db, QStringLiteral("insert into EnglishChanges values (0)"));
    exec(db, QStringLiteral("create function english_changed() returns trigger "
                            "language plpgsql as $$ begin "
                            "update EnglishChanges set Version = Version + 1; "
                            "perform pg_notify('%1', ''); return null; end $$")
                 .arg(QLatin1String(ChangeChannel)));
    exec(db, QStringLiteral("create trigger EnglishChanged after insert or update or delete or "
                            "truncate on English for each statement "
                            "execute function english_changed()"));
}

} // namespace

bool holdsTable(QSqlDatabase& db)
{
    if (onServer(db))
        return holdsTableOnServer(db);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query, QStringLiteral("SELECT 1 FROM sqlite_master "
                              "WHERE type = 'table' AND name = 'English' COLLATE NOCASE"));
    return query.next();
}

void beginWrite(QSqlDatabase& db, int lockWaitMs)
{
    if (!onServer(db)) {
        exec(db, QStringLiteral("begin immediate"));
        return;
    }
    exec(db, QStringLiteral("begin"));
    try {
        // This mode keeps out every other writer of the table, and lets readers read.
        exec(db, QStringLiteral("set local lock_timeout = %1").arg(lockWaitMs));
        exec(db, lockWaitMs > 0
                     ? QStringLiteral("lock table English in share row exclusive mode")
                     : QStringLiteral("lock table English in share row exclusive mode nowait"));
    } catch (...) {
        undo(db, QStringLiteral("rollback"));
        throw;
    }
}

qint64 changeCount(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query, onServer(db) ? QStringLiteral("select Version from EnglishChanges")
                            : QStringLiteral("PRAGMA data_version"));
    return query.next() ? query.value(0).toLongLong() : 0;
}

QString WordOrderSql::compare(const char* op) const
{
    if (server)
        return serverKey(QStringLiteral("ENAME")) + u' ' + QLatin1String(op) + u' ' +
               serverKey(QStringLiteral("?"));
    return QStringLiteral("ENAME %1 ? collate nocase").arg(QLatin1String(op));
}

WordOrderSql wordOrderSql(const QSqlDatabase& db)
{
    if (!onServer(db))
        return {QStringLiteral(" order by ENAME collate nocase, ID"),
                QStringLiteral(" order by ENAME collate nocase desc, ID desc"), false};
    // A server puts Null last unless told; the file's order, and the index, have it first.
    const QString key = serverKey(QStringLiteral("ENAME"));
    return {QStringLiteral(" order by %1 nulls first, ID").arg(key),
            QStringLiteral(" order by %1 desc nulls last, ID desc").arg(key), true};
}

bool keepsUtf8(QSqlDatabase& db)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query,
        onServer(db) ? QStringLiteral("show server_encoding") : QStringLiteral("PRAGMA encoding"));
    if (!query.next())
        return false;
    const QString encoding = query.value(0).toString();
    return encoding == QLatin1String("UTF-8") || encoding == QLatin1String("UTF8");
}

void createTables(QSqlDatabase& db)
{
    if (onServer(db)) {
        createTablesOnServer(db);
        return;
    }
    // The checks make the file itself refuse rows that the columns' widths and the level's
    // unsigned 16-bit range would not hold, whoever writes them.
    exec(
        db,
        QStringLiteral(
            "CREATE TABLE English ("
            " ID INTEGER PRIMARY KEY NOT NULL"
            "  CHECK (ID BETWEEN -2147483648 AND 2147483647),"
            " ENAME TEXT CHECK (ENAME IS NULL OR (typeof(ENAME) = 'text' AND length(ENAME) <= %1)),"
            " BULG TEXT CHECK (BULG IS NULL OR (typeof(BULG) = 'text' AND length(BULG) <= %2)),"
            " TRANS TEXT CHECK (TRANS IS NULL OR (typeof(TRANS) = 'text' AND length(TRANS) <= %3)),"
            " LEVEL INTEGER CHECK (LEVEL IS NULL OR"
            "  (typeof(LEVEL) = 'integer' AND LEVEL BETWEEN 0 AND %4)))")
            .arg(EnglishWidth)
            .arg(BulgarianWidth)
            .arg(TranscriptionWidth)
            .arg(MaxLevel));
    createWordOrderIndex(db);
}

bool hasWordOrderIndex(QSqlDatabase& db)
{
    if (onServer(db)) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        // An index made before it carried the word itself counts as missing, to be made anew.
        run(query, QStringLiteral("select coalesce(pg_get_indexdef(to_regclass('englishename')) "
                                  "like '%INCLUDE (ename)', false)"));
        return query.next() && query.value(0).toBool();
    }
    QSqlQuery plan(db);
    plan.setForwardOnly(true);
    run(plan, QStringLiteral("EXPLAIN QUERY PLAN SELECT ID FROM English "
                             "ORDER BY ENAME COLLATE NOCASE, ID LIMIT 1"));
    while (plan.next()) {
        if (plan.value(3).toString().contains(QLatin1String("TEMP B-TREE")))
            return false;
    }
    return true;
}

void createWordOrderIndex(QSqlDatabase& db)
{
    // The editor lists words in this order: apple, Axe, banana.
    if (onServer(db)) {
        // The word itself rides along in the index, so that counting the rows between two
        // places (the grid's position after every keystroke) reads the index alone: the server
        // cannot read a word from its folded form, and would otherwise visit the table page of
        // every row counted.
        QSqlQuery earlier(db);
        earlier.setForwardOnly(true);
        run(earlier, QStringLiteral("select to_regclass('englishename') is not null"));
        if (earlier.next() && earlier.value(0).toBool())
            exec(db, QStringLiteral("drop index EnglishEName"));
        exec(db, QStringLiteral("create index EnglishEName on English ((%1) nulls first, ID) "
                                "include (ENAME)")
                     .arg(serverKey(QStringLiteral("ENAME"))));
        return;
    }
    exec(db, QStringLiteral("CREATE INDEX EnglishEName ON English (ENAME COLLATE NOCASE, ID)"));
}

namespace
{

std::optional<qint64> integerOf(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    run(query, statement);
    if (!query.next() || query.isNull(0) || query.value(0).typeId() == QMetaType::QString)
        return std::nullopt;
    return query.value(0).toLongLong();
}

} // namespace

bool idsRunOneTo(QSqlDatabase& db, qint64 rows)
{
    if (rows == 0)
        return true;
    // Each alone, so that both are read off the ends of the ID's index.
    if (integerOf(db, QStringLiteral("SELECT Min(ID) FROM English")) != 1 ||
        integerOf(db, QStringLiteral("SELECT Max(ID) FROM English")) != rows)
        return false;
    // The IDs of our table are its primary key, and so distinct and never Null: rows of them from
    // 1 to rows are each of 1..rows once. Another program's table may hold them otherwise.
    // Asked of the catalogue: counting the distinct IDs of a million words takes a server a
    // quarter of a second or more at every opening.
    const bool keyed =
        integerOf(db, onServer(db)
                          ? QStringLiteral("select Count(*) from pg_index i join pg_attribute a"
                                           " on a.attrelid = i.indrelid and a.attnum = i.indkey[0]"
                                           " where i.indrelid = to_regclass('english')"
                                           " and i.indisprimary and i.indnatts = 1"
                                           " and a.attname = 'id'")
                          : QStringLiteral("SELECT Count(*) = 1 AND Sum(name = 'ID' COLLATE "
                                           "NOCASE) = 1 FROM pragma_table_info('English') "
                                           "WHERE pk > 0"))
            .value_or(0) == 1;
    return keyed ||
           integerOf(db, QStringLiteral("SELECT Count(DISTINCT ID) FROM English")).value_or(-1) ==
               rows;
}

void numberOneToN(QSqlDatabase& db)
{
    if (onServer(db)) {
        // The key is checked at the end of the statement, so the rows may pass through each
        // other's IDs.
        exec(db, QStringLiteral("update English set ID = numbered.n from (select ctid as place, "
                                "row_number() over (order by ID, ctid) as n from English) "
                                "as numbered where English.ctid = numbered.place"));
        return;
    }
    // Through a copy: moving each row straight to its new ID could meet a row still holding it.
    // The copy takes the rows in the new order, and so has them under rowids 1..N.
    exec(db, QStringLiteral("CREATE TEMP TABLE Numbered AS "
                            "SELECT * FROM main.English ORDER BY ID, rowid"));
    exec(db, QStringLiteral("UPDATE temp.Numbered SET ID = rowid"));
    exec(db, QStringLiteral("DELETE FROM main.English"));
    exec(db, QStringLiteral("INSERT INTO main.English SELECT * FROM temp.Numbered ORDER BY rowid"));
    exec(db, QStringLiteral("DROP TABLE temp.Numbered"));
}

void checkpoint(QSqlDatabase& db)
{
    // A server keeps no log beside a file.
    if (onServer(db))
        return;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        qWarning("Could not copy the dictionary's log into it: %s",
                 qUtf8Printable(engineMessage(query.lastError(), db.driver())));
}

void raisePageCache(QSqlDatabase& db)
{
    // A server sizes its own cache.
    if (onServer(db))
        return;
    exec(db, QStringLiteral("PRAGMA cache_size = -65536"));
}

void shadowWithIndexedCopy(QSqlDatabase& db)
{
    // A table in the temporary schema comes first when a statement names English.
    exec(db, QStringLiteral("CREATE TEMP TABLE English AS "
                            "SELECT ID, ENAME, BULG, TRANS, LEVEL FROM main.English"));
    exec(db,
         QStringLiteral("CREATE INDEX temp.EnglishEName ON English (ENAME COLLATE NOCASE, ID)"));
}

QString errorText(const QSqlQuery& query)
{
    return engineMessage(query.lastError(), query.driver());
}

void exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    run(query, statement);
}

void undo(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    if (query.exec(statement))
        return;
    sqlite3* connection = handleOf(db.driver());
    if (connection && sqlite3_get_autocommit(connection) != 0)
        return;
    qWarning("Could not undo an unfinished change to the dictionary (%s): %s",
             qUtf8Printable(statement),
             qUtf8Printable(engineMessage(query.lastError(), db.driver())));
}

void run(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw StoreError(engineMessage(query.lastError(), query.driver()),
                         engineCode(query.lastError(), query.driver()));
}

void run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    prepare(query, statement);
    runPrepared(query, values);
}

void prepare(QSqlQuery& query, const QString& statement)
{
    if (!query.prepare(statement))
        throw StoreError(engineMessage(query.lastError(), query.driver()),
                         engineCode(query.lastError(), query.driver()));
}

void runPrepared(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw StoreError(engineMessage(query.lastError(), query.driver()),
                         engineCode(query.lastError(), query.driver()));
}

} // namespace Schema
