#include "store/ScreenSaverDataModule.h"

#include "store/Random.h"
#include "store/Schema.h"
#include "store/ServerAddress.h"
#include "store/StoreError.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <cstdio>
#include <exception>
#include <limits>

namespace
{

// Every data module gets a connection of its own, so that two of them in one process (a test,
// or a tool beside a program) never share or close each other's connection.
QString newConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("vocabulary-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Any directory entry of the name counts, a dangling link included: SQLite then reports why it
// cannot use it, which tells the user more than "does not exist".
bool entryExists(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The English word goes into the file in the system's 8-bit code page, as the grid and the
// search field handle it. On Linux that code page is UTF-8, which holds every character, so the
// round trip keeps the word whole, Cyrillic and IPA letters included.
QString narrowToCodePage(const QString& text)
{
    return QString::fromLocal8Bit(text.toLocal8Bit());
}

// Texts are stored as text, an empty one as '' and never as Null.
QVariant textValue(const QString& text)
{
    return text.isNull() ? QVariant(QStringLiteral("")) : QVariant(text);
}

// The columns a new or rewritten row takes from a record; the ID is the caller's.
void setRecordFields(EnglishTable& table, const TEnBgRecord& record)
{
    table.setFieldValue(EnglishTable::Field::ENAME, textValue(narrowToCodePage(record.English)));
    table.setFieldValue(EnglishTable::Field::BULG, textValue(record.Bulgarian));
    table.setFieldValue(EnglishTable::Field::TRANS, textValue(record.Transcription));
    table.setFieldValue(EnglishTable::Field::LEVEL, record.Level);
}

// Whether the engine refused a statement for a broken constraint: SQLite's primary result code
// 19, which the driver reports extended by the kind of constraint in the higher bits (1555 for a
// primary key).
bool brokeConstraint(const StoreError& error)
{
    bool number = false;
    const int code = error.nativeCode().toInt(&number);
    return number && (code & 0xff) == 19;
}

// One write transaction: rolled back when it goes out of scope uncommitted, so that a failed
// statement undoes the statements before it.
class WriteTransaction
{
public:
    // lockWait is told when another program holds the write lock, for as long as the
    // transaction waits for it; path names the file in the message when the wait is in vain.
    WriteTransaction(const QString& connectionName,
                     const TScreenSaverDataModule::LongWorkNotice& lockWait, const QString& path)
        : m_db(QSqlDatabase::database(connectionName, false))
    {
        if (Schema::onServer(m_db)) {
            beginOnServer(lockWait, path);
            return;
        }
        // Immediate: take the write lock before the first change, so that the saver reading the
        // same file can never make the transaction fail halfway. A first try that does not wait
        // tells a lock held by another program apart from a quick write.
        const qint32 patience = busyTimeout();
        setBusyTimeout(0);
        try {
            Schema::exec(m_db, QStringLiteral("begin immediate"));
        } catch (const StoreError& error) {
            if (!error.onALock()) {
                setBusyTimeout(patience);
                throw;
            }
            waitForTheLock(lockWait, path, patience);
        }
        setBusyTimeout(patience);
    }
    ~WriteTransaction()
    {
        if (!m_committed)
            Schema::undo(m_db, QStringLiteral("rollback"));
    }
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

    void commit()
    {
        Schema::exec(m_db, QStringLiteral("commit"));
        m_committed = true;
    }

private:
    // A server's writers queue for the table's lock; one that does not come within the patience
    // of a file's writer stores nothing either.
    void beginOnServer(const TScreenSaverDataModule::LongWorkNotice& lockWait, const QString& path)
    {
        try {
            Schema::beginWrite(m_db, 0);
            return;
        } catch (const StoreError& error) {
            if (!error.onALock())
                throw;
        }
        const std::shared_ptr<void> waiting = lockWait ? lockWait(waitingText()) : nullptr;
        try {
            Schema::beginWrite(m_db, ServerPatienceMs);
        } catch (const StoreError& error) {
            if (!error.onALock())
                throw;
            throw StoreError(lockedTooLong(path, ServerPatienceMs), error.nativeCode());
        }
    }

    static constexpr int ServerPatienceMs = 5000;

    static QString waitingText()
    {
        return QCoreApplication::translate("TScreenSaverDataModule",
                                           "Waiting for another program to release the "
                                           "dictionary...");
    }

    static QString lockedTooLong(const QString& path, qint32 patience)
    {
        return QCoreApplication::translate(
                   "TScreenSaverDataModule",
                   "Another program kept the dictionary %1 locked for more than %2 "
                   "seconds, so nothing was stored. Try again once that program has "
                   "finished with the dictionary.")
            .arg(QDir::toNativeSeparators(path))
            .arg(patience / 1000);
    }

    void waitForTheLock(const TScreenSaverDataModule::LongWorkNotice& lockWait, const QString& path,
                        qint32 patience)
    {
        const std::shared_ptr<void> waiting = lockWait ? lockWait(waitingText()) : nullptr;
        setBusyTimeout(patience);
        try {
            Schema::exec(m_db, QStringLiteral("begin immediate"));
        } catch (const StoreError& error) {
            if (!error.onALock())
                throw;
            throw StoreError(lockedTooLong(path, patience), error.nativeCode());
        }
    }

    qint32 busyTimeout()
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        Schema::run(query, QStringLiteral("PRAGMA busy_timeout"));
        return query.next() ? query.value(0).toInt() : 0;
    }

    void setBusyTimeout(qint32 ms)
    {
        QSqlQuery query(m_db);
        Schema::run(query, QStringLiteral("PRAGMA busy_timeout = %1").arg(ms));
    }

    QSqlDatabase m_db;
    bool m_committed = false;
};

// Editor on a server: the server announces every change another user commits, and the cursor
// shows it at once, keeping the current word where it still exists, rather than at this user's
// next change; the cached highest ID is asked anew. The word dialog compares what it shows with
// the cursor, so a refresh under it is safe.
void showOthersChanges(QSqlDatabase& db, EnglishTable& table, qint32& cachedMaxId)
{
    QSqlDriver* driver = db.driver();
    if (!driver->subscribeToNotification(QLatin1String(Schema::ChangeChannel)))
        return;
    QObject::connect(driver, &QSqlDriver::notification, &table,
                     [&table, &cachedMaxId](const QString&, QSqlDriver::NotificationSource source,
                                            const QVariant&) {
                         if (source == QSqlDriver::SelfSource ||
                             table.state() != EnglishTable::State::Browse)
                             return;
                         cachedMaxId = -1;
                         try {
                             table.refresh();
                         } catch (const StoreError&) {
                             // The next change or move reports a server that cannot be read.
                         }
                     });
}

} // namespace

TScreenSaverDataModule::TScreenSaverDataModule(ProgramVariant variant)
    : m_variant(variant), m_connectionName(newConnectionName()),
      CachedMaxId(variant == ProgramVariant::Editor ? -1 : 0)
{
}

TScreenSaverDataModule::~TScreenSaverDataModule()
{
    disconnect();
}

void TScreenSaverDataModule::OpenDatabase(const QString& path, QStringList& messages)
{
    Random::reseedFromClock();
    const bool onServer = ServerAddress::names(path);
    if (!onServer && !entryExists(path)) {
        messages.append(
            QCoreApplication::translate("TScreenSaverDataModule", "The file %1 does not exists !")
                .arg(path));
        return;
    }
    m_openFailedOnALock = false;
    m_openingNotice.clear();
    try {
        disconnect();
        // The saver never writes, so it opens the file read-only: it then also shows the words
        // of a dictionary the user may only read, and leaves the file as it found it. Its reads
        // run on the thread that draws and answers keys, so a lock of another program makes them
        // fail at once (the word is tried again later) rather than stand the screen still.
        m_readOnly = false;
        QSqlDatabase db =
            m_variant == ProgramVariant::Editor
                ? Schema::connectForEditing(m_connectionName, path, m_readOnly)
                : Schema::connectReadOnly(m_connectionName, path, Schema::LockWait::FailAtOnce);
        // The file the path names now, before anything else is read from it: another program may
        // delete or replace it later, and the editor's changes would then go nowhere.
        m_onServer = onServer;
        m_location = path;
        if (!onServer)
            m_file = OpenedFile::at(path);
        if (m_variant == ProgramVariant::Editor) {
            provideWordOrderIndex(db);
            ADOTable.open(m_connectionName);
            if (!m_readOnly)
                provideIdsOneToN(db);
            m_seenDataVersion = dataVersion();
            if (onServer)
                showOthersChanges(db, ADOTable, CachedMaxId);
        } else
            CachedMaxId = QueryMaxId();
    } catch (const StoreError& error) {
        messages.append(error.message());
        m_openFailedOnALock = error.onALock() || error.serverAway();
    }
}

void TScreenSaverDataModule::provideWordOrderIndex(QSqlDatabase& db)
{
    // A server's user who may only read has the words in the server's order of the moment.
    if (Schema::hasWordOrderIndex(db) || (m_readOnly && Schema::onServer(db)))
        return;
    const std::shared_ptr<void> notice =
        m_longWorkNotice &&
                queryInteger(QStringLiteral("select Count(*) from English")).value_or(0) >=
                    LongWorkRows
            ? m_longWorkNotice(QCoreApplication::translate(
                  "TScreenSaverDataModule", "Indexing the words of the dictionary..."))
            : nullptr;
    if (m_readOnly)
        Schema::shadowWithIndexedCopy(db);
    else
        Schema::createWordOrderIndex(db);
}

void TScreenSaverDataModule::provideIdsOneToN(QSqlDatabase& db)
{
    const int rows = ADOTable.rowCount();
    if (Schema::idsRunOneTo(db, rows))
        return;
    {
        const std::shared_ptr<void> notice =
            m_longWorkNotice && rows >= LongWorkRows
                ? m_longWorkNotice(QCoreApplication::translate(
                                       "TScreenSaverDataModule",
                                       "Numbering the words of the dictionary 1 to %1...")
                                       .arg(rows))
                : nullptr;
        WriteTransaction transaction(m_connectionName, m_lockWaitNotice, filePath());
        Schema::raisePageCache(db);
        Schema::numberOneToN(db);
        transaction.commit();
    }
    Schema::checkpoint(db);
    reopenTable();
    m_openingNotice =
        QCoreApplication::translate("TScreenSaverDataModule",
                                    "The words were numbered 1 to %1 anew, in their order: the "
                                    "dictionary's numbers had gaps, repeats or other values.")
            .arg(rows);
}

void TScreenSaverDataModule::CloseDatabase()
{
    disconnect();
}

bool TScreenSaverDataModule::Connected() const
{
    return QSqlDatabase::contains(m_connectionName) &&
           QSqlDatabase::database(m_connectionName, false).isOpen();
}

void TScreenSaverDataModule::disconnect()
{
    m_readById.reset();
    ADOTable.close();
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        // SQLite neither copies the log into a file that lost its path nor removes the log: the
        // log would stay under the path, and the next program to open the file now there would
        // read the old file's pages from it. The log is not copied here either, as a program
        // that opened the old file under another name may have changed it since without the log;
        // the editor copies it after each change instead.
        const bool lostItsPath = !m_onServer && db.isOpen() && !m_file.stillAtItsPath();
        db.close();
        if (lostItsPath)
            m_file.removeItsLogsFromThePath();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_file = {};
    m_location.clear();
    m_onServer = false;
    m_connectionLost = false;
}

std::optional<qint32> TScreenSaverDataModule::queryInteger(const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, statement);
    if (!query.next() || query.isNull(0))
        return std::nullopt;
    return query.value(0).toInt();
}

