/*
 * Converts dictionary records to and from tab-separated lines and reads such files as a stream.
 * escapeField and unescapeField turn the four characters that could split a line into
 * two-character escapes and back. formatRecord and parseRecord use them to join and split the four
 * fields. Reader opens a checked regular file, skips a byte order mark and returns one record per
 * call from a buffer allocated once, keeping the line number for messages and the bytes read for
 * progress. readFile collects its records and reports progress.
 */
#include "tools/TsvFormat.h"

#include "tools/RegularFile.h"
#include "tools/Utf8.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QFile>

namespace Tsv
{

namespace
{

constexpr int FieldCount = 4;
// A word, its transcription and its translation take a few hundred bytes; a line of more is not a
// word list's, and holding it whole would take the memory a streamed read saves.
constexpr qint64 MaxLineBytes = 1024 * 1024;
// A larger number is refused, not cut down, so a shifted column of big numbers is reported.
constexpr quint32 MaxLevel = 65535;

// A control character is shown as its code point, 0x0B as U+000B, since it would be invisible in a
// message; any other character is shown as itself.
QString shown(QChar c)
{
    if (c.category() == QChar::Other_Control)
        return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
    return QString(c);
}

std::optional<qint32> parseLevel(QStringView text)
{
    // Digits only: "+5", " 5" and "5.0" are more likely a shifted column than a level.
    if (text.isEmpty() || text.size() > 10)
        return std::nullopt;
    // At most ten digits keep value below 10^10, far inside quint64, so it cannot overflow before
    // the range test: "70000" fails against MaxLevel, "007" gives 7.
    quint64 value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    if (value > MaxLevel)
        return std::nullopt;
    return qint32(value);
}

// What the first bytes of a file say it is, when that is plainly not text.
QString binaryKind(const QByteArray& bytes)
{
    // Each test looks only at the first bytes; an empty string means none matched.
    if (bytes.startsWith("SQLite format 3"))
        return QCoreApplication::translate("TsvFormat", "an SQLite database");
    if (bytes.size() >= 2 && quint8(bytes[0]) == 0x1f && quint8(bytes[1]) == 0x8b)
        return QCoreApplication::translate("TsvFormat", "a gzip file");
    if (bytes.startsWith("PK\x03\x04"))
        return QCoreApplication::translate("TsvFormat", "a zip file (a spreadsheet?)");
    return QString();
}

} // namespace

// Escapes only backslash, line feed, tab and carriage return; every other character is copied as
// it is. Escaping the backslash too is what lets unescapeField tell a written \n from a line
// break.
QString escapeField(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// A backslash always takes the next character with it, so a field holding \\n gives a backslash
// and the letter n, not a line break.
std::optional<QString> unescapeField(QStringView field, QString* error)
{
    // Empty, not null: the database keeps an empty text apart from no text at all.
    QString out(QLatin1String(""));
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const QChar c = field[i];
        if (c != QLatin1Char('\\')) {
            // Only a line break may stand inside a text, and only written as \n.
            if (c.category() == QChar::Other_Control) {
                if (error) {
                    *error = QCoreApplication::translate(
                                 "TsvFormat", "control character %1 inside the field; a line "
                                              "break is written \\n")
                                 .arg(shown(c));
                }
                return std::nullopt;
            }
            out += c;
            continue;
        }
        // A backslash in the last place has nothing to escape.
        if (i + 1 == field.size()) {
            if (error)
                *error = QCoreApplication::translate(
                    "TsvFormat", "a backslash ends the field; write \\\\ for a backslash");
            return std::nullopt;
        }
        // The index moves past the escaped character, so the loop never reads it as a character of
        // its own.
        const QChar next = field[++i];
        switch (next.unicode()) {
        case '\\':
            out += QLatin1Char('\\');
            break;
        case 'n':
            out += QLatin1Char('\n');
            break;
        case 't':
            out += QLatin1Char('\t');
            break;
        case 'r':
            out += QLatin1Char('\r');
            break;
        default:
            if (error) {
                *error = QCoreApplication::translate(
                             "TsvFormat", "unknown escape \\%1; only \\n, \\t, \\r and \\\\ are "
                                          "allowed (write \\\\ for a backslash)")
                             .arg(shown(next));
            }
            return std::nullopt;
        }
    }
    return out;
}

// Fields in Header's order; the level as decimal digits, which parseLevel reads back.
QString formatRecord(const TEnBgRecord& record)
{
    return escapeField(record.English) + QLatin1Char('\t') + escapeField(record.Transcription) +
           QLatin1Char('\t') + escapeField(record.Bulgarian) + QLatin1Char('\t') +
           QString::number(record.Level);
}

std::optional<TEnBgRecord> parseRecord(QStringView line, QString* error)
{
    // Every tab splits and empty fields are kept: "cat\t\tкотка\t3" gives four fields with an
    // empty transcription, while an unescaped tab inside a text makes five and is refused.
    const QList<QStringView> fields = line.split(QLatin1Char('\t'));
    if (fields.size() != FieldCount) {
        if (error) {
            *error = QCoreApplication::translate(
                         "TsvFormat", "expected %1 tab-separated fields (English, transcription, "
                                      "Bulgarian, level), found %2")
                         .arg(FieldCount)
                         .arg(fields.size());
        }
        return std::nullopt;
    }
    // Marked for extraction only; translated when a message is built.
    static const char* const names[] = {QT_TRANSLATE_NOOP("TsvFormat", "English"),
                                        QT_TRANSLATE_NOOP("TsvFormat", "transcription"),
                                        QT_TRANSLATE_NOOP("TsvFormat", "Bulgarian")};
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        QString why;
        std::optional<QString> text = unescapeField(fields[i], &why);
        if (!text) {
            if (error)
                *error = QCoreApplication::translate("TsvFormat", "%1 field: %2")
                             .arg(QCoreApplication::translate("TsvFormat", names[i]), why);
            return std::nullopt;
        }
        texts[i] = std::move(*text);
    }
    // Texts are checked first, so a line broken in both reports the text.
    const std::optional<qint32> level = parseLevel(fields[3]);
    if (!level) {
        if (error) {
            *error = QCoreApplication::translate("TsvFormat",
                                                 "level \"%1\" is not a whole number from 0 to %2")
                         .arg(fields[3].toString())
                         .arg(MaxLevel);
        }
        return std::nullopt;
    }
    TEnBgRecord record;
    record.English = std::move(texts[0]);
    record.Transcription = std::move(texts[1]);
    record.Bulgarian = std::move(texts[2]);
    record.Level = *level;
    return record;
}

