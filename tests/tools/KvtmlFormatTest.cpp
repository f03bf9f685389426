/*
 * Tests the KVTML reader and export: which two languages become English and Bulgarian, how grades
 * and a stored level become Level, which documents are refused with their file and line, and how
 * exports survive a round trip through import. Each test writes its input into ExchangeTest's
 * temporary folder and calls Kvtml::read, or importDictionary and exportDictionary, on it. Two
 * tests run helper scripts from LUMO_PEERS, with LUMO_PEER_CACHE as their argument, to fetch
 * example files or run an outside KVTML reader. An exit code of 77 from those scripts skips the
 * test instead of failing it.
 */
#include "tools/KvtmlFormat.h"

#include "tests/tools/ExchangeFixture.h"
#include "tools/DictionaryImport.h"
#include "tools/VocabError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace
{

// An empty subclass that gives these tests their own suite name along with ExchangeTest's write
// and read helpers.
class VocabKvtml : public ExchangeTest
{
};

// A document as Parley writes it: Bulgarian before English, grades as elements, lessons nested,
// a word in two lessons, and an older quiz's grade as attributes.
const QByteArray Parley = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
 <information><generator>Parley</generator><title>Words</title></information>
 <identifiers>
  <identifier id="0"><name>Български</name><locale>bg</locale></identifier>
  <identifier id="1"><name>German</name><locale>de</locale></identifier>
  <identifier id="2"><name>English (UK)</name><locale>en_GB</locale>
   <tense>Simple Present</tense></identifier>
 </identifiers>
 <entries>
  <entry id="7">
   <translation id="0"><text>котка &amp; коте</text></translation>
   <translation id="1"><text>Katze</text></translation>
   <translation id="2"><text>cat</text><pronunciation>kæt</pronunciation>
    <grade><currentgrade>3</currentgrade><count>4</count><errorcount>1</errorcount></grade>
    <comment>pet</comment></translation>
  </entry>
  <entry id="9">
   <translation id="2"><text>dog</text><grade fromid="0" currentgrade="12" count="2"/></translation>
   <translation id="0"><text>куче
псе</text></translation>
  </entry>
  <entry id="10"><translation id="0"><text>без английска дума</text></translation></entry>
 </entries>
 <lessons>
  <container><name>Animals</name><entry id="7"/>
   <container><name>More</name><entry id="9"/><entry id="7"/></container>
  </container>
 </lessons>
</kvtml>
)";

} // namespace

TEST_F(VocabKvtml, ReadsTheLanguagesByTheirLocalesAndEveryEntryOnce)
{
    const SourceWords words = Kvtml::read(write(u"w.kvtml"_qs, Parley));
    EXPECT_EQ(words.positionName, u"entry"_qs);
    ASSERT_EQ(words.words.size(), 3u);
    // position is the entry's id attribute, not its index. Entry 7 sits in two lessons but is read
    // once.
    EXPECT_EQ(words.words[0].position, 7);
    EXPECT_EQ(words.words[0].record.English, u"cat"_qs);
    EXPECT_EQ(words.words[0].record.Transcription, u"kæt"_qs);
    // The locales decide the mapping (bg to Bulgarian, en_GB to English), even though Bulgarian is
    // identifier 0. The &amp; comes back as a plain ampersand.
    EXPECT_EQ(words.words[0].record.Bulgarian, u"котка & коте"_qs);
    EXPECT_EQ(words.words[0].record.Level, 3);
    EXPECT_EQ(words.words[1].position, 9);
    EXPECT_EQ(words.words[1].record.English, u"dog"_qs);
    EXPECT_EQ(words.words[1].record.Bulgarian, u"куче\nпсе"_qs);
    EXPECT_EQ(words.words[1].record.Level, 9); // a grade above the levels is the highest level
    // Entry 10 has no English translation, yet it is kept, with empty English.
    EXPECT_EQ(words.words[2].record.English, u""_qs);
}

