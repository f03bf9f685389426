#pragma once

#include "tools/DictionaryImport.h"
#include "tools/SourceWords.h"

#include <QString>
#include <functional>

// The kinds of file an import takes, told apart by what they hold rather than by their names,
// since a word list saved by another program often has an ending that does not say what it is.
enum class SourceFormat { FreeDict, Tsv, Csv, Kvtml, Anki };

// What the file at path is; throws VocabError, naming the file, when it is none of them or no
// regular file (a FIFO or a device is refused before anything is read from it).
SourceFormat detectSourceFormat(const QString& path);

// The words of source, whichever format it is in, made to fit the columns. reading, when given,
// is told how much of the source has been read. Throws VocabError naming the file and place of
// whatever is broken.
ImportPlan planSource(const QString& source, const ImportOptions& options,
                      const std::function<void(qint64 done, qint64 total)>& reading);

// The words of a file in an exchange format, without those that cannot or need not be imported:
// an empty or too long English word and a word the file already held earlier. Each one left out
// is listed with its place in file.
ImportPlan planSourceWords(const QString& file, SourceWords words);
