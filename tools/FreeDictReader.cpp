/*
 * Reads a dictd dictionary into parsed entries: an index of tab-separated headword, base64 offset
 * and base64 length lines, plus a data file holding the entry texts. read() checks and decodes the
 * whole index first, then loads the data file, unzipping it with gunzip() when it starts with the
 * gzip magic, and slices out each entry's text by its offset and length. parseEntry() splits one
 * entry text into headword, transcription, part of speech and senses, and cleanSense() strips
 * numbering and link brackets from each sense line. locate() pairs whichever file was named with
 * the other one. Every failure is thrown as a VocabError naming the file and, for index problems,
 * the index line.
 */
#include "tools/FreeDictReader.h"

#include "tools/RegularFile.h"
#include "tools/Utf8.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <zlib.h>

namespace FreeDict
{

namespace
{

// Only ASCII digits count; QChar::isDigit would also accept the digits of other scripts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The length of the "12." that starts text and is followed by a space or the end, or 0.
qsizetype senseNumberLength(QStringView text)
{
    // Counts the leading digits: "12. foo" has 2, then the dot at index 2 and the space at index 3
    // make the result 3.
    qsizetype digits = 0;
    while (digits < text.size() && isAsciiDigit(text[digits]))
        ++digits;
    // No digits, digits running to the end ("12") or no dot after them ("12a") is not a sense
    // number.
    if (digits == 0 || digits >= text.size() || text[digits] != QLatin1Char('.'))
        return 0;
    // "12.5" is refused because a digit, not a space, follows the dot; "12." at the very end is
    // accepted.
    if (digits + 1 < text.size() && !text[digits + 1].isSpace())
        return 0;
    return digits + 1;
}

// The line is not trimmed, so an indented " 3." gives 0 here.
bool startsNumberedSense(QStringView line)
{
    // Real sense numbers start the line; the stray sub-numbers of the conversion (" 3.") are
    // indented and are followed by a gloss, not by Bulgarian.
    return senseNumberLength(line) > 0;
}

QString unwrapLinks(QStringView text)
{
    // [[lemma]] and [[lemma|shown form]] are links of the wiki the dictionary was made from.
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (;;) {
        // Each pass copies the plain text before the next "[[" and then the link's shown form, and
        // resumes after its "]]".
        const qsizetype open = text.indexOf(u"[[", pos);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u"]]", open + 2);
        // An unclosed "[[" ends the scan, and the rest of the text, brackets included, is copied
        // as it stands below.
        if (close < 0)
            break;
        out += text.mid(pos, open - pos);
        const QStringView inner = text.mid(open + 2, close - open - 2);
        // The last bar wins, so "[[a|b]] c" becomes "b c"; a link without a bar keeps its whole
        // inner text.
        const qsizetype bar = inner.lastIndexOf(QLatin1Char('|'));
        out += bar >= 0 ? inner.mid(bar + 1) : inner;
        pos = close + 2;
    }
    out += text.mid(pos);
    return out;
}

// The first of the variants " //a// /b/ ..." in text, which starts at a slash.
QString firstVariant(QStringView text)
{
    QStringView inner;
    // "//a// /b/" gives "a" and "/b/ //c//" gives "b"; a variant without its closing slash runs to
    // the end of text.
    if (text.startsWith(u"//")) {
        const qsizetype end = text.indexOf(u"//", 2);
        inner = end >= 0 ? text.mid(2, end - 2) : text.mid(2);
    } else {
        const qsizetype end = text.indexOf(QLatin1Char('/'), 1);
        inner = end >= 0 ? text.mid(1, end - 1) : text.mid(1);
    }
    return inner.trimmed().toString();
}

// One digit of the dictd base64 alphabet: 'A' is 0, 'a' is 26, '0' is 52, '+' is 62 and '/' is 63;
// any other byte gives -1.
int digitValue(char c)
{
    if (c >= 'A' && c <= 'Z')
        return c - 'A';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 26;
    if (c >= '0' && c <= '9')
        return c - '0' + 52;
    if (c == '+')
        return 62;
    if (c == '/')
        return 63;
    return -1;
}

// Reads a whole file or throws. When whose is not empty it names the file this one should stand
// beside, so a missing data file is reported as belonging beside its index.
QByteArray readWhole(const QString& path, const QString& whose)
{
    QFile file(path);
    // Checked before opening so that a missing file gets its own message rather than the open
    // error's text.
    if (!existingRegularFile(path)) {
        throw VocabError(path, whose.isEmpty()
                                   ? QCoreApplication::translate("FreeDictReader", "no such file")
                                   : QCoreApplication::translate(
                                         "FreeDictReader", "no such file (it belongs beside %1)")
                                         .arg(whose));
    }
    if (!file.open(QIODevice::ReadOnly))
        throw VocabError(path, QCoreApplication::translate("FreeDictReader", "cannot read: %1")
                                   .arg(file.errorString()));
    QByteArray bytes = file.readAll();
    // readAll() can stop short on an error without reporting it, so the device's error state is
    // checked afterwards too.
    if (file.error() != QFileDevice::NoError)
        throw VocabError(path, QCoreApplication::translate("FreeDictReader", "cannot read: %1")
                                   .arg(file.errorString()));
    return bytes;
}

bool isGzip(const QByteArray& bytes)
{
    // The two gzip magic bytes; a dictzip file starts with them as well, since it is a gzip file.
    return bytes.size() >= 2 && quint8(bytes[0]) == 0x1f && quint8(bytes[1]) == 0x8b;
}

[[noreturn]] void failAt(const QString& file, qint64 line, const QString& message)
{
    throw VocabError(file, line, message);
}

QString quoted(QByteArrayView headword)
{
    // The headword comes as raw index bytes, which read() has already checked to be UTF-8.
    return QStringLiteral("\"%1\"").arg(QString::fromUtf8(headword));
}

} // namespace

