#pragma once

#include "store/TEnBgRecord.h"
#include "tools/SourceWords.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

// KVTML 2.0, the word list format of the KDE vocabulary trainers: identifiers name the languages,
// each entry holds one translation per identifier with its text, pronunciation and grade, and
// lessons group the entries. The file is read as it streams in, without its document type
// definition: a file that declares entities is refused, so that no entity can grow the text
// beyond the file or reach outside it.
namespace Kvtml
{

// A language of a document, as its identifiers declare it.
struct Language {
    QString id;
    QString name;
    QString locale;
};

// The languages the document at path declares, in the order of the file; the file is read up
// to its entries only. Throws VocabError as read() does.
std::vector<Language> languages(const QString& path);

// The ids of the two languages the English and the Bulgarian texts come from.
struct Columns {
    QString english;
    QString bulgarian;
    // Whether both were told, by columns or by the languages' locales or names, rather than taken
    // in the file's order.
    bool told = false;
};

// Which two of the languages of the document at path the texts come from: those columns names
// (by id, or else by name), or those whose locale or name is English and Bulgarian; whatever
// neither way tells is taken from the other languages in the file's order (then the ids 0 and
// 1). Throws VocabError naming path and the file's languages when a named one is not there.
Columns chooseColumns(const std::vector<Language>& languages, const QStringList& columns,
                      const QString& path);

// Every entry of the document at path, in the order of the file (lessons only group entries, so
// every entry is read whatever its lesson), from the two languages chooseColumns() gives. The
// transcription is the English pronunciation; the level is the one an export of ours keeps on
// the entry, or else the English grade (above 9 is 9). progress, when given, is told how many
// bytes of how many have been read. Throws VocabError naming the file, line and what is wrong.
SourceWords read(const QString& path, const QStringList& columns = {},
                 const std::function<void(qint64 done, qint64 total)>& progress = {});

// The highest grade the trainers give; a higher level is written as it.
inline constexpr int MaxGrade = 7;

// The parts of a document an export writes: the head up to the first entry, one entry a word
// (index counts from 0), and the tail, which lists every entry in one lesson. An entry keeps its
// level twice: as the English grade for the trainers, and exactly, for our import, in an
// attribute the trainers leave alone.
QByteArray head();
QByteArray entry(qint64 index, const TEnBgRecord& record);
QByteArray tail(qint64 entries);

} // namespace Kvtml
