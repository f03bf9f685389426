#include "tools/DictionaryImport.h"

#include "store/Schema.h"
#include "store/ServerAddress.h"
#include "store/StoreError.h"
#include "tools/ColumnFit.h"
#include "tools/ExportWriter.h"
#include "tools/RegularFile.h"
#include "tools/SourceFormat.h"
#include "tools/TsvFormat.h"
#include "tools/VocabError.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <cerrno>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Sources bigger than this (about two thousand lines) report their progress.
constexpr qint64 LongImportBytes = 64 * 1024;

enum class Kind { Word, ProperNoun, Affix };

Kind kindOf(const QString& partOfSpeech)
{
    if (partOfSpeech == QLatin1String("pn"))
        return Kind::ProperNoun;
    if (partOfSpeech == QLatin1String("prefix") || partOfSpeech == QLatin1String("suffix"))
        return Kind::Affix;
    return Kind::Word;
}

// Binding a null QString stores NULL; the dictionary keeps empty texts as empty texts.
QString nonNull(const QString& text)
{
    return text.isNull() ? QString(QLatin1String("")) : text;
}

// Reports whole tens of percent, each once, of a job made of phases that each cover a part
// of the range.
class Progress
{
public:
    Progress(const std::function<void(int)>& report, bool enabled)
        : m_report(enabled ? report : std::function<void(int)>())
    {
    }

    void update(qint64 done, qint64 total, int from, int to)
    {
        if (!m_report || total <= 0)
            return;
        const int percent = from + int((to - from) * qMin(done, total) / total);
        const int step = percent / 10 * 10;
        if (step > m_last) {
            m_last = step;
            m_report(step);
        }
    }

private:
    std::function<void(int)> m_report;
    int m_last = 0;
};

// A named connection that is closed and unregistered when it goes out of scope, as Qt wants
// before the database file is renamed or removed.
class Connection
{
public:
    enum class Access { Write, Read };

    // A reading connection leaves the file exactly as it is and works where the user may only
    // read.
    explicit Connection(const QString& path, const QString& shownPath,
                        Access access = Access::Write)
        : m_name(QStringLiteral("lumo-vocab-%1").arg(s_serial.fetchAndAddRelaxed(1)))
    {
        try {
            m_db = access == Access::Write ? Schema::connect(m_name, path)
                                           : Schema::connectReadOnly(m_name, path);
        } catch (const StoreError& error) {
            QSqlDatabase::removeDatabase(m_name);
            throw VocabError(shownPath, error.message());
        }
    }
    ~Connection()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    QSqlDatabase& db() { return m_db; }

private:
    static inline QAtomicInteger<int> s_serial = 0;
    QString m_name;
    QSqlDatabase m_db;
};

QString systemReason()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Makes what was written to path survive a power cut before it is given its name.
void syncPath(const QString& path, const QString& shownPath, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        const QString reason = systemReason();
        if (fd >= 0)
            ::close(fd);
        throw VocabError(
            shownPath,
            QCoreApplication::translate("DictionaryImport", "cannot write: %1").arg(reason));
    }
    ::close(fd);
}

constexpr const char* JournalSuffixes[] = {"-wal", "-shm", "-journal"};

void removeWithJournals(const QString& path)
{
    QFile::remove(path);
    for (const char* suffix : JournalSuffixes)
        QFile::remove(path + QLatin1String(suffix));
}

