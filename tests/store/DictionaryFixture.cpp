/*
 * Writes dictionaries behind the store's back for tests. DictionaryFile opens a named connection
 * of its own through Schema and makes the English table where it is missing; every later call
 * looks that connection up by name without opening it again, and the destructor closes and removes
 * it. exec hands the engine's error back to the caller, select fails the test on one, and the
 * insert helpers build on exec. DictionaryLock drives the sqlite3 shell as a separate process:
 * constructed to start it, then hold(), then release().
 */
#include "tests/store/DictionaryFixture.h"

#include "store/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

// The connection name is made from the path, so fixtures on different files keep separate
// connections.
DictionaryFile::DictionaryFile(const QString& path)
    : m_path(path), m_connection(QStringLiteral("fixture-") + path)
{
    QSqlDatabase db = Schema::connect(m_connection, path);
    // Tables are made only where absent, so a file that already holds English keeps its rows.
    if (!Schema::holdsTable(db))
        Schema::createTables(db);
}

DictionaryFile::~DictionaryFile()
{
    // The false looks the connection up without reopening it; it is closed before removeDatabase
    // takes its name out of Qt's list.
    QSqlDatabase::database(m_connection, false).close();
    QSqlDatabase::removeDatabase(m_connection);
}

QString DictionaryFile::byWordOrder() const
{
    // Only the ascending clause of the word order Schema gives for this connection.
    return Schema::wordOrderSql(QSqlDatabase::database(m_connection, false)).ascending;
}

QString DictionaryFile::exec(const QString& statement, const QVariantList& values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // A server prepares no transaction control or maintenance statement: those run as they are.
    if (values.isEmpty())
        return query.exec(statement) ? QString() : query.lastError().databaseText();
    // A failed prepare returns the engine's text before any value is bound.
    if (!query.prepare(statement))
        return query.lastError().databaseText();
    // Values bind by position, in list order, one for each "?".
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec() ? QString() : query.lastError().databaseText();
}

void DictionaryFile::insert(const std::vector<FixtureRow>& rows)
{
    for (const FixtureRow& row : rows) {
        const QString error =
            exec(QStringLiteral("insert into English (ID, ENAME, BULG, TRANS, LEVEL) "
                                "values (?, ?, ?, ?, ?)"),
                 {row.id, row.english, row.bulgarian, row.transcription, row.level});
        // An ASSERT in a void helper returns from this helper only; the calling test goes on
        // unless it checks for a fatal failure.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
}

void DictionaryFile::insertNumbered(int count)
{
    // begin and commit make the numbered inserts one transaction; with no values, exec runs them
    // unprepared.
    ASSERT_TRUE(exec(QStringLiteral("begin")).isEmpty());
    // For id 23 this gives word23, "дума 23" and level 3.
    for (int id = 1; id <= count; ++id)
        insert({{id, QStringLiteral("word%1").arg(id), QStringLiteral("дума %1").arg(id),
                 QStringLiteral("wɜːd"), id % 10}});
    ASSERT_TRUE(exec(QStringLiteral("commit")).isEmpty());
}

void DictionaryFile::insertSeries(int count, const QString& word)
{
    // The recursive series counts x from 1 to the bound count; %1 is pasted into the SQL text, so
    // word is an expression in x, not a value. With count 3 the rows get IDs 1, 2, 3 and levels 1,
    // 2, 3.
    const QString error = exec(
        QStringLiteral("with recursive series(x) as (select 1 union all select x + 1 from series "
                       "where x < ?) insert into English (ID, ENAME, BULG, TRANS, LEVEL) "
                       "select x, %1, 'дума ' || x, 'wɜːd', x % 10 from series")
            .arg(word),
        {count});
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
}

std::vector<QVariantList> DictionaryFile::select(const QString& statement,
                                                 const QVariantList& values)
{
    std::vector<QVariantList> rows;
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    const bool prepared = query.prepare(statement);
    // EXPECT rather than ASSERT, so the function still returns its empty result.
    EXPECT_TRUE(prepared) << query.lastError().databaseText().toStdString();
    if (!prepared)
        return rows;
    for (const QVariant& value : values)
        query.addBindValue(value);
    const bool ran = query.exec();
    EXPECT_TRUE(ran) << query.lastError().databaseText().toStdString();
    // ran guards next(), so a failed exec gives no rows.
    while (ran && query.next()) {
        QVariantList row;
        for (int column = 0; column < query.record().count(); ++column)
            row << query.value(column);
        rows.push_back(row);
    }
    return rows;
}

DictionaryLock::DictionaryLock(const QString& path)
{
    // Merged channels put the shell's errors and the "held" marker on the one stream hold() reads.
    m_shell.setProcessChannelMode(QProcess::MergedChannels);
    m_shell.start(QStringLiteral("sqlite3"), {path});
}

bool DictionaryLock::hold()
{
    if (!m_shell.waitForStarted())
        return false;
    // The journal mode is set before BEGIN EXCLUSIVE; the insert gives the transaction a write,
    // and the select prints its marker only after the statements before it have run.
    m_shell.write(
        "PRAGMA journal_mode=DELETE;\nBEGIN EXCLUSIVE;\n"
        "INSERT OR REPLACE INTO English VALUES (2, 'dog', 'куче', 'dɒɡ', 1);\nSELECT 'held';\n");
    QByteArray said;
    // Output is appended until the marker shows or 10 s pass with nothing new, since the marker
    // can arrive split over reads.
    while (!said.contains("held") && m_shell.waitForReadyRead(10000))
        said += m_shell.readAll();
    return said.contains("held");
}

bool DictionaryLock::release()
{
    // COMMIT ends the transaction and frees the file; closing the write channel ends the shell's
    // input.
    m_shell.write("COMMIT;\n.quit\n");
    m_shell.closeWriteChannel();
    // Success needs a normal exit with code 0 within 10 s.
    return m_shell.waitForFinished(10000) && m_shell.exitStatus() == QProcess::NormalExit &&
           m_shell.exitCode() == 0;
}
