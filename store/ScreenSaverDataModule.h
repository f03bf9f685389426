#pragma once

#include "platform/ProgramVariant.h"
#include "store/EnglishTable.h"
#include "store/TEnBgRecord.h"

#include <QString>
#include <QStringList>
#include <optional>

class QSqlQuery;

// The vocabulary store: the one connection of a program to its dictionary file, and every query
// on table English. Each program makes one, before its first window.
//
// The saver's variant only reads: it caches the highest ID when it connects and counts the rows
// once. The editor's variant also opens a cursor on the table and keeps the highest ID cached
// until an edit changes it.
class TScreenSaverDataModule
{
public:
    explicit TScreenSaverDataModule(ProgramVariant variant);
    ~TScreenSaverDataModule();
    TScreenSaverDataModule(const TScreenSaverDataModule&) = delete;
    TScreenSaverDataModule& operator=(const TScreenSaverDataModule&) = delete;

    ProgramVariant variant() const { return m_variant; }

    // Connects to the dictionary at path. Failures do not throw: each becomes one readable entry
    // appended to messages, and the connection stays as the failure left it.
    void OpenDatabase(const QString& path, QStringList& messages);
    void CloseDatabase();
    bool Connected() const;

    // Highest ID, 0 for an empty table. GetMaxId (editor) caches a nonzero answer; QueryMaxId
    // (saver) always asks. Both throw StoreError when the engine fails.
    qint32 GetMaxId();
    qint32 QueryMaxId();
    // Number of words: the editor's open cursor's row count, else GetMaxId; the saver counts
    // once and keeps the answer for the rest of its run.
    qint32 GetRecordCount();
    // Fills record with a row picked uniformly from IDs 1..N; leaves it as it was when no row
    // has the drawn ID.
    void ReadRandomRecord(TEnBgRecord& record);

    const EnglishTable& table() const { return ADOTable; }
    QString connectionName() const { return m_connectionName; }

private:
    // Runs a query whose only row holds one integer column; nullopt for no row or Null.
    std::optional<qint32> queryInteger(const QString& statement);
    void disconnect();

    const ProgramVariant m_variant;
    const QString m_connectionName;
    EnglishTable ADOTable;
    // Editor: -1 while nothing is cached. Saver: the highest ID read at connection, 0 before.
    qint32 CachedMaxId;
    // Saver only: -1 while not counted.
    qint32 CachedCount = -1;
};