qint32 TScreenSaverDataModule::GetMaxId()
{
    if (CachedMaxId != -1)
        return CachedMaxId;
    // An empty table is not cached: the next call asks again.
    if (const auto maxId = queryInteger(QStringLiteral("select Max(ID) as MAXID from English"))) {
        CachedMaxId = *maxId;
        return *maxId;
    }
    return 0;
}

qint32 TScreenSaverDataModule::QueryMaxId()
{
    return queryInteger(QStringLiteral("select Max(ID) as MAXID from English")).value_or(0);
}

qint32 TScreenSaverDataModule::GetRecordCount()
{
    if (m_variant == ProgramVariant::Editor)
        return ADOTable.isOpen() ? ADOTable.rowCount() : GetMaxId();
    if (CachedCount != -1)
        return CachedCount;
    // The saver changes no data, so the first count holds for the rest of its run.
    const auto count = queryInteger(QStringLiteral("select Count(ID) as CountLevel from English"));
    if (!count)
        return 0;
    CachedCount = *count;
    return *count;
}

void TScreenSaverDataModule::ReadRandomRecord(TEnBgRecord& record)
{
    // Drawn from 1 to the highest ID, so that on a file whose IDs are 1..N every draw finds its
    // row by the primary key.
    const qint32 n = m_variant == ProgramVariant::Editor ? GetMaxId() : CachedMaxId;
    if (n > 0 && readRecordById(record, qint32(Random::below(quint32(n))) + 1))
        return;
    // A miss: the IDs have gaps, repeats or other values, or changed since they were read. The row
    // at a uniformly drawn place of the rows in their stored order then. Where the IDs are
    // distinct and positive, both draws together give every row the same chance.
    for (qint32 rows = GetRecordCount(); rows > 0;) {
        if (readRecord(record, QStringLiteral("select * from English limit 1 offset ") +
                                   QString::number(Random::below(quint32(rows)))))
            return;
        // Fewer rows than counted: another program deleted some meanwhile.
        const qint32 now = queryInteger(QStringLiteral("select Count(*) from English")).value_or(0);
        rows = now < rows ? now : 0;
    }
}

