#pragma once

#include "store/TEnBgRecord.h"
#include "tools/SourceWords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <optional>

// Comma-separated values as spreadsheets write them (RFC 4180): a field holding the separator, a
// quote or a line break is put in quotes, and a quote inside is doubled. The separator may be a
// comma, a semicolon (what spreadsheets write where the comma is the decimal sign, as in
// Bulgarian) or a tab. An optional first row names the columns, in English or in Bulgarian, in
// any order; a file without one has the tab-separated file's order: English, transcription,
// Bulgarian, level.
namespace Csv
{

// The separator the first row of text uses: the one of the three it holds most often outside
// quotes; nothing when it holds none of them.
std::optional<char> guessSeparator(QByteArrayView text);

// Whether the first row of text names the columns (in either language).
bool hasHeader(QByteArrayView text, char separator);

// Every word of bytes (the whole file at path, which is only named in messages), with its line.
// Throws VocabError naming the file and line of whatever is broken.
SourceWords read(const QString& path, const QByteArray& bytes);

// What an export writes before the first word: a byte order mark, so that spreadsheets take the
// text as UTF-8, and the header row.
QByteArray header();

// One row, ending in CR LF as RFC 4180 has it; nothing when a text holds a control character
// that an import would refuse.
std::optional<QByteArray> formatRecord(const TEnBgRecord& record);

} // namespace Csv
