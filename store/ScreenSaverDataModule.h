#pragma once

#include "platform/ProgramVariant.h"
#include "store/EnglishTable.h"
#include "store/OpenedFile.h"
#include "store/TEnBgRecord.h"

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QSqlQuery;

class QSqlDatabase;
class QSqlQuery;

// The vocabulary store: the one connection of a program to its dictionary file, and every query
// on table English. Each program makes one, before its first window.
//
// The saver's variant only reads: it caches the highest ID when it connects and counts the rows
// once. The editor's variant also opens a cursor on the table, edits the words through it and
// keeps the highest ID cached until an edit changes it. Its edits keep the IDs of the N rows
// exactly 1..N, on which the random pick and the "last filled" word rest.
class TScreenSaverDataModule
{
public:
    explicit TScreenSaverDataModule(ProgramVariant variant);
    ~TScreenSaverDataModule();
    TScreenSaverDataModule(const TScreenSaverDataModule&) = delete;
    TScreenSaverDataModule& operator=(const TScreenSaverDataModule&) = delete;

    ProgramVariant variant() const { return m_variant; }

    // Connects to the dictionary at path. Failures do not throw: each becomes one readable entry
    // appended to messages. A file the engine could not open leaves no connection; one that
    // opened but whose table could not be read stays connected.
    void OpenDatabase(const QString& path, QStringList& messages);
    // Editor: told before work on opening that may take a while (indexing a large dictionary
    // made by another program), with a text for the user; what it returns is kept until the
    // work ends, so that a wait window can live exactly as long.
    using LongWorkNotice = std::function<std::shared_ptr<void>(const QString& text)>;
    void setLongWorkNotice(LongWorkNotice notice) { m_longWorkNotice = std::move(notice); }
    // Editor: told when a change has to wait for another program that holds the dictionary
    // locked, with a text for the user; what it returns is kept while the change waits. A change
    // that waits in vain stores nothing and throws a StoreError on a lock that names the file.
    void setLockWaitNotice(LongWorkNotice notice) { m_lockWaitNotice = std::move(notice); }
    // Rows from which indexing or numbering counts as a while.
    static constexpr int LongWorkRows = 100000;
    // Editor: what the last OpenDatabase changed in the file by itself for the user to know (the
    // IDs of a file made elsewhere numbered 1..N), else empty.
    QString OpeningNotice() const { return m_openingNotice; }
    void CloseDatabase();
    bool Connected() const;
    // The last OpenDatabase failed because another program held the file locked, or the server
    // could not be reached: a later try may succeed.
    bool OpenFailedOnALock() const { return m_openFailedOnALock; }
    // Editor on a server: a statement found the server gone, so the connection is lost until
    // Reconnect() opens it anew; every change tries that first, and stores nothing, throwing a
    // StoreError with ServerAwayMessage(), while the server cannot be reached.
    // Also true once the driver has seen the server close the connection, without a statement.
    bool ConnectionLost();
    // Opens the connection to the server anew, announcements of other users' changes included,
    // and shows the table afresh on the current word where it still exists. True once connected
    // again (also when the connection was not lost), false while the server cannot be reached.
    bool Reconnect();
    // Editor: told each time the connection to the server is found lost, so that Reconnect() can
    // be tried until the server is back.
    void setConnectionLostNotice(std::function<void()> notice)
    {
        m_connectionLostNotice = std::move(notice);
    }
    // Editor: the text for the user of a failure of the store. While the connection is lost, and
    // for a failure that found the server gone (which makes it lost), ServerAwayMessage().
    QString FailureMessage(const std::exception& error);
    // Why nothing was stored while the server of the dictionary cannot be reached.
    QString ServerAwayMessage() const;
    // Editor: the file is only read (it or its folder refuses writes, or it holds no table
    // English), so the words are shown and every change is refused with ReadOnlyMessage.
    bool ReadOnly() const { return m_readOnly; }
    QString ReadOnlyMessage() const;

    // Highest ID, 0 for an empty table. GetMaxId (editor) caches a nonzero answer; QueryMaxId
    // (saver) always asks. Both throw StoreError when the engine fails.
    qint32 GetMaxId();
    qint32 QueryMaxId();
    // Number of words: the editor's open cursor's row count, else GetMaxId; the saver counts
    // once and keeps the answer for the rest of its run.
    qint32 GetRecordCount();
    // Fills record with a row picked uniformly from IDs 1..N, or, where no row has the drawn ID
    // (a file made elsewhere whose IDs are not 1..N), from the rows in their stored order; leaves
    // it as it was only for an empty table.
    void ReadRandomRecord(TEnBgRecord& record);

    // Editor only, on the open cursor. Errors of the engine are not caught here: they reach the
    // caller as StoreError.
    //
    // Another program may write the same file while the editor runs. Every change is therefore
    // one write transaction that first checks that the path still names the file that is open
    // and, for an edit or a delete, that the current row is still in the file as the editor
    // shows it; otherwise it stores nothing and throws ChangedElsewhereMessage(). After a change
    // that found the file changed by another program, and after every failed change, the cursor
    // reads the table afresh.

