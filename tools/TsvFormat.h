#pragma once

#include "store/TEnBgRecord.h"

#include <QFile>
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

// The records of a file, read one line at a time, so that a file of any size takes little memory.
class Reader
{
public:
    // Opens the file; throws VocabError when it is missing, cannot be read, is not a regular
    // file (a FIFO would wait for ever, a device such as /dev/zero never end) or is plainly not
    // text.
    explicit Reader(const QString& path);

    // The next record, in file order, the header line skipped; nothing at the end of the file.
    // Throws VocabError naming the file and line of whatever is broken.
    std::optional<TEnBgRecord> next();

    qint64 bytesRead() const { return m_bytesRead; }
    qint64 size() const { return m_size; }

private:
    QString m_path;
    QFile m_file;
    qint64 m_size = 0;
    qint64 m_bytesRead = 0;
    qint64 m_lineNumber = 0;
    // Room for the longest line taken, allocated once.
    QByteArray m_line;
};

// Every record of the file at path, in order; the header line is skipped when present.
// progress, when given, is told how many bytes of how many have been read. Throws VocabError
// naming the file and line of whatever is broken.
std::vector<TEnBgRecord>
readFile(const QString& path, const std::function<void(qint64 done, qint64 total)>& progress = {});

} // namespace Tsv