bool TScreenSaverDataModule::readRecord(TEnBgRecord& record, const QString& statement)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, statement);
    return readRow(query, record);
}

bool TScreenSaverDataModule::readRecordById(TEnBgRecord& record, qint32 id)
{
    if (!m_readById) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(m_connectionName, false));
        query->setForwardOnly(true);
        Schema::prepare(*query, QStringLiteral("select * from English where ID = ?"));
        m_readById = std::move(query);
    }
    Schema::runPrepared(*m_readById, {id});
    const bool found = readRow(*m_readById, record);
    // A statement left open would hold its read of the file, and keep writers waiting.
    m_readById->finish();
    return found;
}

bool TScreenSaverDataModule::readRow(QSqlQuery& query, TEnBgRecord& record)
{
    if (!query.next())
        return false;
    // Columns by name, as the table spells them; a Null text reads as empty.
    record.English = query.value(QStringLiteral("ENAME")).toString();
    record.Bulgarian = query.value(QStringLiteral("BULG")).toString();
    record.Transcription = query.value(QStringLiteral("TRANS")).toString();
    record.Level = query.value(QStringLiteral("LEVEL")).toInt();
    return true;
}

void TScreenSaverDataModule::reopenTable()
{
    ADOTable.close();
    ADOTable.open(m_connectionName);
}

