/*
 * Checks the Anki package reader, writer and plain-text conversion. It round-trips dictionaries
 * through exported decks and bare collections, reads levels from note tags, and refuses malformed
 * archives with a message naming the file. It also exchanges decks with two npm programs. The
 * VocabAnki fixture builds zip files with Python, runs the npm peer, and edits extracted
 * collections over SQLite. A peer that exits with 77 leaves its reason in m_skip, and each caller
 * must check it and skip the test itself.
 */
#include "tools/AnkiPackage.h"

#include "tests/tools/ExchangeFixture.h"
#include "tools/DictionaryImport.h"
#include "tools/VocabError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace
{

// Adds helpers for making archives, running the npm peer and querying SQLite on top of
// ExchangeTest's temporary paths and files.
class VocabAnki : public ExchangeTest
{
protected:
    // Runs a Python script (zip files are made with its zipfile module) with the arguments.
    void python(const QString& script, const QStringList& arguments)
    {
        QProcess process;
        process.start(u"python3"_qs, QStringList{u"-c"_qs, script} + arguments);
        // Waits up to 120000 ms; a fatal assertion here returns only from this helper, not from
        // the calling test.
        ASSERT_TRUE(process.waitForFinished(120000));
        ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    }

    // One of the npm peers; skips the test when npm cannot install them.
    QByteArray peer(const QStringList& arguments)
    {
        QProcess process;
        process.start(QStringLiteral(LUMO_PEERS "/anki-peer"),
                      QStringList{QStringLiteral(LUMO_PEER_CACHE)} + arguments);
        // Allows up to 600000 ms, ten minutes, for the peer to finish.
        EXPECT_TRUE(process.waitForFinished(600000));
        // Exit code 77 means the peer could not be set up; its stderr becomes the skip reason and
        // the output is left empty.
        if (process.exitCode() == 77) {
            m_skip = QString::fromLocal8Bit(process.readAllStandardError());
            return {};
        }
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return process.readAllStandardOutput();
    }

    // Runs statement with values on the SQLite file at path; returns the rows' first columns.
    QStringList sql(const QString& path, const QString& statement, const QVariantList& values = {})
    {
        QStringList column;
        {
            // Uses one fixed connection name, so only one connection exists at a time and each
            // call adds it afresh.
            QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_qs, u"anki-test"_qs);
            db.setDatabaseName(path);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery query(db);
            query.prepare(statement);
            for (const QVariant& value : values)
                query.addBindValue(value);
            EXPECT_TRUE(query.exec()) << query.lastError().text().toStdString();
            // Only column 0 of each row is collected, as text; an UPDATE gives an empty list.
            while (query.next())
                column.append(query.value(0).toString());
        }
        // The inner scope has already destroyed db and query, so Qt can drop the connection here
        // without it still being in use.
        QSqlDatabase::removeDatabase(u"anki-test"_qs);
        return column;
    }

    // Empty unless peer saw exit code 77.
    QString m_skip;
};

// Words with what HTML would take for markup, line breaks of both kinds and IPA.
const char* const Words = "English\tTranscription\tBulgarian\tLevel\n"
                          "abandon\təˈbændən\tизоста́вям\\nнапу́скам\t3\n"
                          "<b>&amp;\t\t\"кавички\" 'и' <тагове>\\r\\nред\t0\n"
                          "tab\t\tтаб\\tлация\t7\n";

// Gives the records Words should come back as: the TSV escapes \n, \r\n and \t become real line
// breaks and tabs, while HTML-like text and quotes stay literal.
std::vector<TEnBgRecord> expectedWords()
{
    auto word = [](const char* english, const char* transcription, const char* bulgarian,
                   int level) {
        TEnBgRecord record;
        record.English = QString::fromUtf8(english);
        record.Transcription = QString::fromUtf8(transcription);
        record.Bulgarian = QString::fromUtf8(bulgarian);
        record.Level = level;
        return record;
    };
    return {word("abandon", "əˈbændən", "изоста́вям\nнапу́скам", 3),
            word("<b>&amp;", "", "\"кавички\" 'и' <тагове>\r\nред", 0),
            word("tab", "", "таб\tлация", 7)};
}

} // namespace

