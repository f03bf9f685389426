/*
 * Checks Csv::read, Csv::header and Csv::formatRecord together. read takes a file name and raw
 * bytes and returns SourceWords, whose words carry the line a record starts on. Spreadsheet
 * dialects differ in separator, byte order mark, line ends, quoting, header language and column
 * order. A broken file throws a VocabError naming the file, the line and the reason. A header
 * followed by formatted rows must read back to the same records, so writing and reading are tested
 * as a pair.
 */
#include "tools/CsvFormat.h"

#include "tests/TestEnvironment.h"
#include "tools/VocabError.h"

#include <gtest/gtest.h>

namespace
{

// One expected word: the line its record starts on, paired with the record read there.
struct Expected {
    qint64 line;
    TEnBgRecord record;
};

// Builds a record from its four fields so each expected row fits on one line.
TEnBgRecord word(const QString& english, const QString& transcription, const QString& bulgarian,
                 qint32 level)
{
    TEnBgRecord record;
    record.English = english;
    record.Transcription = transcription;
    record.Bulgarian = bulgarian;
    record.Level = level;
    return record;
}

// positionName must be "line" for CSV input; fields are compared one by one so a failure shows
// which field and, through SCOPED_TRACE, which word.
void expectWords(const SourceWords& words, const std::vector<Expected>& expected)
{
    EXPECT_EQ(words.positionName, u"line"_qs);
    ASSERT_EQ(words.words.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(words.words[i].position, expected[i].line);
        EXPECT_EQ(words.words[i].record.English, expected[i].record.English);
        EXPECT_EQ(words.words[i].record.Transcription, expected[i].record.Transcription);
        EXPECT_EQ(words.words[i].record.Bulgarian, expected[i].record.Bulgarian);
        EXPECT_EQ(words.words[i].record.Level, expected[i].record.Level);
    }
}

} // namespace

TEST(VocabCsv, ReadsTheDialectsSpreadsheetsWrite)
{
    const std::vector<Expected> two = {
        {2, word(u"cat"_qs, u"kæt"_qs, u"котка"_qs, 2)},
        {3, word(u"dog"_qs, u""_qs, u"куче"_qs, 0)},
    };
    const QList<std::pair<const char*, QByteArray>> cases = {
        {"comma", "English,Transcription,Bulgarian,Level\ncat,kæt,котка,2\ndog,,куче,\n"},
        {"semicolon with a byte order mark and CR LF",
         "\xEF\xBB\xBF"
         "English;Transcription;Bulgarian;Level\r\ncat;kæt;котка;2\r\ndog;;куче;0\r\n"},
        {"tab", "English\tTranscription\tBulgarian\tLevel\ncat\tkæt\tкотка\t2\ndog\t\tкуче\t0"},
        {"Bulgarian names in another order, quoted",
         "\"Ниво\",\"Български\",\"Английски\",\"Транскрипция\"\n2,котка,cat,kæt\n,куче,dog,\n"},
        {"columns we do not keep, in any case",
         "english,Notes,BULGARIAN,level,TRANSCRIPTION\ncat,pet,котка,2,kæt\ndog,x,куче,0,\n"},
        {"no header: the tab-separated file's order", "cat,kæt,котка,2\ndog,,куче,0\n"},
        {"a trailing empty column",
         "English;Transcription;Bulgarian;Level;\ncat;kæt;котка;2;\ndog;;куче;;\n"},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        std::vector<Expected> expected = two;
        if (!bytes.contains("English") && !bytes.contains("Английски") &&
            !bytes.contains("english")) {
            expected[0].line = 1;
            expected[1].line = 2;
        }
        expectWords(Csv::read(u"words.csv"_qs, bytes), expected);
    }
}

TEST(VocabCsv, FollowsQuotesAcrossLinesAndDoubledQuotes)
{
    const QByteArray bytes = "English,Bulgarian\n"
                             "\"say \"\"hi\"\"\",\"казвам\n\"\"здравей\"\"\"\n"
                             "\n"
                             "\"a, b\",\"първо\r\nвторо\"\n"
                             "last,\"\"\n";
    expectWords(Csv::read(u"w.csv"_qs, bytes),
                {{2, word(u"say \"hi\""_qs, u""_qs, u"казвам\n\"здравей\""_qs, 0)},
                 {5, word(u"a, b"_qs, u""_qs, u"първо\r\nвторо"_qs, 0)},
                 {7, word(u"last"_qs, u""_qs, u""_qs, 0)}});
}

