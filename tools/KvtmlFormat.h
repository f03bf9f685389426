#pragma once

#include "store/TEnBgRecord.h"
#include "tools/SourceWords.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>

// KVTML 2.0, the word list format of the KDE vocabulary trainers: identifiers name the languages,
// each entry holds one translation per identifier with its text, pronunciation and grade, and
// lessons group the entries. The file is read as it streams in, without its document type
// definition: a file that declares entities is refused, so that no entity can grow the text
// beyond the file or reach outside it.
namespace Kvtml
{

// Every entry of the document at path, in the order of the file (lessons only group entries, so
// every entry is read whatever its lesson). The English text comes from the identifier whose
// locale or name is English, the Bulgarian from the one that is Bulgarian; columns, when given,
// names the two (by id or name) instead, and when neither way tells, the first two are taken.
// The transcription is the English pronunciation; the level is the one an export of ours keeps
// on the entry, or else the English grade (above 9 is 9). progress,
// when given, is told how many bytes of how many have been read. Throws VocabError naming the
// file, line and what is wrong.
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
