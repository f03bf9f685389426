#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The two HTML documents about the dictionary, built line by line as 8-bit (UTF-8) text, each
// line followed by CR LF: the statistics page and the listing of every word. Nothing here shows
// or stores them, so that a document can be compared whole.
namespace ReportDocuments
{

inline constexpr int LevelCount = 10;
// Background of each level's row on the statistics page, indexed by level.
extern const std::array<const char*, LevelCount> LevelColors;

// Every character of every line as a numeric character reference, the lines joined by
// ", " (see the .cpp for the exact rule). Translations and transcriptions go through it.
QByteArray EncodeText(const QString& text);
// The text with &, <, > and " written as entities, so that a word such as "a & b" or
// "<img ...>" stays text. Everything else passes as it is.
QByteArray escapeMarkup(const QString& text);
// The maker's copyright line and a link to the home page, closing both documents.
QByteArray footerLine();

struct Statistics {
    // Words at each level 0..9.
    std::array<qint32, LevelCount> levelCounts{};
    // All words, whatever their level.
    qint32 total = 0;
    // The dictionary file as the settings name it.
    QString dataFile;
    QString lastFilledWord;
};

QByteArray statisticsDocument(const Statistics& statistics);

// The listing, record by record in word order: a heading above each group of words that share
// their first character, the rows of a group alternately white and grey.
class ListingDocument
{
public:
    // Starts with the head lines.
    ListingDocument();

    void addRecord(const QString& english, const QString& transcription, const QString& bulgarian);
    int recordCount() const { return m_records; }
    // Adds the closing lines; nothing may be added afterwards.
    void finish();

    const QByteArray& text() const { return m_text; }
    // Where each run of recordsPerBlock records starts in text(): the first record's line, or
    // its group's heading. Empty for a listing without records.
    const std::vector<qsizetype>& blockStarts() const { return m_blockStarts; }
    // Where the closing lines start; text().size() until finish().
    qsizetype closingStart() const { return m_closingStart; }

    static constexpr int recordsPerBlock = 100;

private:
    friend class Report;

    // One line of the given parts.
    void line(std::initializer_list<QByteArrayView> parts);

    QByteArray m_text;
    QByteArray m_group;
    bool m_grouped = false;
    // Row number within the group, from 1.
    int m_row = 0;
    int m_records = 0;
    std::vector<qsizetype> m_blockStarts;
    qsizetype m_closingStart = -1;
};

// The finished listing as the view reads it: the same text with every block of records wrapped
// in a div that the engine lays out only when it scrolls into view. A long listing would
// otherwise take the engine minutes and gigabytes to lay out at once. Above pagedAbove records
// even parsing it all would, so the view gets it in pages of recordsPerPage records instead:
// each page the head lines, a bar of links to the other pages above and below its records, and
// on the last page the closing lines. Read-only; reading does not copy the listing.
class BlockedListing : public QIODevice
{
    Q_OBJECT

public:
    // page counts from 0; a listing of one page is shown whole, without the bar.
    explicit BlockedListing(const ListingDocument& listing, int page = 0,
                            QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    static constexpr int pagedAbove = 100000;
    static constexpr int recordsPerPage = 20000;
    static int pageCount(const ListingDocument& listing);
    // The page a link of the bar names by the query of its address ("page=N", N from 1), or
    // -1 when the query names none of the listing's pages. The empty query is the first page.
    static int pageOfQuery(const QString& query, int pageCount);
    // The bar of links for page (from 0) of pageCount.
    static QByteArray pageBar(int page, int pageCount);

    static const QByteArray BlockOpening;
    static const QByteArray BlockClosing;
    // Ends a page other than the last, which ends with the listing's closing lines.
    static const QByteArray PageClosing;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The output is the listing's text cut into pieces, with inserted lines between them.
    struct Piece {
        qint64 outputStart;
        // Either a slice of the listing...
        qsizetype sourceStart;
        qsizetype length;
        // ...or one of the inserted lines, when not null.
        const QByteArray* inserted;
    };
    void slice(qsizetype from, qsizetype to);
    void insert(const QByteArray& lines);

    QByteArray m_text;
    QByteArray m_pageBar;
    std::vector<Piece> m_pieces;
    qint64 m_size = 0;
};

// A finished document as the information window takes it: the statistics page, or the listing
// with the places of its blocks, which the window needs to show it in parts. The window runs in
// a process of its own, so the report travels through a pipe: writeTo() and readFrom().
// The report program's command line option that names the editor's window (an X11 window id in
// decimal), over which the report's window stands.
inline constexpr char TransientForOption[] = "--transient-for";
// The line the report program writes to its standard output when its window has closed.
inline constexpr char WindowClosedLine[] = "window closed\n";

// What Report::readFrom() throws for what is not a report. what() says it in the language
// installed when it was thrown; text() in the language translate gives, for the report program,
// which reads the report before its application object (and its translation) exists.
class UnreadableReport : public std::runtime_error
{
public:
    // why: a text of the context "ReportDocuments", in English.
    explicit UnreadableReport(const char* why);
    std::string text(std::string (*translate)(const char* context, const char* text)) const;

private:
    const char* m_why;
};

class Report
{
public:
    explicit Report(const QByteArray& statistics);
    explicit Report(const ListingDocument& listing);

    bool isListing() const { return m_listing.has_value(); }
    // The document as built, as Ctrl+S saves it.
    const QByteArray& text() const;
    // The document as the view reads it for the query of the address it loads: empty at first,
    // "page=N" for a page of a long listing. Null when there is no such part; the caller owns
    // the device.
    QIODevice* open(const QString& query) const;

    // A header (the kind, the listing's block places, the text's size), then the text itself,
    // which QIODevice::write(QByteArray) queues without copying.
    void writeTo(QIODevice& device) const;
    // Reads what writeTo() wrote, waiting for it on a blocking device (a pipe); throws
    // UnreadableReport when the device ends early or holds something else.
    static Report readFrom(QIODevice& device);

private:
    QByteArray m_statistics;
    std::optional<ListingDocument> m_listing;
};

} // namespace ReportDocuments