QString TScreenSaverDataModule::ReadOnlyMessage() const
{
    if (m_onServer)
        return QCoreApplication::translate(
                   "TScreenSaverDataModule",
                   "The dictionary %1 can only be read: the server does not let you change it. "
                   "Words cannot be added, changed or deleted.")
            .arg(m_location);
    return QCoreApplication::translate(
               "TScreenSaverDataModule",
               "The dictionary %1 can only be read: the file or its folder does not let "
               "you write. Words cannot be added, changed or deleted.")
        .arg(QDir::toNativeSeparators(m_file.path()));
}

QString TScreenSaverDataModule::ChangedElsewhereMessage()
{
    return QCoreApplication::translate(
        "TScreenSaverDataModule",
        "the dictionary was changed by another program. Nothing was stored; "
        "the words are shown as the file now holds them.");
}

qint64 TScreenSaverDataModule::dataVersion()
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    return Schema::changeCount(db);
}

void TScreenSaverDataModule::requireSameFile() const
{
    // A server's database cannot be swapped for another under its name.
    if (!m_onServer && !m_file.stillAtItsPath())
        throw StoreError(
            QCoreApplication::translate(
                "TScreenSaverDataModule",
                "%1 is no longer the dictionary that is open: another program deleted, "
                "moved or replaced it. Nothing was stored.")
                .arg(QDir::toNativeSeparators(m_file.path())));
}

