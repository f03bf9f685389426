#pragma once

#include "store/TEnBgRecord.h"

#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

// The tab-separated form of a dictionary, one word a line:
//   English TAB Transcription TAB Bulgarian TAB Level
// after a header line of those names. Inside a field a backslash escapes what would break the
// line apart: \n line break, \t tab, \r carriage return, \\ backslash. Spreadsheets and text
// editors open it as it is.
namespace Tsv
{

inline constexpr QStringView Header = u"English\tTranscription\tBulgarian\tLevel";

QString escapeField(QStringView text);

// The text a field stands for; nothing, and the reason in *error, when it holds a backslash
// that is not one of the four escapes.
std::optional<QString> unescapeField(QStringView field, QString* error = nullptr);

// One line, without its line break.
QString formatRecord(const TEnBgRecord& record);

// The record one line stands for (without its line break); nothing, and the reason in *error,
// when the line is broken.
std::optional<TEnBgRecord> parseRecord(QStringView line, QString* error = nullptr);

// Every record of the file at path, in order; the header line is skipped when present.
// progress, when given, is told how many bytes of how many have been read. Throws VocabError
// naming the file and line of whatever is broken.
std::vector<TEnBgRecord>
readFile(const QString& path, const std::function<void(qint64 done, qint64 total)>& progress = {});

} // namespace Tsv
