/*
 * Builds the program's HTML reports as byte arrays and moves them between processes. EncodeText
 * turns text into numeric character references and escapeMarkup escapes markup; statisticsDocument
 * builds a one-page table, while ListingDocument appends rows record by record, noting where each
 * block of records starts and where the closing lines begin. BlockedListing serves one page of a
 * listing as a read-only device made of pieces that point into byte arrays it holds, without
 * joining them. Report and ListingSender write a report as framed QDataStream headers each
 * followed by text, and Report reads it back by blocking reads or part by part as bytes arrive.
 */
#include "reports/ReportDocuments.h"

#include "maker/MakerInfo.h"
#include "support/TLumoWideStrings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace ReportDocuments
{

// One background per word level, by index; the statistics table also uses the first for its total
// row.
const std::array<const char*, LevelCount> LevelColors = {
    "#FFFFE2", "#FFFFDC", "#FFFFBB", "#FFFFAA", "#FF9D6F",
    "#FF8062", "#FF7060", "#FF605F", "#FF5E5E", "#FF4E4E",
};

namespace
{

// Every line the documents write ends with these two bytes; BlockedListing's fixed strings end
// their lines the same way.
const QByteArray LineEnd = QByteArrayLiteral("\r\n");

// The one code unit that stays a character: the modifier grave accent of the transcriptions,
// which the fonts of old showed only as the plain grave accent.
constexpr char16_t ModifierGrave = 715;

QByteArray joinLines(const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + LineEnd;
    return text;
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// The first character of the word (both halves of a surrogate pair), lower-cased when it is one
// of A to Z. An empty word has the empty group.
QByteArray groupOf(const QString& english)
{
    if (english.isEmpty())
        return {};
    // A character outside the basic plane takes two code units; both go into the group, as toUtf8
    // of a lone half would not give the character.
    const qsizetype length = english.size() > 1 && english[0].isHighSurrogate() ? 2 : 1;
    QByteArray group = english.left(length).toUtf8();
    // Only a one-byte group can be ASCII, so letters of other scripts are kept as they are;
    // "Apple" and "apple" both give "a".
    if (group.size() == 1 && group[0] >= 'A' && group[0] <= 'Z')
        group[0] = char(group[0] - 'A' + 'a');
    return group;
}

QByteArray headingOf(QByteArray group)
{
    // Undoes groupOf's lower-casing for the heading shown: group "a" is headed "A".
    if (group.size() == 1 && group[0] >= 'a' && group[0] <= 'z')
        group[0] = char(group[0] - 'a' + 'A');
    return group;
}

} // namespace

QByteArray EncodeText(const QString& text)
{
    QByteArray encoded;
    if (text.isEmpty())
        return encoded;
    // Enough for every code unit as a five-digit reference (a pair of them as one of seven
    // digits), and written through a pointer: a listing holds millions of these, and an append()
    // per piece is what would cost.
    encoded.resize(text.size() * 8);
    char* out = encoded.data();
    TLumoWideStrings lines;
    lines.SetText(text);
    // The lines come out joined by ", "; an empty line is skipped, with its separator.
    for (int index = 0; index < lines.Count(); ++index) {
        const QString line = lines.Get(index);
        if (line.isEmpty())
            continue;
        for (qsizetype at = 0; at < line.size(); ++at) {
            const char16_t unit = line[at].unicode();
            // This one character is written as the ASCII grave accent, not as a reference.
            if (unit == ModifierGrave) {
                *out++ = '`';
                continue;
            }
            // One reference per character: a reference to half of a surrogate pair is no
            // character, and browsers show each as a replacement mark.
            char32_t character = unit;
            // A high surrogate followed by a low one becomes a single reference to the whole code
            // point, e.g. U+1F600 as &#128512;; a half without its partner becomes U+FFFD.
            if (QChar::isHighSurrogate(unit) && at + 1 < line.size() &&
                line[at + 1].isLowSurrogate())
                character = QChar::surrogateToUcs4(unit, line[++at].unicode());
            else if (QChar::isSurrogate(unit))
                character = QChar::ReplacementCharacter;
            *out++ = '&';
            *out++ = '#';
            // Seven bytes hold the largest code point, 1114111.
            out = std::to_chars(out, out + 7, quint32(character)).ptr;
            *out++ = ';';
        }
        // Nothing follows the last line.
        if (index < lines.Count() - 1) {
            *out++ = ',';
            *out++ = ' ';
        }
    }
    // Cuts off what the oversized buffer did not use.
    encoded.truncate(out - encoded.constData());
    return encoded;
}

QByteArray escapeMarkup(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // Most words hold none of the four.
    if (std::none_of(utf8.begin(), utf8.end(),
                     [](char c) { return c == '&' || c == '<' || c == '>' || c == '"'; }))
        return utf8;
    QByteArray escaped;
    // Six bytes per input byte covers the longest escape, &quot;.
    escaped.reserve(utf8.size() * 6);
    for (const char c : utf8) {
        switch (c) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

namespace
{

// One of our words in a document, in the interface language, as the document's UTF-8 markup.
QByteArray documentWord(const char* text)
{
    // The translation is escaped too, so a translated word holding & or < stays text.
    return escapeMarkup(QCoreApplication::translate("ReportDocuments", text));
}

QByteArray titleLine()
{
    return "<title>" + documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Report")) + "</title>";
}

} // namespace

QByteArray footerLine()
{
    const QByteArray homePage(Maker::HomePage);
    // The host is the home page up to its first '/', or all of it when there is none: a home page
    // of the form host/path links with the label host.
    const QByteArray host =
        homePage.left(homePage.indexOf('/') < 0 ? homePage.size() : homePage.indexOf('/'));
    return QByteArrayLiteral("<div align=\"right\"><font size=\"2\"><b>") + Maker::CopyrightLine +
           "</b><br><a href=\"http://" + homePage + "\" target=\"_self\">" + host +
           "</a></font></div>";
}

QByteArray statisticsDocument(const Statistics& statistics)
{
    // The first data row shows the total against the range label in the first colour; one row per
    // level follows.
    const QByteArray zeroColor(LevelColors[0]);
    QList<QByteArray> lines = {
        "<html>",
        "<head>",
        titleLine(),
        "</head>",
        "<body scroll=auto bgcolor=\"#E9E9E9\">",
        "<p align=\"center\"><b>Lumo Vocabulary 2006</b></p>",
        "<table align=\"center\" border=\"0\" cellspacing=\"1\" bgcolor=\"black\">",
        "<tr><th bgcolor=\"#FF5050\"><font size=\"2\">" +
            documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Word Level")) + "</font></th>",
        "<th bgcolor=\"#FF5050\"><font size=\"2\">" +
            documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Count")) + "</font></th></tr>",
        "<tr>",
        "<td align=\"right\" bgcolor=\"" + zeroColor + "\"><font size=\"2\">",
        "<b>0 - 9</b>&nbsp;</font></td>",
        "<td valign=\"middle\" align=\"left\" bgcolor=\"" + zeroColor +
            "\">&nbsp;<font size=\"2\"><b>" + number(statistics.total) + "</b>",
        "</font></td></tr>",
    };
    for (int level = 0; level < LevelCount; ++level) {
        const QByteArray color(LevelColors[level]);
        lines.append("<tr><td valign=\"middle\" align=\"right\" bgcolor=\"" + color +
                     "\"><font size=\"2\">" + number(level) +
                     "</font>&nbsp;</td><td valign=\"middle\" align=\"left\" bgcolor=\"" + color +
                     "\">&nbsp;<font size=\"2\">" + number(statistics.levelCounts[level]) +
                     "</font></td></tr>");
    }
    // The file name and the last word come from outside, so they are escaped.
    lines += {
        "</table>",
        "<p><font size=\"2\"><b>" +
            documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "DataBase File")) + "</b> " +
            escapeMarkup(statistics.dataFile) + "</font></p>",
        "<p><font size=\"2\"><b>" +
            documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Last filled word")) +
            " <font color=\"red\">" + escapeMarkup(statistics.lastFilledWord) +
            "</font></b></font></p>",
        "<hr>",
        footerLine(),
        "</body>",
        "</html>",
    };
    return joinLines(lines);
}

ListingDocument::ListingDocument()
{
    // The listing starts with its head only; records and the closing follow through addRecord()
    // and finish().
    m_text = joinLines({
        "<html>",
        "<head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=win-1251\">",
        titleLine(),
        "</head>",
        "<body scroll=auto bgcolor=\"#CCCCCC\">",
    });
}

void ListingDocument::line(std::initializer_list<QByteArrayView> parts)
{
    // The length of the whole line is summed first, so the text grows at most once per line.
    qsizetype length = LineEnd.size();
    for (const QByteArrayView part : parts)
        length += part.size();
    // Grown here, by doubling: reserve() lets the allocator move the text's pages, where an
    // append() that has to grow the text copies all of it to a new block, which on a long
    // listing costs seconds and holds the text twice at the peak.
    if (m_text.capacity() - m_text.size() < length)
        m_text.reserve(std::max(2 * m_text.capacity(), m_text.size() + length));
    for (const QByteArrayView part : parts)
        m_text.append(part);
    m_text.append(LineEnd);
}

void ListingDocument::addRecord(const QString& english, const QString& transcription,
                                const QString& bulgarian)
{
    // A block opens at every recordsPerBlock-th record, the first included (records 0, N, 2N and
    // so on for N a block), at size() as it stands before the record is written.
    if (m_records % recordsPerBlock == 0)
        m_blockStarts.push_back(size());
    ++m_records;
    const QByteArray group = groupOf(english);
    // A heading goes before the first record and whenever the group changes; the row counter
    // restarts, so the first row under each heading is white and rows then alternate with grey.
    if (!m_grouped || group != m_group) {
        m_grouped = true;
        m_group = group;
        line({"<h2><b><font color = \"red\">", headingOf(group), "</font></b></h2>"});
        m_row = 1;
    } else {
        ++m_row;
    }
    const QByteArrayView color = m_row % 2 == 1 ? "white" : "#EEEEEE";
    line({"<table width=\"100%\" cellspacing=\"0\">"});
    line({"<tr>"});
    line({"<td width=\"200\" bgcolor=\"", color, "\" valign=\"top\"><font size = \"3\"><b>"});
    line({escapeMarkup(english)});
    line({"</b></font></td>"});
    line({"<td width=\"150\" bgcolor=\"", color,
          "\" valign=\"top\"><b><font size = \"2\" face = \"Lucida Sans Unicode\" color = "
          "\"#800000\">"});
    if (!transcription.isEmpty())
        line({"[", EncodeText(transcription + QLatin1Char(']'))});
    line({"</font></b></td>"});
    line({"<td align=\"left\" bgcolor=\"", color, "\" valign=\"top\"><font size = \"3\">"});
    line({EncodeText(bulgarian)});
    line({"</font></td>"});
    line({"</tr>"});
    line({"</table>"});
}

QByteArray ListingDocument::takeText()
{
    // Hands over the text built so far and starts anew; m_taken counts the bytes handed over.
    m_taken += m_text.size();
    return std::exchange(m_text, QByteArray());
}

void ListingDocument::finish()
{
    // Marks where the closing lines begin, so pages other than the last can leave them out.
    m_closingStart = size();
    line({"<hr>"});
    line({footerLine()});
    line({"</body>"});
    line({"</html>"});
}

const QByteArray BlockedListing::BlockOpening = QByteArrayLiteral(
    "<div style=\"content-visibility:auto;contain-intrinsic-size:auto 3000px\">\r\n");
const QByteArray BlockedListing::BlockClosing = QByteArrayLiteral("</div>\r\n");

const QByteArray BlockedListing::PageClosing = QByteArrayLiteral("</body>\r\n</html>\r\n");

int BlockedListing::pageCount(const ListingDocument& listing)
{
    // An unfinished listing is judged by the records it expects, so its page count does not change
    // while it grows. With R records a page, 2.5R records give (2.5R + R - 1) / R, that is 3
    // pages.
    const int records = listing.isFinished() ? listing.recordCount() : listing.expectedRecords();
    if (records <= pagedAbove)
        return 1;
    return (records + recordsPerPage - 1) / recordsPerPage;
}

bool BlockedListing::isWhole(const ListingDocument& listing, int page)
{
    if (listing.isFinished())
        return true;
    // Page p of an unfinished listing can be served once every record it shows exists, (p + 1) *
    // recordsPerPage of them; a listing of a single page is whole only when finished.
    return pageCount(listing) > 1 && listing.recordCount() >= (page + 1) * recordsPerPage;
}

int BlockedListing::pageOfQuery(const QString& query, int pageCount)
{
    // An empty query asks for the first page; "page=3" gives index 2; anything else, or a page
    // outside 1 to pageCount, gives -1.
    if (query.isEmpty())
        return 0;
    if (!query.startsWith(QLatin1String("page=")))
        return -1;
    bool number = false;
    const int page = query.mid(5).toInt(&number);
    return number && page >= 1 && page <= pageCount ? page - 1 : -1;
}

QByteArray BlockedListing::pageBar(int page, int pageCount)
{
    // Navy rather than the links' blue, so the bar reads as the window's own and not as a part
    // of the document.
    const auto link = [&](const QByteArray& label, int to) {
        // The current page and pages out of range are plain labels, so on the first page First and
        // Previous are not links.
        if (to == page || to < 0 || to >= pageCount)
            return label;
        return "<a href=\"?page=" + QByteArray::number(to + 1) + "\" style=\"color:navy\">" +
               label + "</a>";
    };
    // The translated text keeps %1 and %2, replaced here by the 1-based page and the page count.
    const QByteArray pageOf = documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Page %1 of %2"))
                                  .replace("%1", QByteArray::number(page + 1))
                                  .replace("%2", QByteArray::number(pageCount));
    return "<p style=\"background:#DDDDDD;padding:4px\">" +
           link(documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "First")), 0) + " | " +
           link(documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Previous")), page - 1) + " | " +
           pageOf + " | " +
           link(documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Next")), page + 1) + " | " +
           link(documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "Last")), pageCount - 1) +
           "</p>\r\n";
}