void TScreenSaverDataModule::write(const std::function<void()>& change)
{
    if (m_readOnly)
        throw StoreError(ReadOnlyMessage());
    // A server that went away is connected to anew first; while it stays away nothing is tried.
    if (ConnectionLost() && !Reconnect())
        throw StoreError(ServerAwayMessage(), QStringLiteral("08006"));
    for (bool retried = false;; retried = true) {
        // How far the change got, for a connection found lost on the way.
        enum class Stage { Beginning, Changing, Committing, Stored } stage = Stage::Beginning;
        try {
            WriteTransaction transaction(m_connectionName, m_lockWaitNotice, filePath());
            stage = Stage::Changing;
            // Both checks inside the transaction, which holds the write lock: no other program
            // can change the file between them and the change.
            requireSameFile();
            const bool othersWrote = dataVersion() != m_seenDataVersion;
            if (othersWrote)
                CachedMaxId = -1;
            change();
            stage = Stage::Committing;
            transaction.commit();
            stage = Stage::Stored;
            // The change into the file itself at once: should the file be moved away while the
            // editor runs, the log stays behind under the old name (see disconnect()).
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            Schema::checkpoint(db);
            if (othersWrote)
                ADOTable.refresh();
            m_seenDataVersion = dataVersion();
            return;
        } catch (const StoreError& error) {
            if (!m_onServer || !error.serverAway()) {
                showAfresh();
                throw;
            }
            lostTheServer();
            // Stored, and only the reading afterwards failed: the words come back with the
            // connection.
            if (stage == Stage::Stored)
                return;
            // A connection the server closed while it went away and came back fails at its first
            // statement, before anything of the change reached the server: the change is made
            // once more on a connection opened anew.
            if (stage == Stage::Beginning && !retried && Reconnect())
                continue;
            if (stage == Stage::Committing)
                throw StoreError(
                    QCoreApplication::translate(
                        "TScreenSaverDataModule",
                        "The connection to the server of the dictionary %1 was lost while the "
                        "change was being stored, so whether it was stored cannot be told. Look "
                        "at the word again once the server is back.")
                        .arg(m_location),
                    error.nativeCode());
            throw StoreError(ServerAwayMessage(), error.nativeCode());
        } catch (...) {
            showAfresh();
            throw;
        }
    }
}

bool TScreenSaverDataModule::ConnectionLost()
{
    // The driver takes a connection the server closed for closed as soon as it reads from its
    // socket, as it does for the announcements of changes.
    if (!m_connectionLost && m_onServer && ADOTable.isOpen() && !Connected())
        lostTheServer();
    return m_connectionLost;
}

void TScreenSaverDataModule::lostTheServer()
{
    m_connectionLost = true;
    if (m_connectionLostNotice)
        m_connectionLostNotice();
}

QString TScreenSaverDataModule::ServerAwayMessage() const
{
    return QCoreApplication::translate(
               "TScreenSaverDataModule",
               "The server of the dictionary %1 cannot be reached, so nothing was stored. The "
               "editor connects to it again by itself as soon as the server is back.")
        .arg(m_location);
}

QString TScreenSaverDataModule::FailureMessage(const std::exception& error)
{
    const auto* storeError = dynamic_cast<const StoreError*>(&error);
    if (m_onServer && storeError && storeError->serverAway() && !m_connectionLost)
        lostTheServer();
    // While the connection is lost every statement fails for that reason, whatever the
    // driver's words.
    return ConnectionLost() && storeError ? ServerAwayMessage() : QString::fromUtf8(error.what());
}