TEST(VocabAnkiText, TurnsFieldsIntoPlainText)
{
    // Each tuple is the field's HTML, the plain text expected, and how many sound or picture
    // references were removed.
    const QList<std::tuple<QString, QString, qint64>> cases = {
        {u"cat"_qs, u"cat"_qs, 0},
        {u"line<br>break<BR />again"_qs, u"line\nbreak\nagain"_qs, 0},
        {u"<div>first</div><div>second</div>"_qs, u"first\nsecond"_qs, 0},
        {u"top<div>under</div>"_qs, u"top\nunder"_qs, 0},
        {u"<b>bold</b> <span style=\"color:red\">red</span>"_qs, u"bold red"_qs, 0},
        {u"&amp;&lt;&gt;&quot;&#65;&#x416;&nbsp;x &unknown; a & b"_qs,
         u"&<>\"AЖ x &unknown; a & b"_qs, 0},
        {u"[sound:cat.mp3]cat [sound:more.ogg]"_qs, u"cat "_qs, 2},
        {u"<img src=\"cat.png\">котка"_qs, u"котка"_qs, 1},
        {u"unclosed <b"_qs, u"unclosed <b"_qs, 0},
    };
    for (const auto& [html, text, media] : cases) {
        SCOPED_TRACE(html.toStdString());
        // Starts at zero for each case, so the compared value is this call's count alone.
        qint64 counted = 0;
        EXPECT_EQ(Anki::plainText(html, &counted), text);
        EXPECT_EQ(counted, media);
    }
}

TEST_F(VocabAnki, ExportReadsBackWithEveryField)
{
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, Words));
    const QString deck = path(u"words.apkg"_qs);
    // Export returns the number of notes written, one per word in Words.
    EXPECT_EQ(exportDictionary(dictionary, deck), 3);
    // An empty field list and explicit names in another case and order are both expected to give
    // the same records.
    for (const QStringList& fields :
         {QStringList(), QStringList{u"english"_qs, u"BULGARIAN"_qs, u"Transcription"_qs}}) {
        const SourceWords words = Anki::read(deck, fields);
        EXPECT_EQ(words.positionName, u"note"_qs);
        const std::vector<TEnBgRecord> expected = expectedWords();
        ASSERT_EQ(words.words.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(words.words[i].record.English, expected[i].English);
            EXPECT_EQ(words.words[i].record.Bulgarian, expected[i].Bulgarian);
            EXPECT_EQ(words.words[i].record.Transcription, expected[i].Transcription);
            EXPECT_EQ(words.words[i].record.Level, expected[i].Level);
        }
    }
    // The collection alone, as Anki keeps it in its profile folder.
    python(u"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract('collection.anki2', "
           u"sys.argv[2])"_qs,
           {deck, path(u""_qs)});
    const ImportCounts counts = importDictionary(path(u"bare.db"_qs), path(u"collection.anki2"_qs));
    EXPECT_EQ(counts.imported, 3);
}

// Texts that read as Anki's markup, a sound or a picture, an entity or a line break, are words
// of the dictionary like any other and come back from a deck as they were.
TEST_F(VocabAnki, TextsLikeAnkisMarkupComeBackAsTheyWere)
{
    const QStringList texts = {
        u"say [sound:hello.mp3] twice"_qs,
        u"[sound:"_qs,
        u"[[sound:x]]"_qs,
        u"<img src=\"cat.png\">"_qs,
        u"&nbsp;&amp;&#65;"_qs,
        u"<br><div>a</div>"_qs,
        u"[ ] [x]"_qs,
    };
    QByteArray tsv = "English\tTranscription\tBulgarian\tLevel\n";
    for (qsizetype i = 0; i < texts.size(); ++i)
        tsv += (texts[i] + u'\t' + texts[i] + u'\t' + texts[i] + u"\t0\n"_qs).toUtf8();
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, tsv));
    const QString deck = path(u"words.apkg"_qs);
    ASSERT_EQ(exportDictionary(dictionary, deck), texts.size());

    const QString back = path(u"back.db"_qs);
    const ImportCounts counts = importDictionary(back, deck);
    EXPECT_EQ(counts.imported, texts.size());
    // Markup in our own notes' text is not counted as dropped media, unlike the foreign deck
    // below.
    EXPECT_EQ(counts.droppedMedia, 0);
    const QString before = path(u"before.tsv"_qs);
    const QString after = path(u"after.tsv"_qs);
    // Comparing the two TSV exports catches a change in any field or in word order, not only in
    // the few checked here.
    exportDictionary(dictionary, before);
    exportDictionary(back, after);
    EXPECT_EQ(read(after).toStdString(), read(before).toStdString());
}