QString cleanSense(QStringView line)
{
    // A leading "1. " is removed first, so "1. ала 2." becomes "ала 2." before the trailing
    // numbers are dropped.
    QStringView text = line.trimmed();
    if (const qsizetype number = senseNumberLength(text))
        text = text.mid(number).trimmed();
    // "водачество 2." and "2." alone: the numbers of sub-senses whose Bulgarian was lost.
    for (;;) {
        // Each pass removes one trailing number. "водачество 2." loses "2." because a space
        // precedes its digits, and the loop then stops at the word.
        if (!text.endsWith(QLatin1Char('.')))
            break;
        qsizetype start = text.size() - 1;
        while (start > 0 && isAsciiDigit(text[start - 1]))
            --start;
        // Stops when there are no digits before the dot ("etc." keeps it) or when the digits are
        // glued to a word ("v2."). Digits that start the text are removed, so "2." alone ends
        // empty.
        if (start == text.size() - 1 || (start > 0 && !text[start - 1].isSpace()))
            break;
        text = text.left(start).trimmed();
    }
    // Links are unwrapped last, and simplified() folds runs of inner whitespace into single
    // spaces.
    return unwrapLinks(text).simplified();
}

Entry parseEntry(QStringView text)
{
    Entry entry;
    // Empty lines are dropped, so a blank line does not change which line counts as the first
    // after the headword.
    const QList<QStringView> lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return entry;

    QStringView first = lines.first().trimmed();
    // A trailing "<...>" is taken as the part of speech only when a space precedes '<' and the '<'
    // is not the first character: "go <v>" gives "v", while "a<b>" stays in the headword.
    if (first.endsWith(QLatin1Char('>'))) {
        const qsizetype open = first.lastIndexOf(QLatin1Char('<'));
        if (open > 0 && first[open - 1].isSpace()) {
            entry.partOfSpeech = first.mid(open + 1, first.size() - open - 2).trimmed().toString();
            first = first.left(open).trimmed();
        }
    }
    // The transcription starts at the first slash preceded by a space, so a slash inside the
    // headword itself is kept.
    const qsizetype slash = first.indexOf(u" /");
    if (slash >= 0) {
        entry.transcription = firstVariant(first.mid(slash + 1));
        first = first.left(slash).trimmed();
    }
    entry.headword = first.toString();

    const QList<QStringView> body = lines.mid(1);
    // One numbered line anywhere in the body means only numbered lines are senses; otherwise only
    // body[0] is.
    bool numbered = false;
    for (QStringView line : body)
        numbered = numbered || startsNumberedSense(line);
    // Without numbers there is a single sense, on the line right after the headword; every
    // other line is an English gloss.
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (numbered ? !startsNumberedSense(body[i]) : i > 0)
            continue;
        const QString sense = cleanSense(body[i]);
        // Lines that clean up to nothing, such as a bare "2.", are dropped, as is any repeat of an
        // earlier sense, so senses keep the order in which they first appear.
        if (!sense.isEmpty() && !entry.senses.contains(sense))
            entry.senses.append(sense);
    }
    return entry;
}