TEST_F(VocabKvtml, TakesTheLanguagesItIsToldOrTheFirstTwo)
{
    const QString file = write(u"w.kvtml"_qs, Parley);
    // The first name given becomes English and the second Bulgarian. Names match regardless of
    // case ("german" finds "German"), and identifier ids work too.
    const SourceWords byName = Kvtml::read(file, {u"german"_qs, u"Български"_qs});
    EXPECT_EQ(byName.words[0].record.English, u"Katze"_qs);
    EXPECT_EQ(byName.words[0].record.Bulgarian, u"котка & коте"_qs);
    const SourceWords byId = Kvtml::read(file, {u"2"_qs, u"1"_qs});
    EXPECT_EQ(byId.words[0].record.English, u"cat"_qs);
    EXPECT_EQ(byId.words[0].record.Bulgarian, u"Katze"_qs);
    // An unknown name fails, and the message lists every identifier's id with its name.
    try {
        Kvtml::read(file, {u"French"_qs, u"0"_qs});
        ADD_FAILURE() << "read";
    } catch (const VocabError& error) {
        EXPECT_TRUE(
            error.message().contains(u"no language \"French\"; the file has: 0 (Български), "
                                     u"1 (German), 2 (English (UK))"_qs))
            << error.text().toStdString();
    }
    QByteArray unknown = Parley;
    // With no recognisable locale, ids 0 and 1 are taken in file order, so the Bulgarian text
    // lands in English and the German in Bulgarian.
    unknown.replace("<locale>bg</locale>", "<locale>x1</locale>")
        .replace("<name>Български</name>", "<name>A</name>")
        .replace("<locale>en_GB</locale>", "<locale>x2</locale>")
        .replace("<name>English (UK)</name>", "<name>B</name>");
    const SourceWords firstTwo = Kvtml::read(write(u"u.kvtml"_qs, unknown));
    EXPECT_EQ(firstTwo.words[0].record.English, u"котка & коте"_qs);
    EXPECT_EQ(firstTwo.words[0].record.Bulgarian, u"Katze"_qs);
}