QByteArray BlockedListing::pageInProgress()
{
    return joinLines({
        "<html>",
        "<head>",
        titleLine(),
        "</head>",
        "<body bgcolor=\"#CCCCCC\">",
        "<p>" +
            documentWord(QT_TRANSLATE_NOOP("ReportDocuments", "This page is still being built.")) +
            "</p>",
        "</body>",
        "</html>",
    });
}

BlockedListing::BlockedListing(const ListingDocument& listing, int page, QObject* parent)
    : QIODevice(parent)
{
    // The page is a list of pieces: head, page bar, each block of the page wrapped in a div, the
    // bar again, then the listing's own closing on the last page or PageClosing elsewhere.
    const QByteArray& text = listing.text();
    const std::vector<qsizetype>& starts = listing.blockStarts();
    const qsizetype closing = listing.closingStart();
    const int pages = pageCount(listing);
    static_assert(recordsPerPage % ListingDocument::recordsPerBlock == 0);
    constexpr std::size_t blocksPerPage = recordsPerPage / ListingDocument::recordsPerBlock;
    // Page p covers blocks from p * blocksPerPage up to the next page's first, cut at the blocks
    // that exist; an unpaged listing takes all of them.
    const std::size_t first = pages > 1 ? page * blocksPerPage : 0;
    const std::size_t end =
        pages > 1 ? std::min(first + blocksPerPage, starts.size()) : starts.size();
    // Only the page reaching the last block of a finished listing carries the listing's closing
    // and footer.
    const bool last = listing.isFinished() && end == starts.size();
    // The head is all before the first block, or before the closing when there is no block.
    const qsizetype headEnd = starts.empty() ? closing : starts.front();
    const qsizetype bodyStart = first < starts.size() ? starts[first] : headEnd;
    const qsizetype bodyEnd = last ? text.size() : end < starts.size() ? starts[end] : closing;

    m_head = text.first(headEnd);
    if (listing.isFinished()) {
        // Shared: the text no longer grows.
        m_body = text;
    } else {
        // An unfinished listing's page keeps a copy of its own range only; m_bodyStart shifts
        // slice() offsets into that copy.
        m_body = text.sliced(bodyStart, bodyEnd - bodyStart);
        m_bodyStart = bodyStart;
    }
    insert(m_head);
    if (pages > 1) {
        m_pageBar = pageBar(page, pages);
        insert(m_pageBar);
    }
    for (std::size_t block = first; block < end; ++block) {
        insert(BlockOpening);
        // The last block ends where the closing begins.
        slice(starts[block], block + 1 < starts.size() ? starts[block + 1] : closing);
        insert(BlockClosing);
    }
    if (pages > 1)
        insert(m_pageBar);
    if (last)
        slice(closing, text.size());
    else
        insert(PageClosing);
    open(QIODevice::ReadOnly);
}