std::optional<quint64> decodeNumber(QByteArrayView digits)
{
    // Ten digits hold 60 bits, far beyond any file this program reads, and cannot overflow.
    if (digits.isEmpty() || digits.size() > 10)
        return std::nullopt;
    // Most significant digit first: "BA" is 1 × 64 + 0 = 64.
    quint64 value = 0;
    for (char c : digits) {
        const int digit = digitValue(c);
        if (digit < 0)
            return std::nullopt;
        value = value * 64 + quint64(digit);
    }
    return value;
}

QByteArray gunzip(const QByteArray& compressed, const QString& file)
{
    // Checked before zlib is set up, so a non-gzip file gets a plain message instead of zlib's.
    if (!isGzip(compressed))
        throw VocabError(
            file, QCoreApplication::translate("FreeDictReader", "not a gzip (dictzip) file"));
    // avail_in is a zlib uInt, so the whole input must fit in one.
    if (quint64(compressed.size()) > std::numeric_limits<uInt>::max())
        throw VocabError(file, QCoreApplication::translate("FreeDictReader", "too large"));

    z_stream stream{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer rather than a raw zlib stream.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw VocabError(
            file, QCoreApplication::translate("FreeDictReader", "cannot start decompressing"));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());

    // The gzip trailer ends with the uncompressed size; it is only a first guess for the buffer
    // (it is modulo 4 GiB and could be anything in a damaged file).
    const qsizetype n = compressed.size();
    quint32 sizeHint =
        quint32(quint8(compressed[n - 4])) | quint32(quint8(compressed[n - 3])) << 8 |
        quint32(quint8(compressed[n - 2])) << 16 | quint32(quint8(compressed[n - 1])) << 24;
    QByteArray out;
    // The guess plus one is held between 64 KiB and 256 MiB. A trailer of 100000 gives a
    // 100001-byte buffer, and a zero or damaged trailer still gets at least 64 KiB.
    out.resize(qBound<qsizetype>(qsizetype(1) << 16, qsizetype(sizeHint) + 1, qsizetype(1) << 28));
    qsizetype produced = 0;

    QString failure;
    for (;;) {
        // The buffer doubles each time it fills. The limit is checked first, so decoding stops
        // once a full buffer is already larger than 1 GiB.
        if (produced == out.size()) {
            if (out.size() > (qsizetype(1) << 30)) {
                failure = QCoreApplication::translate(
                    "FreeDictReader", "decompresses to more than a dictionary can hold");
                break;
            }
            out.resize(out.size() * 2);
        }
        // Output resumes at produced, since earlier calls have filled the buffer up to there.
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
        stream.avail_out =
            uInt(std::min<qsizetype>(out.size() - produced, std::numeric_limits<uInt>::max()));
        const uInt before = stream.avail_out;
        const int result = inflate(&stream, Z_NO_FLUSH);
        // produced grows only by what this call wrote, measured by how far avail_out dropped.
        produced += before - stream.avail_out;
        if (result == Z_STREAM_END) {
            // gzip allows several members one after another; the rest of a dictzip file is
            // nothing.
            if (stream.avail_in >= 2 && stream.next_in[0] == 0x1f && stream.next_in[1] == 0x8b) {
                inflateReset(&stream);
                continue;
            }
            break;
        }
        if (result == Z_OK)
            continue;
        // No progress was possible because the buffer is full; the top of the loop doubles it and
        // tries again.
        if (result == Z_BUF_ERROR && stream.avail_out == 0)
            continue;
        // The input was used up without reaching the end of the stream, so the file was cut short.
        if (result == Z_BUF_ERROR && stream.avail_in == 0) {
            failure = QCoreApplication::translate(
                "FreeDictReader", "the compressed data ends too early (a truncated file?)");
            break;
        }
        failure = QCoreApplication::translate("FreeDictReader", "damaged compressed data (%1)")
                      .arg(QString::fromLatin1(stream.msg ? stream.msg : "unknown error"));
        break;
    }
    // inflateEnd runs on every path before the throw, so zlib's state is released on failure too.
    inflateEnd(&stream);
    if (!failure.isEmpty())
        throw VocabError(file, failure);
    // The buffer is usually larger than the output; the unused tail is cut off.
    out.truncate(produced);
    return out;
}

