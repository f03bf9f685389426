#include "tools/DictionaryTranscribe.h"

#include "store/Schema.h"
#include "store/StoreError.h"
#include "tools/ColumnFit.h"
#include "tools/DictionaryImport.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <vector>

namespace
{

// Dictionaries of fewer words are done before anybody would wonder.
constexpr qint64 LongTranscription = 2000;

// A row is addressed by the engine's own row number, not by its ID: a file made by another
// program may hold an ID twice, a fraction, NULL or a number beyond 32 bits, and each row must
// get the transcription of its own word.
struct Word {
    qint64 row = 0;
    QString english;
};

// The name under which the engine's row number is reached: the first of its three names that is
// not a column of the table; on a server the key.
QString rowNumberName(QSqlDatabase& db)
{
    // A server's table is keyed by its IDs.
    if (Schema::onServer(db))
        return QStringLiteral("ID");
    QSqlQuery columns(db);
    columns.setForwardOnly(true);
    Schema::run(columns, QStringLiteral("PRAGMA table_info(English)"));
    QStringList taken;
    while (columns.next())
        taken.append(columns.value(1).toString().toLower());
    for (const char* name : {"rowid", "_rowid_", "oid"}) {
        if (!taken.contains(QLatin1String(name)))
            return QLatin1String(name);
    }
    throw StoreError(QCoreApplication::translate(
        "DictionaryTranscribe", "table English has columns named rowid, _rowid_ and oid, so "
                                "its rows cannot be told apart"));
}

std::vector<Word> wordsToTranscribe(QSqlDatabase& db, const QString& row, bool all)
{
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    const QString words = QStringLiteral("SELECT %1, ENAME FROM English ").arg(row);
    Schema::run(rows, words + (all ? QStringLiteral("ORDER BY ID, %1").arg(row)
                                   : QStringLiteral("WHERE TRANS IS NULL OR TRANS = '' "
                                                    "ORDER BY ID, %1")
                                         .arg(row)));
    std::vector<Word> found;
    while (rows.next())
        found.push_back({rows.value(0).toLongLong(), rows.value(1).toString()});
    return found;
}

void reportProgress(const TranscribeOptions& options, qint64 done, qint64 total, int& last)
{
    if (!options.progress || total < LongTranscription)
        return;
    const int step = int(done * 100 / total) / 10 * 10;
    if (step > last) {
        last = step;
        options.progress(step);
    }
}

TranscribeCounts transcribeRows(QSqlDatabase& db,
                                const std::function<QString(const QString&)>& transcribe,
                                const TranscribeOptions& options)
{
    TranscribeCounts counts;
    const QString row = rowNumberName(db);
    const std::vector<Word> words = wordsToTranscribe(db, row, options.all);
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE English SET TRANS = ? WHERE %1 = ?").arg(row)))
        throw StoreError(update.lastError().databaseText());
    int lastStep = 0;
    const qint64 total = qint64(words.size());
    for (qint64 i = 0; i < total; ++i) {
        const Word& word = words[size_t(i)];
        QString transcription = transcribe(word.english);
        if (transcription.isEmpty()) {
            ++counts.withoutOne;
        } else {
            if (ColumnFit::characterCount(transcription) > Schema::TranscriptionWidth) {
                transcription = ColumnFit::cutToWidth(transcription, Schema::TranscriptionWidth);
                ++counts.cut;
            }
            update.bindValue(0, transcription);
            update.bindValue(1, word.row);
            if (!update.exec())
                throw StoreError(QCoreApplication::translate("DictionaryTranscribe",
                                                             "cannot transcribe \"%1\": %2")
                                     .arg(word.english, update.lastError().databaseText()));
            // Only what was written is counted.
            if (update.numRowsAffected() == 1)
                ++counts.transcribed;
        }
        reportProgress(options, i + 1, total, lastStep);
    }
    return counts;
}

} // namespace

TranscribeCounts transcribeDictionary(const QString& path,
                                      const std::function<QString(const QString&)>& transcribe,
                                      const TranscribeOptions& options)
{
    TranscribeCounts counts;
    changeDictionary(path,
                     [&](QSqlDatabase& db) { counts = transcribeRows(db, transcribe, options); });
    return counts;
}
