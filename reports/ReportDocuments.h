#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <algorithm>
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
//
// The editor hands the listing over while it builds it and keeps only what it has not handed
// over yet (takeText()); the places of the blocks and of the closing lines count from the start
// of the whole document all the same.
class ListingDocument
{
public:
    // Starts with the head lines.
    ListingDocument();

    void addRecord(const QString& english, const QString& transcription, const QString& bulgarian);
    int recordCount() const { return m_records; }
    // Adds the closing lines; nothing may be added afterwards.
    void finish();
    bool isFinished() const { return m_closingStart >= 0; }

    // The text not taken yet: the whole document unless takeText() was called.
    const QByteArray& text() const { return m_text; }
    // Hands over the text not taken yet and forgets it.
    QByteArray takeText();
    // The size of the whole document so far, taken or not.
    qint64 size() const { return m_taken + m_text.size(); }
    // Where each run of recordsPerBlock records starts in the document: the first record's
    // line, or its group's heading. Empty for a listing without records.
    const std::vector<qsizetype>& blockStarts() const { return m_blockStarts; }
    // Where the closing lines start; size() until finish().
    qsizetype closingStart() const { return isFinished() ? m_closingStart : size(); }

    // The number of records the listing will have, as far as it is known before it is built:
    // a listing is paged by it while it is built.
    int expectedRecords() const { return std::max(m_expected, m_records); }
    void setExpectedRecords(int records) { m_expected = records; }

    static constexpr int recordsPerBlock = 100;

private:
    friend class Report;

    // One line of the given parts.
    void line(std::initializer_list<QByteArrayView> parts);

    QByteArray m_text;
    qint64 m_taken = 0;
    QByteArray m_group;
    bool m_grouped = false;
    // Row number within the group, from 1.
    int m_row = 0;
    int m_records = 0;
    int m_expected = 0;
    std::vector<qsizetype> m_blockStarts;
    qsizetype m_closingStart = -1;
};

// The listing as the view reads it: the same text with every block of records wrapped in a div
// that the engine lays out only when it scrolls into view. A long listing would otherwise take
// the engine minutes and gigabytes to lay out at once. Above pagedAbove records even parsing it
// all would, so the view gets it in pages of recordsPerPage records instead: each page the head
// lines, a bar of links to the other pages above and below its records, and on the last page
// the closing lines. Read-only. Reading a finished listing does not copy it; a page of a
// listing still being built is copied, since the listing's text grows meanwhile.
class BlockedListing : public QIODevice
{
    Q_OBJECT

public:
    // page counts from 0 and must be whole (isWhole()); a listing of one page is shown whole,
    // without the bar.
    explicit BlockedListing(const ListingDocument& listing, int page = 0,
                            QObject* parent = nullptr);

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }

    static constexpr int pagedAbove = 100000;
    static constexpr int recordsPerPage = 20000;
    // By the records expected while the listing is built, by those it has once it is finished.
    static int pageCount(const ListingDocument& listing);
    // Whether every record of the page is there: a listing of one page once it is finished.
    static bool isWhole(const ListingDocument& listing, int page);
    // The page a link of the bar names by the query of its address ("page=N", N from 1), or
    // -1 when the query names none of the listing's pages. The empty query is the first page.
    static int pageOfQuery(const QString& query, int pageCount);
    // The bar of links for page (from 0) of pageCount.
    static QByteArray pageBar(int page, int pageCount);
    // What the view shows for a page that is still being built, until it is whole.
    static QByteArray pageInProgress();

    static const QByteArray BlockOpening;
    static const QByteArray BlockClosing;
    // Ends a page other than the last, which ends with the listing's closing lines.
    static const QByteArray PageClosing;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The output is pieces of the listing's text, with inserted lines between them.
    struct Piece {
        qint64 outputStart;
        const QByteArray* source;
        qsizetype sourceStart;
        qsizetype length;
    };
    // The listing's text from..to, as places in the document.
    void slice(qsizetype from, qsizetype to);
    void insert(const QByteArray& lines);

    // The head lines, and the part of the text the page's records are in, which starts at
    // m_bodyStart of the document.
    QByteArray m_head;
    QByteArray m_body;
    qsizetype m_bodyStart = 0;
    QByteArray m_pageBar;
    std::vector<Piece> m_pieces;
    qint64 m_size = 0;
};