bool isDictdPath(const QString& path)
{
    return path.endsWith(QLatin1String(".index")) || path.endsWith(QLatin1String(".dict.dz")) ||
           path.endsWith(QLatin1String(".dict"));
}

Files locate(const QString& path)
{
    // The path without its suffix, which callers have already checked is present.
    auto base = [&](QLatin1String suffix) { return path.left(path.size() - suffix.size()); };
    if (path.endsWith(QLatin1String(".index"))) {
        const QString stem = base(QLatin1String(".index"));
        const QString plain = stem + QLatin1String(".dict");
        const QString compressed = stem + QLatin1String(".dict.dz");
        // The compressed file is preferred. The plain .dict is taken only when it exists and the
        // .dict.dz does not, so when neither exists the .dict.dz name is the one reported missing.
        return {path,
                !QFileInfo::exists(compressed) && QFileInfo::exists(plain) ? plain : compressed};
    }
    if (path.endsWith(QLatin1String(".dict.dz")))
        return {base(QLatin1String(".dict.dz")) + QLatin1String(".index"), path};
    if (path.endsWith(QLatin1String(".dict")))
        return {base(QLatin1String(".dict")) + QLatin1String(".index"), path};
    // Any other name is taken as the index itself, with the name plus ".dict.dz" as its data file.
    return {path, path + QLatin1String(".dict.dz")};
}