    // Fills record from the current row; leaves it as it was when there is none.
    void ReadCurrent(TEnBgRecord& record);
    // Stores record as a new row with the file's highest ID, read inside the write transaction,
    // plus one; the cursor moves to it.
    void AppendRecord(const TEnBgRecord& record);
    // Stores record into the current row, which keeps its ID.
    void UpdateCurrent(const TEnBgRecord& record);
    // Deletes the current row and closes the gap in the IDs, both or neither; the cursor then
    // stands on the row that now carries the deleted ID, else on the first row.
    void DeleteCurrent();
    // Lets change alter the file through a connection of its own, as another program would, given
    // the file's absolute path: for work the store's own queries do not do, such as an import.
    // Refused with a StoreError, nothing run, when the file can only be read or its path no
    // longer names the file that is open. Afterwards, whether change succeeded or threw, the
    // cursor reads the table afresh.
    void ChangeThroughPath(const std::function<void(const QString& path)>& change);
    // Lowers by one every ID above id.
    void RenumberAfter(qint32 id);
    void DeleteAll();
    bool IsEmpty() const;
    // Moves to the first word, in word order, that begins with text ignoring case; stays put
    // when no word does.
    void LocateWord(const QString& text);
    // Moves cursor to a row drawn uniformly from IDs 1..N, or, where no row has the drawn ID,
    // from the rows in word order; stays put on an empty table.
    void LocateRandomRecord(EnglishTable& cursor);
    // The English word of the highest ID; empty for an empty table.
    QString GetLastFilledWord();
    // values[level] := the number of words at that level, for the levels 0..maxLevel that have
    // any (values must hold maxLevel + 1 entries; others are left alone). True when the table
    // holds a row.
    bool GetLevelCounts(std::span<qint32> values, qint32 maxLevel);

    const EnglishTable& table() const { return ADOTable; }
    EnglishTable& table() { return ADOTable; }
    QString connectionName() const { return m_connectionName; }
    // Editor: the absolute path of the dictionary file opened last, or the URI of its server.
    QString filePath() const { return m_onServer ? m_location : m_file.path(); }
    // The dictionary opened last is on a server.
    bool onServer() const { return m_onServer; }
    // The highest ID as cached; -1 when nothing is cached (editor).
    qint32 cachedMaxId() const { return CachedMaxId; }

    // Why an edit or delete stored nothing: the row is no longer in the file as it is shown.
    static QString ChangedElsewhereMessage();

private:
    // Runs a query whose only row holds one integer column; nullopt for no row or Null.
    std::optional<qint32> queryInteger(const QString& statement);
    void disconnect();
    void reopenTable();
    // Gives a file without the word-order index one, or where it cannot be written, a copy that
    // has one: without it every move of the cursor sorts the whole table.
    void provideWordOrderIndex(QSqlDatabase& db);
    // Gives a file whose IDs are not 1..N those IDs, in the order of the old ones, and says so;
    // the editor's deletes and its "last filled" word rest on them.
    void provideIdsOneToN(QSqlDatabase& db);
    // Fills record from the first row the statement gives; false when it gives none.
    bool readRecord(TEnBgRecord& record, const QString& statement);
    // The same for the row with that ID, through a statement prepared once per connection.
    bool readRecordById(TEnBgRecord& record, qint32 id);
    // Fills record from the query's next row; false when there is none.
    static bool readRow(QSqlQuery& query, TEnBgRecord& record);
    // Runs change as one write transaction of the editor, with the checks told above.
    void write(const std::function<void()>& change);
    void requireSameFile() const;
    // The connection to the server was found lost: marks it so and tells the editor.
    void lostTheServer();
    qint64 dataVersion();
    // Reads the table afresh after a failed change; a failure of its own is not the one to report.
    void showAfresh() noexcept;

    const ProgramVariant m_variant;
    const QString m_connectionName;
    EnglishTable ADOTable;
    // Editor: -1 while nothing is cached. Saver: the highest ID read at connection, 0 before.
    qint32 CachedMaxId;
    // Saver only: -1 while not counted.
    qint32 CachedCount = -1;

    // The file as opened, to tell when its path names another file or none.
    OpenedFile m_file;
    // A server's URI, as opened.
    QString m_location;
    bool m_onServer = false;
    bool m_readOnly = false;
    QString m_openingNotice;
    bool m_openFailedOnALock = false;
    bool m_connectionLost = false;
    std::function<void()> m_connectionLostNotice;
    LongWorkNotice m_longWorkNotice;
    LongWorkNotice m_lockWaitNotice;
    // The file's change counter for other connections, as last seen by this one.
    qint64 m_seenDataVersion = 0;
    // The random pick's read, the programs' most frequent statement: parsing it anew for each
    // word cost more than running it.
    std::unique_ptr<QSqlQuery> m_readById;
};
