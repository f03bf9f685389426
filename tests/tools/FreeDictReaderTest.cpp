/*
 * Tests the dictd reader in FreeDict: parsing one entry's text into headword, transcription, part
 * of speech and senses, cleaning sense lines, decoding the index's base64 numbers, pairing index
 * and data paths, and reading whole files along with their errors. The entry cases take their
 * texts from recordedEntries(). The file tests build dictd files from those same entries with
 * buildDictd and writeDictd in a temporary folder, so the expected result of read() is
 * parseEntry() applied to the same text. Errors are checked through VocabError's file, line and
 * message.
 */
#include "tools/FreeDictReader.h"
#include "tests/TestEnvironment.h"
#include "tests/tools/FreeDictSamples.h"
#include "tools/VocabError.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace
{

// One expected parse of a recorded entry. Only the first transcription variant is expected (three
// are recorded for "aachen"), and partOfSpeech is empty when the entry has no angle-bracketed
// part.
struct EntryCase {
    const char* indexHeadword; // picks the recorded entry
    int occurrence;            // which of the entries listed under it
    const char* headword;
    const char* transcription;
    const char* partOfSpeech;
    // Compared as a whole list, so both the order and the count of senses must match.
    QStringList senses;
};

// Returns the text of the occurrence-th entry (counting from 0) listed under indexHeadword,
// matching the bytes exactly. For example, ("english", 2) passes over the adj and n entries and
// returns the pn one. When nothing matches, it records a non-fatal failure and returns an empty
// string, so the loop goes on to the remaining cases.
QString recordedText(const char* indexHeadword, int occurrence)
{
    int seen = 0;
    for (const RecordedEntry& entry : recordedEntries()) {
        // Because of the short-circuit, seen advances only on a matching headword, so occurrence
        // counts entries of that headword alone, not positions in the whole list.
        if (QByteArray(entry.indexHeadword) == indexHeadword && seen++ == occurrence)
            return QString::fromUtf8(entry.text);
    }
    ADD_FAILURE() << "no recorded entry " << indexHeadword;
    return QString();
}

} // namespace

TEST(VocabFreeDictEntry, ParsesRecordedEntries)
{
    // Only numbered lines, or the single line after the header, are senses; gloss lines are not.
    // For "abyss" the text "бе́здна, про́паст 2." then " 3." gives one sense, because the trailing
    // "2." is cut and the bare " 3." line is dropped.
    const QList<EntryCase> cases = {
        // The real spelling comes from the entry, not from the folded index headword.
        {"aachen", 0, "Aachen", "ˈɑkən", "pn", {"Ахен, Аахен"}},
        {"adams apple", 0, "Adam's apple", "ˈadəm ˈɛs ˈapəl", "n", {"Ада́мова я́бълка"}},
        // A numbered sense without a gloss is followed directly by the next sense.
        {"about", 0, "about", "əˈbaʊt", "preposition", {"около, приблизително", "за"}},
        // A single sense with the sub-numbers of lost senses behind it and before the glosses.
        {"abyss", 0, "abyss", "æˈbɪs", "n", {"бе́здна, про́паст"}},
        // Single slashes, a prefix, a tie bar in the second variant.
        {"arch", 0, "arch-", "ɑ(ɹ)k", "prefix", {"архи-, най-"}},
        // No part of speech at all.
        {"by heart", 0, "by heart", "baɪ ˈhɑɹt", "", {"наизу́ст"}},
        {"dotterel", 0, "dotterel", "ˈdɒtɹəl", "n", {"планински дъждосвирец"}},
        // Sub-numbers, a wiki link, a syllabic mark in the transcription.
        {"double",
         0,
         "double",
         "ˈdʌb(ə)l",
         "adj",
         {"дво́ен", "двули́чен", "сгъ́нат на две, удво́ен", "дво́йствен", "ки́чест"}},
        {"english", 2, "English", "ˈɪŋlɪʃ", "pn", {"англи́йски (ези́к), английски"}},
        {"lead", 0, "lead", "lid", "n", {"водачество", "атакувам"}},
        {"outlook",
         0,
         "outlook",
         "ˈaʊtˌlʊk",
         "n",
         {"гледна точка", "изглед, перспектива", "наблюдателен пункт", "гледка"}},
        {"run", 1, "run", "ɹʊn", "v", {"тека́", "бя́гам, ти́чам"}},
        {"ship", 0, "ship", "ʃˈɪp", "suffix", {"ство"}},
        {"the road to hell is paved with good intentions",
         0,
         "the road to hell is paved with good intentions",
         "ðə ɹˈəʊd tə hˈɛl ɪz pˈeɪvd wɪð ɡˈʊd ɪntˈɛnʃənz",
         "proverb",
         {"пътят към ада е покрит с добри намерения"}},
        {"ålesund", 0, "Ålesund", "ˈɔːləsʊn", "pn", {"О́лесун"}},
    };
    // The cases run inside one test, so the trace names the headword and occurrence of the case
    // that failed.
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.indexHeadword) + " #" + std::to_string(c.occurrence));
        const FreeDict::Entry entry =
            FreeDict::parseEntry(recordedText(c.indexHeadword, c.occurrence));
        EXPECT_EQ(entry.headword, QString::fromUtf8(c.headword));
        EXPECT_EQ(entry.transcription, QString::fromUtf8(c.transcription));
        EXPECT_EQ(entry.partOfSpeech, QString::fromUtf8(c.partOfSpeech));
        EXPECT_EQ(entry.senses, c.senses);
    }
}