bool TScreenSaverDataModule::Reconnect()
{
    if (!ConnectionLost())
        return true;
    const std::optional<EnglishRow> shown =
        ADOTable.hasCurrent() ? std::optional(ADOTable.currentRow()) : std::nullopt;
    // The old connection goes first: its socket is dead, and its name is the cursor's.
    m_readById.reset();
    if (QSqlDatabase::contains(m_connectionName)) {
        QSqlDatabase::database(m_connectionName, false).close();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    try {
        bool readOnly = false;
        QSqlDatabase db = Schema::connectForEditing(m_connectionName, m_location, readOnly);
        m_readOnly = readOnly;
        showOthersChanges(db, ADOTable, CachedMaxId);
        m_connectionLost = false;
        CachedMaxId = -1;
        m_seenDataVersion = dataVersion();
        ADOTable.refresh();
        // The refresh keeps the ID; the word itself is looked for where others' deletes moved it.
        if (shown && !shown->enameNull &&
            (!ADOTable.hasCurrent() || ADOTable.currentRow().ENAME != shown->ENAME)) {
            EnglishRow probe;
            probe.ID = std::numeric_limits<qint32>::min();
            probe.ENAME = shown->ENAME;
            const std::vector<EnglishRow> rows = ADOTable.rowsAfter(probe, 1);
            if (!rows.empty() && rows.front().ENAME == shown->ENAME)
                ADOTable.locateId(rows.front().ID);
        }
    } catch (const StoreError&) {
        // Still away, or not yet taking connections: the next try tells.
        m_connectionLost = true;
        return false;
    }
    return true;
}

void TScreenSaverDataModule::showAfresh() noexcept
{
    try {
        if (dataVersion() != m_seenDataVersion)
            CachedMaxId = -1;
        m_seenDataVersion = dataVersion();
        ADOTable.refresh();
    } catch (...) {
        // The failure of the change is the one to report.
    }
}

void TScreenSaverDataModule::ChangeThroughPath(const std::function<void(const QString&)>& change)
{
    if (m_readOnly)
        throw StoreError(ReadOnlyMessage());
    requireSameFile();
    // Also after a failure: the change may have been stored before what failed after it.
    const auto afresh = qScopeGuard([this] { showAfresh(); });
    change(filePath());
}

void TScreenSaverDataModule::ReadCurrent(TEnBgRecord& record)
{
    if (!ADOTable.isOpen() || !ADOTable.hasCurrent())
        return;
    const EnglishRow& row = ADOTable.currentRow();
    record.English = row.ENAME;
    record.Bulgarian = row.BULG;
    record.Transcription = row.TRANS;
    record.Level = row.LEVEL;
}

void TScreenSaverDataModule::AppendRecord(const TEnBgRecord& record)
{
    qint32 id = 0;
    write([&] {
        ADOTable.append();
        try {
            setRecordFields(ADOTable, record);
            // Asked inside the write transaction, not taken from the cache: another program may
            // have added words since this one last looked.
            id = queryInteger(QStringLiteral("select Max(ID) as MAXID from English")).value_or(0) +
                 1;
            ADOTable.setFieldValue(EnglishTable::Field::ID, id);
            ADOTable.post();
        } catch (...) {
            ADOTable.cancel();
            throw;
        }
    });
    // Only a stored row moves the cache on.
    CachedMaxId = id;
}

void TScreenSaverDataModule::UpdateCurrent(const TEnBgRecord& record)
{
    if (!ADOTable.isOpen() || !ADOTable.hasCurrent()) {
        // Let the cursor word the refusal.
        ADOTable.edit();
        return;
    }
    // As the user saw it: a connection opened anew inside write() reads the row afresh.
    const EnglishRow shown = ADOTable.currentRow();
    write([&] {
        if (ADOTable.currentRow() != shown || !ADOTable.currentRowUnchanged())
            throw StoreError(ChangedElsewhereMessage());
        ADOTable.edit();
        try {
            setRecordFields(ADOTable, record);
            ADOTable.post();
        } catch (...) {
            ADOTable.cancel();
            throw;
        }
    });
}

void TScreenSaverDataModule::DeleteCurrent()
{
    if (!ADOTable.isOpen() || !ADOTable.hasCurrent()) {
        // Let the cursor word the refusal.
        ADOTable.deleteCurrent();
        return;
    }
    const EnglishRow shown = ADOTable.currentRow();
    const qint32 id = shown.ID;
    // The delete and the renumbering are one transaction. Run one after the other, a crash, a
    // kill or a failed statement between them would leave a gap in the IDs for good, and the
    // random pick would then miss on every draw of the missing ID.
    try {
        write([&] {
            if (ADOTable.currentRow() != shown || !ADOTable.currentRowUnchanged())
                throw StoreError(ChangedElsewhereMessage());
            ADOTable.deleteCurrent();
            RenumberAfter(id);
            // Inside the transaction: should another program have written meanwhile, the
            // cursor then reads the file afresh after the renumbering and not before.
            ADOTable.renumberedAfter(id);
        });
    } catch (...) {
        // The row is back, or shown as another program left it; so is the cursor, on its ID.
        try {
            ADOTable.locateId(id);
        } catch (...) {
            // The first failure is the one to report.
        }
        throw;
    }
    if (CachedMaxId != -1)
        --CachedMaxId;
    // The grid keeps its place: the cursor is not reopened, it was told of the new IDs. It goes
    // to the row that now carries the deleted ID, else to the first, where a reopening puts it.
    if (!ADOTable.locateId(id))
        ADOTable.first();
}

void TScreenSaverDataModule::RenumberAfter(qint32 id)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    const QString number = QString::number(id);
    // SQLite checks the primary key row by row, not at the end of the statement, so this one
    // statement is safe only because the engine visits the rows in rising ID order (it collects
    // the rows to change first and walks them by ID): each row then moves into the place its
    // predecessor has just left. Should an engine ever visit them in another order and stumble
    // on an ID still taken, the statement is undone on its own and the IDs move in two steps
    // whose order does not matter: first out of the way to their negatives, then back one
    // lower. The savepoint makes the two steps one change also when no transaction is open.
    Schema::raisePageCache(db);
    Schema::exec(db, QStringLiteral("savepoint renumber"));
    try {
        QSqlQuery query(db);
        try {
            Schema::run(query,
                        QStringLiteral("update english set ID = ID - 1 where ID > ") + number);
        } catch (const StoreError& error) {
            if (!brokeConstraint(error) || id < 0)
                throw;
            Schema::run(query, QStringLiteral("update english set ID = -ID where ID > ") + number);
            Schema::run(query,
                        QStringLiteral("update english set ID = -ID - 1 where ID < -") + number);
        }
        Schema::exec(db, QStringLiteral("release renumber"));
    } catch (...) {
        Schema::undo(db, QStringLiteral("rollback to renumber"));
        Schema::undo(db, QStringLiteral("release renumber"));
        throw;
    }
}

