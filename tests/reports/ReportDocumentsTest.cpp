/*
 * Tests the report documents by comparing the bytes they produce with markup built here line by
 * line. The statistics page and the word listing are checked whole, and EncodeText is checked on
 * its own. BlockedListing is checked for the blocks and pages it splits a listing into, its page
 * bar and its page queries. Report is checked for how it survives being written and read back,
 * whether whole or in pieces while it is being built, and for the reason it gives when it refuses
 * damaged bytes.
 */
#include "reports/ReportDocuments.h"
#include "maker/MakerInfo.h"
#include "tests/reports/StreamedListing.h"

#include <QBuffer>
#include <QList>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace ReportDocuments;

namespace
{

// Ends every line with CRLF, the last one included, so {"a", "b"} gives "a\r\nb\r\n" and an empty
// list gives an empty array.
QByteArray lines(const QList<QByteArray>& list)
{
    QByteArray text;
    for (const QByteArray& line : list)
        text += line + "\r\n";
    return text;
}

// The maker's lines as the footer shows them; the home page here is a host without a path.
const QByteArray Footer = QByteArrayLiteral("<div align=\"right\"><font size=\"2\"><b>") +
                          Maker::CopyrightLine + "</b><br><a href=\"http://" + Maker::HomePage +
                          "\" target=\"_self\">" + Maker::HomePage + "</a></font></div>";

// One statistics row for a level: the level number right-aligned and its count left-aligned, both
// cells on the same background, so levelRow(2, c, 3) shows 2 and 3 on colour c.
QByteArray levelRow(int level, const char* color, int count)
{
    return "<tr><td valign=\"middle\" align=\"right\" bgcolor=\"" + QByteArray(color) +
           "\"><font size=\"2\">" + QByteArray::number(level) +
           "</font>&nbsp;</td><td valign=\"middle\" align=\"left\" bgcolor=\"" + color +
           "\">&nbsp;<font size=\"2\">" + QByteArray::number(count) + "</font></td></tr>";
}

// The whole expected statistics page. The total goes into the summary row as given and is not
// summed from the counts. The data file and the last word are inserted as they come, so the caller
// passes them already escaped.
QByteArray expectedStatistics(int total, const std::array<int, 10>& counts,
                              const QByteArray& dataFile, const QByteArray& lastWord)
{
    // One background per level, read as colors[level] for levels 0 to 9, so it needs all ten
    // entries.
    static const char* const colors[] = {"#FFFFE2", "#FFFFDC", "#FFFFBB", "#FFFFAA", "#FF9D6F",
                                         "#FF8062", "#FF7060", "#FF605F", "#FF5E5E", "#FF4E4E"};
    QList<QByteArray> list = {
        "<html>",
        "<head>",
        "<title>Report</title>",
        "</head>",
        "<body scroll=auto bgcolor=\"#E9E9E9\">",
        "<p align=\"center\"><b>Lumo Vocabulary 2006</b></p>",
        "<table align=\"center\" border=\"0\" cellspacing=\"1\" bgcolor=\"black\">",
        "<tr><th bgcolor=\"#FF5050\"><font size=\"2\">Word Level</font></th>",
        "<th bgcolor=\"#FF5050\"><font size=\"2\">Count</font></th></tr>",
        "<tr>",
        "<td align=\"right\" bgcolor=\"#FFFFE2\"><font size=\"2\">",
        "<b>0 - 9</b>&nbsp;</font></td>",
        "<td valign=\"middle\" align=\"left\" bgcolor=\"#FFFFE2\">&nbsp;<font size=\"2\"><b>" +
            QByteArray::number(total) + "</b>",
        "</font></td></tr>",
    };
    // The counts array has exactly ten entries, matching the ten levels read here in order.
    for (int level = 0; level < 10; ++level)
        list.append(levelRow(level, colors[level], counts[level]));
    list += {
        "</table>",
        "<p><font size=\"2\"><b>DataBase File</b> " + dataFile + "</font></p>",
        "<p><font size=\"2\"><b>Last filled word <font color=\"red\">" + lastWord +
            "</font></b></font></p>",
        "<hr>",
        Footer,
        "</body>",
        "</html>",
    };
    return lines(list);
}

// The lines every listing starts with, whatever its words.
const QByteArray ListingHead = lines({
    "<html>",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=win-1251\">",
    "<title>Report</title>",
    "</head>",
    "<body scroll=auto bgcolor=\"#CCCCCC\">",
});
// The lines after the last record; a listing without words is just ListingHead followed by these.
const QByteArray ListingEnd = lines({"<hr>", Footer, "</body>", "</html>"});

// The letter is placed as given, so the caller passes the bytes the document is expected to write
// for it.
QByteArray heading(const QByteArray& letter)
{
    return lines({"<h2><b><font color = \"red\">" + letter + "</font></b></h2>"});
}

// One record's lines; transcription is the whole line, or null for none.
QByteArray record(const QByteArray& color, const QByteArray& english,
                  const QByteArray& transcription, const QByteArray& bulgarian)
{
    QList<QByteArray> list = {
        "<table width=\"100%\" cellspacing=\"0\">",
        "<tr>",
        "<td width=\"200\" bgcolor=\"" + color + "\" valign=\"top\"><font size = \"3\"><b>",
        english,
        "</b></font></td>",
        "<td width=\"150\" bgcolor=\"" + color +
            "\" valign=\"top\"><b><font size = \"2\" face = \"Lucida Sans Unicode\" color = "
            "\"#800000\">",
    };
    // Only a null array drops the line; an empty literal such as "" is not null and still adds an
    // empty CRLF line, as the translation cell does for an empty translation.
    if (!transcription.isNull())
        list.append(transcription);
    list += {
        "</font></b></td>",
        "<td align=\"left\" bgcolor=\"" + color + "\" valign=\"top\"><font size = \"3\">",
        bulgarian,
        "</font></td>",
        "</tr>",
        "</table>",
    };
    return lines(list);
}

// One dictionary entry, with its fields in the order addRecord takes them.
struct Word {
    QString english;
    QString transcription;
    QString bulgarian;
};

// Records are added in the vector's order, and finish is called after the last one and before the
// text is read, the order every test here keeps.
QByteArray listing(const std::vector<Word>& words)
{
    ListingDocument document;
    for (const Word& word : words)
        document.addRecord(word.english, word.transcription, word.bulgarian);
    document.finish();
    return document.text();
}

} // namespace

