#include "store/Schema.h"

#include "store/StoreError.h"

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

} // namespace

QSqlDatabase connect(const QString& connectionName, const QString& path)
{
    // WAL lets one program read while the other writes. The read after it opens the log, which
    // turning a file to WAL does not do by itself.
    requireRegularFile(path);
    return openConnection(connectionName, path, BusyTimeout,
                          {QStringLiteral("PRAGMA journal_mode=WAL"), probe()});
}

QSqlDatabase connectReadOnly(const QString& connectionName, const QString& path, LockWait lockWait)
{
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
        {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            run(query, QStringLiteral("SELECT count(*) FROM sqlite_master "
                                      "WHERE type = 'table' AND name = 'English' COLLATE NOCASE"));
            holds = query.next() && query.value(0).toInt() > 0;
        }
        db.close();
    } catch (const StoreError&) {
        // The connection that follows reports why.
    }
    QSqlDatabase::removeDatabase(probeName);
    return holds;
}

QSqlDatabase connectForEditing(const QString& connectionName, const QString& path, bool& readOnly)
{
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

void createTables(QSqlDatabase& db)
{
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
    const bool keyed =
        integerOf(db, QStringLiteral("SELECT Count(*) = 1 AND Sum(name = 'ID' COLLATE NOCASE) = 1 "
                                     "FROM pragma_table_info('English') WHERE pk > 0"))
            .value_or(0) != 0;
    return keyed ||
           integerOf(db, QStringLiteral("SELECT Count(DISTINCT ID) FROM English")).value_or(-1) ==
               rows;
}

void numberOneToN(QSqlDatabase& db)
{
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
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)")))
        qWarning("Could not copy the dictionary's log into it: %s",
                 qUtf8Printable(engineMessage(query.lastError(), db.driver())));
}

void raisePageCache(QSqlDatabase& db)
{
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
                         query.lastError().nativeErrorCode());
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
                         query.lastError().nativeErrorCode());
}

void runPrepared(QSqlQuery& query, const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        query.bindValue(i, values[i]);
    if (!query.exec())
        throw StoreError(engineMessage(query.lastError(), query.driver()),
                         query.lastError().nativeErrorCode());
}

} // namespace Schema