TEST_F(VocabKvtml, RefusesEntitiesAndBrokenDocumentsNamingTheLine)
{
    const QList<std::tuple<const char*, QByteArray, qint64, QString>> cases = {
        {"entity expansion",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY a \"aaaaaaaaaa\">\n"
         "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">\n"
         "]>\n<kvtml version=\"2.0\"><entries><entry><translation id=\"0\"><text>&c;</text>"
         "</translation></entry></entries></kvtml>\n",
         6, u"declares entities"_qs},
        {"external entity",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE kvtml [\n<!ENTITY x SYSTEM \"file:///etc/passwd\">\n]>"
         "\n<kvtml version=\"2.0\"><entries><entry><translation id=\"0\"><text>&x;</text>"
         "</translation></entry></entries></kvtml>\n",
         4, u"declares entities"_qs},
        {"another document", "<?xml version=\"1.0\"?>\n<html><body/></html>\n", 2,
         u"its root element is <html>"_qs},
        {"the first version", "<?xml version=\"1.0\"?>\n<kvtml version=\"1.0\"></kvtml>\n", 2,
         u"only version 2.0"_qs},
        {"cut short",
         "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n<entries>\n<entry id=\"0\">\n", 5,
         u"ends before it is complete"_qs},
        {"broken markup", "<kvtml version=\"2.0\">\n<entries>\n<entry id=\"0\"></entries>\n", 3,
         u""_qs},
    };
    for (const auto& [name, bytes, line, words] : cases) {
        SCOPED_TRACE(name);
        const QString file = write(u"bad.kvtml"_qs, bytes);
        try {
            Kvtml::read(file);
            ADD_FAILURE() << "read";
        } catch (const VocabError& error) {
            EXPECT_EQ(error.file(), file);
            EXPECT_EQ(error.line(), line) << error.text().toStdString();
            EXPECT_TRUE(error.message().contains(words)) << error.text().toStdString();
        }
    }
}

TEST_F(VocabKvtml, ExportReadsBackWithEveryField)
{
    const QString dictionary = path(u"ours.db"_qs);
    // In the tab-separated input, \n, \r\n and \t are escapes. They come back from KVTML as real
    // control characters, and markup characters round-trip as literal text.
    importDictionary(dictionary,
                     write(u"w.tsv"_qs, "English\tTranscription\tBulgarian\tLevel\n"
                                        "abandon\təˈbændən\tизоста́вям\\nнапу́скам\t3\n"
                                        "<b>&amp;\t\t\"кавички\" 'и' <тагове>\\r\\nред\t0\n"
                                        "tab\t\tтаб\\tлация\t7\n"));
    const QString kvtml = path(u"words.kvtml"_qs);
    EXPECT_EQ(exportDictionary(dictionary, kvtml), 3);
    const SourceWords words = Kvtml::read(kvtml);
    ASSERT_EQ(words.words.size(), 3u);
    EXPECT_EQ(words.words[0].record.English, u"abandon"_qs);
    EXPECT_EQ(words.words[0].record.Transcription, u"əˈbændən"_qs);
    EXPECT_EQ(words.words[0].record.Bulgarian, u"изоста́вям\nнапу́скам"_qs);
    EXPECT_EQ(words.words[0].record.Level, 3);
    EXPECT_EQ(words.words[1].record.English, u"<b>&amp;"_qs);
    EXPECT_EQ(words.words[1].record.Bulgarian, u"\"кавички\" 'и' <тагове>\r\nред"_qs);
    EXPECT_EQ(words.words[2].record.Bulgarian, u"таб\tлация"_qs);
    EXPECT_EQ(words.words[2].record.Level, 7);
    // The trainers show only words that a lesson holds.
    EXPECT_EQ(read(kvtml).count("<entry id=\"2\"/>"), 1);
}

// Every level goes through a KVTML file and back into a dictionary with the word's other fields
// as they were; the trainers' grade in the file is the level, up to the highest grade they give.
// Levels above the editor's 9, which a dictionary may hold, come back as well.
TEST_F(VocabKvtml, EveryLevelComesBackExactlyThroughAnExport)
{
    struct Case {
        int level;
        QByteArray grade; // what the file shows the trainers
    };
    // Grades stop at 7, so every level from 7 up shows the trainers grade 7. Level 0 writes no
    // grade element at all.
    const QList<Case> cases = {
        {0, ""},
        {1, "<grade><currentgrade>1</currentgrade>"},
        {2, "<grade><currentgrade>2</currentgrade>"},
        {3, "<grade><currentgrade>3</currentgrade>"},
        {4, "<grade><currentgrade>4</currentgrade>"},
        {5, "<grade><currentgrade>5</currentgrade>"},
        {6, "<grade><currentgrade>6</currentgrade>"},
        {7, "<grade><currentgrade>7</currentgrade>"},
        {8, "<grade><currentgrade>7</currentgrade>"},
        {9, "<grade><currentgrade>7</currentgrade>"},
        // Beyond the editor's levels, as a tab-separated file may bring them.
        {10, "<grade><currentgrade>7</currentgrade>"},
        {65535, "<grade><currentgrade>7</currentgrade>"},
    };
    QList<int> levels;
    for (const Case& c : cases)
        levels.append(c.level);
    const QString kvtml = path(u"words.kvtml"_qs);
    // The helper's own ASSERT returns only from the helper; this macro stops the test here when
    // that happened.
    ASSERT_NO_FATAL_FAILURE(expectEveryLevelBackThrough(kvtml, levels));

    const QByteArray file = read(kvtml);
    const SourceWords words = Kvtml::read(kvtml);
    ASSERT_EQ(words.words.size(), size_t(cases.size()));
    for (qsizetype i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.level);
        // The closing quote in the search text keeps id="1" from matching id="10". The slice runs
        // from there to the next </entry>.
        const QByteArray start = "<entry id=\"" + QByteArray::number(i) + '"';
        const qsizetype from = file.indexOf(start);
        ASSERT_GE(from, 0);
        const QByteArray entry = file.mid(from, file.indexOf("</entry>", from) - from);
        if (c.grade.isEmpty())
            EXPECT_FALSE(entry.contains("<grade>")) << entry.toStdString();
        else
            EXPECT_TRUE(entry.contains(c.grade)) << entry.toStdString();
        const SourceWord& word = words.words[size_t(i)];
        EXPECT_EQ(word.record.English, u"word %1"_qs.arg(c.level));
        // The exact level comes back although the grade stops at 7, so the file must carry the
        // level apart from the grade.
        EXPECT_EQ(word.record.Level, c.level);
    }
}