// Strings are compared as std::string so that a mismatch prints both texts in full.
TEST(ReportDocumentsTest, StatisticsPageAsWritten)
{
    struct Case {
        const char* name;
        Statistics statistics;
        QByteArray expected;
    };
    // In the first case the levels hold 3 + 4 = 7 words but the total is 8, so the summary row
    // shows 8 while only levels 2 and 5 show counts. In the second case the zero-initialised
    // counts give ten rows of 0, and the null last word leaves the red font empty.
    const Case cases[] = {
        {"words at levels 2 and 5 only; one more at level 12 counts only in the total",
         {{0, 0, 3, 0, 0, 4, 0, 0, 0, 0}, 8, QStringLiteral("english.mdb"), QStringLiteral("ask")},
         expectedStatistics(8, {0, 0, 3, 0, 0, 4, 0, 0, 0, 0}, "english.mdb", "ask")},
        {"empty dictionary",
         {{}, 0, QStringLiteral("/home/ana/words.db"), QString()},
         expectedStatistics(0, {}, "/home/ana/words.db", "")},
        {"texts that would be markup are escaped, other text passes as it is",
         {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
          55,
          QStringLiteral("/tmp/a & b/<x>\"q\".db"),
          QStringLiteral("<img src=x onerror=alert(1)> café ябълка")},
         expectedStatistics(55, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                            "/tmp/a &amp; b/&lt;x&gt;&quot;q&quot;.db",
                            "&lt;img src=x onerror=alert(1)&gt; caf\xc3\xa9 "
                            "\xd1\x8f\xd0\xb1\xd1\x8a\xd0\xbb\xd0\xba\xd0\xb0")},
        {"a character outside the basic plane stays one character",
         {{}, 1, QStringLiteral("/tmp/\U0001F600.db"), QStringLiteral("smile\U0001F600")},
         expectedStatistics(1, {}, "/tmp/\xf0\x9f\x98\x80.db", "smile\xf0\x9f\x98\x80")},
    };
    for (const Case& c : cases) {
        // The case name is added to any failure, so a failure inside the loop says which case it
        // came from.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(statisticsDocument(c.statistics).toStdString(), c.expected.toStdString());
    }
}

