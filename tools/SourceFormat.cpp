/*
 * Tells a word list's kind from its leading bytes and first line, then hands the file to that
 * format's reader and turns the words into an import plan. detectSourceFormat reads at most the
 * first HeadBytes, after existingRegularFile has checked the path. CSV, KVTML and Anki words then
 * go through planSourceWords, which drops empty, repeated and too long English words and records
 * each with its place in the file. Repeats are found once, before any word is fitted, by a hash
 * table of indexes rather than copies of the words.
 */
#include "tools/SourceFormat.h"

#include "store/Schema.h"
#include "tools/AnkiPackage.h"
#include "tools/ColumnFit.h"
#include "tools/CsvFormat.h"
#include "tools/FreeDictReader.h"
#include "tools/KvtmlFormat.h"
#include "tools/RegularFile.h"
#include "tools/TsvFormat.h"
#include "tools/Utf8.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace
{

// Enough of a file to tell its kind by.
constexpr qint64 HeadBytes = 64 * 1024;

// Returns up to HeadBytes from the start of the file: a shorter file gives all of it, an empty one
// an empty array.
QByteArray readHead(const QString& path)
{
    // A FIFO or a device is refused before anything is read from it.
    if (!existingRegularFile(path))
        throw VocabError(path, QCoreApplication::translate("SourceFormat", "no such file"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VocabError(
            path,
            QCoreApplication::translate("SourceFormat", "cannot read: %1").arg(file.errorString()));
    QByteArray head = file.read(HeadBytes);
    if (file.error() != QFileDevice::NoError)
        throw VocabError(
            path,
            QCoreApplication::translate("SourceFormat", "cannot read: %1").arg(file.errorString()));
    return head;
}

// With no line break, indexOf gives -1 and left() returns the whole text, so a one-line head is
// its own first line.
QByteArray firstLine(const QByteArray& text)
{
    QByteArray line = text.left(text.indexOf('\n'));
    if (line.endsWith('\r'))
        line.chop(1);
    return line;
}

// A dictd index line: a headword and two dictd numbers.
bool isDictdIndexLine(const QByteArray& line)
{
    // Compiled once; the line must be one tab-free field, then exactly two tab-separated runs of
    // letters, digits, plus and slash, so a fourth field or a space fails.
    static const QRegularExpression pattern(
        QStringLiteral("^[^\\t]+\\t[A-Za-z0-9+/]+\\t[A-Za-z0-9+/]+$"));
    return pattern.match(QString::fromUtf8(line)).hasMatch();
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VocabError(
            path,
            QCoreApplication::translate("SourceFormat", "cannot read: %1").arg(file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw VocabError(
            path,
            QCoreApplication::translate("SourceFormat", "cannot read: %1").arg(file.errorString()));
    return bytes;
}

} // namespace

// The order of the tests matters: the dictd name is tested before anything is read, and binary
// signatures before the text tests. A line of ours is matched before the separator guess, since
// our tab-separated file would also pass as CSV.
SourceFormat detectSourceFormat(const QString& path)
{
    if (FreeDict::isDictdPath(path))
        return SourceFormat::FreeDict;
    QByteArray head = readHead(path);
    // The byte order mark is dropped so that neither the '<' test nor the first-line comparisons
    // see it.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    const auto refuse = [&](const QString& what) {
        throw VocabError(path, QCoreApplication::translate(
                                   "SourceFormat", "%1, not a word list this program reads (CSV, "
                                                   "tab-separated, KVTML, an Anki deck, or the "
                                                   "FreeDict dictionary)")
                                   .arg(what));
    };
    // The Anki reader tells a deck from other databases and zip files.
    if (head.startsWith("SQLite format 3") || head.startsWith("PK\x03\x04"))
        return SourceFormat::Anki;
    // The two gzip signature bytes; a compressed file is refused with a hint rather than read as
    // text.
    if (head.size() >= 2 && quint8(head[0]) == 0x1f && quint8(head[1]) == 0x8b)
        refuse(QCoreApplication::translate(
            "SourceFormat", "a gzip file (name a FreeDict dictionary by its .index file)"));
    // A head that is empty or only whitespace goes to the tab-separated reader, which reads no
    // word from an empty line and reports any other line itself.
    if (head.trimmed().isEmpty())
        return SourceFormat::Tsv;
    if (head.trimmed().startsWith('<'))
        return SourceFormat::Kvtml;

    const QByteArray line = firstLine(head);
    if (line == Tsv::Header.toUtf8())
        return SourceFormat::Tsv;
    if (isDictdIndexLine(line))
        return SourceFormat::FreeDict;
    const std::optional<char> separator = Csv::guessSeparator(head);
    if (!separator) {
        // A cut at the end of the head may split a character in two.
        const qsizetype end = head.size() < HeadBytes ? head.size() : head.lastIndexOf('\n');
        if (!decodeUtf8(QByteArrayView(head).first(qMax<qsizetype>(end, 0))))
            refuse(QCoreApplication::translate("SourceFormat",
                                               "neither UTF-8 text nor a file of a known kind"));
        throw VocabError(
            path, 1,
            QCoreApplication::translate("SourceFormat",
                                        "no comma, semicolon or tab between the columns of the "
                                        "first line; a word list has the columns English, "
                                        "transcription, Bulgarian, level"));
    }
    // A tab-separated file of ours has four fields and writes no quotes around them; anything
    // else separated by tabs is a spreadsheet's.
    if (*separator == '\t' && !Csv::hasHeader(head, '\t') && line.count('\t') == 3 &&
        !line.startsWith('"') && !line.contains("\t\""))
        return SourceFormat::Tsv;
    return SourceFormat::Csv;
}

ImportPlan planSource(const QString& source, const ImportOptions& options,
                      const std::function<void(qint64 done, qint64 total)>& reading)
{
    // FreeDict and tab-separated files become plans directly, the other three pass through
    // planSourceWords. reading reaches only the FreeDict, TSV and KVTML readers, so CSV and Anki
    // imports report no reading progress.
    switch (detectSourceFormat(source)) {
    case SourceFormat::FreeDict:
        return planFreeDict(FreeDict::read(FreeDict::locate(source), reading), options);
    case SourceFormat::Tsv:
        return planRecords(Tsv::readFile(source, reading));
    case SourceFormat::Csv:
        return planSourceWords(source, Csv::read(source, readAll(source)));
    case SourceFormat::Kvtml:
        return planSourceWords(source, Kvtml::read(source, options.columns, reading));
    case SourceFormat::Anki:
        return planSourceWords(source, Anki::read(source, options.fields));
    }
    // Reached only for a value outside the enumeration, giving an empty plan.
    return {};
}

namespace
{

// For each word, the index of the first earlier word with the same texts, or -1. Only hashes are
// kept beside the words, so that a large file is not held twice.
std::vector<qsizetype> earlierCopies(const std::vector<SourceWord>& words)
{
    // -1 unless an earlier word has equal English, transcription and Bulgarian; the level is not
    // compared.
    std::vector<qsizetype> earlier(words.size(), -1);
    QMultiHash<size_t, qsizetype> byHash;
    byHash.reserve(qsizetype(words.size()));
    for (qsizetype i = 0; i < qsizetype(words.size()); ++i) {
        const TEnBgRecord& record = words[size_t(i)].record;
        const size_t hash = qHashMulti(0, record.English, record.Transcription, record.Bulgarian);
        // An equal hash only makes a candidate: every index stored under it is compared text by
        // text, so a collision never marks a word as a copy.
        for (auto it = byHash.constFind(hash); it != byHash.cend() && it.key() == hash; ++it) {
            const TEnBgRecord& other = words[size_t(*it)].record;
            if (other.English == record.English && other.Transcription == record.Transcription &&
                other.Bulgarian == record.Bulgarian)
                earlier[size_t(i)] = *it;
        }
        // Only first occurrences are stored: if word 5 repeats word 2 and word 7 repeats both,
        // word 5 is not stored and both later words point at 2.
        if (earlier[size_t(i)] < 0)
            byHash.insert(hash, i);
    }
    return earlier;
}

} // namespace

ImportPlan planSourceWords(const QString& file, SourceWords words)
{
    ImportPlan plan;
    plan.counts.droppedMedia = words.droppedMedia;
    plan.records.reserve(words.words.size());
    // Found before any record is fitted, so two words count as one only when the file held them
    // identical.
    const std::vector<qsizetype> earlier = earlierCopies(words.words);
    // What the positions count, in the interface language.
    const QString positionWord =
        QCoreApplication::translate("SourceFormat", qPrintable(words.positionName));
    for (size_t i = 0; i < words.words.size(); ++i) {
        SourceWord& word = words.words[i];
        // For "line" the message reads FILE:LINE: why, for other positions FILE: entry 12: why,
        // with the position word translated.
        const auto skip = [&](const QString& why) {
            // Lines read as a compiler's FILE:LINE; entries and notes are named.
            plan.counts.skipped.append(
                words.positionName == QLatin1String("line")
                    ? VocabError(file, word.position, why).text()
                    : VocabError(
                          file,
                          QStringLiteral("%1 %2: %3").arg(positionWord).arg(word.position).arg(why))
                          .text());
        };
        TEnBgRecord& record = word.record;
        // Whitespace-only English counts as empty. This test comes first, so a repeated empty word
        // is counted as empty, not as a duplicate.
        if (record.English.trimmed().isEmpty()) {
            ++plan.counts.skippedEmpty;
            skip(QCoreApplication::translate("SourceFormat", "skipped: no English word"));
            continue;
        }
        // The earlier position is named even when that earlier word was itself skipped, for
        // instance as too long.
        if (earlier[i] >= 0) {
            ++plan.counts.skippedDuplicates;
            skip(QCoreApplication::translate("SourceFormat",
                                             "skipped: \"%1\" is the same word as at %2 %3")
                     .arg(record.English, positionWord)
                     .arg(words.words[size_t(earlier[i])].position));
            continue;
        }
        // Measured before fitRecord is given the record, so the count shown is that of the word as
        // read.
        const qsizetype length = ColumnFit::characterCount(record.English);
        if (!fitRecord(record, plan.counts)) {
            skip(QCoreApplication::translate(
                     "SourceFormat",
                     "skipped: \"%1\" has %2 characters, more than the %3 an English "
                     "word may have")
                     .arg(record.English)
                     .arg(length)
                     .arg(Schema::EnglishWidth));
            continue;
        }
        plan.records.push_back(std::move(record));
    }
    return plan;
}