// A document as the information window takes it: the statistics page, or the listing with the
// places of its blocks, which the window needs to show it in parts. The window runs in a process
// of its own, so the report travels through a pipe: writeTo() and readFrom(), or, for a listing
// handed over while it is built, ListingSender and receive().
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

// The pipe format: a header (a byte array as QDataStream writes it: the magic, the kind, and for
// the statistics page the text's size, for the listing the records expected), then for the
// statistics page its text, for the listing its parts: each a header (the records so far, the
// size of the part's text, the places of the blocks that start in it, whether it is the last,
// whether the listing was stopped and where its closing lines start) and the part's text.
class Report
{
public:
    explicit Report(const QByteArray& statistics);
    explicit Report(const ListingDocument& listing);

    bool isListing() const { return m_listing.has_value(); }
    // Whether the whole document is there: a listing still being received is not.
    bool isComplete() const { return !m_listing || m_listing->isFinished(); }
    // Whether the editor's Stop ended the listing before its last word.
    bool wasStopped() const { return m_stopped; }
    // The listing's records so far; 0 for the statistics page.
    int recordCount() const { return m_listing ? m_listing->recordCount() : 0; }
    // The document as built, as Ctrl+S saves it; of a listing still being received, what has
    // arrived.
    const QByteArray& text() const;
    // The document as the view reads it for the query of the address it loads: empty at first,
    // "page=N" for a page of a long listing. Null when there is no such part; a page still
    // being received reads as BlockedListing::pageInProgress(). The caller owns the device.
    QIODevice* open(const QString& query) const;
    // Whether open(query) gives the part whole; false for one still being received.
    bool isWhole(const QString& query) const;
    // The number of pages the view reads the listing in; 1 for the statistics page.
    int pageCount() const;

    // The header, then the document, all at once; QIODevice::write(QByteArray) queues the text
    // without copying.
    void writeTo(QIODevice& device) const;
    // Reads what writeTo() or a ListingSender wrote, whole, waiting for it on a blocking device
    // (a pipe); throws UnreadableReport when the device ends early or holds something else.
    static Report readFrom(QIODevice& device);
    // Reads the header of a report, and of the statistics page its text: a listing then comes
    // part by part through receive().
    static Report readStart(QIODevice& device);
    // Takes the next bytes of a listing's parts, as they arrive, adding each part that is there
    // whole; throws UnreadableReport for what is not a part.
    void receive(QByteArrayView bytes);

private:
    friend class ListingSender;
    // What a part's header says of it.
    struct PartHeader {
        qint32 records = 0;
        qint64 textSize = 0;
        std::vector<qsizetype> blockStarts;
        bool last = false;
        bool stopped = false;
        qint64 closingStart = -1;
    };
    static void writePart(QIODevice& device, const PartHeader& part, const QByteArray& text);
    PartHeader readPartHeader(const QByteArray& bytes) const;
    void addPart(const PartHeader& part, QByteArrayView text);

    QByteArray m_statistics;
    std::optional<ListingDocument> m_listing;
    bool m_stopped = false;
    // What has arrived of the part being received, and its header once that is whole.
    QByteArray m_pending;
    std::optional<PartHeader> m_part;
};

// Hands a listing over to the report program while it is built: the header at once, then each
// part as it is sent, the text of which the listing forgets.
class ListingSender
{
public:
    // Writes the header; the listing's expected records page it until it is finished.
    ListingSender(QIODevice& device, const ListingDocument& listing);
    // Writes what was added to the listing since the last part.
    void send(ListingDocument& listing);
    // Finishes the listing and writes the rest of it, the last part; stopped says that the
    // listing ended before its last word.
    void finish(ListingDocument& listing, bool stopped);

private:
    void write(ListingDocument& listing, bool last, bool stopped);

    QIODevice& m_device;
    std::size_t m_sentBlocks = 0;
};

} // namespace ReportDocuments
