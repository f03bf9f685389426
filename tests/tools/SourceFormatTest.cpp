/*
 * Checks how the exchange code tells source formats apart and moves words between a dictionary and
 * tab-separated or CSV files. VocabExchange adds tabSeparated to ExchangeTest's file helpers, so a
 * dictionary's content can be compared as the bytes of a tab-separated export. Tests detect
 * formats with detectSourceFormat, import with importDictionary and export with exportDictionary.
 * Refusals are read from the VocabError thrown, checking the file and line it names and that a
 * failed import changes nothing.
 */
#include "tools/SourceFormat.h"

#include "tests/tools/ExchangeFixture.h"
#include "tools/DictionaryImport.h"
#include "tools/VocabError.h"

#include <QFile>
#include <gtest/gtest.h>

namespace
{

class VocabExchange : public ExchangeTest
{
protected:
    // The dictionary's words as our tab-separated export writes them.
    QByteArray tabSeparated(const QString& dictionary)
    {
        // Each call overwrites view.tsv, so the bytes are read back before the next export can
        // replace them.
        const QString out = path(u"view.tsv"_qs);
        exportDictionary(dictionary, out);
        return read(out);
    }
};

// Words with everything a field may hold: line breaks, quotes, separators, tabs, IPA, accents.
const QByteArray Words = "English\tTranscription\tBulgarian\tLevel\n"
                         "abandon\təˈbændən\tизоста́вям\\nнапу́скам\t3\n"
                         "salt; pepper, \"hot\"\tsɔːlt\tсол;\\n\"пипер\"\\r\\nлют\t0\n"
                         "tab\t\tтаб\\tлация\\n\t9\n"
                         "empty\t\t\t65535\n";

} // namespace

TEST_F(VocabExchange, TellsFormatsByTheirContent)
{
    // The format is judged by content, not extension. A .txt with commas is CSV, and a .tsv whose
    // header or quoting differs from ours is CSV. A dictd index under a .txt name is FreeDict, and
    // an empty file falls to Tsv.
    const QList<std::tuple<const char*, QString, QByteArray, SourceFormat>> cases = {
        {"ours", u"words.txt"_qs, Words, SourceFormat::Tsv},
        {"ours, headerless", u"w"_qs, "cat\tkæt\tкотка\t2\n", SourceFormat::Tsv},
        {"CSV named .txt", u"words.txt"_qs, "English,Bulgarian\ncat,котка\n", SourceFormat::Csv},
        {"CSV by Calc", u"w.csv"_qs, "\xEF\xBB\xBFАнглийски;Български\ncat;котка\n",
         SourceFormat::Csv},
        {"tab-separated spreadsheet", u"w.tsv"_qs, "Bulgarian\tEnglish\nкотка\tcat\n",
         SourceFormat::Csv},
        {"quoted tab-separated", u"w.tsv"_qs, "\"cat\"\t\"kæt\"\t\"котка\"\t\"2\"\n",
         SourceFormat::Csv},
        {"a dictd index under another name", u"eng-bul.txt"_qs,
         "00-database-info\tA\tBc\ncat\tBd\tK\n", SourceFormat::FreeDict},
        {"empty", u"empty.csv"_qs, "", SourceFormat::Tsv},
    };
    for (const auto& [name, file, bytes, format] : cases) {
        // SCOPED_TRACE names the failing case in gtest's output, since all cases share one EXPECT.
        SCOPED_TRACE(name);
        EXPECT_EQ(detectSourceFormat(write(file, bytes)), format);
    }
}

TEST_F(VocabExchange, RefusesWhatIsNoWordListByName)
{
    // Byte strings holding a NUL are built with an explicit length, because the const char*
    // constructor would stop at the first NUL. The third element is the part the refusal message
    // must contain.
    const QList<std::tuple<const char*, QByteArray, QString>> cases = {
        {"a picture", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x80", 20),
         u"neither UTF-8 text"_qs},
        {"a spreadsheet", "PK\x03\x04\x14\0\0\0", u"zip file"_qs},
        {"a database", QByteArray("SQLite format 3\0", 16), u"SQLite database"_qs},
        {"prose", "Dear reader\nthis is a letter.\n", u"no comma, semicolon or tab"_qs},
    };
    for (const auto& [name, bytes, words] : cases) {
        SCOPED_TRACE(name);
        const QString source = write(u"source"_qs, bytes);
        const QString dictionary = path(u"d.db"_qs);
        try {
            importDictionary(dictionary, source);
            ADD_FAILURE() << "imported";
        } catch (const VocabError& error) {
            // The refusal names the source file, not the dictionary.
            EXPECT_EQ(error.file(), source);
            EXPECT_TRUE(error.message().contains(words)) << error.text().toStdString();
        }
        // A refused source must not leave a new dictionary file behind.
        EXPECT_FALSE(QFile::exists(dictionary));
    }
}