void BlockedListing::slice(qsizetype from, qsizetype to)
{
    // Each piece records where it starts in the output, the array it comes from and its range
    // there, so readData can find it by position.
    m_pieces.push_back({m_size, &m_body, from - m_bodyStart, to - from});
    m_size += to - from;
}

void BlockedListing::insert(const QByteArray& lines)
{
    // The array is referenced, not copied: it has to live as long as the device, as the members
    // and static strings passed here do.
    m_pieces.push_back({m_size, &lines, 0, lines.size()});
    m_size += lines.size();
}

qint64 BlockedListing::readData(char* data, qint64 maxSize)
{
    qint64 position = pos();
    // The last piece that starts at or before the position.
    auto piece =
        std::upper_bound(m_pieces.begin(), m_pieces.end(), position,
                         [](qint64 value, const Piece& p) { return value < p.outputStart; });
    // Happens only with no pieces, since the first piece starts at 0.
    if (piece == m_pieces.begin())
        return -1;
    --piece;
    qint64 read = 0;
    for (; piece != m_pieces.end() && read < maxSize; ++piece) {
        const qint64 offset = position - piece->outputStart;
        const qint64 count = std::min<qint64>(piece->length - offset, maxSize - read);
        // At the end of the data the last piece has nothing left, and 0 is returned.
        if (count <= 0)
            continue;
        std::copy_n(piece->source->constData() + piece->sourceStart + offset, count, data + read);
        read += count;
        position += count;
    }
    return read;
}

