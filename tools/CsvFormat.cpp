/*
 * Reads CSV bytes into SourceWords and writes records back as CSV rows. read strips a byte order
 * mark, decodes the text as UTF-8 and picks the separator from the first row with guessSeparator.
 * Parser then hands out rows one at a time. When hasHeader finds the English column name, the
 * first row maps columns to fields through columnNamed. Each later row is refused with a
 * VocabError naming its starting line when it has extra non-empty fields, stray control characters
 * or a bad level. header and formatRecord write a comma-separated form that read takes back.
 */
#include "tools/CsvFormat.h"

#include "store/Schema.h"
#include "tools/Utf8.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QStringList>
#include <array>

namespace Csv
{

namespace
{

// Without a header these values are also the field positions, and ColumnCount sizes every table
// indexed by them.
enum Column { English, Transcription, Bulgarian, Level, ColumnCount };

// The names a header row may give each column, compared without regard to case.
const std::array<std::array<QStringView, 2>, ColumnCount> ColumnNames = {{
    {u"English", u"Английски"},
    {u"Transcription", u"Транскрипция"},
    {u"Bulgarian", u"Български"},
    {u"Level", u"Ниво"},
}};

// Stripped before decoding and before the first row is inspected, so that a header row behind it
// is still recognised.
constexpr QByteArrayView ByteOrderMark = "\xEF\xBB\xBF";

// Matches either language, ignoring surrounding spaces and case; any other name gives -1. For
// example " ниво " gives Level (3).
int columnNamed(QStringView name)
{
    const QStringView trimmed = name.trimmed();
    for (int column = 0; column < ColumnCount; ++column) {
        for (QStringView known : ColumnNames[size_t(column)]) {
            if (trimmed.compare(known, Qt::CaseInsensitive) == 0)
                return column;
        }
    }
    return -1;
}

// A control character other than a line break, tab or carriage return: no spreadsheet writes
// one, and the dictionary would show it as a box.
bool isStrayControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != QLatin1Char('\n') &&
           c != QLatin1Char('\t') && c != QLatin1Char('\r');
}

// line is the line the row starts on, counted from 1; quoted line breaks make later rows start
// further down.
struct Row {
    QStringList fields;
    qint64 line = 0;
};

// Splits the text into rows, following quotes across line breaks.
class Parser
{
public:
    Parser(const QString& path, QStringView text, QChar separator)
        : m_path(path), m_text(text), m_separator(separator)
    {
    }