TEST_F(VocabExchange, CsvRoundTripKeepsEveryField)
{
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"words.tsv"_qs, Words));
    const QByteArray before = tabSeparated(dictionary);
    // Importing our own format and exporting again gives back exactly the same bytes, escapes
    // included, so the import kept every field.
    ASSERT_EQ(before, Words);

    const QString csv = path(u"words.csv"_qs);
    // exportDictionary returns the number of words written, four here.
    EXPECT_EQ(exportDictionary(dictionary, csv), 4);
    // The CSV export opens with a fixed byte prefix, then the four column names separated by
    // commas, ending in CRLF.
    EXPECT_TRUE(read(csv).startsWith("\xEF\xBB\xBF"
                                     "English,Transcription,Bulgarian,Level\r\n"));
    const QString back = path(u"back.db"_qs);
    const ImportCounts counts = importDictionary(back, csv);
    EXPECT_EQ(counts.imported, 4);
    EXPECT_TRUE(counts.skipped.isEmpty()) << counts.skipped.join(u'\n').toStdString();
    // Going through CSV and back must give the same tab-separated bytes as before.
    EXPECT_EQ(tabSeparated(back), before);
}

TEST_F(VocabExchange, ListsEachWordLeftOutWithItsLine)
{
    const QString dictionary = path(u"d.db"_qs);
    // A word already in the dictionary, so the words imported after it must take the following
    // IDs.
    importDictionary(dictionary, write(u"first.tsv"_qs, "first\t\tпърви\t0\n"));
    const QString source = write(u"words.csv"_qs, "English;Bulgarian\n"
                                                  "cat;котка\n"
                                                  ";без дума\n"
                                                  "  ;само интервали\n"
                                                  "\"cat\";\"котка\"\n"
                                                  "pneumonoultramicroscopicsilicovolcanoconiosis;"
                                                  "болест\n"
                                                  "dog;куче\n");
    // Tracing the lines: 1 is the header and 2 (cat) is taken. 3 has no English word, and 4 has
    // only spaces and also counts as empty. 5 is cat again once its quotes are removed, 6 is
    // longer than 30 characters, and 7 (dog) is taken. That gives 2 imported, 2 empty, 1 duplicate
    // and 1 too long.
    const ImportCounts counts = importDictionary(dictionary, source);
    EXPECT_EQ(counts.imported, 2);
    EXPECT_EQ(counts.skippedEmpty, 2);
    EXPECT_EQ(counts.skippedDuplicates, 1);
    EXPECT_EQ(counts.skippedTooLong, 1);
    ASSERT_EQ(counts.skipped.size(), 4);
    // The skipped list is in line order, and each entry starts with file:line, the place an editor
    // would show.
    EXPECT_TRUE(counts.skipped[0].startsWith(source + u":3: skipped: no English word"_qs));
    EXPECT_TRUE(counts.skipped[1].startsWith(source + u":4: "_qs));
    EXPECT_TRUE(counts.skipped[2].startsWith(source + u":5: skipped: \"cat\" is the same word "
                                                      u"as at line 2"_qs))
        << counts.skipped[2].toStdString();
    EXPECT_TRUE(counts.skipped[3].startsWith(source + u":6: skipped: "_qs));
    EXPECT_TRUE(counts.skipped[3].contains(u"more than the 30"_qs));
    // The words take the IDs after the dictionary's last.
    EXPECT_EQ(tabSeparated(dictionary), "English\tTranscription\tBulgarian\tLevel\n"
                                        "first\t\tпърви\t0\n"
                                        "cat\t\tкотка\t0\n"
                                        "dog\t\tкуче\t0\n");
}

TEST_F(VocabExchange, BrokenCsvImportsNothing)
{
    const QString dictionary = path(u"d.db"_qs);
    importDictionary(dictionary, write(u"first.tsv"_qs, "first\t\tпърви\t0\n"));
    const QByteArray before = tabSeparated(dictionary);
    const QString source =
        write(u"words.csv"_qs, "English,Bulgarian\ncat,котка\ndog,\"куче\nwolf,вълк\n");
    try {
        importDictionary(dictionary, source);
        ADD_FAILURE() << "imported";
    } catch (const VocabError& error) {
        EXPECT_EQ(error.text(), source + u":3: a quote opened here is never closed"_qs);
    }
    EXPECT_EQ(tabSeparated(dictionary), before);
}