// Every level goes through a deck and back into a dictionary with the word's other fields as they
// were, kept in a tag of the note that Anki shows in its tree of tags.
TEST_F(VocabAnki, EveryLevelComesBackExactlyThroughADeck)
{
    const QList<int> levels = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9,
                               // beyond the editor's levels, as a tab-separated file may bring them
                               10, 65535};
    const QString deck = path(u"words.apkg"_qs);
    // Stops this test if the helper hit a fatal failure, before the deck it should have written is
    // opened.
    ASSERT_NO_FATAL_FAILURE(expectEveryLevelBackThrough(deck, levels));

    // The notes' tags as Anki keeps them, in the collection alone.
    python(u"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract('collection.anki2', "
           u"sys.argv[2])"_qs,
           {deck, path(u""_qs)});
    // Anki stores a note's tags space-separated with a space at each end, hence " level::3 " for
    // the single level tag.
    QStringList expected;
    for (int level : levels)
        expected.append(u" level::%1 "_qs.arg(level));
    EXPECT_EQ(sql(path(u"collection.anki2"_qs), u"SELECT tags FROM notes ORDER BY id"_qs),
              expected);
}

// A note's level is the first tag level::N that a dictionary can hold, whatever the case and the
// other tags; a note without one, as in the decks of other programs, is at level 0.
TEST_F(VocabAnki, ALevelIsReadFromTheNotesTags)
{
    // For example, "level::65536 level::6" gives 6 because 65536 is above the largest level
    // exported, 65535, and the next tag is used.
    const QList<std::tuple<const char*, QString, int>> cases = {
        {"ours", u" level::9 "_qs, 9},
        {"among others", u"verbs Level::4 marked"_qs, 4},
        {"first of two", u"level::2 level::5"_qs, 2},
        {"past one that no dictionary holds", u"level::65536 level::6"_qs, 6},
        {"none", u""_qs, 0},
        {"other tags only", u" verbs leech "_qs, 0},
        {"no number", u"level::high"_qs, 0},
        {"deeper in the tree", u"level::3::hard"_qs, 0},
        {"another branch", u"levels::3 mylevel::3"_qs, 0},
    };
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, Words));
    const QString deck = path(u"words.apkg"_qs);
    exportDictionary(dictionary, deck);
    python(u"import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extract('collection.anki2', "
           u"sys.argv[2])"_qs,
           {deck, path(u""_qs)});
    for (const auto& [name, tags, level] : cases) {
        SCOPED_TRACE(name);
        // No WHERE clause, so all three notes get this case's tags and each word must read back at
        // the case's level.
        sql(path(u"collection.anki2"_qs), u"UPDATE notes SET tags = ?"_qs, {tags});
        const SourceWords words = Anki::read(path(u"collection.anki2"_qs));
        ASSERT_EQ(words.words.size(), 3u);
        for (const SourceWord& word : words.words)
            EXPECT_EQ(word.record.Level, level) << word.record.English.toStdString();
    }
}