// The level an entry keeps is taken over its grade when a dictionary can hold it; otherwise, and
// in a file of the trainers, which has none, the grade is the level.
TEST_F(VocabKvtml, TheEntrysLevelIsTakenOverTheGradeWhenItIsALevel)
{
    // A lumo-level attribute wins whenever it holds a number from 0 to 12 as tested here (65535
    // passes in the test above). When it is 65536, negative, not a number, empty or absent, the
    // grade of 7 is used.
    const QList<std::tuple<const char*, QByteArray, int>> cases = {
        {"above the grades", " lumo-level=\"9\"", 9},
        {"below the grade", " lumo-level=\"3\"", 3},
        {"zero", " lumo-level=\"0\"", 0},
        {"none", "", 7},
        {"beyond the editor's levels", " lumo-level=\"12\"", 12},
        {"above the levels", " lumo-level=\"65536\"", 7},
        {"below the levels", " lumo-level=\"-1\"", 7},
        {"no number", " lumo-level=\"high\"", 7},
        {"empty", " lumo-level=\"\"", 7},
    };
    for (const auto& [name, attribute, level] : cases) {
        SCOPED_TRACE(name);
        // A minimal document with en and bg locales. The attribute under test is spliced into the
        // entry's start tag.
        const QString file = write(
            u"w.kvtml"_qs, "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers>"
                           "<identifier id=\"0\"><locale>en</locale></identifier>"
                           "<identifier id=\"1\"><locale>bg</locale></identifier></identifiers>"
                           "<entries><entry id=\"0\"" +
                               attribute +
                               "><translation id=\"0\"><text>top</text><grade>"
                               "<currentgrade>7</currentgrade></grade></translation>"
                               "<translation id=\"1\"><text>връх</text></translation></entry>"
                               "</entries></kvtml>\n");
        const SourceWords words = Kvtml::read(file);
        ASSERT_EQ(words.words.size(), 1u);
        EXPECT_EQ(words.words[0].record.Level, level);
    }
}