// Words are only escaped where they would be markup, while translations and transcriptions are
// written as decimal character references. Records are grouped under a heading for each first
// letter, and the row colour alternates within a group.
TEST(ReportDocumentsTest, ListingAsWritten)
{
    // Default-constructed, so it is null and record leaves out the transcription line, which is
    // what an empty transcription produces.
    const QByteArray none; // no transcription line
    struct Case {
        const char* name;
        std::vector<Word> words;
        QByteArray body;
    };
    // The translation cases show the line rules. Empty lines are dropped, while a line of blanks
    // trims to an empty item, so "a\n  " gives "&#97;, ". Trailing tabs and spaces go, so "  x\t"
    // gives x. A transcription is wrapped in brackets, with the closing bracket also written as a
    // reference.
    const Case cases[] = {
        {"empty dictionary", {}, ""},
        {"apple, Axe and banana: two groups, the colours restart in each",
         {{"apple", "", "a"}, {"Axe", "", "b"}, {"banana", "", "c"}},
         heading("A") + record("white", "apple", none, "&#97;") +
             record("#EEEEEE", "Axe", none, "&#98;") + heading("B") +
             record("white", "banana", none, "&#99;")},
        {"the third row of a group is white again; a digit is its own heading",
         {{"7up", "", ""}, {"pa", "", ""}, {"pb", "", ""}, {"pc", "", ""}},
         heading("7") + record("white", "7up", none, "") + heading("P") +
             record("white", "pa", none, "") + record("#EEEEEE", "pb", none, "") +
             record("white", "pc", none, "")},
        {"translations: two lines, a blank last line, blanks trimmed",
         {{"a", "", "a\r\nb"}, {"b", "", "a\n  "}, {"c", "", "  x\t\n\ny  \n"}},
         heading("A") + record("white", "a", none, "&#97;, &#98;") + heading("B") +
             record("white", "b", none, "&#97;, ") + heading("C") +
             record("white", "c", none, "&#120;, &#121;")},
        {"transcriptions: the closing bracket encoded, U+02CB as the grave accent",
         {{"ab", "ab", ""}, {"ac", QStringLiteral("\u02CBa"), ""}},
         heading("A") + record("white", "ab", "[&#97;&#98;&#93;", "") +
             record("#EEEEEE", "ac", "[`&#97;&#93;", "")},
        {"a character outside the basic plane: one reference, not one per code unit",
         {{QStringLiteral("\U0001F600x"), QStringLiteral("\U0001F600"),
           QStringLiteral("\U0001F600\U0010FFFD")}},
         heading("\xf0\x9f\x98\x80") +
             record("white", "\xf0\x9f\x98\x80x", "[&#128512;&#93;", "&#128512;&#1114109;")},
        {"half of a surrogate pair alone is no character: the replacement character",
         {{"a", QString(QChar(0xD83D)) + "x", QString(QChar(0xDE00)) + QChar(0xD83D)}},
         heading("A") + record("white", "a", "[&#65533;&#120;&#93;", "&#65533;&#65533;")},
        {"an empty word does not stop the listing",
         {{"", "", "a"}, {"", "", "b"}, {"zoo", "", "c"}},
         heading("") + record("white", "", none, "&#97;") + record("#EEEEEE", "", none, "&#98;") +
             heading("Z") + record("white", "zoo", none, "&#99;")},
        {"words that would be markup are escaped; other letters stay, Cyrillic not upper-cased",
         {{"<img src=x onerror=alert(1)>", "", ""},
          {"a & b", "", ""},
          {QStringLiteral("café"), "", ""},
          {QStringLiteral("ябълка"), "", ""}},
         heading("<") + record("white", "&lt;img src=x onerror=alert(1)&gt;", none, "") +
             heading("A") + record("white", "a &amp; b", none, "") + heading("C") +
             record("white", "caf\xc3\xa9", none, "") + heading("\xd1\x8f") +
             record("white", "\xd1\x8f\xd0\xb1\xd1\x8a\xd0\xbb\xd0\xba\xd0\xb0", none, "")},
    };
    // Each expected listing is the fixed head, the case's body and the fixed closing lines.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(listing(c.words).toStdString(),
                  (ListingHead + c.body + ListingEnd).toStdString());
    }
}