TEST_F(VocabAnki, RefusesWhatIsNoDeckNamingTheFile)
{
    // Streams 40 blocks of 1 MiB of zero bytes through deflate, giving an archive far smaller than
    // what it unpacks to; force_zip64 makes the writer use zip64 headers.
    const QString bomb = path(u"bomb.apkg"_qs);
    python(u"import sys, zipfile\n"
           u"with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
           u"    with z.open('collection.anki2', 'w', force_zip64=True) as m:\n"
           u"        for i in range(40): m.write(bytes(1 << 20))\n"_qs,
           {bomb});
    const QString huge = path(u"huge.apkg"_qs);
    // A small member whose directory entry claims 300 MB.
    python(u"import sys, struct, zipfile\n"
           u"with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
           u"    z.writestr('media', '{}')\n"
           u"    z.writestr('collection.anki21', b'x' * 1000)\n"
           u"data = bytearray(open(sys.argv[1], 'rb').read())\n"
           u"struct.pack_into('<I', data, data.rfind(b'PK\\x01\\x02') + 24, 300 << 20)\n"
           u"open(sys.argv[1], 'wb').write(data)\n"_qs,
           {huge});
    const QString newer = path(u"newer.apkg"_qs);
    // Holds only the newer collection.anki21b format, which the message answers by asking for a
    // re-export with older versions supported.
    python(u"import sys, zipfile\n"
           u"with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
           u"    z.writestr('collection.anki21b', b'(zstd)')\n    z.writestr('media', b'')\n"_qs,
           {newer});
    const QString sheet = path(u"sheet.apkg"_qs);
    python(u"import sys, zipfile\n"
           u"with zipfile.ZipFile(sys.argv[1], 'w') as z: z.writestr('content.xml', '<x/>')\n"_qs,
           {sheet});
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, Words));

    const QList<std::pair<QString, QString>> cases = {
        {bomb, u"as a zip bomb does"_qs},
        {huge, u"collection.anki21 would unpack to more than 256 MB"_qs},
        {newer, u"export it again in Anki with \"Support older Anki versions\" checked"_qs},
        {sheet, u"a zip file without an Anki collection"_qs},
        {dictionary, u"an SQLite database that is not an Anki collection"_qs},
        {write(u"cut.apkg"_qs, "PK\x03\x04\x14\0\0\0\0\0"), u"not a readable zip file"_qs},
    };
    for (const auto& [source, words] : cases) {
        SCOPED_TRACE(source.toStdString());
        const QString target = path(u"target.db"_qs);
        try {
            // Each source must throw a VocabError that names the source file and carries the
            // expected words.
            importDictionary(target, source);
            ADD_FAILURE() << "imported";
        } catch (const VocabError& error) {
            EXPECT_EQ(error.file(), source);
            EXPECT_TRUE(error.message().contains(words)) << error.text().toStdString();
        }
        // A refused import must leave no target database behind.
        EXPECT_FALSE(QFile::exists(target));
    }
}

