/*
 * Tests the tab-separated format at three levels: single fields, one line parsed into or formatted
 * from a TEnBgRecord, and whole files read by Tsv::readFile. A line holds four fields (English,
 * transcription, Bulgarian and level), separated by tabs. Inside a field, a backslash escape
 * stands for a line break, tab, carriage return or backslash. Parsing reports failure as an empty
 * optional plus a message, while readFile throws a VocabError carrying the file and the one-based
 * line.
 */
#include "tools/TsvFormat.h"
#include "tests/TestEnvironment.h"
#include "tests/tools/FreeDictSamples.h"
#include "tools/VocabError.h"

#include <gtest/gtest.h>

TEST(VocabTsvField, EscapesAndUnescapesBothWays)
{
    // Each pair is a text and its escaped form. Only backslash, tab, line feed and carriage return
    // are escaped; quotes, markup, combining accents, IPA and emoji pass through unchanged.
    const QList<std::pair<QString, QString>> cases = {
        {u""_qs, u""_qs},
        {u"plain"_qs, u"plain"_qs},
        {u"line\nbreak"_qs, u"line\\nbreak"_qs},
        {u"tab\there"_qs, u"tab\\there"_qs},
        {u"cr\rlf\n"_qs, u"cr\\rlf\\n"_qs},
        {u"back\\slash"_qs, u"back\\\\slash"_qs},
        // A backslash before a letter that would form an escape must stay a backslash.
        {u"\\n is not a line break"_qs, u"\\\\n is not a line break"_qs},
        {u"\\\n"_qs, u"\\\\\\n"_qs},
        {u"\"quoted\" 'text' <b>markup</b> &amp;"_qs, u"\"quoted\" 'text' <b>markup</b> &amp;"_qs},
        {u"ня́колко ˈaʊtˌlʊk 😀"_qs, u"ня́колко ˈaʊtˌlʊk 😀"_qs},
    };
    for (const auto& [text, escaped] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(Tsv::escapeField(text), escaped);
        // Unescaping the escaped form must give the original text back exactly.
        const std::optional<QString> back = Tsv::unescapeField(escaped);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(*back, text);
        // None of the three separators may remain raw in an escaped field, or the field would
        // split a record or a line.
        EXPECT_FALSE(Tsv::escapeField(text).contains(QLatin1Char('\t')));
        EXPECT_FALSE(Tsv::escapeField(text).contains(QLatin1Char('\n')));
        EXPECT_FALSE(Tsv::escapeField(text).contains(QLatin1Char('\r')));
    }
}

TEST(VocabTsvField, RefusesUnknownAndUnfinishedEscapes)
{
    // Each is refused: a backslash before q, before an uppercase N or before a space, and a hex
    // escape. Also refused are a backslash at the very end, and three backslashes, which read as
    // one escaped backslash followed by a lone one.
    for (const QString& field :
         {u"a\\qb"_qs, u"ends with \\"_qs, u"\\N"_qs, u"\\x41"_qs, u"\\\\\\"_qs, u"\\ "_qs}) {
        SCOPED_TRACE(field.toStdString());
        QString error;
        EXPECT_FALSE(Tsv::unescapeField(field, &error).has_value());
        // A refusal always comes with a message for the caller to show.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(VocabTsvLine, ParsesFieldsAndLevels)
{
    // Escapes are undone while parsing: the \n in the Bulgarian field becomes a real line break.
    const std::optional<TEnBgRecord> record =
        Tsv::parseRecord(u"outlook\tˈaʊtˌlʊk\tгледна точка\\nизглед\t12"_qs);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->English, u"outlook"_qs);
    EXPECT_EQ(record->Transcription, u"ˈaʊtˌlʊk"_qs);
    EXPECT_EQ(record->Bulgarian, u"гледна точка\nизглед"_qs);
    EXPECT_EQ(record->Level, 12);

    // Levels are plain decimal digits from 0 to 65535, and leading zeros are allowed, so 007 reads
    // as 7.
    for (const auto& [level, value] : QList<std::pair<QString, int>>{
             {u"0"_qs, 0}, {u"9"_qs, 9}, {u"65535"_qs, 65535}, {u"007"_qs, 7}}) {
        const std::optional<TEnBgRecord> parsed = Tsv::parseRecord(u"a\tb\tc\t"_qs + level);
        ASSERT_TRUE(parsed.has_value()) << level.toStdString();
        EXPECT_EQ(parsed->Level, value);
    }

    // Empty transcription and Bulgarian fields are accepted as they are.
    const std::optional<TEnBgRecord> empty = Tsv::parseRecord(u"word\t\t\t0"_qs);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->Transcription.isEmpty());
    EXPECT_TRUE(empty->Bulgarian.isEmpty());
}

TEST(VocabTsvLine, RefusesBrokenLines)
{
    struct Case {
        QString line;
        const char* messagePart;
    };
    // Each message names what is wrong: the field count found (an empty line splits into one
    // field), the field with a bad escape, or the level text. A sign, a space, a decimal point, an
    // empty level, a value over 65535 and one too large for any integer are all refused.
    const QList<Case> cases = {
        {u"only\tthree\tfields"_qs, "found 3"},
        {u"one\ttoo\tmany\tfields\t0"_qs, "found 5"},
        {u""_qs, "found 1"},
        {u"a\tb\\q\tc\t0"_qs, "transcription"},
        {u"a\\\tb\tc\t0"_qs, "English"},
        {u"a\tb\tc\\\t0"_qs, "Bulgarian"},
        {u"a\tb\tc\t65536"_qs, "65536"},
        {u"a\tb\tc\t-1"_qs, "-1"},
        {u"a\tb\tc\t1.5"_qs, "1.5"},
        {u"a\tb\tc\t 1"_qs, "level"},
        {u"a\tb\tc\t+1"_qs, "level"},
        {u"a\tb\tc\t"_qs, "level"},
        {u"a\tb\tc\tten"_qs, "ten"},
        {u"a\tb\tc\t99999999999999999999"_qs, "level"},
    };
    // In the English case a backslash stands right before the first tab, so English ends in an
    // unfinished escape and the message names English.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        QString error;
        EXPECT_FALSE(Tsv::parseRecord(c.line, &error).has_value());
        EXPECT_TRUE(error.contains(QLatin1String(c.messagePart))) << error.toStdString();
    }
}

