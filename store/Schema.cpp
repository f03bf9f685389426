#include "store/Schema.h"

#include "store/StoreError.h"

#include <QSqlError>
#include <QSqlQuery>

namespace Schema
{

namespace
{

QString engineMessage(const QSqlError& error)
{
    // The driver text ("Unable to execute statement") adds nothing a user can act on.
    const QString text = error.databaseText();
    return text.isEmpty() ? error.text() : text;
}

} // namespace

QSqlDatabase connect(const QString& connectionName, const QString& path)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    // A reader waits this long for a writer of the other program instead of failing at once.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        throw StoreError(engineMessage(db.lastError()));
    // SQLite opens any file lazily; the first statement is the one that finds out whether it is
    // a database at all. WAL lets one program read while the other writes.
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA journal_mode=WAL"))) {
        const QString message = engineMessage(query.lastError());
        query.finish();
        db.close();
        throw StoreError(message);
    }
    return db;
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
    // The editor lists words in this order: apple, Axe, banana.
    exec(db, QStringLiteral("CREATE INDEX EnglishEName ON English (ENAME COLLATE NOCASE, ID)"));
}

void exec(QSqlDatabase& db, const QString& statement)
{
    QSqlQuery query(db);
    run(query, statement);
}

void run(QSqlQuery& query, const QString& statement)
{
    if (!query.exec(statement))
        throw StoreError(engineMessage(query.lastError()), query.lastError().nativeErrorCode());
}

void run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    if (!query.prepare(statement))
        throw StoreError(engineMessage(query.lastError()), query.lastError().nativeErrorCode());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw StoreError(engineMessage(query.lastError()), query.lastError().nativeErrorCode());
}

} // namespace Schema