// Within a line every character, digits and spaces included, becomes a reference with no
// separator, except U+02CB, which is written as a backtick. Non-empty lines are joined with ", ".
// A null string and a lone line break both give nothing.
TEST(ReportDocumentsTest, EncodeTextLineByLine)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QString(), ""},
        {QStringLiteral("\r\n"), ""},
        {QStringLiteral("a"), "&#97;"},
        {QStringLiteral("a\n"), "&#97;"},
        {QStringLiteral("a\r\rb"), "&#97;, &#98;"},
        {QStringLiteral("\n\na"), "&#97;"},
        {QStringLiteral("z1 \u0436"), "&#122;&#49;&#32;&#1078;"},
        {QStringLiteral("\u02CB\u02CC"), "`&#716;"},
    };
    for (const auto& [text, encoded] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(EncodeText(text).toStdString(), encoded.toStdString());
    }
}

// Blocks hold recordsPerBlock records each, and their count is rounded up, so 0 records give no
// block and a count one past a whole block adds one more.
TEST(ReportDocumentsTest, TheViewReadsTheListingInBlocksAndNothingElseChanges)
{
    for (const int count : {0, 1, 100, 101, 250}) {
        SCOPED_TRACE(count);
        ListingDocument document;
        for (int i = 0; i < count; ++i)
            document.addRecord(QStringLiteral("w%1").arg(i, 4, 10, QLatin1Char('0')),
                               QStringLiteral("t"), QStringLiteral("b"));
        document.finish();
        const QByteArray text = document.text();

        BlockedListing whole(document);
        const QByteArray read = whole.readAll();
        // The size the view reports must equal the bytes it actually delivers.
        EXPECT_EQ(qint64(read.size()), whole.size());
        const int blocks =
            (count + ListingDocument::recordsPerBlock - 1) / ListingDocument::recordsPerBlock;
        // Every block opens before a heading or a record and closes before the next block or the
        // closing lines (the footer holds a div of its own).
        const QByteArray& opening = BlockedListing::BlockOpening;
        const QByteArray& closing = BlockedListing::BlockClosing;
        EXPECT_EQ(read.count(opening), blocks);
        // Each block starts right before a heading or a record's table, never in the middle of
        // one.
        EXPECT_EQ(read.count(opening + "<h2>") + read.count(opening + "<table"), blocks);
        // Neighbouring blocks touch: each closing but the last is followed at once by the next
        // opening.
        EXPECT_EQ(read.count(closing + opening), std::max(blocks - 1, 0));
        // Only the last block closes right before the closing lines, which begin with the rule; an
        // empty listing has no block to close.
        EXPECT_EQ(read.count(closing + "<hr>\r\n"), blocks > 0 ? 1 : 0);
        // The markers are removed in this order: touching pairs first, then the first opening,
        // then the last closing only where it comes before the rule. That way the closing text
        // inside the footer is left alone, and what remains must be the plain listing.
        QByteArray without = read;
        without.replace(closing + opening, "")
            .replace(opening, "")
            .replace(closing + "<hr>\r\n", "<hr>\r\n");
        EXPECT_EQ(without, text);

        // Read in small, odd pieces, as the engine may, and from a position it seeks to.
        BlockedListing pieces(document);
        QByteArray gathered;
        // Reads of 7 bytes cut across markers and block edges at many points, and must still add
        // up to readAll.
        while (!pieces.atEnd())
            gathered += pieces.read(7);
        EXPECT_EQ(gathered, read);
        // After a seek to the middle, the rest read must be exactly the tail of the whole text.
        ASSERT_TRUE(pieces.seek(read.size() / 2));
        EXPECT_EQ(pieces.readAll(), read.mid(read.size() / 2));
    }
}

