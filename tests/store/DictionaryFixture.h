#pragma once

#include "store/TEnBgRecord.h"

#include <QProcess>
#include <QString>
#include <QVariant>
#include <vector>

// A real dictionary file on disk (or a database on a server, when path is its URI), written
// through a connection of its own, so that what the
// store under test sees is exactly what another program would have left in the file.
struct FixtureRow {
    qint32 id;
    QVariant english;
    QVariant bulgarian;
    QVariant transcription;
    QVariant level;
};

class DictionaryFile
{
public:
    // Makes table English where it is not there yet.
    explicit DictionaryFile(const QString& path);
    ~DictionaryFile();

    void insert(const std::vector<FixtureRow>& rows);
    // Inserts rows 1..count with generated texts.
    void insertNumbered(int count);
    // Inserts rows 1..count in one statement, for large tables: ENAME is the SQL expression
    // word of x, the row's ID.
    void insertSeries(int count, const QString& word);
    // Runs a query on the fixture's own connection and returns its rows; fails the test on an
    // error of the engine.
    std::vector<QVariantList> select(const QString& statement, const QVariantList& values = {});
    // Runs a statement on the fixture's own connection; returns the engine's error, or empty.
    QString exec(const QString& statement, const QVariantList& values = {});

    // " order by ..." in the word order of the dictionary's index, for checks of the cursor's.
    QString byWordOrder() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
    QString m_connection;
};

// Another program, the sqlite3 shell, holding the dictionary under an exclusive lock in a
// rollback journal, which keeps every reader out, from hold() to release(). Switching the file
// to the rollback journal needs it free of other connections.
class DictionaryLock
{
public:
    explicit DictionaryLock(const QString& path);
    // True once the lock is held (the shell also adds word 2, "dog", inside the transaction).
    bool hold();
    // True once the change is committed and the shell has ended.
    bool release();

private:
    QProcess m_shell;
};