// KWordQuiz's own examples, from its Debian package, unpacked but not installed.
TEST_F(VocabKvtml, ImportsKWordQuizExamples)
{
    QProcess fetch;
    fetch.start(QStringLiteral(LUMO_PEERS "/kwordquiz-examples"),
                {QStringLiteral(LUMO_PEER_CACHE)});
    // The helper may download, so it gets up to 300000 ms (five minutes). It prints the folder of
    // unpacked examples on its standard output.
    ASSERT_TRUE(fetch.waitForFinished(300000));
    if (fetch.exitCode() == 77)
        GTEST_SKIP() << "the kwordquiz package cannot be downloaded: "
                     << fetch.readAllStandardError().toStdString();
    ASSERT_EQ(fetch.exitCode(), 0) << fetch.readAllStandardError().toStdString();
    const QDir examples(QString::fromLocal8Bit(fetch.readAllStandardOutput()).trimmed());

    struct Example {
        const char* file;
        qint64 entries;
        QString firstEnglish;
        QString firstBulgarian;
        QString lastEnglish;
    };
    // entries is the count of entries in each file, imported and skipped together.
    // "french_verbs.kvtml" lists French first, so English must be picked by name rather than by
    // position.
    const QList<Example> cases = {
        {"example.kvtml", 9, u"one"_qs, u"ein"_qs, QString()},
        // French first, then English: the English one is told by its name.
        {"french_verbs.kvtml", 35, u"I am"_qs, u"je suis"_qs, QString()},
        {"us_states_and_capitals.kvtml", 50, u"Alabama"_qs, u"Montgomery"_qs, u"Wyoming"_qs},
        {"fill_in_the_blank.kvtml", 15, u"the lawyer reads the newspaper"_qs,
         u"der Rechtsanwalt liest [die Zeitung]"_qs, QString()},
    };
    for (const Example& example : cases) {
        SCOPED_TRACE(example.file);
        const QString source = examples.filePath(QLatin1String(example.file));
        const QString dictionary = path(QLatin1String(example.file) + u".db"_qs);
        const ImportCounts counts = importDictionary(dictionary, source);
        // Every entry in the file is either imported or counted under exactly one skip reason.
        EXPECT_EQ(counts.imported + counts.skippedTooLong + counts.skippedEmpty +
                      counts.skippedDuplicates,
                  example.entries);
        // Each skipped entry has one message, starting with the source path and ": entry ".
        EXPECT_EQ(counts.skipped.size(), example.entries - counts.imported);
        for (const QString& skipped : counts.skipped)
            EXPECT_TRUE(skipped.startsWith(source + u": entry "_qs)) << skipped.toStdString();

        const QString out = path(u"out.tsv"_qs);
        exportDictionary(dictionary, out);
        const QList<QByteArray> lines = read(out).split('\n');
        ASSERT_GE(lines.size(), 3);
        // lines[0] is the header, so lines[1] is the first word: empty transcription and level 0.
        // Matching it shows that file order survives into the export.
        EXPECT_EQ(
            lines[1],
            (example.firstEnglish + u"\t\t"_qs + example.firstBulgarian + u"\t0"_qs).toUtf8());
        if (!example.lastEnglish.isEmpty()) {
            // The export ends with a newline, so the last element of the split is empty and the
            // last word is at size − 2.
            EXPECT_TRUE(lines[lines.size() - 2].startsWith(example.lastEnglish.toUtf8()));
        }
    }
}

// Our export read by KDE's own KVTML reader (libkeduvocdocument), which the trainers use: every
// word with its transcription and its level as a grade of theirs (the level kept beside it is
// left alone). That reader joins the lines of a text with spaces.
TEST_F(VocabKvtml, KdeReaderReadsOurExport)
{
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, "English\tTranscription\tBulgarian\tLevel\n"
                                                    "abandon\təˈbændən\tизоста́вям\\nнапу́скам\t3\n"
                                                    "<b>&amp;\t\t\"кавички\" <тагове>\t0\n"
                                                    "top\ttɒp\tвръх\t9\n"
                                                    "peak\tpiːk\tвърхът\t8\n"
                                                    "hill\thɪl\tхълм\t7\n"));
    const QString kvtml = path(u"words.kvtml"_qs);
    exportDictionary(dictionary, kvtml);
    QProcess reader;
    reader.start(QStringLiteral(LUMO_PEERS "/kvtml-reader.sh"),
                 {QStringLiteral(LUMO_PEER_CACHE), kvtml});
    ASSERT_TRUE(reader.waitForFinished(300000));
    if (reader.exitCode() == 77)
        GTEST_SKIP() << "KDE's KVTML reader cannot be built: "
                     << reader.readAllStandardError().toStdString();
    ASSERT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // Lines of the translation are joined with a space. The grade column shows 3, then 0, then 7
    // for levels 9, 8 and 7. The final empty string comes from the trailing newline.
    EXPECT_EQ(
        QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n'),
        (QStringList{u"identifier\t0\tEnglish\ten"_qs, u"identifier\t1\tBulgarian\tbg"_qs,
                     u"entry\tabandon\təˈbændən\t3\tизоста́вям напу́скам\t\t0"_qs,
                     u"entry\t<b>&amp;\t\t0\t\"кавички\" <тагове>\t\t0"_qs,
                     u"entry\ttop\ttɒp\t7\tвръх\t\t0"_qs, u"entry\tpeak\tpiːk\t7\tвърхът\t\t0"_qs,
                     u"entry\thill\thɪl\t7\tхълм\t\t0"_qs, u""_qs}));
}