// A listing of up to pagedAbove records is one page; past that it splits into pages of
// recordsPerPage records, rounded up.
TEST(ReportDocumentsTest, ALongListingIsReadInPagesThatTogetherHoldItWhole)
{
    constexpr int PerPage = BlockedListing::recordsPerPage;
    for (const int count :
         {BlockedListing::pagedAbove, BlockedListing::pagedAbove + 1, 6 * PerPage}) {
        SCOPED_TRACE(count);
        ListingDocument document;
        for (int i = 0; i < count; ++i)
            document.addRecord(QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')),
                               QStringLiteral("t"), QStringLiteral("b"));
        document.finish();
        const QByteArray& text = document.text();
        const int pages = BlockedListing::pageCount(document);
        EXPECT_EQ(pages, count <= BlockedListing::pagedAbove ? 1 : (count + PerPage - 1) / PerPage);

        // Each page: the head lines and the bar, its blocks of records, the bar again and the
        // end of a page or, on the last, the closing lines. A single page is the listing as
        // before, without a bar.
        const QByteArray head = text.left(document.blockStarts().front());
        const QByteArray closingLines = text.mid(document.closingStart());
        QByteArray joined = head;
        for (int page = 0; page < pages; ++page) {
            SCOPED_TRACE(page);
            const QByteArray read = BlockedListing(document, page).readAll();
            const QByteArray bar = pages > 1 ? BlockedListing::pageBar(page, pages) : QByteArray();
            const QByteArray end = page + 1 < pages ? BlockedListing::PageClosing : closingLines;
            // A page's bytes are the head, the bar, its blocks, the bar again and the page end;
            // with a single page both bars are empty.
            ASSERT_TRUE(read.startsWith(head + bar + BlockedListing::BlockOpening));
            ASSERT_TRUE(read.endsWith(BlockedListing::BlockClosing + bar + end));
            // The slice skips the head and the leading bar, and leaves off the trailing bar and
            // the end, keeping the blocks with their markers.
            QByteArray records = read.sliced(
                head.size() + bar.size(), read.size() - head.size() - 2 * bar.size() - end.size());
            // Every record is one table, so every page but the last holds PerPage records and the
            // last holds the rest.
            EXPECT_EQ(records.count("<table width="),
                      pages > 1 ? std::min(PerPage, count - page * PerPage) : count);
            joined += records.replace(BlockedListing::BlockOpening, "")
                          .replace(BlockedListing::BlockClosing, "");
        }
        // Head, every page's records with markers removed, and the closing lines must rebuild the
        // listing, so no record is lost or repeated across pages.
        EXPECT_EQ(joined + closingLines, text);
    }
}

TEST(ReportDocumentsTest, ThePageBarLinksToTheOtherPagesByTheirQuery)
{
    // Page indexes are zero-based here, while the bar shows and links page numbers from 1; on the
    // first page First and Previous are plain text.
    EXPECT_EQ(BlockedListing::pageBar(0, 3).toStdString(),
              "<p style=\"background:#DDDDDD;padding:4px\">First | Previous | Page 1 of 3 | "
              "<a href=\"?page=2\" style=\"color:navy\">Next</a> | "
              "<a href=\"?page=3\" style=\"color:navy\">Last</a></p>\r\n");
    EXPECT_EQ(BlockedListing::pageBar(1, 3).toStdString(),
              "<p style=\"background:#DDDDDD;padding:4px\">"
              "<a href=\"?page=1\" style=\"color:navy\">First</a> | "
              "<a href=\"?page=1\" style=\"color:navy\">Previous</a> | Page 2 of 3 | "
              "<a href=\"?page=3\" style=\"color:navy\">Next</a> | "
              "<a href=\"?page=3\" style=\"color:navy\">Last</a></p>\r\n");

    // pageOfQuery gives a zero-based index: an empty query means the first page, page=3 of 3 gives
    // 2, and anything out of range, malformed or under another key gives -1.
    const std::vector<std::pair<QString, int>> queries = {
        {"", 0},         {"page=1", 0},  {"page=3", 2}, {"page=4", -1}, {"page=0", -1},
        {"page=-1", -1}, {"page=x", -1}, {"page=", -1}, {"other=2", -1}};
    for (const auto& [query, page] : queries)
        EXPECT_EQ(BlockedListing::pageOfQuery(query, 3), page) << query.toStdString();
}