namespace
{

// Marks the stream as a report of this layout, so that anything else on the pipe is refused
// rather than read as sizes.
constexpr quint32 ReportMagic = 0x4c524570; // "LREp"
// The kinds that may follow the magic in a report's header.
constexpr qint32 StatisticsKind = 1;
constexpr qint32 ListingKind = 2;

// Kept as the source text, so that text() can translate it with another function.
const char* const UnreadableText =
    QT_TRANSLATE_NOOP("ReportDocuments", "The report could not be read: %1.");

// Every reading failure ends here, with a reason marked for translation.
[[noreturn]] void notAReport(const char* why)
{
    throw UnreadableReport(why);
}

// A larger header size is taken for a damaged stream rather than allocated.
constexpr quint32 LargestHeader = 64 * 1024 * 1024;

// Blocks until size bytes have come; a read error or a device with nothing more to give ends in
// UnreadableReport.
QByteArray readExactly(QIODevice& device, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qint64 got = 0;
    while (got < size) {
        const qint64 read = device.read(bytes.data() + got, size - got);
        if (read > 0)
            got += read;
        else if (read < 0 || !device.waitForReadyRead(-1))
            notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "it ends early"));
    }
    return bytes;
}

} // namespace

// Keeps the reason as its source text, so the message can be rebuilt in another language.
UnreadableReport::UnreadableReport(const char* why)
    : std::runtime_error(QCoreApplication::translate("ReportDocuments", UnreadableText)
                             .arg(QCoreApplication::translate("ReportDocuments", why))
                             .toStdString()),
      m_why(why)
{
}

