#pragma once

#include "store/TEnBgRecord.h"
#include "tools/SourceWords.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// Anki's decks: a package (.apkg) is a zip file holding the collection, an SQLite database whose
// table notes keeps each note's fields in one text, separated by U+001F, and whose table col
// names the fields of each note type. The fields are HTML.
namespace Anki
{

// A collection larger than this, once unpacked, is refused: a deck of a hundred thousand words
// is a tenth of it, and a zip bomb would fill the disk.
inline constexpr qint64 MaxMemberBytes = 256LL * 1024 * 1024;
// A collection that claims to unpack to more than this many times its packed size, and to more
// than a few megabytes, is refused before it is unpacked: databases of words do not shrink so.
inline constexpr qint64 MaxPackingRatio = 100;

// The text a field's HTML shows: line breaks for <br>, <div> and <p>, entities decoded, other
// tags left out. Sound references ([sound:...]) and pictures (<img>) are left out and counted in
// *media.
QString plainText(QStringView html, qint64* media = nullptr);

// Every note of the package or bare collection file at path, in the order of their ids: the
// first field is the English word and the second the Bulgarian translation, or the fields
// named by fields (English, Bulgarian, and an optional third for the transcription). Notes
// whose fields are named English and Bulgarian (as ours are) are read by those names, with the
// field Transcription. The level is the one a tag level::N of the note keeps, else 0.
// Positions are note ids. Throws VocabError naming the file and, where one is at fault, the note.
SourceWords read(const QString& path, const QStringList& fields = {});

// A package of one deck "Lumo Vocabulary" whose notes have the fields English, Transcription
// and Bulgarian and the tag level::N of their level, one card each, that Anki imports. Throws
// VocabError (naming file) when the package cannot be made.
QByteArray package(const std::vector<TEnBgRecord>& records, const QString& file);

} // namespace Anki