namespace
{

// Numbers start at 1 and are padded to six digits; both other fields hold non-ASCII text so it is
// carried through the round trip.
ListingDocument numberedListing(int count)
{
    ListingDocument listing;
    for (int i = 1; i <= count; ++i)
        listing.addRecord(QStringLiteral("w%1").arg(i, 6, 10, QLatin1Char('0')),
                          QStringLiteral("дума"), QStringLiteral("wɜːd"));
    listing.finish();
    return listing;
}

// Writes the report into an in-memory buffer through writeTo.
QByteArray sent(const Report& report)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    report.writeTo(buffer);
    return bytes;
}

// Reads the bytes back through readFrom, which throws runtime_error on damaged input, as the last
// test shows.
Report received(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return Report::readFrom(buffer);
}

// Every part the view can ask for, as it reads it.
QList<QByteArray> parts(const Report& report)
{
    QList<QByteArray> read;
    // Asks for page=1, page=2 and so on until open returns null; a report that refuses page=1
    // yields no parts.
    for (int page = 1;; ++page) {
        const std::unique_ptr<QIODevice> device(report.open(QStringLiteral("page=%1").arg(page)));
        if (!device)
            return read;
        read.append(device->readAll());
    }
}

} // namespace

// The statistics report has no pages, a listing of up to pagedAbove records has one, and
// pagedAbove + 1 records give six pages.
TEST(ReportDocumentsTest, AReportArrivesAsItWasSentWithItsPages)
{
    Statistics statistics;
    statistics.total = 7;
    const struct {
        Report report;
        int pages;
    } cases[] = {{Report(statisticsDocument(statistics)), 0},
                 {Report(numberedListing(0)), 1},
                 {Report(numberedListing(250)), 1},
                 {Report(numberedListing(BlockedListing::pagedAbove + 1)), 6}};
    for (const auto& [report, pages] : cases) {
        SCOPED_TRACE(pages);
        const Report got = received(sent(report));
        EXPECT_EQ(got.isListing(), report.isListing());
        // Compared whole, without printing megabytes should they differ.
        EXPECT_TRUE(got.text() == report.text());
        // An empty query opens the first view of either kind of report, and both reads must give
        // the same bytes.
        const std::unique_ptr<QIODevice> first(got.open(QString()));
        const std::unique_ptr<QIODevice> expected(report.open(QString()));
        EXPECT_TRUE(first->readAll() == expected->readAll());
        const QList<QByteArray> gotParts = parts(got);
        EXPECT_EQ(gotParts.size(), pages);
        // The received report must give the same parts, in the same order, as the one that was
        // sent.
        EXPECT_TRUE(gotParts == parts(report));
    }
}

namespace
{

// "(none)" stands for a refused query, so it compares as a value of its own in EXPECT_EQ.
QByteArray readWhole(const Report& report, const QString& query = QString())
{
    const std::unique_ptr<QIODevice> device(report.open(query));
    return device ? device->readAll() : QByteArray("(none)");
}

} // namespace