TEST(VocabFreeDictEntry, DropsRepeatedSensesAndKeepsTheirOrder)
{
    const FreeDict::Entry entry = FreeDict::parseEntry(
        u"bank //bæŋk// <n>\n1. банка\nbranch\n2. бряг\nedge of river\n3. банка 2.\n"
        u"institution\n 3.\nstorage\n");
    // "банка 2." cleans to "банка", which repeats sense 1 and is dropped; " 3." cleans to nothing.
    // The survivors keep their first positions.
    EXPECT_EQ(entry.senses, QStringList({u"банка"_qs, u"бряг"_qs}));
}

TEST(VocabFreeDictEntry, ToleratesEntriesWithoutBodyOrTranscription)
{
    const FreeDict::Entry bare = FreeDict::parseEntry(u"hello <interjection>\n");
    EXPECT_EQ(bare.headword, u"hello"_qs);
    EXPECT_EQ(bare.partOfSpeech, u"interjection"_qs);
    EXPECT_TRUE(bare.transcription.isEmpty());
    EXPECT_TRUE(bare.senses.isEmpty());

    // An empty text gives an empty entry and no exception.
    const FreeDict::Entry empty = FreeDict::parseEntry(u"");
    EXPECT_TRUE(empty.headword.isEmpty());
}

TEST(VocabFreeDictEntry, CleansSenseLines)
{
    // Trailing sense numbers go ("1. водачество 2." becomes "водачество"). A link [[a|b]] keeps
    // the shown part b, and [[a]] keeps a.
    const QList<std::pair<QString, QString>> cases = {
        {u"1. водачество 2."_qs, u"водачество"_qs},
        {u"12. тире 3. 4."_qs, u"тире"_qs},
        {u" 3."_qs, QString()},
        {u"[[надморски|надмо́рска]] [[височина́]]"_qs, u"надмо́рска височина́"_qs},
        {u"най‑[[голя́м]], най‑висш"_qs, u"най‑голя́м, най‑висш"_qs},
        // Numbers and dots that belong to the text stay.
        {u"и така нататък, и т.н."_qs, u"и така нататък, и т.н."_qs},
        {u"монета от 10 цента"_qs, u"монета от 10 цента"_qs},
        {u"К2"_qs, u"К2"_qs},
        {u"версия 2.0"_qs, u"версия 2.0"_qs},
        {u"пр. Хр."_qs, u"пр. Хр."_qs},
        // A bracket that is never closed is text, not a link.
        {u"[[незатворено"_qs, u"[[незатворено"_qs},
    };
    for (const auto& [line, expected] : cases) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_EQ(FreeDict::cleanSense(line), expected);
    }
}