// m_file takes the path, but it is opened only after existingRegularFile has checked it, so a FIFO
// is refused before an open could block on it.
Reader::Reader(const QString& path) : m_path(path), m_file(path)
{
    if (!existingRegularFile(path))
        throw VocabError(path, QCoreApplication::translate("TsvFormat", "no such file"));
    if (!m_file.open(QIODevice::ReadOnly))
        throw VocabError(
            path,
            QCoreApplication::translate("TsvFormat", "cannot read: %1").arg(m_file.errorString()));
    m_size = m_file.size();
    // The line, its line break, one byte more and the NUL that readLine ends it with.
    m_line.resize(MaxLineBytes + 3);
    // peek leaves the bytes unread, so the BOM is the only thing skipped.
    const QByteArray start = m_file.peek(16);
    if (const QString kind = binaryKind(start); !kind.isEmpty()) {
        throw VocabError(path, QCoreApplication::translate(
                                   "TsvFormat", "%1, not a tab-separated word list (English, "
                                                "transcription, Bulgarian, level)")
                                   .arg(kind));
    }
    if (start.startsWith("\xEF\xBB\xBF")) {
        // Counting the three skipped bytes keeps bytesRead equal to the file position.
        m_file.skip(3);
        m_bytesRead = 3;
    }
}

std::optional<TEnBgRecord> Reader::next()
{
    while (!m_file.atEnd()) {
        // A line that fills the buffer without its line break is longer than a line may be.
        const qint64 size = m_file.readLine(m_line.data(), m_line.size());
        if (size < 0 || m_file.error() != QFileDevice::NoError)
            throw VocabError(m_path, QCoreApplication::translate("TsvFormat", "cannot read: %1")
                                         .arg(m_file.errorString()));
        QByteArrayView raw(m_line.constData(), size);
        // Every line counts, blank and header lines too, so a message names the line an editor
        // shows.
        m_bytesRead += size;
        ++m_lineNumber;
        // Only the last line may lack its break. A read that stops without one anywhere else
        // filled the buffer, since readLine takes at most MaxLineBytes + 2 bytes of m_line.
        if (raw.endsWith('\n'))
            raw.chop(1);
        else if (!m_file.atEnd())
            throw VocabError(m_path, m_lineNumber,
                             QCoreApplication::translate(
                                 "TsvFormat", "the line is longer than %1 bytes, far more than a "
                                              "word and its translation take")
                                 .arg(MaxLineBytes));
        // Lines from Windows editors end in CR LF; a CR that belongs to a text is escaped.
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Each line is decoded on its own, so a bad byte is reported with its exact line.
        const std::optional<QString> line = decodeUtf8(raw);
        if (!line)
            throw VocabError(m_path, m_lineNumber,
                             QCoreApplication::translate("TsvFormat", "not valid UTF-8 text"));
        // A blank line, including one that held only a CR, gives no record.
        if (line->isEmpty())
            continue;
        // The header is skipped only as the first line; further down it is parsed as a record and
        // fails on "Level".
        if (m_lineNumber == 1 && *line == Header)
            continue;
        QString why;
        std::optional<TEnBgRecord> record = parseRecord(*line, &why);
        if (!record)
            throw VocabError(m_path, m_lineNumber, why);
        return record;
    }
    return std::nullopt;
}

std::vector<TEnBgRecord> readFile(const QString& path,
                                  const std::function<void(qint64 done, qint64 total)>& progress)
{
    Reader reader(path);
    std::vector<TEnBgRecord> records;
    while (std::optional<TEnBgRecord> record = reader.next()) {
        records.push_back(std::move(*record));
        // A report every 1024 records keeps the callback calls few on large files.
        if (progress && records.size() % 1024 == 0)
            progress(reader.bytesRead(), reader.size());
    }
    // A last report of size over size marks the end; for an empty file that is 0 of 0.
    if (progress)
        progress(reader.size(), reader.size());
    return records;
}

} // namespace Tsv