// translate gets the context and the source text; its result is read, and the message returned, in
// the local 8-bit encoding.
std::string UnreadableReport::text(std::string (*translate)(const char*, const char*)) const
{
    return QString::fromLocal8Bit(translate("ReportDocuments", UnreadableText))
        .arg(QString::fromLocal8Bit(translate("ReportDocuments", m_why)))
        .toLocal8Bit()
        .toStdString();
}

Report::Report(const QByteArray& statistics) : m_statistics(statistics) {}

Report::Report(const ListingDocument& listing) : m_listing(listing) {}

const QByteArray& Report::text() const
{
    // A listing's text is what has been built or received so far.
    return m_listing ? m_listing->text() : m_statistics;
}

int Report::pageCount() const
{
    return m_listing ? BlockedListing::pageCount(*m_listing) : 1;
}

bool Report::isWhole(const QString& query) const
{
    if (!m_listing)
        return true;
    // A query naming no valid page counts as whole, so open() can refuse it at once rather than
    // wait.
    const int page = BlockedListing::pageOfQuery(query, pageCount());
    return page < 0 || BlockedListing::isWhole(*m_listing, page);
}

QIODevice* Report::open(const QString& query) const
{
    // Returns a new device, given no parent here, or null for a query that names no page; a
    // listing page not yet whole gets the page saying it is still being built.
    if (m_listing) {
        const int page = BlockedListing::pageOfQuery(query, pageCount());
        if (page < 0)
            return nullptr;
        if (BlockedListing::isWhole(*m_listing, page))
            return new BlockedListing(*m_listing, page);
    } else if (!query.isEmpty()) {
        // The statistics page has no parts to ask for.
        return nullptr;
    }
    auto* buffer = new QBuffer;
    buffer->setData(m_listing ? BlockedListing::pageInProgress() : m_statistics);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

namespace
{

// Magic and kind, then the expected records as 32 bits for a listing or the text size as 64 bits
// for statistics.
QByteArray headerOf(qint32 kind, qint64 sizeOrRecords, bool listing)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << ReportMagic << kind;
    if (listing)
        out << qint32(sizeOrRecords);
    else
        out << sizeOrRecords;
    return header;
}

void writeFramed(QIODevice& device, const QByteArray& header)
{
    // QDataStream writes a byte array as its 32-bit size and then its bytes, which readFramed()
    // and receive() take apart.
    QDataStream framed(&device);
    framed << header;
}

// The header's own size first, as QDataStream writes a byte array, so that it can be read whole
// before it is parsed.
QByteArray readFramed(QIODevice& device)
{
    QDataStream sizeStream(readExactly(device, sizeof(quint32)));
    quint32 headerSize = 0;
    sizeStream >> headerSize;
    if (headerSize > LargestHeader)
        notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "its header is too large"));
    return readExactly(device, headerSize);
}

} // namespace