TEST(VocabFreeDictNumber, DecodesDictdBase64)
{
    // The digits run A–Z for 0–25, a–z for 26–51, 0–9 for 52–61, then + and / for 62 and 63, most
    // significant first, so "BA" is 1·64 + 0.
    EXPECT_EQ(FreeDict::decodeNumber("A"), 0u);
    EXPECT_EQ(FreeDict::decodeNumber("Z"), 25u);
    EXPECT_EQ(FreeDict::decodeNumber("a"), 26u);
    EXPECT_EQ(FreeDict::decodeNumber("0"), 52u);
    EXPECT_EQ(FreeDict::decodeNumber("+"), 62u);
    EXPECT_EQ(FreeDict::decodeNumber("/"), 63u);
    EXPECT_EQ(FreeDict::decodeNumber("BA"), 64u);
    // "aachen" in the Debian index: offset ji, length Bp.
    EXPECT_EQ(FreeDict::decodeNumber("ji"), 35u * 64 + 34);
    EXPECT_EQ(FreeDict::decodeNumber("Bp"), 64u + 41);
    // Round trips through dictdNumber. 2^60 − 1 takes ten digits of six bits each.
    for (quint64 value : {quint64(0), quint64(1), quint64(63), quint64(64), quint64(4199827),
                          quint64(1) << 40, (quint64(1) << 60) - 1})
        EXPECT_EQ(FreeDict::decodeNumber(dictdNumber(value)), value) << value;
}

TEST(VocabFreeDictNumber, RefusesWhatIsNotANumber)
{
    // Empty text, padding, spaces, a sign and a non-ASCII byte are all refused. So are eleven
    // digits, even though the ten digits of 2^60 − 1 above are accepted.
    for (const char* text : {"", "A=", "A B", "-1", "AAAAAAAAAAA", "\xc3\xa9"})
        EXPECT_FALSE(FreeDict::decodeNumber(text).has_value()) << text;
}

TEST(VocabFreeDictFiles, FindsEachFileFromTheOther)
{
    // Either file of the pair names the other on the same stem: .index goes with .dict.dz.
    const FreeDict::Files fromIndex = FreeDict::locate(u"/x/freedict-eng-bul.index"_qs);
    EXPECT_EQ(fromIndex.index, u"/x/freedict-eng-bul.index"_qs);
    EXPECT_EQ(fromIndex.data, u"/x/freedict-eng-bul.dict.dz"_qs);
    const FreeDict::Files fromData = FreeDict::locate(u"/x/freedict-eng-bul.dict.dz"_qs);
    EXPECT_EQ(fromData.index, u"/x/freedict-eng-bul.index"_qs);
    EXPECT_EQ(fromData.data, u"/x/freedict-eng-bul.dict.dz"_qs);
    // All three dictd endings are recognised; other endings such as .tsv are not.
    EXPECT_TRUE(FreeDict::isDictdPath(u"a.index"_qs));
    EXPECT_TRUE(FreeDict::isDictdPath(u"a.dict.dz"_qs));
    EXPECT_TRUE(FreeDict::isDictdPath(u"a.dict"_qs));
    EXPECT_FALSE(FreeDict::isDictdPath(u"a.tsv"_qs));
}

class VocabFreeDictRead : public TempEnvTest
{
protected:
    // The error read() throws for the files as they are now, or a failure when it throws none.
    VocabError readError(const QString& stem)
    {
        // Both files are named from the stem through locate(), so each test rewrites stem.index
        // and stem.dict.dz and then calls this.
        try {
            FreeDict::read(FreeDict::locate(stem + ".index"));
        } catch (const VocabError& error) {
            return error;
        }
        ADD_FAILURE() << "read() accepted broken files";
        // An empty error lets the caller's checks run after the recorded failure instead of
        // crashing.
        return VocabError(QString());
    }
};