// The editor hands the listing over part by part while it builds it, keeping none of what it
// sent. Each page reads whole as soon as its last record has come, and as a page in progress
// before; the listing that comes is the one built whole, or, stopped, the one of the words so far.
TEST(ReportDocumentsTest, AListingSentWhileItIsBuiltComesPageByPage)
{
    constexpr int Words = BlockedListing::pagedAbove + 1;
    constexpr int PerPage = BlockedListing::recordsPerPage;
    const Report whole(StreamedListing::whole(Words));
    // Words lets the listing be built whole; 3 * PerPage + 5 stops it five records into the fourth
    // page.
    for (const int stopAt : {Words, 3 * PerPage + 5}) {
        SCOPED_TRACE(stopAt);
        const StreamedListing stream(Words, stopAt, 1000);
        // The stream's peak holding is checked to stay below 1 MiB.
        EXPECT_LT(stream.mostHeld, 1024 * 1024) << "the editor kept what it had sent";
        // Built from the header alone, the report already knows it is a listing and how many pages
        // the expected words will fill.
        Report got = stream.started();
        EXPECT_TRUE(got.isListing());
        EXPECT_FALSE(got.isComplete());
        EXPECT_EQ(got.pageCount(), 6) << "paged by the words expected";
        EXPECT_FALSE(got.isWhole(QString()));
        // Until the first page has its last record, reading it gives the page-in-progress text.
        EXPECT_EQ(readWhole(got), BlockedListing::pageInProgress());

        // In odd pieces, as the pipe gives them.
        qsizetype at = stream.headerEnd;
        // Sends pieces of at most 7777 bytes, the last one cut to end exactly at until; an until
        // at or before the current position sends nothing.
        const auto feed = [&](qsizetype until) {
            for (qsizetype piece = 0; at < until; at += piece) {
                piece = std::min<qsizetype>(7777, until - at);
                got.receive(QByteArrayView(stream.bytes).sliced(at, piece));
            }
        };
        // Stops 1000 records short of the end of the first page, so that page must not read as
        // whole yet.
        feed(stream.endOfRecord(PerPage - 1000));
        EXPECT_FALSE(got.isWhole(QString())) << "a page lacking its last record";
        // The first page becomes whole once the bytes up to the end of its last record, record
        // PerPage, have arrived.
        feed(stream.endOfRecord(PerPage));
        EXPECT_TRUE(got.isWhole(QString()));
        EXPECT_FALSE(got.isWhole(QStringLiteral("page=2")));
        EXPECT_TRUE(readWhole(got) == readWhole(whole)) << "the first page as built whole";
        EXPECT_EQ(readWhole(got, QStringLiteral("page=2")), BlockedListing::pageInProgress());
        // Page 7 is past the six pages, so open refuses it.
        EXPECT_EQ(readWhole(got, QStringLiteral("page=7")), QByteArray("(none)"));
        EXPECT_FALSE(got.isComplete());

        // After the rest arrives, a stopped stream gives the listing of the words sent so far,
        // paged by its own count.
        feed(stream.bytes.size());
        EXPECT_TRUE(got.isComplete());
        EXPECT_EQ(got.wasStopped(), stopAt < Words);
        const Report expected = stopAt < Words ? Report(StreamedListing::whole(stopAt)) : whole;
        EXPECT_EQ(got.recordCount(), std::min(stopAt, Words));
        EXPECT_TRUE(got.text() == expected.text());
        EXPECT_EQ(got.pageCount(), expected.pageCount());
        EXPECT_TRUE(parts(got) == parts(expected));
        // Read whole as a pipe gives it, too.
        const Report again = received(stream.bytes);
        EXPECT_TRUE(again.text() == expected.text());
        EXPECT_EQ(again.wasStopped(), stopAt < Words);
    }
}

TEST(ReportDocumentsTest, ADamagedReportIsRefusedWithTheReason)
{
    const QByteArray whole = sent(Report(numberedListing(250)));
    // Big-endian: the header's size (4 bytes), then the magic (4), the kind (4), the text's size
    // (8), the record count (4), the closing start (8), the number of blocks (8) and each
    // block's start (8).
    const auto withByte = [&](int at, char value) {
        QByteArray changed = whole;
        changed[at] = value;
        return changed;
    };
    const struct {
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {QByteArray(), "it ends early"},
        {whole.left(3), "it ends early"},
        {whole.left(20), "it ends early"},
        {whole.chopped(1), "it ends early"},
        {QByteArray("<html>\r\n</html>\r\n"), "its header is too large"},
        {withByte(4, 'X'), "it is not a report"},
        {withByte(11, 7), "it is not a report"},
        // The second block's start made negative.
        {withByte(48, char(0x80)), "its blocks are out of order"},
    };
    // Every case must throw runtime_error with the common prefix and its reason; if any case is
    // read as a report, the test fails.
    for (const auto& [bytes, reason] : cases) {
        try {
            received(bytes);
            ADD_FAILURE() << "read as a report: " << reason;
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      std::string("The report could not be read: ") + reason + '.');
        }
    }
}
