#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// The FreeDict English-Bulgarian dictionary in the dictd form Debian ships: an .index of
// "headword TAB offset TAB length" lines and a .dict.dz (dictzip, a gzip file) holding the
// entry texts the offsets point into.
namespace FreeDict
{

// What one entry text says. Its first line is the word as it is really spelt (the index keeps
// only a folded form), the transcriptions between slashes and the part of speech in angle
// brackets; then come the Bulgarian senses, numbered "1. " when there are several, each
// followed by an English gloss that a Bulgarian learner does not need.
struct Entry {
    QString headword;
    QString transcription; // the first variant, without its slashes; empty when none is given
    QString partOfSpeech;  // "n", "v", "pn", "prefix", ...; empty when none is given
    QStringList senses;    // Bulgarian, cleaned up, without duplicates
};

Entry parseEntry(QStringView text);

// One Bulgarian sense line without its "1. " number, the stray sub-numbers (" 2.") that the
// conversion left at its end, and the wiki link brackets: "[[сгъ́нат]] на две 2." becomes
// "сгъ́нат на две". Stress accents stay: they are what a learner reads them for.
QString cleanSense(QStringView line);

// A dictd base64 number ("A-Za-z0-9+/", most significant digit first); nothing when the text
// is empty, holds another character or is too long to be an offset into a file.
std::optional<quint64> decodeNumber(QByteArrayView digits);

// The whole content of a gzip file (a dictzip file is one); throws VocabError naming file.
QByteArray gunzip(const QByteArray& compressed, const QString& file);

struct Files {
    QString index;
    QString data;
};

// Whether path names a dictd dictionary, by its .index, .dict.dz or .dict ending.
bool isDictdPath(const QString& path);

// The index and data file of the dictionary that path (either of them) belongs to. The data
// file is looked for beside the index as .dict.dz and then as uncompressed .dict.
Files locate(const QString& path);

// Every entry in index order. progress, when given, is told how many index lines of how many
// have been read. Throws VocabError naming the file and line of whatever is broken.
std::vector<Entry> read(const Files& files,
                        const std::function<void(qint64 done, qint64 total)>& progress = {});

} // namespace FreeDict