TEST_F(VocabFreeDictRead, ReadsEveryEntryInIndexOrder)
{
    const QString stem = path("sample");
    writeDictd(stem, buildDictd(recordedEntries()));
    int reports = 0;
    const std::vector<FreeDict::Entry> entries =
        FreeDict::read(FreeDict::locate(stem + ".dict.dz"), [&](qint64 done, qint64 total) {
            // Progress must never pass its total, and it must be reported at least once.
            EXPECT_LE(done, total);
            ++reports;
        });
    // buildDictd writes two metadata lines before the entries, and the counts still match, so
    // those lines yield no entries.
    ASSERT_EQ(entries.size(), size_t(recordedEntries().size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const FreeDict::Entry expected =
            FreeDict::parseEntry(QString::fromUtf8(recordedEntries()[qsizetype(i)].text));
        EXPECT_EQ(entries[i].headword, expected.headword);
        EXPECT_EQ(entries[i].senses, expected.senses);
    }
    EXPECT_GT(reports, 0);
}

TEST_F(VocabFreeDictRead, ReadsAnUncompressedDataFile)
{
    const QString stem = path("plain");
    // With only stem.dict on disk, locate() and read() together still find the data, uncompressed.
    const DictdFiles files = buildDictd(recordedEntries().mid(0, 3));
    writeBytes(stem + ".index", files.index);
    writeBytes(stem + ".dict", files.data);
    const std::vector<FreeDict::Entry> entries = FreeDict::read(FreeDict::locate(stem + ".index"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].headword, u"Aachen"_qs);
}

TEST_F(VocabFreeDictRead, NamesTheIndexLineOfABrokenEntry)
{
    const DictdFiles good = buildDictd(recordedEntries().mid(0, 4));
    // Line 3 is the first entry (two metadata lines come first).
    struct Case {
        const char* what;
        QByteArray line;
        const char* messagePart;
    };
    // An index line needs exactly three tab-separated fields and valid base64 numbers. The range
    // is judged against the uncompressed data: an offset of size + 1, or offset 0 ("A") with a
    // length of size + 1, both fall outside.
    const QList<Case> cases = {
        {"two fields", "aachen\tji", "tabs"},
        {"four fields", "aachen\tA\tB\tC", "tabs"},
        {"bad digit in offset", "aachen\tA*\tB", "offset"},
        {"bad digit in length", "aachen\tA\t", "length"},
        {"offset beyond the data", "aachen\t" + dictdNumber(good.data.size() + 1) + "\tB",
         "outside"},
        {"length beyond the data", "aachen\tA\t" + dictdNumber(good.data.size() + 1), "outside"},
        {"headword not UTF-8", "aach\xff\tA\tB", "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QList<QByteArray> lines = good.index.split('\n');
        lines[2] = c.line;
        const QString stem = path("broken");
        writeDictd(stem, DictdFiles{lines.join('\n'), good.data});
        const VocabError error = readError(stem);
        EXPECT_EQ(error.file(), stem + ".index");
        EXPECT_EQ(error.line(), 3);
        EXPECT_TRUE(error.message().contains(QLatin1String(c.messagePart)))
            << error.text().toStdString();
    }
}

TEST_F(VocabFreeDictRead, RefusesEntryTextThatIsNotUtf8)
{
    DictdFiles files = buildDictd(recordedEntries().mid(0, 2));
    // Spoil one byte of the second entry, which the fourth index line points to.
    const QByteArray second(recordedEntries()[1].text);
    // The byte is spoilt inside the second entry's text, which the fourth index line points to
    // (two metadata lines, then two entries).
    files.data[files.data.indexOf(second) + 3] = char(0xff);
    const QString stem = path("spoilt");
    writeDictd(stem, files);
    const VocabError error = readError(stem);
    EXPECT_EQ(error.line(), 4);
    EXPECT_TRUE(error.message().contains(u"UTF-8"_qs)) << error.text().toStdString();
}

// One stem is rewritten step by step, so each error follows the files as they are at that moment.
// The order is: data missing, data not gzip, data cut in half, data damaged, index without
// entries, and index missing.
TEST_F(VocabFreeDictRead, ExplainsMissingAndDamagedFiles)
{
    const DictdFiles files = buildDictd(recordedEntries());
    const QString stem = path("parts");

    writeBytes(stem + ".index", files.index);
    VocabError error = readError(stem);
    EXPECT_EQ(error.file(), stem + ".dict.dz");
    EXPECT_TRUE(error.message().contains(u"no such file"_qs)) << error.text().toStdString();

    // The plain data written under the .dict.dz name is not gzip, so the message names the format
    // rather than the missing file.
    writeBytes(stem + ".dict.dz", files.data);
    error = readError(stem);
    EXPECT_EQ(error.file(), stem + ".dict.dz");
    EXPECT_TRUE(error.message().contains(u"gzip"_qs)) << error.text().toStdString();

    const QByteArray compressed = gzipped(files.data);
    writeBytes(stem + ".dict.dz", compressed.left(compressed.size() / 2));
    error = readError(stem);
    EXPECT_EQ(error.file(), stem + ".dict.dz");
    EXPECT_TRUE(error.message().contains(u"truncated"_qs)) << error.text().toStdString();

    QByteArray corrupt = compressed;
    // Inverting bytes 20 to 59 damages the compressed stream but keeps its length, so the error
    // reads as damage rather than truncation.
    for (qsizetype i = 20; i < 60; ++i)
        corrupt[i] = char(~corrupt[i]);
    writeBytes(stem + ".dict.dz", corrupt);
    error = readError(stem);
    EXPECT_EQ(error.file(), stem + ".dict.dz");
    EXPECT_TRUE(error.message().contains(u"damaged"_qs)) << error.text().toStdString();

    writeBytes(stem + ".dict.dz", compressed);
    // The index's only line is metadata (offset 0, length 1), so there are no dictionary entries.
    writeBytes(stem + ".index", "00databaseinfo\tA\tB\n");
    error = readError(stem);
    EXPECT_EQ(error.file(), stem + ".index");
    EXPECT_TRUE(error.message().contains(u"no dictionary entries"_qs))
        << error.text().toStdString();

    QFile::remove(stem + ".index");
    try {
        // Starting from the data file, locate() still names the index, and that is the file the
        // error must report.
        FreeDict::read(FreeDict::locate(stem + ".dict.dz"));
        ADD_FAILURE() << "read() without an index";
    } catch (const VocabError& missing) {
        EXPECT_EQ(missing.file(), stem + ".index");
    }
}

TEST(VocabFreeDictGunzip, JoinsConcatenatedMembers)
{
    const QByteArray first = "first part, ";
    const QByteArray second = "second part";
    // Each gzipped() call makes one gzip member; the members' outputs are joined in order, and an
    // empty member adds nothing.
    EXPECT_EQ(FreeDict::gunzip(gzipped(first) + gzipped(second), u"x"_qs), first + second);
    EXPECT_EQ(FreeDict::gunzip(gzipped(QByteArray()), u"x"_qs), QByteArray());
}

TEST(VocabFreeDictGunzip, InflatesMoreThanTheTrailerPromises)
{
    // The size in a gzip trailer is only a first guess for the buffer: with several members it
    // is the last member's size, and in any case only modulo 4 GiB.
    QByteArray plain;
    // The numbers 0 to 299999 with spaces come to 1,988,890 bytes. The last member's trailer
    // promises only the 3 bytes of "end", so a buffer sized from the trailer alone would be far
    // too small.
    for (int i = 0; i < 300000; ++i)
        plain += QByteArray::number(i) + ' ';
    const QByteArray tail = "end";
    EXPECT_EQ(FreeDict::gunzip(gzipped(plain) + gzipped(tail), u"x"_qs), plain + tail);
}
