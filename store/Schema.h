#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

class QSqlQuery;

// The dictionary: table English and its indexes, in an SQLite file or on a PostgreSQL server
// (named by a URI, ServerAddress), and how every connection to it is set up. The statements of the
// store are the same for both, but for what this unit words apart: opening, the word order, the
// write lock, the counter of changes and the upkeep only a file needs.
namespace Schema
{

// Column widths, in characters. The table itself refuses longer texts.
inline constexpr int EnglishWidth = 30;
inline constexpr int BulgarianWidth = 255;
inline constexpr int TranscriptionWidth = 30;
inline constexpr int MaxLevel = 65535;

// Whether the connection is to a server rather than a file.
bool onServer(const QSqlDatabase& db);

// Opens a connection named connectionName to the file at path (or the server a URI names), with the
// journal and busy timeout that let the saver read while the editor writes. Throws StoreError with
// the engine's message when the file cannot be opened or is not a database.
QSqlDatabase connect(const QString& connectionName, const QString& path);
// Whether a statement that meets another program's lock waits a while for it to go, or fails at
// once with SQLITE_BUSY (for a reader that would rather try again later than stand still).
enum class LockWait { Wait, FailAtOnce };
// The same for a reader that never writes: the connection refuses every change, leaves the
// file's words and journal mode as they are and no file beside it that was not there, still sees
// what a writer commits meanwhile, and works where the user may only read.
QSqlDatabase connectReadOnly(const QString& connectionName, const QString& path,
                             LockWait lockWait = LockWait::Wait);
// Whether the file holds table English, found without changing anything in it through a
// connection of its own named after connectionName; false also for a file that cannot be read as
// a database at all.
bool holdsTableEnglish(const QString& connectionName, const QString& path);
// The editor's connection: as connect() where the file and its folder can be written, else as
// connectReadOnly(); readOnly tells which one it got.
QSqlDatabase connectForEditing(const QString& connectionName, const QString& path, bool& readOnly);

// Creates table English and its indexes in the database; throws StoreError. On a server also
// the counter of changes that a trigger keeps and announces (ChangeChannel).
void createTables(QSqlDatabase& db);
// Whether the database holds table English.
bool holdsTable(QSqlDatabase& db);

// The channel on which a server announces each committed change of table English.
inline constexpr const char* ChangeChannel = "lumo_english";

// Starts the one transaction of a change: in a file with SQLite's write lock (BEGIN IMMEDIATE),
// on a server with a lock on table English that every other writer of ours takes too, so that
// the highest ID and the rows read inside stay as read until the commit. A lock held by another
// writer is waited for as the connection says (a file's busy timeout; on a server lockWaitMs,
// 0 for not at all); throws StoreError, onALock() when the lock was not had.
void beginWrite(QSqlDatabase& db, int lockWaitMs);
// A number that changes with every change another connection commits (a file's data_version,
// the server's counter of changes).
qint64 changeCount(QSqlDatabase& db);

// The word order in statements, as index EnglishEName holds it: ENAME with only A to Z folded,
// its UTF-8 bytes compared, Null first, then ID.
struct WordOrderSql {
    // ENAME compared by op ("=", "<", ">", ">=") with a value bound in its place.
    QString compare(const char* op) const;
    // " order by ..." along the index, and backwards.
    QString ascending;
    QString descending;
    bool server = false;
};
WordOrderSql wordOrderSql(const QSqlDatabase& db);
// Whether the texts are held in UTF-8, whose bytes the word order compares.
bool keepsUtf8(QSqlDatabase& db);

// Whether the engine walks an index for the editor's word order, rather than sorting the whole
// table for every read; a file made by another program may lack index EnglishEName.
bool hasWordOrderIndex(QSqlDatabase& db);
// Adds index EnglishEName to the file, or makes it anew on a server; throws StoreError.
void createWordOrderIndex(QSqlDatabase& db);
// Whether the IDs of the table's rows (rows of them) are exactly 1..rows, as the editor's
// maintenance needs them; a file made by another program may have gaps, repeats or other values.
bool idsRunOneTo(QSqlDatabase& db, qint64 rows);
// Gives the rows the IDs 1..N in the order of their old IDs (rows of one ID in the order they were
// added), inside the caller's transaction; throws StoreError.
void numberOneToN(QSqlDatabase& db);
// Copies what the log holds into the file as far as no reader still needs it; a failure is only
// logged, as the words stay safe in the log.
void checkpoint(QSqlDatabase& db);

// From the first change that rewrites a large part of the table on (the renumbering after a
// delete, the numbering 1 to N), the connection keeps up to 64 MB of the file's pages in memory:
// with SQLite's default 2 MB such a change would spill pages to the file over and over. Not from
// the opening on: a cache that large takes a fresh allocation for every page it reads, which
// makes a mere walk of a million-word index (the count on opening) several times dearer than the
// default's reused pages. Nor given back after the change: the next delete would allocate every
// page afresh again.
void raisePageCache(QSqlDatabase& db);

// For a file that can only be read: a copy of the table with the index, kept apart from the file
// for this connection alone, in whose place every later statement reads; throws StoreError.
void shadowWithIndexedCopy(QSqlDatabase& db);

// The engine's message for the query's last failure, with the system's reason where the engine
// failed on a file (a full disk, a file too large).
QString errorText(const QSqlQuery& query);

// Runs a statement that returns no rows; throws StoreError with the engine's message.
void exec(QSqlDatabase& db, const QString& statement);

// Runs a statement that undoes an unfinished change (a rollback, to a savepoint or of the whole
// transaction) where an error is already on its way to the caller and a second one cannot be
// thrown. A failure that leaves the change open is logged with the engine's message; none is
// logged when the engine had already ended the transaction itself, as it does on a full disk.
void undo(QSqlDatabase& db, const QString& statement);

// Runs a query; throws StoreError with the engine's message.
void run(QSqlQuery& query, const QString& statement);

// Prepares a query, binds values to its placeholders in order and runs it; throws StoreError with
// the engine's message and code. Texts always travel this way, never pasted into the statement.
void run(QSqlQuery& query, const QString& statement, const QVariantList& values);

// Prepares a query once, for a statement run many times; throws StoreError with the engine's
// message.
void prepare(QSqlQuery& query, const QString& statement);

// Binds values to a prepared query's placeholders in order and runs it; throws StoreError with
// the engine's message.
void runPrepared(QSqlQuery& query, const QVariantList& values);

} // namespace Schema