// A deck written by anki-apkg-export (npm) imports with every note, and one field named that
// its notes do not have is refused with the note.
TEST_F(VocabAnki, ImportsADeckAnotherProgramWrote)
{
    // The first two notes carry line breaks, entities, a sound and a picture, and the third has an
    // empty front, followed by 200 plain notes.
    QJsonArray notes = {
        QJsonArray{u"cat<br>kitten"_qs, u"котка &amp; коте [sound:meow.mp3]"_qs},
        QJsonArray{u"dog"_qs, u"<div>куче</div><div>псе</div><img src=\"cat.png\">"_qs},
        QJsonArray{u""_qs, u"без дума"_qs},
    };
    for (int i = 0; i < 200; ++i)
        notes.append(QJsonArray{u"word %1"_qs.arg(i), u"дума %1"_qs.arg(i)});
    const QString json = write(u"notes.json"_qs, QJsonDocument(notes).toJson());
    const QString deck = path(u"peer.apkg"_qs);
    peer({u"write"_qs, json, deck});
    if (!m_skip.isEmpty())
        GTEST_SKIP() << "the npm peers cannot be installed: " << m_skip.toStdString();

    const ImportCounts counts = importDictionary(path(u"d.db"_qs), deck);
    // 203 notes less the one with an empty front give 202; the sound and the picture make the two
    // dropped media.
    EXPECT_EQ(counts.imported, 202);
    EXPECT_EQ(counts.skippedEmpty, 1);
    EXPECT_EQ(counts.droppedMedia, 2);
    ASSERT_EQ(counts.skipped.size(), 1);
    // Skip messages are prefixed with the deck path and the word "note".
    EXPECT_TRUE(counts.skipped[0].startsWith(deck + u": note "_qs))
        << counts.skipped[0].toStdString();
    const SourceWords words = Anki::read(deck, {u"Front"_qs, u"Back"_qs});
    // Reading keeps the empty-front note, so there are 203 words and index 202 is the last
    // generated one.
    ASSERT_EQ(words.words.size(), 203u);
    for (const SourceWord& word : words.words)
        EXPECT_EQ(word.record.Level, 0) << word.record.English.toStdString();
    EXPECT_EQ(words.words[0].record.English, u"cat\nkitten"_qs);
    // The entity is decoded and the sound reference removed, leaving the space that came before
    // it.
    EXPECT_EQ(words.words[0].record.Bulgarian, u"котка & коте "_qs);
    EXPECT_EQ(words.words[1].record.Bulgarian, u"куче\nпсе"_qs);
    EXPECT_EQ(words.words[202].record.English, u"word 199"_qs);
    try {
        // A field name the note type lacks is refused with a message listing the fields it does
        // have.
        Anki::read(deck, {u"Front"_qs, u"Reverse"_qs});
        ADD_FAILURE() << "read";
    } catch (const VocabError& error) {
        EXPECT_TRUE(error.message().contains(u"has no field \"Reverse\" (it has: Front, Back)"_qs))
            << error.text().toStdString();
    }
}

// Our deck read by anki-reader (npm) gives every note and field back, and each note's level as
// its one tag, which the collection lists among its tags.
TEST_F(VocabAnki, AnotherProgramReadsOurDeck)
{
    const QString dictionary = path(u"ours.db"_qs);
    importDictionary(dictionary, write(u"w.tsv"_qs, Words));
    const QString deck = path(u"words.apkg"_qs);
    exportDictionary(dictionary, deck);
    const QByteArray out = peer({u"read"_qs, deck});
    if (!m_skip.isEmpty())
        GTEST_SKIP() << "the npm peers cannot be installed: " << m_skip.toStdString();
    const QJsonObject collection = QJsonDocument::fromJson(out).object();
    // The collection's tag list holds each distinct level once: Words uses levels 3, 0 and 7.
    EXPECT_EQ(collection[u"tags"].toArray(),
              (QJsonArray{u"level::0"_qs, u"level::3"_qs, u"level::7"_qs}))
        << out.toStdString();
    const QJsonArray cards = collection[u"cards"].toArray();
    const std::vector<TEnBgRecord> expected = expectedWords();
    ASSERT_EQ(cards.size(), qsizetype(expected.size())) << out.toStdString();
    for (size_t i = 0; i < expected.size(); ++i) {
        const QJsonObject card = cards[qsizetype(i)].toObject();
        EXPECT_EQ(card[u"deck"].toString(), u"Lumo Vocabulary"_qs);
        const QJsonObject fields = card[u"fields"].toObject();
        // QJsonObject returns its keys sorted, hence this alphabetical order.
        EXPECT_EQ(fields.keys(),
                  (QStringList{u"Bulgarian"_qs, u"English"_qs, u"Transcription"_qs}));
        EXPECT_EQ(Anki::plainText(fields[u"English"].toString()), expected[i].English);
        EXPECT_EQ(Anki::plainText(fields[u"Transcription"].toString()), expected[i].Transcription);
        EXPECT_EQ(Anki::plainText(fields[u"Bulgarian"].toString()), expected[i].Bulgarian);
        EXPECT_EQ(card[u"tags"].toArray(), (QJsonArray{u"level::%1"_qs.arg(expected[i].Level)}));
    }
    // The raw field shows that export writes a line break as <br>, which plainText turns back into
    // a newline.
    EXPECT_EQ(cards[0].toObject()[u"fields"].toObject()[u"Bulgarian"].toString(),
              u"изоста́вям<br>напу́скам"_qs);
}