void TScreenSaverDataModule::DeleteAll()
{
    write([this] {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        Schema::exec(db, QStringLiteral("delete from English"));
    });
    reopenTable();
    CachedMaxId = 0;
}

bool TScreenSaverDataModule::IsEmpty() const
{
    return ADOTable.bof() && ADOTable.eof();
}

void TScreenSaverDataModule::LocateWord(const QString& text)
{
    ADOTable.locateEnglishPrefix(text);
}

void TScreenSaverDataModule::LocateRandomRecord(EnglishTable& cursor)
{
    // As ReadRandomRecord: by ID, and on a miss by place, here in word order.
    const qint32 n = GetMaxId();
    if (n > 0 && cursor.locateId(qint32(Random::below(quint32(n))) + 1))
        return;
    // An empty table has no row to find, however often one draws.
    const int rows = cursor.rowCount();
    if (rows <= 0)
        return;
    const std::vector<EnglishRow> found = cursor.rowsAt(int(Random::below(quint32(rows))), 1);
    // Its place is counted when asked for: where IDs repeat, its ID may find another row.
    if (!found.empty())
        cursor.locateId(found.front().ID);
}

QString TScreenSaverDataModule::GetLastFilledWord()
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, QStringLiteral(
                           "select EName from English where ID in (select Max(ID) from English)"));
    if (!query.next())
        return QString();
    // The word as the 8-bit code page gives it; UTF-8 here, so nothing is lost.
    return narrowToCodePage(query.value(0).toString());
}

bool TScreenSaverDataModule::GetLevelCounts(std::span<qint32> values, qint32 maxLevel)
{
    QSqlQuery query(QSqlDatabase::database(m_connectionName, false));
    query.setForwardOnly(true);
    Schema::run(query, QStringLiteral("SELECT Count(English.ID) AS CountLevel, English.LEVEL "
                                      "FROM English GROUP BY English.LEVEL"));
    bool has = false;
    while (query.next()) {
        has = true;
        // A word without a level has none of the levels 0..maxLevel, like a word of level 12.
        if (query.isNull(1))
            continue;
        const qint32 level = query.value(1).toInt();
        if (level >= 0 && level <= maxLevel && size_t(level) < values.size())
            values[size_t(level)] = query.value(0).toInt();
    }
    return has;
}