    // Returns false once the text is used up. A field that begins with a quote goes through
    // readQuoted, and anything after its closing quote is added as plain text. For example, the
    // line a,"b""c"x gives the fields a and b"cx.
    bool next(Row& row)
    {
        if (m_pos >= m_text.size())
            return false;
        row.line = m_line;
        row.fields.clear();
        QString field;
        for (;;) {
            if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"'))
                readQuoted(field);
            // Unquoted text, and whatever a careless writer put after a closing quote.
            while (m_pos < m_text.size()) {
                const QChar c = m_text[m_pos];
                if (c == m_separator || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                    break;
                field += c;
                ++m_pos;
            }
            // Each appended field is empty rather than null, and field starts over for the next
            // one.
            row.fields.append(std::exchange(field, QString(QLatin1String(""))));
            // Text that ends without a line break still yields its last row.
            if (m_pos >= m_text.size())
                return true;
            const QChar c = m_text[m_pos++];
            if (c == m_separator)
                continue;
            // CR LF counts as a single line break; a lone CR also ends the row and counts as a
            // line.
            if (c == QLatin1Char('\r') && m_pos < m_text.size() &&
                m_text[m_pos] == QLatin1Char('\n'))
                ++m_pos;
            ++m_line;
            return true;
        }
    }

private:
    // Separators and line breaks inside quotes stay as text, and a doubled quote becomes one. Each
    // \n advances m_line so that later rows keep true line numbers. A quote left open at the end
    // throws with the line it was opened on.
    void readQuoted(QString& field)
    {
        const qint64 opened = m_line;
        ++m_pos;
        for (;;) {
            if (m_pos >= m_text.size()) {
                throw VocabError(m_path, opened,
                                 QCoreApplication::translate(
                                     "CsvFormat", "a quote opened here is never closed"));
            }
            const QChar c = m_text[m_pos++];
            if (c == QLatin1Char('"')) {
                if (m_pos < m_text.size() && m_text[m_pos] == QLatin1Char('"')) {
                    field += c;
                    ++m_pos;
                    continue;
                }
                return;
            }
            if (c == QLatin1Char('\n'))
                ++m_line;
            field += c;
        }
    }

    QString m_path;
    // A view: the text given to the constructor must outlive the Parser.
    QStringView m_text;
    QChar m_separator;
    qsizetype m_pos = 0;
    qint64 m_line = 1;
};

QByteArrayView firstLine(QByteArrayView text)
{
    const qsizetype end = text.indexOf('\n');
    return end < 0 ? text : text.first(end);
}

QByteArrayView withoutByteOrderMark(QByteArrayView text)
{
    return text.startsWith(ByteOrderMark) ? text.sliced(ByteOrderMark.size()) : text;
}

// A blank cell means level 0. More than five characters or any non-digit gives nothing; five
// digits at most keep value under 100000, so the qint32 cannot overflow before the MaxLevel check.
std::optional<qint32> parseLevel(QStringView text)
{
    const QStringView digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    if (digits.size() > 5)
        return std::nullopt;
    qint32 value = 0;
    for (QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        value = value * 10 + (c.unicode() - '0');
    }
    return value <= Schema::MaxLevel ? std::optional<qint32>(value) : std::nullopt;
}

// The line of the first byte that is not UTF-8, for the message that refuses the file.
qint64 lineOfBadText(QByteArrayView bytes)
{
    // Each line is decoded on its own and the first that fails is named; 0 when no single line
    // fails.
    qint64 line = 1;
    for (QByteArrayView rest = bytes; !rest.isEmpty(); ++line) {
        const QByteArrayView current = firstLine(rest);
        if (!decodeUtf8(current))
            return line;
        // qMin keeps the step inside rest when the last line has no line break.
        rest = rest.sliced(qMin(rest.size(), current.size() + 1));
    }
    return 0;
}

QByteArray quoted(QStringView text)
{
    // Fields with edge spaces, either separator, a quote, a tab or a line break are quoted, so a
    // reader that trims or guesses another separator still gets them whole. For example, a;b is
    // written as "a;b".
    bool needsQuotes = text.startsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char(' '));
    for (QChar c : text) {
        if (c == QLatin1Char(',') || c == QLatin1Char(';') || c == QLatin1Char('"') ||
            c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            needsQuotes = true;
    }
    if (!needsQuotes)
        return text.toUtf8();
    QString out = text.toString();
    out.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return '"' + out.toUtf8() + '"';
}

} // namespace

// Only the first line counts, and a tie goes to the earlier candidate in the order comma,
// semicolon, tab. For example, a;b,c;d has one comma and two semicolons, giving ';'.
std::optional<char> guessSeparator(QByteArrayView text)
{
    const QByteArrayView line = firstLine(withoutByteOrderMark(text));
    int counts[3] = {};
    const char separators[3] = {',', ';', '\t'};
    bool inQuotes = false;
    for (char c : line) {
        // A doubled quote toggles twice, leaving the state as it was.
        if (c == '"')
            inQuotes = !inQuotes;
        for (int i = 0; i < 3 && !inQuotes; ++i)
            counts[i] += c == separators[i];
    }
    int best = 0;
    for (int i = 1; i < 3; ++i) {
        if (counts[i] > counts[best])
            best = i;
    }
    if (counts[best] == 0)
        return std::nullopt;
    return separators[best];
}

bool hasHeader(QByteArrayView text, char separator)
{
    // A first line that is not UTF-8 counts as no header.
    const std::optional<QString> line = decodeUtf8(firstLine(withoutByteOrderMark(text)));
    if (!line)
        return false;
    // This split ignores quoting, unlike Parser; it only has to find the English name, which may
    // be quoted.
    const QStringList names = line->trimmed().split(QLatin1Char(separator));
    for (const QString& name : names) {
        QString bare = name.trimmed();
        if (bare.startsWith(QLatin1Char('"')) && bare.endsWith(QLatin1Char('"')) && bare.size() > 1)
            bare = bare.mid(1, bare.size() - 2);
        if (columnNamed(bare) == English)
            return true;
    }
    return false;
}

SourceWords read(const QString& path, const QByteArray& bytes)
{
    const QByteArrayView content = withoutByteOrderMark(bytes);
    const std::optional<QString> text = decodeUtf8(content);
    if (!text) {
        throw VocabError(path, lineOfBadText(content),
                         QCoreApplication::translate(
                             "CsvFormat", "not valid UTF-8 text; save the file as UTF-8 (in a "
                                          "spreadsheet: character set \"Unicode (UTF-8)\")"));
    }
    // With no candidate in the first line, a comma is assumed.
    const char separator = guessSeparator(content).value_or(',');

    // Which field of a row each column is in; -1 for a column the file does not have.
    std::array<int, ColumnCount> fieldOf = {English, Transcription, Bulgarian, Level};
    Parser parser(path, *text, QLatin1Char(separator));
    Row row;
    // How many fields a row may fill: four, or as many as the header row has.
    qsizetype width = ColumnCount;
    // The header row is consumed only here. The first field carrying each name wins, and columns
    // the header lacks stay -1.
    if (hasHeader(content, separator) && parser.next(row)) {
        fieldOf.fill(-1);
        for (qsizetype i = 0; i < row.fields.size(); ++i) {
            const int column = columnNamed(row.fields[i]);
            if (column >= 0 && fieldOf[size_t(column)] < 0)
                fieldOf[size_t(column)] = int(i);
        }
        width = row.fields.size();
    }

    SourceWords words;
    words.positionName = QLatin1String(QT_TRANSLATE_NOOP("SourceFormat", "line"));
    while (parser.next(row)) {
        // A blank line parses as a single empty field and is skipped without error.
        if (row.fields.size() == 1 && row.fields[0].isEmpty())
            continue; // an empty line
        // Spreadsheets write empty cells for every column they have seen used.
        for (qsizetype i = width; i < row.fields.size(); ++i) {
            if (!row.fields[i].trimmed().isEmpty()) {
                throw VocabError(
                    path, row.line,
                    QCoreApplication::translate("CsvFormat",
                                                "%1 fields where %2 are expected (English, "
                                                "transcription, Bulgarian, level); is the "
                                                "separator '%3' right?")
                        .arg(row.fields.size())
                        .arg(width)
                        .arg(separator == '\t' ? QCoreApplication::translate("CsvFormat", "tab")
                                               : QString(QLatin1Char(separator))));
            }
        }
        // A missing column or a short row gives empty text, not an error.
        auto field = [&](Column column) {
            const int i = fieldOf[size_t(column)];
            return i >= 0 && i < row.fields.size() ? row.fields[i] : QString(QLatin1String(""));
        };
        SourceWord word;
        word.position = row.line;
        word.record.English = field(English);
        word.record.Transcription = field(Transcription);
        word.record.Bulgarian = field(Bulgarian);
        for (const QString* value :
             {&word.record.English, &word.record.Transcription, &word.record.Bulgarian}) {
            for (QChar c : *value) {
                if (isStrayControl(c)) {
                    throw VocabError(path, row.line,
                                     QCoreApplication::translate(
                                         "CsvFormat", "control character U+%1 inside a field")
                                         .arg(c.unicode(), 4, 16, QLatin1Char('0')));
                }
            }
        }
        // Without a Level column this parses empty text, so the level is 0.
        const std::optional<qint32> level = parseLevel(field(Level));
        if (!level) {
            throw VocabError(path, row.line,
                             QCoreApplication::translate(
                                 "CsvFormat", "level \"%1\" is not a whole number from 0 to %2")
                                 .arg(field(Level))
                                 .arg(Schema::MaxLevel));
        }
        word.record.Level = *level;
        words.words.push_back(std::move(word));
    }
    return words;
}

QByteArray header()
{
    // Same column order as a file without a header, separated by the comma that formatRecord also
    // uses.
    return ByteOrderMark.toByteArray() + "English,Transcription,Bulgarian,Level\r\n";
}

std::optional<QByteArray> formatRecord(const TEnBgRecord& record)
{
    // These are the characters read refuses, so whatever is exported imports back; the level is
    // written as a plain number.
    for (const QString* text : {&record.English, &record.Transcription, &record.Bulgarian}) {
        for (QChar c : *text) {
            if (isStrayControl(c))
                return std::nullopt;
        }
    }
    return quoted(record.English) + ',' + quoted(record.Transcription) + ',' +
           quoted(record.Bulgarian) + ',' + QByteArray::number(record.Level) + "\r\n";
}

} // namespace Csv