// A dictionary that does not exist yet is built under a hidden name in the same folder and
// only renamed to its own name once it is complete, so that no failure, crash or Ctrl+C leaves
// a half-built file under that name. The hidden file is locked while it is built, so that the
// next import into the same name can tell what a killed one left behind and clear it away.
class NewDictionaryFile
{
public:
    explicit NewDictionaryFile(const QString& target) : m_target(target)
    {
        const QFileInfo info(target);
        removeStaleParts(info);
        for (int attempt = 0; attempt < 100 && m_temp.isEmpty(); ++attempt) {
            const QString candidate = info.dir().filePath(
                QStringLiteral(".%1.%2.part")
                    .arg(info.fileName())
                    .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
            // O_EXCL refuses an existing file; the permissions are the user's usual ones.
            m_lock = ::open(QFile::encodeName(candidate).constData(),
                            O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (m_lock >= 0) {
                m_temp = candidate;
                ::flock(m_lock, LOCK_EX);
            } else if (errno != EEXIST) {
                throw VocabError(
                    target, QCoreApplication::translate("DictionaryImport", "cannot create: %1")
                                .arg(systemReason()));
            }
        }
        if (m_temp.isEmpty())
            throw VocabError(
                target, QCoreApplication::translate("DictionaryImport",
                                                    "cannot create a temporary file beside it"));
    }
    ~NewDictionaryFile()
    {
        if (!m_committed)
            removeWithJournals(m_temp);
        ::close(m_lock);
    }
    NewDictionaryFile(const NewDictionaryFile&) = delete;
    NewDictionaryFile& operator=(const NewDictionaryFile&) = delete;

    QString path() const { return m_temp; }

    // Gives the finished file its name; false, and nothing changed, when a file of that name
    // appeared meanwhile. Call once every connection to path() is closed.
    bool commit()
    {
        syncPath(m_temp, m_target, O_RDONLY);
        // The name is taken only where nothing holds it: a dictionary that another program
        // created meanwhile is never replaced, and a rename that fails is a failure, never
        // made up for by copying the file over the name.
        const QByteArray from = QFile::encodeName(m_temp);
        const QByteArray to = QFile::encodeName(m_target);
        int error = 0;
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) !=
            0) {
            error = errno;
            // A file system that cannot rename without replacing can still give the file a
            // second name, which refuses a taken one just as well.
            if (error == EINVAL || error == ENOSYS) {
                error = ::link(from.constData(), to.constData()) == 0 ? 0 : errno;
                if (error == 0)
                    ::unlink(from.constData());
            }
        }
        if (error == EEXIST)
            return false;
        if (error != 0) {
            throw VocabError(
                m_target, QCoreApplication::translate("DictionaryImport",
                                                      "cannot give the new dictionary its name: %1")
                              .arg(QString::fromLocal8Bit(std::strerror(error))));
        }
        m_committed = true;
        // The database closed its journal files; whatever is left of them is stale.
        for (const char* suffix : JournalSuffixes)
            QFile::remove(m_temp + QLatin1String(suffix));
        syncPath(QFileInfo(m_target).absolutePath(), m_target, O_RDONLY | O_DIRECTORY);
        return true;
    }

private:
    // Hidden files of this target that no running import holds.
    static void removeStaleParts(const QFileInfo& target)
    {
        const QString pattern = QStringLiteral(".%1.????????.part").arg(target.fileName());
        for (const QString& name : target.dir().entryList({pattern}, QDir::Files | QDir::Hidden)) {
            const QString part = target.dir().filePath(name);
            const int fd = ::open(QFile::encodeName(part).constData(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
                removeWithJournals(part);
            ::close(fd);
        }
    }

    QString m_target;
    QString m_temp;
    int m_lock = -1;
    bool m_committed = false;
};

void requireTable(QSqlDatabase& db, const QString& shownPath)
{
    if (!Schema::holdsTable(db)) {
        throw VocabError(shownPath,
                         QCoreApplication::translate("DictionaryImport",
                                                     "a database without table English, not a "
                                                     "Lumo Vocabulary dictionary"));
    }
}

// Hands out the records to import one at a time, each fitted to the columns; nothing at the end.
using RecordSource = std::function<std::optional<TEnBgRecord>()>;

// Rows a statement adds at once. A statement a row cost a server a round trip per word, and its
// trigger an update of the counter of changes per word, each of which then had to step over the
// versions the ones before it left in the transaction: a copy of a million words onto a server
// would have taken hours.
constexpr int RowsPerStatement = 500;

QString insertStatement(int rows)
{
    QString statement =
        QStringLiteral("INSERT INTO English (ID, ENAME, BULG, TRANS, LEVEL) VALUES ");
    for (int row = 0; row < rows; ++row)
        statement +=
            row == 0 ? QStringLiteral("(?, ?, ?, ?, ?)") : QStringLiteral(", (?, ?, ?, ?, ?)");
    return statement;
}

void bindRecord(QSqlQuery& insert, int row, qint64 id, const TEnBgRecord& record)
{
    insert.bindValue(5 * row, id);
    insert.bindValue(5 * row + 1, nonNull(record.English));
    insert.bindValue(5 * row + 2, nonNull(record.Bulgarian));
    insert.bindValue(5 * row + 3, nonNull(record.Transcription));
    insert.bindValue(5 * row + 4, record.Level);
}

// Adds the records after the highest ID of the dictionary; returns how many.
qint64 insertRecords(QSqlDatabase& db, const RecordSource& next)
{
    QSqlQuery top(db);
    Schema::run(top, QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM English"));
    const qint64 first = (top.next() ? top.value(0).toLongLong() : 0) + 1;
    constexpr qint64 LastId = std::numeric_limits<qint32>::max();

    // Statements prepared once: the texts only ever reach the database as bound values.
    QSqlQuery batch(db);
    QSqlQuery single(db);
    if (!batch.prepare(insertStatement(RowsPerStatement)))
        throw StoreError(Schema::errorText(batch));
    if (!single.prepare(insertStatement(1)))
        throw StoreError(Schema::errorText(single));
    std::vector<TEnBgRecord> pending;
    pending.reserve(RowsPerStatement);
    qint64 id = first;
    const auto add = [&] {
        const qint64 firstId = id - qint64(pending.size());
        if (pending.size() == size_t(RowsPerStatement)) {
            // A failed statement leaves a server's transaction unusable but for a rollback to a
            // savepoint; the rows are then added one by one, to name the word refused.
            Schema::exec(db, QStringLiteral("SAVEPOINT words"));
            for (int row = 0; row < RowsPerStatement; ++row)
                bindRecord(batch, row, firstId + row, pending[size_t(row)]);
            const bool added = batch.exec();
            if (!added)
                Schema::exec(db, QStringLiteral("ROLLBACK TO SAVEPOINT words"));
            Schema::exec(db, QStringLiteral("RELEASE SAVEPOINT words"));
            if (added) {
                pending.clear();
                return;
            }
        }
        for (size_t row = 0; row < pending.size(); ++row) {
            bindRecord(single, 0, firstId + qint64(row), pending[row]);
            if (!single.exec())
                throw StoreError(
                    QCoreApplication::translate("DictionaryImport", "cannot add \"%1\": %2")
                        .arg(pending[row].English, Schema::errorText(single)));
        }
        pending.clear();
    };
    while (std::optional<TEnBgRecord> record = next()) {
        if (id > LastId)
            throw StoreError(QCoreApplication::translate("DictionaryImport",
                                                         "no IDs left for more words after ID %1")
                                 .arg(LastId));
        pending.push_back(std::move(*record));
        ++id;
        if (pending.size() == size_t(RowsPerStatement))
            add();
    }
    add();
    return id - first;
}

// The records of a vector, in order, telling progress how far it has got.
RecordSource fromVector(std::vector<TEnBgRecord>& records, Progress& progress)
{
    return [&records, &progress, at = size_t(0)]() mutable -> std::optional<TEnBgRecord> {
        if (at % 1024 == 0 || at == records.size())
            progress.update(qint64(at), qint64(records.size()), 50, 100);
        if (at == records.size())
            return std::nullopt;
        return std::move(records[at++]);
    };
}

// The words of the dictionary file at path, in ID order, as they stand.
qint64 copyWords(const QString& path, const QString& shownPath, QSqlDatabase& into)
{
    Connection from(path, shownPath, Connection::Access::Read);
    QSqlQuery rows(from.db());
    rows.setForwardOnly(true);
    Schema::run(rows, QStringLiteral("SELECT ENAME, TRANS, BULG, LEVEL FROM English ORDER BY ID"));
    return insertRecords(into, [&rows]() -> std::optional<TEnBgRecord> {
        if (!rows.next()) {
            if (rows.lastError().isValid())
                throw StoreError(Schema::errorText(rows));
            return std::nullopt;
        }
        TEnBgRecord record;
        record.English = rows.value(0).toString();
        record.Transcription = rows.value(1).toString();
        record.Bulgarian = rows.value(2).toString();
        record.Level = rows.value(3).toInt();
        return record;
    });
}

// How long a change of the tool waits for the write lock another program holds on a server.
constexpr int WriteLockWaitMs = 5000;

// Runs fill inside one transaction, which is rolled back when fill throws.
template <typename Fill> void inTransaction(QSqlDatabase& db, Fill fill)
{
    // The write lock at once, so the highest ID read inside cannot be taken by an editor writing
    // at the same time; waiting for one as long as an editor does.
    Schema::beginWrite(db, WriteLockWaitMs);
    try {
        fill();
        Schema::exec(db, QStringLiteral("COMMIT"));
    } catch (...) {
        QSqlQuery rollback(db);
        rollback.exec(QStringLiteral("ROLLBACK"));
        throw;
    }
}

// A new file is built without a log: nothing else reads it yet, and a failed build is thrown
// away whole. Every page then reaches the file inside the transaction, where a full disk is
// reported, instead of when the log is copied into it as the connection closes, where a failure
// would go unseen. It is handed over in the mode every other writer uses.
template <typename Fill> void buildNewFile(QSqlDatabase& db, Fill fill)
{
    Schema::exec(db, QStringLiteral("PRAGMA journal_mode=MEMORY"));
    inTransaction(db, fill);
    QSqlQuery mode(db);
    Schema::run(mode, QStringLiteral("PRAGMA journal_mode=WAL"));
    if (!mode.next() || mode.value(0).toString() != QLatin1String("wal"))
        throw StoreError(QCoreApplication::translate("DictionaryImport",
                                                     "cannot switch the new file to its log mode"));
}

// The records of a tab-separated file as they are read, made to fit the columns; progress is
// told how much of the file has been read.
RecordSource fromTsv(Tsv::Reader& reader, ImportCounts& counts, Progress& progress)
{
    return [&reader, &counts, &progress]() -> std::optional<TEnBgRecord> {
        while (std::optional<TEnBgRecord> record = reader.next()) {
            progress.update(reader.bytesRead(), reader.size(), 0, 100);
            if (fitRecord(*record, counts))
                return record;
        }
        progress.update(reader.size(), reader.size(), 0, 100);
        return std::nullopt;
    };
}

} // namespace

bool fitRecord(TEnBgRecord& record, ImportCounts& counts)
{
    if (ColumnFit::characterCount(record.English) > Schema::EnglishWidth) {
        // A cut English word would be another word, or none.
        ++counts.skippedTooLong;
        return false;
    }
    if (ColumnFit::characterCount(record.Transcription) > Schema::TranscriptionWidth) {
        record.Transcription =
            ColumnFit::cutToWidth(record.Transcription, Schema::TranscriptionWidth);
        ++counts.cutTranscriptions;
    }
    if (ColumnFit::characterCount(record.Bulgarian) > Schema::BulgarianWidth) {
        record.Bulgarian =
            ColumnFit::fitLines(record.Bulgarian.split(QLatin1Char('\n')), Schema::BulgarianWidth);
        ++counts.cutTranslations;
    }
    return true;
}

ImportPlan planFreeDict(const std::vector<FreeDict::Entry>& entries, const ImportOptions& options)
{
    struct Word {
        QString headword;
        QString transcription;
        QStringList senses;
        bool kept = false;
        Kind excluded = Kind::Word;
    };
    std::vector<Word> words;
    QHash<QString, size_t> positions;
    for (const FreeDict::Entry& entry : entries) {
        auto found = positions.constFind(entry.headword);
        if (found == positions.cend()) {
            found = positions.insert(entry.headword, words.size());
            words.push_back(Word{entry.headword, {}, {}, false, Kind::Word});
        }
        Word& word = words[*found];
        const Kind kind = kindOf(entry.partOfSpeech);
        if ((kind == Kind::ProperNoun && !options.withProperNouns) ||
            (kind == Kind::Affix && !options.withAffixes)) {
            if (word.excluded == Kind::Word)
                word.excluded = kind;
            continue;
        }
        word.kept = true;
        if (word.transcription.isEmpty())
            word.transcription = entry.transcription;
        for (const QString& sense : entry.senses) {
            if (!word.senses.contains(sense))
                word.senses.append(sense);
        }
    }

    ImportPlan plan;
    plan.records.reserve(words.size());
    for (Word& word : words) {
        if (!word.kept) {
            ++(word.excluded == Kind::ProperNoun ? plan.counts.skippedProperNouns
                                                 : plan.counts.skippedAffixes);
            continue;
        }
        TEnBgRecord record;
        record.English = std::move(word.headword);
        record.Transcription = std::move(word.transcription);
        record.Bulgarian = word.senses.join(QLatin1Char('\n'));
        record.Level = 0;
        if (fitRecord(record, plan.counts))
            plan.records.push_back(std::move(record));
    }
    return plan;
}

ImportPlan planRecords(std::vector<TEnBgRecord> records)
{
    ImportPlan plan;
    plan.records.reserve(records.size());
    for (TEnBgRecord& record : records) {
        if (fitRecord(record, plan.counts))
            plan.records.push_back(std::move(record));
    }
    return plan;
}

namespace
{

// What a server dictionary that is there already gets: refused, taken only while it holds no
// words, or given the words after its own.
enum class Existing { Refuse, TakeEmpty, AddTo };

// Makes table English on the server unless it is there, and runs fill in the same transaction,
// with the table locked against other writers.
void fillOnServer(const QString& uri, Existing existing,
                  const std::function<void(QSqlDatabase&)>& fill)
{
    try {
        Connection connection(uri, uri);
        QSqlDatabase& db = connection.db();
        Schema::exec(db, QStringLiteral("begin"));
        try {
            if (!Schema::holdsTable(db)) {
                Schema::createTables(db);
            } else {
                if (existing == Existing::Refuse)
                    throw VocabError(
                        uri, QCoreApplication::translate("DictionaryImport", "already exists"));
                Schema::exec(db,
                             QStringLiteral("set local lock_timeout = %1").arg(WriteLockWaitMs));
                Schema::exec(db, QStringLiteral("lock table English in share row exclusive mode"));
                QSqlQuery count(db);
                Schema::run(count, QStringLiteral("select Count(*) from English"));
                if (existing == Existing::TakeEmpty && count.next() &&
                    count.value(0).toLongLong() > 0)
                    throw VocabError(uri,
                                     QCoreApplication::translate("DictionaryImport",
                                                                 "already holds words; copy only "
                                                                 "into a new or empty dictionary"));
            }
            fill(db);
            Schema::exec(db, QStringLiteral("commit"));
        } catch (...) {
            Schema::undo(db, QStringLiteral("rollback"));
            throw;
        }
        // The new rows marked visible to all at once, rather than when the server's own
        // vacuuming comes round: until then the grid's counts visit the table beside the index.
        // The words are stored whatever this says (a user who does not own the table is only
        // warned).
        QSqlQuery vacuum(db);
        (void)vacuum.exec(QStringLiteral("vacuum (analyze) English"));
    } catch (const StoreError& error) {
        throw VocabError(uri, error.message());
    }
}

} // namespace

ImportCounts importDictionary(const QString& dictionaryPath, const QString& source,
                              const ImportOptions& options)
{
    // A tab-separated file is read line by line while its words go in, so that a file of any
    // size takes little memory; a broken line found halfway undoes the one transaction, and
    // nothing is left behind. Every other source is read whole first: the entries of one
    // FreeDict spelling, wherever they stand, make one word, and a word an exchange format
    // repeats is found only against the whole file.
    ImportCounts counts;
    std::optional<Tsv::Reader> tsv;
    ImportPlan plan;
    std::optional<Progress> progress;
    RecordSource next;
    const bool dictd = FreeDict::isDictdPath(source);
    if (!dictd && detectSourceFormat(source) == SourceFormat::Tsv) {
        tsv.emplace(source);
        progress.emplace(options.progress, tsv->size() > LongImportBytes);
        next = fromTsv(*tsv, counts, *progress);
    } else {
        const qint64 size =
            dictd ? QFileInfo(FreeDict::locate(source).index).size() : QFileInfo(source).size();
        progress.emplace(options.progress, size > LongImportBytes);
        plan = planSource(source, options,
                          [&](qint64 done, qint64 total) { progress->update(done, total, 0, 50); });
        counts = plan.counts;
        next = fromVector(plan.records, *progress);
    }
    const auto fill = [&](QSqlDatabase& db) { counts.imported = insertRecords(db, next); };
    try {
        if (ServerAddress::names(dictionaryPath)) {
            fillOnServer(dictionaryPath, Existing::AddTo, fill);
        } else if (existingRegularFile(dictionaryPath)) {
            changeDictionary(dictionaryPath, fill);
        } else {
            NewDictionaryFile file(dictionaryPath);
            {
                Connection connection(file.path(), dictionaryPath);
                buildNewFile(connection.db(), [&] {
                    Schema::createTables(connection.db());
                    fill(connection.db());
                });
            }
            if (!file.commit()) {
                // Another program created the dictionary while this one was built: the words
                // go into that one, after its own, as into any dictionary that was there.
                changeDictionary(dictionaryPath, [&](QSqlDatabase& db) {
                    counts.imported = copyWords(file.path(), dictionaryPath, db);
                });
            }
        }
    } catch (const StoreError& error) {
        throw VocabError(dictionaryPath, error.message());
    }
    return counts;
}

QString importSummary(const ImportCounts& counts)
{
    QString text =
        counts.skipped.isEmpty() ? QString() : counts.skipped.join(QLatin1Char('\n')) + u'\n';
    text += QCoreApplication::translate("DictionaryImport", "imported: %1\n"
                                                            "skipped proper nouns: %2\n"
                                                            "skipped affixes: %3\n"
                                                            "skipped too long: %4\n"
                                                            "cut transcriptions: %5\n"
                                                            "cut translations: %6\n")
                .arg(counts.imported)
                .arg(counts.skippedProperNouns)
                .arg(counts.skippedAffixes)
                .arg(counts.skippedTooLong)
                .arg(counts.cutTranscriptions)
                .arg(counts.cutTranslations);
    // Counts that only the exchange formats make are left out while they are none.
    const auto optional = [&](qint64 count, const char* what) {
        if (count > 0)
            text += QStringLiteral("%1: %2\n")
                        .arg(QCoreApplication::translate("DictionaryImport", what))
                        .arg(count);
    };
    optional(counts.skippedEmpty,
             QT_TRANSLATE_NOOP("DictionaryImport", "skipped without an English word"));
    optional(counts.skippedDuplicates, QT_TRANSLATE_NOOP("DictionaryImport", "skipped repeated"));
    optional(counts.droppedMedia,
             QT_TRANSLATE_NOOP("DictionaryImport", "left out sounds and pictures"));
    return text;
}

void changeDictionary(const QString& path, const std::function<void(QSqlDatabase&)>& change)
{
    // Opening a missing file would create an empty database under its name.
    if (!ServerAddress::names(path) && !existingRegularFile(path))
        throw VocabError(path,
                         QCoreApplication::translate("DictionaryImport", "no such dictionary"));
    try {
        Connection connection(path, path);
        requireTable(connection.db(), path);
        inTransaction(connection.db(), [&] { change(connection.db()); });
    } catch (const StoreError& error) {
        throw VocabError(path, error.message());
    }
}

void createDictionary(const QString& path)
{
    if (ServerAddress::names(path)) {
        fillOnServer(path, Existing::Refuse, [](QSqlDatabase&) {});
        return;
    }
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        throw VocabError(path, QCoreApplication::translate("DictionaryImport", "already exists"));
    try {
        NewDictionaryFile file(path);
        {
            Connection connection(file.path(), path);
            buildNewFile(connection.db(), [&] { Schema::createTables(connection.db()); });
        }
        if (!file.commit())
            throw VocabError(path,
                             QCoreApplication::translate("DictionaryImport", "already exists"));
    } catch (const StoreError& error) {
        throw VocabError(path, error.message());
    }
}

namespace
{

// Where a name leads: the file behind its links, or, for a name with nothing behind it yet, its
// place in the real path of its folder.
QString realPlace(const QString& path, int links = 0)
{
    const QFileInfo info(path);
    if (const QString real = info.canonicalFilePath(); !real.isEmpty())
        return real;
    // A link to nothing yet: a save writes to where it points.
    if (info.isSymLink() && links < 40)
        return realPlace(info.symLinkTarget(), links + 1);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

// Whether a file written at target would take the place of the dictionary's log, shared-memory
// or journal file, which other readers of the dictionary trust: by its name, through links and
// other paths to the folder, or as a second name of the file that is there.
bool isSideFileOf(const QString& dictionaryPath, const QString& target,
                  const std::optional<struct stat>& targetFile)
{
    const QString dictionary = realPlace(dictionaryPath);
    const QString place = realPlace(target);
    for (const char* suffix : JournalSuffixes) {
        const QString side = dictionary + QLatin1String(suffix);
        if (place == side)
            return true;
        struct stat info {
        };
        if (targetFile && ::stat(QFile::encodeName(side).constData(), &info) == 0 &&
            info.st_dev == targetFile->st_dev && info.st_ino == targetFile->st_ino)
            return true;
    }
    return false;
}

// A text as the user can read it in a message: control characters, NUL included, are shown by
// their code instead of cutting the text or reaching the terminal.
QString shownText(const QString& text)
{
    QString shown;
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        else
            shown += c;
    }
    return shown;
}

// The level as the file gives it, when an import takes it back as it is (no level is written as
// 0); a file made by another program may hold any value there.
qint32 exportedLevel(const QVariant& level, const std::function<QString()>& word,
                     const QString& dictionaryPath)
{
    if (level.isNull())
        return 0;
    const int type = level.metaType().id();
    const qlonglong value = level.toLongLong();
    if ((type != QMetaType::LongLong && type != QMetaType::Int) || value < 0 ||
        value > Schema::MaxLevel)
        throw VocabError(dictionaryPath, QCoreApplication::translate(
                                             "DictionaryImport",
                                             "%1 has the level \"%2\", which is not a whole number "
                                             "from 0 to %3 and would not be read back; nothing was "
                                             "exported")
                                             .arg(word(), shownText(level.toString()))
                                             .arg(Schema::MaxLevel));
    return qint32(value);
}

} // namespace

qint64 exportDictionary(const QString& dictionaryPath, const QString& tsvPath)
{
    if (!ServerAddress::names(dictionaryPath)) {
        // Opening a missing file would create an empty database under its name.
        const auto dictionary = existingRegularFile(dictionaryPath);
        if (!dictionary)
            throw VocabError(dictionaryPath,
                             QCoreApplication::translate("DictionaryImport", "no such dictionary"));
        // The text would replace the dictionary it is read from, also through a link or a second
        // name of the same file.
        const auto target = existingRegularFile(tsvPath);
        if (target && target->st_dev == dictionary->st_dev && target->st_ino == dictionary->st_ino)
            throw VocabError(
                tsvPath, QCoreApplication::translate(
                             "DictionaryImport", "is the dictionary itself; choose another file"));
        if (isSideFileOf(dictionaryPath, tsvPath, target))
            throw VocabError(tsvPath,
                             QCoreApplication::translate("DictionaryImport",
                                                         "is a file the dictionary keeps beside it "
                                                         "(its log or journal); choose another "
                                                         "file"));
    }
    try {
        Connection connection(dictionaryPath, dictionaryPath, Connection::Access::Read);
        requireTable(connection.db(), dictionaryPath);
        QSqlQuery rows(connection.db());
        rows.setForwardOnly(true);
        Schema::run(
            rows, QStringLiteral("SELECT ENAME, TRANS, BULG, LEVEL, ID FROM English ORDER BY ID"));

        QSaveFile out(tsvPath);
        if (!out.open(QIODevice::WriteOnly))
            throw VocabError(tsvPath,
                             QCoreApplication::translate("DictionaryImport", "cannot write: %1")
                                 .arg(out.errorString()));
        const std::unique_ptr<ExportWriter> writer = exportWriterFor(tsvPath);
        QByteArray buffer = writer->begin();
        qint64 count = 0;
        // Written straight to the file QSaveFile opened, past its buffer: QSaveFile reports a
        // full disk as "Unknown error", the system names it.
        auto flush = [&] {
            for (qsizetype done = 0; done < buffer.size();) {
                const ssize_t written =
                    ::write(out.handle(), buffer.constData() + done, size_t(buffer.size() - done));
                if (written < 0 && errno == EINTR)
                    continue;
                if (written < 0)
                    throw VocabError(
                        tsvPath, QCoreApplication::translate("DictionaryImport", "cannot write: %1")
                                     .arg(systemReason()));
                done += written;
            }
            buffer.clear();
        };
        while (rows.next()) {
            TEnBgRecord record;
            record.English = rows.value(0).toString();
            record.Transcription = rows.value(1).toString();
            record.Bulgarian = rows.value(2).toString();
            const auto word = [&] {
                return QCoreApplication::translate("DictionaryImport", "the word %1 (ID %2)")
                    .arg(shownText(record.English), shownText(rows.value(4).toString()));
            };
            record.Level = exportedLevel(rows.value(3), word, dictionaryPath);
            const std::optional<QByteArray> written = writer->word(record);
            // A control character other than a line break or tab has no written form that an
            // import takes.
            if (!written)
                throw VocabError(dictionaryPath, QCoreApplication::translate(
                                                     "DictionaryImport",
                                                     "%1 holds a control character that an import "
                                                     "would refuse; nothing was exported")
                                                     .arg(word()));
            buffer += *written;
            ++count;
            if (buffer.size() > 1 << 16)
                flush();
        }
        if (rows.lastError().isValid())
            throw StoreError(Schema::errorText(rows));
        buffer += writer->end();
        flush();
        // The file is given its name only once its bytes are on the disk; QSaveFile would
        // give it the name whether or not they got there.
        if (::fdatasync(out.handle()) != 0) {
            const QString reason = systemReason();
            out.cancelWriting();
            throw VocabError(
                tsvPath,
                QCoreApplication::translate("DictionaryImport", "cannot write: %1").arg(reason));
        }
        if (!out.commit())
            throw VocabError(tsvPath,
                             QCoreApplication::translate("DictionaryImport", "cannot write: %1")
                                 .arg(out.errorString()));
        return count;
    } catch (const StoreError& error) {
        throw VocabError(dictionaryPath, error.message());
    }
}

qint64 copyDictionary(const QString& source, const QString& target)
{
    if (!ServerAddress::names(source) && !existingRegularFile(source))
        throw VocabError(source,
                         QCoreApplication::translate("DictionaryImport", "no such dictionary"));
    {
        Connection from(source, source, Connection::Access::Read);
        try {
            requireTable(from.db(), source);
        } catch (const StoreError& error) {
            throw VocabError(source, error.message());
        }
    }
    qint64 copied = 0;
    const auto fill = [&](QSqlDatabase& into) { copied = copyWords(source, source, into); };
    if (ServerAddress::names(target)) {
        fillOnServer(target, Existing::TakeEmpty, fill);
        return copied;
    }
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        throw VocabError(target, QCoreApplication::translate("DictionaryImport", "already exists"));
    try {
        NewDictionaryFile file(target);
        {
            Connection connection(file.path(), target);
            buildNewFile(connection.db(), [&] {
                Schema::createTables(connection.db());
                fill(connection.db());
            });
        }
        if (!file.commit())
            throw VocabError(target,
                             QCoreApplication::translate("DictionaryImport", "already exists"));
    } catch (const StoreError& error) {
        throw VocabError(target, error.message());
    }
    return copied;
}
