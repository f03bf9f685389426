#include "tools/DictionaryTranscribe.h"

#include "store/Schema.h"
#include "store/StoreError.h"
#include "tools/ColumnFit.h"
#include "tools/DictionaryImport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <vector>

namespace
{

// Dictionaries of fewer words are done before anybody would wonder.
constexpr qint64 LongTranscription = 2000;

struct Word {
    qint32 id = 0;
    QString english;
};

std::vector<Word> wordsToTranscribe(QSqlDatabase& db, bool all)
{
    QSqlQuery rows(db);
    rows.setForwardOnly(true);
    Schema::run(rows, all ? QStringLiteral("SELECT ID, ENAME FROM English ORDER BY ID")
                          : QStringLiteral("SELECT ID, ENAME FROM English "
                                           "WHERE TRANS IS NULL OR TRANS = '' ORDER BY ID"));
    std::vector<Word> words;
    while (rows.next())
        words.push_back({rows.value(0).toInt(), rows.value(1).toString()});
    return words;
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
    const std::vector<Word> words = wordsToTranscribe(db, options.all);
    QSqlQuery update(db);
    if (!update.prepare(QStringLiteral("UPDATE English SET TRANS = ? WHERE ID = ?")))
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
            update.bindValue(1, word.id);
            if (!update.exec())
                throw StoreError(QStringLiteral("cannot transcribe \"%1\": %2")
                                     .arg(word.english, update.lastError().databaseText()));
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