std::vector<Entry> read(const Files& files,
                        const std::function<void(qint64 done, qint64 total)>& progress)
{
    // The index is checked before the data file is even opened: a file that is no index at all
    // is then reported as such, and not as a problem of the data file beside it.
    struct IndexLine {
        qint64 number;
        // Points into the index buffer, which stays alive until read() returns.
        QByteArrayView headword;
        quint64 offset;
        quint64 length;
    };
    // whose is empty because the index has no file it must stand beside.
    const QByteArray index = readWhole(files.index, QString());
    std::vector<IndexLine> lines;
    qint64 lineNumber = 0;
    for (qsizetype start = 0; start < index.size();) {
        qsizetype end = index.indexOf('\n', start);
        if (end < 0)
            end = index.size();
        QByteArrayView line(index.constData() + start, end - start);
        // Moves past the newline; a last line without one ends at the buffer end, which stops the
        // loop.
        start = end + 1;
        ++lineNumber;
        if (line.endsWith('\r'))
            line.chop(1);
        // dictd keeps information about the dictionary itself under headwords starting
        // "00database" or "00-database". Those lines are not words and are skipped, like empty
        // ones.
        if (line.isEmpty() || line.startsWith("00database") || line.startsWith("00-database"))
            continue;
        auto fail = [&](const QString& message) { failAt(files.index, lineNumber, message); };
        QList<QByteArrayView> fields;
        qsizetype from = 0;
        // Splits on every tab, so "a\tb\tc" gives three fields and a tab inside a headword gives
        // four, which is refused below.
        for (qsizetype tab; (tab = line.indexOf('\t', from)) >= 0; from = tab + 1)
            fields.append(line.sliced(from, tab - from));
        fields.append(line.sliced(from));
        if (fields.size() != 3) {
            fail(QCoreApplication::translate(
                     "FreeDictReader",
                     "expected a headword, an offset and a length separated by tabs, "
                     "found %1 field(s); is this a dictd .index file?")
                     .arg(fields.size()));
        }
        if (!decodeUtf8(fields[0]))
            fail(QCoreApplication::translate("FreeDictReader", "the headword is not valid UTF-8"));
        const std::optional<quint64> offset = decodeNumber(fields[1]);
        if (!offset) {
            fail(QCoreApplication::translate("FreeDictReader",
                                             "offset \"%1\" is not a dictd base64 number")
                     .arg(QString::fromLatin1(fields[1])));
        }
        const std::optional<quint64> length = decodeNumber(fields[2]);
        if (!length) {
            fail(QCoreApplication::translate("FreeDictReader",
                                             "length \"%1\" is not a dictd base64 number")
                     .arg(QString::fromLatin1(fields[2])));
        }
        // The line is kept only after every check has passed, since fail() throws.
        lines.push_back(IndexLine{lineNumber, fields[0], *offset, *length});
    }
    if (lines.empty())
        throw VocabError(files.index, QCoreApplication::translate("FreeDictReader",
                                                                  "holds no dictionary entries"));

    // The user may have named either file; the other is then the one reported missing.
    const QByteArray stored = readWhole(files.data, files.index);
    // A .dz name promises compression. Content under any other name that lacks the gzip magic is
    // used as plain text, and content that has it is unzipped whatever its name.
    if (!isGzip(stored) && files.data.endsWith(QLatin1String(".dz")))
        throw VocabError(
            files.data, QCoreApplication::translate("FreeDictReader", "not a gzip (dictzip) file"));
    const QByteArray data = isGzip(stored) ? gunzip(stored, files.data) : stored;
    // Offsets and lengths count bytes of the uncompressed text.
    const quint64 size = quint64(data.size());

    std::vector<Entry> entries;
    entries.reserve(lines.size());
    const qint64 total = qint64(lines.size());
    for (const IndexLine& line : lines) {
        auto fail = [&](const QString& message) { failAt(files.index, line.number, message); };
        // Written so that nothing overflows: offset is checked against size first, then length
        // against the room left. With size 100, offset 90 and length 20, the check 20 > 10 fails.
        if (line.offset > size || line.length > size - line.offset) {
            fail(QCoreApplication::translate(
                     "FreeDictReader",
                     "entry %1 at offset %2 with length %3 lies outside %4 (%5 bytes)")
                     .arg(quoted(line.headword), QString::number(line.offset),
                          QString::number(line.length), files.data, QString::number(size)));
        }
        const std::optional<QString> text =
            decodeUtf8(QByteArrayView(data.constData() + line.offset, qsizetype(line.length)));
        if (!text)
            fail(QCoreApplication::translate("FreeDictReader",
                                             "the text of entry %1 is not valid UTF-8")
                     .arg(quoted(line.headword)));
        Entry entry = parseEntry(*text);
        // An empty headword also covers an entry text that is blank or holds only line breaks.
        if (entry.headword.isEmpty())
            fail(QCoreApplication::translate("FreeDictReader", "entry %1 has no headword")
                     .arg(quoted(line.headword)));
        entries.push_back(std::move(entry));
        // Reported every 1024 entries, and once more after the loop so that done reaches total
        // when the count is not a multiple of 1024.
        if (progress && entries.size() % 1024 == 0)
            progress(qint64(entries.size()), total);
    }
    if (progress)
        progress(total, total);
    return entries;
}

} // namespace FreeDict
