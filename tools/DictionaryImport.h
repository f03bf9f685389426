#pragma once

#include "store/TEnBgRecord.h"
#include "tools/FreeDictReader.h"

#include <QString>
#include <QStringList>
#include <functional>

class QSqlDatabase;
#include <vector>

struct ImportOptions {
    // FreeDict lists names of places and people, and word parts such as "-ship"; neither is a
    // word to learn, so they stay out unless asked for.
    bool withProperNouns = false;
    bool withAffixes = false;
    // The two languages of a KVTML file to take the English and the Bulgarian texts from, by
    // identifier id or name; empty to tell them by their locales.
    QStringList columns;
    // The fields of an Anki deck's notes to take the English and the Bulgarian texts from (and
    // a third for the transcription), by name; empty for the first two.
    QStringList fields;
    // Told the share of the work done, in steps of 10 percent, on sources long enough for a
    // user to wonder whether anything is happening.
    std::function<void(int percent)> progress;
};

struct ImportCounts {
    qint64 imported = 0;
    qint64 skippedProperNouns = 0;
    qint64 skippedAffixes = 0;
    qint64 skippedTooLong = 0;    // the English word is wider than its column
    qint64 cutTranscriptions = 0; // shortened to fit
    qint64 cutTranslations = 0;   // senses left out or the only one shortened
    qint64 skippedEmpty = 0;      // no English word
    qint64 skippedDuplicates = 0; // the same word earlier in the same file
    qint64 droppedMedia = 0;      // sounds and pictures of cards
    // Each word left out, with its file and place, as "FILE:LINE: why".
    QStringList skipped;
};

// The rows an import adds, worked out before the dictionary is touched.
struct ImportPlan {
    std::vector<TEnBgRecord> records;
    ImportCounts counts;
};

// One row per spelling, in the order the spellings first appear: all the senses of its
// entries, the first transcription, level 0. Entries of excluded kinds are left out; a word
// all of whose entries are excluded is counted as skipped.
ImportPlan planFreeDict(const std::vector<FreeDict::Entry>& entries, const ImportOptions& options);

// The records as they are, made to fit the columns.
ImportPlan planRecords(std::vector<TEnBgRecord> records);

// Makes record fit the columns and counts what was shortened; false, counted as skipped, when
// its English word is too wide to be imported at all.
bool fitRecord(TEnBgRecord& record, ImportCounts& counts);

// Adds the words of source (a FreeDict .index or .dict.dz, or a tab-separated file) to the
// dictionary at dictionaryPath, creating it when it does not exist. All or nothing: on any
// failure an existing dictionary is left as it was and a new one is not created. Throws
// VocabError.
ImportCounts importDictionary(const QString& dictionaryPath, const QString& source,
                              const ImportOptions& options = {});

// What an import did, as the tool prints it and the editor shows it: each word left out with its
// place, then the counts.
QString importSummary(const ImportCounts& counts);

// Runs change on the existing dictionary at path inside one write transaction, which is rolled
// back when change throws (and the exception passed on). Throws VocabError when the file is
// missing, not a dictionary or refuses the change.
void changeDictionary(const QString& path, const std::function<void(QSqlDatabase&)>& change);

// A new, empty dictionary at path, or on the server a URI names (table English and its
// word-order index); throws VocabError when something is already there.
void createDictionary(const QString& path);

// Copies every word of the dictionary source (a file or a server's URI) into target: a new file,
// or a server's new or empty dictionary, in one transaction at the target, numbered 1..N in the
// order of their IDs; returns how many. Throws VocabError, and leaves the target as it was.
qint64 copyDictionary(const QString& source, const QString& target);

// Writes every row of the dictionary at dictionaryPath, in ID order, in the format the ending of
// tsvPath names (ExportWriter.h), tab-separated by default; returns how many rows. Throws
// VocabError.
qint64 exportDictionary(const QString& dictionaryPath, const QString& tsvPath);