void Report::writePart(QIODevice& device, const PartHeader& part, const QByteArray& text)
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // A part's header holds the records, the text size, the block count, each block start, the
    // last and stopped flags and the closing start; the text follows unframed.
    out << part.records << qint64(text.size()) << quint64(part.blockStarts.size());
    for (const qsizetype start : part.blockStarts)
        out << qint64(start);
    out << qint8(part.last) << qint8(part.stopped) << qint64(part.closingStart);
    writeFramed(device, header);
    device.write(text);
}

void Report::writeTo(QIODevice& device) const
{
    if (!m_listing) {
        writeFramed(device, headerOf(StatisticsKind, m_statistics.size(), false));
        device.write(m_statistics);
        return;
    }
    // The whole listing goes as a single part after the opening header.
    writeFramed(device, headerOf(ListingKind, m_listing->recordCount(), true));
    PartHeader part;
    part.records = m_listing->recordCount();
    part.blockStarts = m_listing->blockStarts();
    part.last = m_listing->isFinished();
    part.stopped = m_stopped;
    // -1 stands for no closing, which readPartHeader requires of every part but the last.
    part.closingStart = part.last ? m_listing->closingStart() : -1;
    writePart(device, part, m_listing->text());
}

Report Report::readStart(QIODevice& device)
{
    // Reads only the opening header: statistics arrive whole, while a listing starts empty with
    // its expected count, to be filled by addPart().
    QDataStream in(readFramed(device));
    quint32 magic = 0;
    qint32 kind = 0;
    in >> magic >> kind;
    if (in.status() != QDataStream::Ok || magic != ReportMagic ||
        (kind != StatisticsKind && kind != ListingKind))
        notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "it is not a report"));
    if (kind == StatisticsKind) {
        qint64 textSize = -1;
        in >> textSize;
        if (in.status() != QDataStream::Ok || textSize < 0)
            notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "it is not a report"));
        return Report(readExactly(device, textSize));
    }
    qint32 expected = -1;
    in >> expected;
    if (in.status() != QDataStream::Ok || expected < 0)
        notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "its listing header is damaged"));
    Report report{ListingDocument()};
    // The constructor's head is dropped, as the received text carries the sender's own head.
    report.m_listing->m_text.clear();
    report.m_listing->m_expected = expected;
    return report;
}

Report Report::readFrom(QIODevice& device)
{
    Report report = readStart(device);
    // Reads part after part, each a framed header and then its text, until isComplete().
    while (!report.isComplete()) {
        const PartHeader part = report.readPartHeader(readFramed(device));
        report.addPart(part, readExactly(device, part.textSize));
    }
    return report;
}