TEST(VocabCsv, RefusesBrokenFilesNamingTheLine)
{
    const QList<std::tuple<const char*, QByteArray, qint64, QString>> cases = {
        {"unclosed quote", "English,Bulgarian\nok,добре\nbad,\"никога\nзатворени\n", 3,
         u"never closed"_qs},
        {"Windows-1251", "English;Bulgarian\ncat;\xEA\xEE\xF2\xEA\xE0\n", 2, u"UTF-8"_qs},
        {"level", "English,Level\ncat,2\ndog,high\n", 3, u"level \"high\""_qs},
        {"level too big", "English,Level\ncat,65536\n", 2, u"from 0 to 65535"_qs},
        {"control character", "English,Bulgarian\ncat,ко\x01тка\n", 2, u"U+0001"_qs},
        {"more fields than columns", "cat,kæt,котка,2,extra\n", 1, u"5 fields"_qs},
    };
    for (const auto& [name, bytes, line, words] : cases) {
        SCOPED_TRACE(name);
        // If read returns instead of throwing, the case fails.
        try {
            Csv::read(u"words.csv"_qs, bytes);
            ADD_FAILURE() << "read";
        } catch (const VocabError& error) {
            EXPECT_EQ(error.file(), u"words.csv"_qs);
            EXPECT_EQ(error.line(), line) << error.text().toStdString();
            EXPECT_TRUE(error.message().contains(words)) << error.text().toStdString();
        }
    }
}

TEST(VocabCsv, WritesWhatItReadsBack)
{
    // Each record carries something a writer must quote or keep: separators, quotes, LF, CR LF, a
    // tab, leading and trailing spaces, and the top level of 65535.
    const std::vector<TEnBgRecord> records = {
        word(u"plain"_qs, u"pleɪn"_qs, u"обикновен"_qs, 0),
        word(u"a, b; c"_qs, u"ˈeɪ \"bi\""_qs, u"едно\nдве\r\nтри\tчетири"_qs, 9),
        word(u" spaced "_qs, u""_qs, u""_qs, 65535),
        word(u"\"quoted\""_qs, u"x"_qs, u"\n"_qs, 1),
    };
    // The header opens with a UTF-8 byte order mark, and rows are appended to it.
    QByteArray bytes = Csv::header();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    for (const TEnBgRecord& record : records) {
        const std::optional<QByteArray> row = Csv::formatRecord(record);
        ASSERT_TRUE(row.has_value());
        bytes += *row;
    }
    const SourceWords back = Csv::read(u"w.csv"_qs, bytes);
    ASSERT_EQ(back.words.size(), records.size());
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(back.words[i].record, records[i]) << i;
    // A control character makes formatRecord return no row instead of writing one that read would
    // refuse.
    EXPECT_FALSE(Csv::formatRecord(word(u"bell\a"_qs, u""_qs, u""_qs, 0)).has_value());
}

TEST(VocabCsv, ReadsWhatCalcWrites)
{
    QFile file(QStringLiteral(LUMO_TEST_DATA "/exchange/calc-semicolons.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    for (const QByteArray& start : {QByteArray(), QByteArray("\xEF\xBB\xBF")}) {
        SCOPED_TRACE(start.isEmpty() ? "as written" : "with a byte order mark");
        expectWords(Csv::read(file.fileName(), start + bytes),
                    {{2, word(u"abandon"_qs, u"əˈbændən"_qs, u"изоставям\nнапускам"_qs, 3)},
                     {4, word(u"salt; pepper"_qs, u"sɔːlt"_qs, u"сол; пипер"_qs, 0)},
                     {5, word(u"say"_qs, u"seɪ"_qs, u"казвам\n\"здравей\""_qs, 9)},
                     {7, word(u""_qs, u""_qs, u"празен ред без дума"_qs, 0)},
                     {8, word(u"long"_qs, u"lɒŋ"_qs, u"дълъг\nдълго\nкопнея"_qs, 1)}});
    }
}