TEST(VocabTsvLine, FormatsWhatItParses)
{
    TEnBgRecord record;
    // English holds a tab and a trailing backslash, so formatting must escape both to keep the
    // record on four fields.
    record.English = u"say \"cheese\"\t\\"_qs;
    record.Transcription = u"seɪ ˈt͡ʃiːz"_qs;
    record.Bulgarian = u"ка́жи „зеле“\r\n<i>усмивка</i>"_qs;
    record.Level = 65535;
    const QString line = Tsv::formatRecord(record);
    // Three tabs mean the tab inside English was escaped rather than written raw.
    EXPECT_EQ(line.count(QLatin1Char('\t')), 3);
    const std::optional<TEnBgRecord> back = Tsv::parseRecord(line);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->English, record.English);
    EXPECT_EQ(back->Transcription, record.Transcription);
    EXPECT_EQ(back->Bulgarian, record.Bulgarian);
    EXPECT_EQ(back->Level, record.Level);
}

class VocabTsvFile : public TempEnvTest
{
protected:
    // Returns the VocabError that readFile throws. When it throws none, the test fails and an
    // empty error is returned, so later checks fail instead of crashing.
    VocabError readError(const QString& file)
    {
        try {
            Tsv::readFile(file);
        } catch (const VocabError& error) {
            return error;
        }
        ADD_FAILURE() << "readFile() accepted a broken file";
        return VocabError(QString());
    }
};

TEST_F(VocabTsvFile, SkipsTheHeaderBlankLinesAndLineEndings)
{
    const QString file = path("words.tsv");
    // Leading bytes before the header, CRLF endings, a blank line and a last line with no line
    // break: two records must come out.
    writeBytes(file, "\xEF\xBB\xBF"
                     "English\tTranscription\tBulgarian\tLevel\r\n"
                     "one\tw\xca\x8c"
                     "n\t\xd0\xb5\xd0\xb4\xd0\xb8\xd0\xbd\t1\r\n"
                     "\n"
                     "two\t\tдве\\r\t2");
    const std::vector<TEnBgRecord> records = Tsv::readFile(file);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].English, u"one"_qs);
    EXPECT_EQ(records[0].Transcription, u"wʌn"_qs);
    EXPECT_EQ(records[0].Bulgarian, u"един"_qs);
    EXPECT_EQ(records[1].English, u"two"_qs);
    // The escaped \r in the last field becomes a carriage return, while the CRLF line endings
    // themselves are stripped.
    EXPECT_EQ(records[1].Bulgarian, u"две\r"_qs);
    EXPECT_EQ(records[1].Level, 2);
}

TEST_F(VocabTsvFile, ReadsAFileWithoutHeader)
{
    const QString file = path("bare.tsv");
    // Without a header, the first line is already a word.
    writeBytes(file, "one\t\tедин\t0\n");
    const std::vector<TEnBgRecord> records = Tsv::readFile(file);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].English, u"one"_qs);
}

TEST_F(VocabTsvFile, NamesFileAndLineOfABrokenLine)
{
    struct Case {
        QByteArray content;
        int line;
        const char* messagePart;
    };
    const QList<Case> cases = {
        {"English\tTranscription\tBulgarian\tLevel\na\tb\tc\t1\nbroken\n", 3, "fields"},
        // Blank lines are counted too: the number is the one an editor shows.
        {"a\tb\tc\t1\n\n\na\tb\tc\t70000\n", 4, "70000"},
        {"a\tb\tc\t1\nd\te\xff\tf\t1\n", 2, "UTF-8"},
        {"a\tb\tc\t1\nd\te\xd0\tf\t1\n", 2, "UTF-8"},
        // The header only counts as one on the first line.
        {"a\tb\tc\t1\nEnglish\tTranscription\tBulgarian\tLevel\n", 2, "Level"},
        {"a\tb\\x\tc\t1\n", 1, "\\x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        const QString file = path("broken.tsv");
        writeBytes(file, c.content);
        const VocabError error = readError(file);
        EXPECT_EQ(error.file(), file);
        EXPECT_EQ(error.line(), c.line);
        EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart)))
            << error.text().toStdString();
        // The full text starts with file:line: so an editor can jump to the place.
        EXPECT_TRUE(error.text().startsWith(file + ':' + QString::number(c.line) + ": "))
            << error.text().toStdString();
    }
}

TEST_F(VocabTsvFile, RefusesFilesThatAreNotText)
{
    const QString gz = path("words.tsv");
    // gzip-compressed content is refused for what it holds, even under a .tsv name.
    writeBytes(gz, gzipped("a\tb\tc\t1\n"));
    EXPECT_TRUE(readError(gz).message().contains(u"gzip"_qs));

    // A missing file is reported under its own name.
    const QString missing = path("missing.tsv");
    const VocabError error = readError(missing);
    EXPECT_EQ(error.file(), missing);
    EXPECT_TRUE(error.message().contains(u"no such file"_qs));
}