void Report::receive(QByteArrayView bytes)
{
    // Bytes are gathered in m_pending; a part header, once whole, is kept in m_part until its text
    // has come too, so it is never parsed twice.
    m_pending.append(bytes);
    for (;;) {
        if (!m_part) {
            if (m_pending.size() < qsizetype(sizeof(quint32)))
                return;
            QDataStream sizeStream(m_pending.first(sizeof(quint32)));
            quint32 headerSize = 0;
            sizeStream >> headerSize;
            if (headerSize > LargestHeader)
                notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "its header is too large"));
            if (m_pending.size() < qsizetype(sizeof(quint32) + headerSize))
                return;
            m_part = readPartHeader(m_pending.sliced(sizeof(quint32), headerSize));
            m_pending.remove(0, sizeof(quint32) + headerSize);
        }
        if (m_pending.size() < m_part->textSize)
            return;
        // Several parts in one call are all taken; leftover bytes wait for the next call.
        addPart(*m_part, QByteArrayView(m_pending).first(m_part->textSize));
        m_pending.remove(0, m_part->textSize);
        m_part.reset();
        if (isComplete())
            return;
    }
}

Report::PartHeader Report::readPartHeader(const QByteArray& bytes) const
{
    if (!m_listing || m_listing->isFinished())
        notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "it is not a report"));
    QDataStream in(bytes);
    PartHeader part;
    quint64 blocks = 0;
    in >> part.records >> part.textSize >> blocks;
    // Every offset is checked against the listing so far: from is where this part's text will
    // start.
    const qint64 from = m_listing->size();
    for (quint64 block = 0; block < blocks && in.status() == QDataStream::Ok; ++block) {
        qint64 start = -1;
        in >> start;
        // Each block starts after the one before, within the part.
        const qsizetype before =
            part.blockStarts.empty()
                ? (m_listing->blockStarts().empty() ? from - 1 : m_listing->blockStarts().back())
                : part.blockStarts.back();
        if (start < from || start > from + part.textSize || start <= before)
            notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "its blocks are out of order"));
        part.blockStarts.push_back(start);
    }
    qint8 last = 0;
    qint8 stopped = 0;
    in >> last >> stopped >> part.closingStart;
    // Records may not go back, both flags must be 0 or 1, and the closing start must lie within
    // the last part's text, or be -1 in any other part.
    if (in.status() != QDataStream::Ok || part.textSize < 0 ||
        part.records < m_listing->recordCount() || (last != 0 && last != 1) ||
        (stopped != 0 && stopped != 1) ||
        (last ? part.closingStart < from || part.closingStart > from + part.textSize
              : part.closingStart != -1))
        notAReport(QT_TRANSLATE_NOOP("ReportDocuments", "its listing header is damaged"));
    part.last = last;
    part.stopped = stopped;
    return part;
}

void Report::addPart(const PartHeader& part, QByteArrayView text)
{
    // Relies on readPartHeader() having checked part against this listing.
    ListingDocument& listing = *m_listing;
    // Grown by doubling, as the listing grows while it is built.
    if (listing.m_text.capacity() - listing.m_text.size() < text.size())
        listing.m_text.reserve(
            std::max(2 * listing.m_text.capacity(), listing.m_text.size() + text.size()));
    listing.m_text.append(text);
    listing.m_records = part.records;
    listing.m_blockStarts.insert(listing.m_blockStarts.end(), part.blockStarts.begin(),
                                 part.blockStarts.end());
    // Only the last part carries the closing start and the stopped flag.
    if (part.last) {
        listing.m_closingStart = part.closingStart;
        m_stopped = part.stopped;
    }
}

ListingSender::ListingSender(QIODevice& device, const ListingDocument& listing) : m_device(device)
{
    // The header promises the expected records, so the receiver can page the listing before it is
    // finished.
    writeFramed(m_device, headerOf(ListingKind, listing.expectedRecords(), true));
}

void ListingSender::send(ListingDocument& listing)
{
    write(listing, false, false);
}

void ListingSender::finish(ListingDocument& listing, bool stopped)
{
    // The closing is added before the last part is written, so its start falls inside that part.
    listing.finish();
    write(listing, true, stopped);
}

void ListingSender::write(ListingDocument& listing, bool last, bool stopped)
{
    Report::PartHeader part;
    part.records = listing.recordCount();
    // Sends only the blocks opened since the last part, with the text taken since then; block
    // starts stay offsets into the whole listing, as readPartHeader() wants them at or after the
    // receiver's size.
    part.blockStarts.assign(listing.blockStarts().begin() + qsizetype(m_sentBlocks),
                            listing.blockStarts().end());
    m_sentBlocks = listing.blockStarts().size();
    part.last = last;
    part.stopped = stopped;
    part.closingStart = last ? listing.closingStart() : -1;
    Report::writePart(m_device, part, listing.takeText());
}

} // namespace ReportDocuments
