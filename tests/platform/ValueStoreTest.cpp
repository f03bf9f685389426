/*
 * Checks a store of named values kept as one text file per key, in the registry export format: a
 * header, a bracketed section, then one "name"=value line per value. Values read as numbers
 * (32-bit dword), strings, Other for kinds kept but not read, or Missing, and names match without
 * regard to case. Each write reaches the file at once and keeps each line's place. Lines it cannot
 * read, foreign sections and other encodings must survive, and a backup is taken before a file
 * with lost lines is first rewritten. Failures throw ValueStoreError and must leave both the old
 * file and the values held in memory as they were.
 */
#include "platform/ValueStore.h"

#include "tests/FailingSync.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <cerrno>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace
{

// Any file that cannot be opened reads as empty bytes, so whole-file comparisons treat missing and
// empty alike.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Makes the folder first, so a damaged file can be put in place before any key is opened; a failed
// ASSERT here ends only this helper, not the calling test.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Every line, the last included, ends with lineEnd.
QString joined(const QStringList& lines, const QString& lineEnd)
{
    return lines.join(lineEnd) + lineEnd;
}

// What regedit writes: UTF-16LE with a byte order mark.
QByteArray utf16le(const QString& text)
{
    QStringEncoder encoder(QStringEncoder::Utf16LE);
    return QByteArray("\xff\xfe", 2) + QByteArray(encoder.encode(text));
}

QByteArray utf8WithBom(const QString& text)
{
    // The three bytes are the UTF-8 byte order mark, placed before the unchanged text.
    return QByteArray("\xef\xbb\xbf") + text.toUtf8();
}

std::string show(const QString& text)
{
    return text.toStdString();
}

const QString screenSaver = QStringLiteral("ScreenSaver");

} // namespace

class ValueStoreTest : public TempEnvTest
{
protected:
    QString keyFile() const { return ValueStore::filePath(screenSaver); }

    // Throws instead of using ASSERT_TRUE because a gtest fatal assertion can only stand in a
    // function returning void; the exception still fails the test.
    ValueStore create()
    {
        auto store = ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
        if (!store)
            throw std::runtime_error("the key could not be created");
        return std::move(*store);
    }

    // Opens without creating; an absent key gives an empty optional, as the test of missing keys
    // expects.
    std::optional<ValueStore> reopen() const
    {
        return ValueStore::open(screenSaver, ValueStore::OpenMode::Existing);
    }
};

TEST_F(ValueStoreTest, KeyFileLivesUnderTheConfigurationHome)
{
    // The file is the key's name plus .reg, in one folder under configHome().
    EXPECT_EQ(ValueStore::filePath(screenSaver),
              QDir(configHome()).filePath(QStringLiteral("morvane/ScreenSaver.reg")));
    EXPECT_EQ(ValueStore::filePath(QStringLiteral("Vocabulary")),
              QDir(configHome()).filePath(QStringLiteral("morvane/Vocabulary.reg")));
}

TEST_F(ValueStoreTest, MissingKeyIsOnlyCreatedWhenAskedFor)
{
    const QString folder = QFileInfo(keyFile()).absolutePath();
    // Opening in Existing mode finds nothing and must make neither file nor folder.
    EXPECT_FALSE(ValueStore::open(screenSaver, ValueStore::OpenMode::Existing));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "opening an existing key must not create anything";

    auto created = ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
    // The folder is made at once, the file with the first write, so that a save is one
    // replacement of it.
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    created->writeNumber(QStringLiteral("Speed"), 2);
    const QString text = QString::fromUtf8(readBytes(keyFile()));
    // The header, one empty line and the section line come before the values.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                               "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\"
                                               "ScreenSaver]\n")))
        << show(text);

    const auto existing = reopen();
    ASSERT_TRUE(existing);
    // The number written before reads back once the store is opened again.
    EXPECT_EQ(existing->readNumber(QStringLiteral("Speed")), 2u);
    // Opening an existing key to write leaves its file as it is.
    const QByteArray before = readBytes(keyFile());
    // Create on an existing key neither rewrites its file nor takes a backup.
    EXPECT_TRUE(ValueStore::open(screenSaver, ValueStore::OpenMode::Create));
    EXPECT_EQ(readBytes(keyFile()), before);
    EXPECT_FALSE(QFileInfo::exists(ValueStore::backupPath(keyFile())));
}

TEST_F(ValueStoreTest, KeyNameOutsideOurFolderIsNoKey)
{
    // An empty name, a parent step or a slash would each put the file outside the key folder;
    // "../escape" would land at configHome()/escape.reg, which the next check looks for.
    for (const QString& name :
         {QString(), QStringLiteral(".."), QStringLiteral("../escape"), QStringLiteral("a/b")})
        EXPECT_FALSE(ValueStore::open(name, ValueStore::OpenMode::Create)) << show(name);
    EXPECT_FALSE(QFileInfo::exists(QDir(configHome()).filePath(QStringLiteral("escape.reg"))));
}

TEST_F(ValueStoreTest, NumbersAndStringsSurviveAReopen)
{
    // Covers the edges of the signed 32-bit range, 0x7fffffff and 0x80000000, and all bits set.
    const std::vector<std::pair<QString, quint32>> numbers{
        {QStringLiteral("Zero"), 0u},
        {QStringLiteral("EnglishColor"), 0x00ff0000u},
        {QStringLiteral("Answer"), 42u},
        {QStringLiteral("LargestSigned"), 0x7fffffffu},
        {QStringLiteral("SmallestSigned"), 0x80000000u},
        {QStringLiteral("AllBits"), 0xffffffffu},
    };
    // Quotes, backslashes, text that only looks like escapes, non-Latin letters, outer spaces and
    // names that need escaping themselves must all come back exactly.
    const std::vector<std::pair<QString, QString>> strings{
        {QStringLiteral("Empty"), QString()},
        {QStringLiteral("DataFile"), QStringLiteral("english.mdb")},
        {QStringLiteral("Quoted"), QStringLiteral("He said \"hi\" and \"\"")},
        {QStringLiteral("WindowsPath"), QStringLiteral("C:\\Program Files\\Lumo\\")},
        {QStringLiteral("EscapesLookalike"), QStringLiteral("\\\" \\\\ \\n")},
        {QStringLiteral("Bulgarian"), QStringLiteral("Здравей, свят — ъгъл")},
        {QStringLiteral("Transcription"), QStringLiteral("[ˈvɒkæbjʊləri] ʃ ʒ θ ð ŋ")},
        {QStringLiteral("Markup"), QStringLiteral("<b>&amp;</b> &lt;i&gt; = ; [x] @")},
        {QStringLiteral("Name \"with\" quotes"), QStringLiteral("value")},
        {QStringLiteral("Name\\with\\backslashes"), QStringLiteral("value")},
        {QStringLiteral("Имя"), QStringLiteral("значение")},
        {QStringLiteral("Spaces"), QStringLiteral("  leading and trailing  ")},
    };
    {
        // Inside its own scope, so this store is gone before the reopen below reads the file.
        ValueStore store = create();
        for (const auto& [name, value] : numbers)
            store.writeNumber(name, value);
        for (const auto& [name, value] : strings)
            store.writeString(name, value);
        // What was written reads back at once, before any reopen.
        for (const auto& [name, value] : numbers)
            EXPECT_EQ(store.readNumber(name), value) << show(name);
    }

    const auto store = reopen();
    ASSERT_TRUE(store);
    for (const auto& [name, value] : numbers) {
        EXPECT_EQ(store->type(name), ValueStore::Type::Number) << show(name);
        EXPECT_EQ(store->readNumber(name), value) << show(name);
    }
    for (const auto& [name, value] : strings) {
        EXPECT_EQ(store->type(name), ValueStore::Type::String) << show(name);
        EXPECT_EQ(store->readString(name), value) << show(name);
    }
    // Callers keep signed numbers by casting the bits.
    EXPECT_EQ(qint32(*store->readNumber(QStringLiteral("AllBits"))), -1);
    EXPECT_EQ(qint32(*store->readNumber(QStringLiteral("SmallestSigned"))), INT32_MIN);

    // The file is UTF-8 text a person can read, numbers as eight lowercase hex digits.
    const QByteArray bytes = readBytes(keyFile());
    const QString text = QString::fromUtf8(bytes);
    // Files the store writes carry no byte order mark.
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"EnglishColor\"=dword:00ff0000\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"AllBits\"=dword:ffffffff\n")));
    // Each quote in a value is written as backslash and quote, and each backslash is doubled, as
    // the WindowsPath line shows too.
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n\"Quoted\"=\"He said \\\"hi\\\" and \\\"\\\"\"\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n\"WindowsPath\"=\"C:\\\\Program Files\\\\Lumo\\\\\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Name \\\"with\\\" quotes\"=\"value\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Bulgarian\"=\"Здравей, свят — ъгъл\"\n")));
}

TEST_F(ValueStoreTest, ValueOfOneTypeNeverReadsAsAnother)
{
    // The hex, hex(b) and "=-" forms are kinds the store does not read; Gone's "=-" is Other, not
    // Missing.
    writeBytes(keyFile(), joined({QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
                                  QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\"
                                                 "ScreenSaver]"),
                                  QStringLiteral("\"Blob\"=hex:01,02,03"),
                                  QStringLiteral("\"Qword\"=hex(b):2a,00,00,00,00,00,00,00"),
                                  QStringLiteral("\"Gone\"=-")},
                                 QStringLiteral("\n"))
                              .toUtf8());
    {
        // create() on an existing file opens it as it stands and adds the three values to it.
        ValueStore store = create();
        store.writeNumber(QStringLiteral("Speed"), 42);
        store.writeString(QStringLiteral("Digits"), QStringLiteral("42"));
        // This text looks like a dword line but is written as a string, so a value's type comes
        // from how it was written, never from what its text resembles.
        store.writeString(QStringLiteral("HexLooking"), QStringLiteral("dword:0000002a"));
    }
    const auto store = reopen();
    ASSERT_TRUE(store);

    struct Expected {
        const char* name;
        ValueStore::Type type;
    };
    const Expected table[] = {
        {"Speed", ValueStore::Type::Number},         {"Digits", ValueStore::Type::String},
        {"HexLooking", ValueStore::Type::String},    {"Blob", ValueStore::Type::Other},
        {"Qword", ValueStore::Type::Other},          {"Gone", ValueStore::Type::Other},
        {"NeverWritten", ValueStore::Type::Missing},
    };
    for (const Expected& row : table) {
        const QString name = QString::fromLatin1(row.name);
        EXPECT_EQ(store->type(name), row.type) << row.name;
        // Only a Number yields readNumber and only a String yields readString; every other type
        // yields neither.
        EXPECT_EQ(store->readNumber(name).has_value(), row.type == ValueStore::Type::Number)
            << row.name;
        EXPECT_EQ(store->readString(name).has_value(), row.type == ValueStore::Type::String)
            << row.name;
    }
    EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 42u);
    EXPECT_EQ(store->readString(QStringLiteral("Digits")), QStringLiteral("42"));
}

TEST_F(ValueStoreTest, NamesMatchWithoutRegardToCaseAndKeepTheirSpelling)
{
    ValueStore store = create();
    store.writeString(QStringLiteral("DataFile"), QStringLiteral("english.mdb"));
    // Reading by the lower-case name finds the value written as DataFile.
    EXPECT_EQ(store.readString(QStringLiteral("datafile")), QStringLiteral("english.mdb"));
    // Writing under another case replaces the one value and keeps the spelling it was first
    // written with.
    store.writeString(QStringLiteral("DATAFILE"), QStringLiteral("german.mdb"));

    const QString text = QString::fromUtf8(readBytes(keyFile()));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"DataFile\"=\"german.mdb\"\n"))) << show(text);
    // The capitalised spelling is never written to the file.
    EXPECT_FALSE(text.contains(QStringLiteral("DATAFILE"))) << show(text);
}

TEST_F(ValueStoreTest, NameGivenTwiceInTheFileTakesItsLastValueInItsFirstPlace)
{
    // DataFile appears three times in different cases: as a string, as a dword, then as a string
    // again.
    writeBytes(keyFile(), joined({QStringLiteral("REGEDIT4"), QString(),
                                  QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\"
                                                 "ScreenSaver]"),
                                  QStringLiteral("\"DataFile\"=\"first.mdb\""),
                                  QStringLiteral("\"Speed\"=dword:00000001"),
                                  QStringLiteral("\"DATAFILE\"=dword:00000002"),
                                  QStringLiteral("\"Level\"=dword:00000003"),
                                  QStringLiteral("\"datafile\"=\"last.mdb\"")},
                                 QStringLiteral("\n"))
                              .toUtf8());
    auto store = reopen();
    ASSERT_TRUE(store);
    // The last of the three wins, even over the dword given between them.
    EXPECT_EQ(store->readString(QStringLiteral("DataFile")), QStringLiteral("last.mdb"));
    EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 1u);

    store->writeNumber(QStringLiteral("Level"), 4);
    const QString text = QString::fromUtf8(readBytes(keyFile()));
    // After a rewrite only one of the three lines is left, with the last one's spelling and value
    // but the first one's place, before Speed.
    EXPECT_EQ(text.count(QStringLiteral("datafile"), Qt::CaseInsensitive), 1) << show(text);
    const qsizetype dataFile = text.indexOf(QStringLiteral("\"datafile\"=\"last.mdb\"\n"));
    const qsizetype speed = text.indexOf(QStringLiteral("\"Speed\"=dword:00000001\n"));
    const qsizetype level = text.indexOf(QStringLiteral("\"Level\"=dword:00000004\n"));
    EXPECT_TRUE(dataFile >= 0 && dataFile < speed && speed < level) << show(text);
}

TEST_F(ValueStoreTest, RewritingAValueKeepsItsPlaceAndNewOnesGoLast)
{
    ValueStore store = create();
    const QStringList names{QStringLiteral("First"), QStringLiteral("Second"),
                            QStringLiteral("Third")};
    for (const QString& name : names)
        store.writeNumber(name, 1);
    // Turning Second from a number into a string keeps its line's place; Fourth is new and goes
    // last.
    store.writeString(QStringLiteral("Second"), QStringLiteral("now a string"));
    store.writeNumber(QStringLiteral("Fourth"), 4);

    const QString text = QString::fromUtf8(readBytes(keyFile()));
    const qsizetype first = text.indexOf(QStringLiteral("\"First\"=dword:00000001\n"));
    const qsizetype second = text.indexOf(QStringLiteral("\"Second\"=\"now a string\"\n"));
    const qsizetype third = text.indexOf(QStringLiteral("\"Third\"=dword:00000001\n"));
    const qsizetype fourth = text.indexOf(QStringLiteral("\"Fourth\"=dword:00000004\n"));
    EXPECT_TRUE(first >= 0 && first < second && second < third && third < fourth) << show(text);
    // Second's name appears once, so its old number line was replaced, not kept beside the string.
    EXPECT_EQ(text.count(QStringLiteral("\"Second\"")), 1) << show(text);
    EXPECT_EQ(store.readString(QStringLiteral("Second")), QStringLiteral("now a string"));
    EXPECT_FALSE(store.readNumber(QStringLiteral("Second")));
}

TEST_F(ValueStoreTest, DeleteValueRemovesOnlyThatValue)
{
    ValueStore store = create();
    store.writeNumber(QStringLiteral("Keep"), 7);
    store.writeString(QStringLiteral("Drop"), QStringLiteral("bye"));
    store.writeString(QStringLiteral("AlsoKeep"), QStringLiteral("stay"));

    // true only when a value was there to remove.
    EXPECT_TRUE(store.deleteValue(QStringLiteral("Drop")));
    EXPECT_EQ(store.type(QStringLiteral("Drop")), ValueStore::Type::Missing);
    const QByteArray afterDelete = readBytes(keyFile());
    EXPECT_FALSE(afterDelete.contains("Drop"));

    // Deleting what is not there changes nothing, not even the file.
    EXPECT_FALSE(store.deleteValue(QStringLiteral("Drop")));
    EXPECT_FALSE(store.deleteValue(QStringLiteral("NeverThere")));
    // Both refused deletes leave the file byte for byte as it was.
    EXPECT_EQ(readBytes(keyFile()), afterDelete);

    const auto reopened = reopen();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->type(QStringLiteral("Drop")), ValueStore::Type::Missing);
    EXPECT_EQ(reopened->readNumber(QStringLiteral("Keep")), 7u);
    EXPECT_EQ(reopened->readString(QStringLiteral("AlsoKeep")), QStringLiteral("stay"));
}

TEST_F(ValueStoreTest, TextThatCannotBeALineIsRefusedAndChangesNothing)
{
    ValueStore store = create();
    store.writeString(QStringLiteral("Note"), QStringLiteral("one line"));
    const QByteArray before = readBytes(keyFile());

    // A line feed, carriage return or NUL, in the value or in the name, would split or end a line
    // of the file.
    const std::vector<std::pair<QString, QString>> refused{
        {QStringLiteral("Note"), QStringLiteral("two\nlines")},
        {QStringLiteral("Note"), QStringLiteral("carriage\rreturn")},
        {QStringLiteral("Note"), QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")},
        {QStringLiteral("Broken\nName"), QStringLiteral("text")},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_THROW(store.writeString(name, value), ValueStoreError) << show(name);
        // A refused write also leaves the value held in memory.
        EXPECT_EQ(store.readString(QStringLiteral("Note")), QStringLiteral("one line"));
    }
    // After all refused writes the file is as it was before them.
    EXPECT_EQ(readBytes(keyFile()), before);
}

namespace
{

// One way an export can arrive: how text becomes bytes, the line end, and the header line.
struct ExportCase {
    const char* label;
    QByteArray (*encode)(const QString& text);
    const char* lineEnd;
    const char* header;
};

QByteArray asUtf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

// Runs the export test once for each ExportCase given to INSTANTIATE_TEST_SUITE_P below.
class ValueStoreExportTest : public ValueStoreTest, public ::testing::WithParamInterface<ExportCase>
{
};

// An export of the key from another machine, dropped into our folder as it is.
TEST_P(ValueStoreExportTest, ExportIsReadAndItsForeignPartsSurviveAWrite)
{
    const ExportCase& param = GetParam();
    const QString lineEnd = QString::fromLatin1(param.lineEnd);
    // A value of a kind the store does not read, continued over three lines by trailing
    // backslashes; it must be written back byte for byte, breaks included.
    const QStringList hexValue{
        QStringLiteral("\"SoundFile\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,"
                       "49,00,4c,00,\\"),
        QStringLiteral("  45,00,25,00,5c,00,4d,00,75,00,73,00,69,00,63,00,5c,00,77,00,6f,00,72,00,"
                       "64,00,\\"),
        QStringLiteral("  2e,00,77,00,61,00,76,00,00,00"),
    };
    // A section below this key, then a line that deletes another section; neither one's values
    // belong to this key, and both must survive a rewrite.
    const QStringList subkey{
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Morvane\\ScreenSaver\\Recent]"),
        QStringLiteral("\"File1\"=\"C:\\\\Words\\\\english.mdb\""),
        QStringLiteral("\"Count\"=dword:00000001"),
        QStringLiteral("\"Mru\"=hex(7):61,00,00,00,\\"),
        QStringLiteral("  00,00"),
        QString(),
        QStringLiteral("[-HKEY_CURRENT_USER\\Software\\Morvane\\ScreenSaver\\Old]"),
    };
    // This section names another root than the one the store writes and still reads; around it sit
    // comment lines, an @ default value and a dword in mixed case.
    QStringList lines{
        QString::fromLatin1(param.header),
        QString(),
        QStringLiteral("; exported from the office machine"),
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Morvane\\ScreenSaver]"),
        QStringLiteral("; colours are 00BBGGRR"),
        QStringLiteral("@=\"default text\""),
        QStringLiteral("\"DataFile\"=\"D:\\\\Слова\\\\english.mdb\""),
        QStringLiteral("\"EnglishColor\"=dword:00FF00Aa"),
    };
    lines += hexValue;
    lines += QStringLiteral("\"Level\"=dword:ffffffff");
    lines += QStringLiteral("\"Blob\"=hex:de,ad,be,ef");
    lines += QString();
    lines += subkey;
    lines += QString();
    writeBytes(keyFile(), param.encode(joined(lines, lineEnd)));

    {
        auto store = reopen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->readString(QStringLiteral("DataFile")),
                  QStringLiteral("D:\\Слова\\english.mdb"));
        // The mixed-case hex digits 00FF00Aa read as 0x00ff00aa.
        EXPECT_EQ(store->readNumber(QStringLiteral("EnglishColor")), 0x00ff00aau);
        EXPECT_EQ(store->readNumber(QStringLiteral("Level")), 0xffffffffu);
        // The three continued hex lines count as one Other value.
        EXPECT_EQ(store->type(QStringLiteral("SoundFile")), ValueStore::Type::Other);
        EXPECT_FALSE(store->readString(QStringLiteral("SoundFile")));
        EXPECT_EQ(store->type(QStringLiteral("Blob")), ValueStore::Type::Other);
        // Values of the subkey are not values of this key.
        EXPECT_EQ(store->type(QStringLiteral("File1")), ValueStore::Type::Missing);
        EXPECT_EQ(store->type(QStringLiteral("Count")), ValueStore::Type::Missing);

        store->writeNumber(QStringLiteral("EnglishColor"), 0x000000ff);
        store->writeString(QStringLiteral("BackgroundFile"), QStringLiteral("wall.png"));
    }

    const QByteArray bytes = readBytes(keyFile());
    const QString text = QString::fromUtf8(bytes);
    // Whatever came in, UTF-16 or CRLF line ends or the REGEDIT4 header, the rewrite starts with
    // the 5.00 header and holds no carriage return.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")))
        << show(text);
    EXPECT_FALSE(text.contains(u'\r'));
    const QString newLine = QStringLiteral("\n");
    // Hex lines, the subkey, the @ value, comments and the unread Blob come back as they were,
    // only with LF line ends.
    EXPECT_TRUE(text.contains(newLine + hexValue.join(newLine) + newLine)) << show(text);
    EXPECT_TRUE(text.contains(newLine + subkey.join(newLine) + newLine)) << show(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\n@=\"default text\"\n"))) << show(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\n; colours are 00BBGGRR\n"))) << show(text);
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Blob\"=hex:de,ad,be,ef\n"))) << show(text);
    // The rewritten value stays where it was; the new one follows the key's last value and comes
    // before the subkey.
    const qsizetype dataFile = text.indexOf(QStringLiteral("\"DataFile\""));
    const qsizetype color = text.indexOf(QStringLiteral("\n\"EnglishColor\"=dword:000000ff\n"));
    const qsizetype sound = text.indexOf(QStringLiteral("\"SoundFile\""));
    const qsizetype background = text.indexOf(QStringLiteral("\"BackgroundFile\"=\"wall.png\""));
    const qsizetype recent = text.indexOf(subkey.first());
    EXPECT_TRUE(dataFile >= 0 && dataFile < color && color < sound && sound < background &&
                background < recent)
        << show(text);

    const auto reread = reopen();
    ASSERT_TRUE(reread);
    EXPECT_EQ(reread->readNumber(QStringLiteral("EnglishColor")), 0x000000ffu);
    EXPECT_EQ(reread->readString(QStringLiteral("BackgroundFile")), QStringLiteral("wall.png"));
    EXPECT_EQ(reread->readNumber(QStringLiteral("Level")), 0xffffffffu);
    EXPECT_EQ(reread->type(QStringLiteral("SoundFile")), ValueStore::Type::Other);
    // A second write leaves what the first one wrote as it was.
    auto again = reopen();
    ASSERT_TRUE(again);
    again->writeNumber(QStringLiteral("Speed"), 3);
    const QString secondText = QString::fromUtf8(readBytes(keyFile()));
    // Everything up to the empty line before the subkey must stand as the first write left it, so
    // Speed can only have been added after it.
    EXPECT_TRUE(secondText.startsWith(text.left(text.indexOf(subkey.first()) - 1)));
    // The subkey and the file's closing empty line still end the file.
    EXPECT_TRUE(secondText.endsWith(newLine + subkey.join(newLine) + QStringLiteral("\n\n")));
}

// Each instance is named by its label; they cover UTF-16LE and UTF-8, with CRLF or LF line ends,
// and the REGEDIT4 header.
INSTANTIATE_TEST_SUITE_P(
    ValueStoreEncodings, ValueStoreExportTest,
    ::testing::Values(
        ExportCase{"Utf16LeCrLf", &utf16le, "\r\n", "Windows Registry Editor Version 5.00"},
        ExportCase{"Utf16LeLf", &utf16le, "\n", "Windows Registry Editor Version 5.00"},
        ExportCase{"Utf8BomCrLf", &utf8WithBom, "\r\n", "Windows Registry Editor Version 5.00"},
        ExportCase{"Utf8Lf", &asUtf8, "\n", "Windows Registry Editor Version 5.00"},
        ExportCase{"Regedit4", &asUtf8, "\r\n", "REGEDIT4"}),
    [](const ::testing::TestParamInfo<ExportCase>& info) { return std::string(info.param.label); });

namespace
{

// A key file that reads well, with `extra` placed among its values.
QByteArray keyFileWith(const QString& extra)
{
    // The extra line goes between DataFile and Speed, so damage there spoils neither; an empty
    // extra leaves an empty line in its place.
    return joined({QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
                   QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]"),
                   QStringLiteral("\"DataFile\"=\"english.mdb\""), extra,
                   QStringLiteral("\"Speed\"=dword:00000005")},
                  QStringLiteral("\n"))
        .toUtf8();
}

// One damaged key file and what must still hold for it.
struct DamagedFile {
    std::string label;
    QByteArray bytes;
    // DataFile and Speed, on the file's good lines, still read.
    bool goodLinesRead = true;
    // Bytes that must come back, as they stood, when the key is written.
    QByteArray kept = {};
};

std::vector<DamagedFile> damagedFiles()
{
    // good is the base file with an empty line where the damage would go.
    const QByteArray good = keyFileWith(QString());
    // Traced: NoHeader still reads. WrongHeader must keep its old header line somewhere in the
    // rewrite, which itself begins with the 5.00 header. Values before any section do not read,
    // yet stay. UTF-16 without its mark reads nothing, while odd-length UTF-16 still reads. A line
    // with a NUL, invalid UTF-8 or a cut-off hex continuation comes back byte for byte.
    // CutInTheMiddleOfALine names Level, so the Level written takes its place.
    std::vector<DamagedFile> files{
        {"NoHeader", QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]\n"
                                "\"DataFile\"=\"english.mdb\"\n\"Speed\"=dword:00000005\n")},
        {"WrongHeader", "Windows Registry Editor Version 4.00\n" + good.sliced(good.indexOf('\n')),
         true, "Windows Registry Editor Version 4.00\n"},
        {"ValueBeforeAnySection",
         QByteArray("REGEDIT4\n\"DataFile\"=\"english.mdb\"\n\"Speed\"=dword:00000005\n"
                    "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]\n"),
         false, "\n\"DataFile\"=\"english.mdb\"\n\"Speed\"=dword:00000005\n"},
        {"Utf16WithoutBom", QByteArray(utf16le(QString::fromUtf8(good))).sliced(2), false},
        {"Utf16OddLength", utf16le(QString::fromUtf8(good)) + 'x'},
        {"NulInsideAValue",
         keyFileWith(QStringLiteral("\"Bad\"=\"a") + QChar(0) + QStringLiteral("b\"")), true,
         QByteArray("\n\"Bad\"=\"a\0b\"\n", 11)},
        {"NulInAName",
         keyFileWith(QStringLiteral("\"Le") + QChar(0) + QStringLiteral("vel\"=dword:00000001")),
         true, QByteArray("\n\"Le\0vel\"=dword:00000001\n", 25)},
        {"InvalidUtf8", good + QByteArray("\"Bad\"=\"\xc3\x28\"\n"), true,
         QByteArray("\n\"Bad\"=\"\xc3\x28\"\n")},
        {"HexCutOffAtTheEnd", good + QByteArray("\"Blob\"=hex:01,02,\\\n  03,\\\n"), true,
         QByteArray("\n\"Blob\"=hex:01,02,\\\n  03,\\\n")},
        {"CutInTheMiddleOfALine", good + QByteArray("\"Level\"=dword:000"), true,
         QByteArray("\n\"Level\"=dword:000\n")},
        // An editor's comment that grew the file past the size limit.
        {"PastTheSizeLimit", good + "; " + QByteArray(1100 * 1024, 'x') + "\n"},
    };
    const std::pair<const char*, QString> badLines[] = {
        {"GarbageLine", QStringLiteral("this is not a registry line")},
        {"ShortDword", QStringLiteral("\"Level\"=dword:2a")},
        {"LongDword", QStringLiteral("\"Level\"=dword:0000000042")},
        {"DwordNotHex", QStringLiteral("\"Level\"=dword:0000002g")},
        {"UnknownType", QStringLiteral("\"Level\"=qword:2a")},
        {"UnterminatedString", QStringLiteral("\"Title\"=\"no end")},
        {"UnknownEscape", QStringLiteral("\"Title\"=\"tab\\there\"")},
        {"TextAfterString", QStringLiteral("\"Title\"=\"done\" and more")},
        {"UnquotedName", QStringLiteral("Title=\"text\"")},
        {"NoEquals", QStringLiteral("\"Title\" \"text\"")},
        {"HexWithLetters", QStringLiteral("\"Blob\"=hex:zz,01")},
        {"HexContinuedByGarbage", QStringLiteral("\"Blob\"=hex:01,\\\nnot hex at all")},
        {"UnclosedSection", QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\Sub")},
        {"LoneCarriageReturn", QStringLiteral("\"Title\"=\"a\rb\"")},
    };
    // Each bad line sits inside the good file and must come back whole on its own line, except
    // those naming Level, which give way to the Level the test writes.
    for (const auto& [label, line] : badLines)
        files.push_back({label, keyFileWith(line), true, '\n' + line.toUtf8() + '\n'});
    QByteArray junk;
    // A fixed pattern of 4096 bytes, so every run sees the same junk.
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37 + 11) % 256);
    // Junk alone reads nothing, while after a good start the good lines still read.
    files.push_back({"BinaryJunk", junk, false});
    files.push_back({"JunkAfterAGoodStart", good + junk});
    return files;
}

} // namespace

TEST_F(ValueStoreTest, WellFormedBaseOfTheDamagedFilesReadsAndLeavesNoBackup)
{
    // The damaged files below are this file with one thing wrong; this one must read, or they
    // would prove nothing.
    for (const QString& extra :
         {QString(), QStringLiteral("; a comment"), QStringLiteral("\"Blob\"=hex:01,\\\n  02")}) {
        // Covers an empty extra, a comment and a hex value continued onto a second line; none of
        // them may cost a line or cause a backup.
        writeBytes(keyFile(), keyFileWith(extra));
        auto store = reopen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"))
            << show(extra);
        EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 5u) << show(extra);
        store->writeNumber(QStringLiteral("Level"), 1);
        // No line was lost, so the write takes no backup.
        EXPECT_FALSE(QFileInfo::exists(ValueStore::backupPath(keyFile()))) << show(extra);
    }
    // An empty file holds nothing that could be lost.
    writeBytes(keyFile(), QByteArray());
    create().writeNumber(QStringLiteral("Level"), 1);
    EXPECT_FALSE(QFileInfo::exists(ValueStore::backupPath(keyFile())));
}

TEST_F(ValueStoreTest, DamagedLineCostsOnlyItselfAndIsKeptWithABackupOfTheFile)
{
    for (const DamagedFile& damaged : damagedFiles()) {
        SCOPED_TRACE(damaged.label);
        // Removing any earlier backup lets each case's first write be checked for a backup of its
        // own bytes.
        QFile::remove(ValueStore::backupPath(keyFile()));
        writeBytes(keyFile(), damaged.bytes);
        // Both modes must read a damaged file the same way.
        for (const auto mode : {ValueStore::OpenMode::Existing, ValueStore::OpenMode::Create}) {
            const auto store = ValueStore::open(screenSaver, mode);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->readString(QStringLiteral("DataFile")).has_value(),
                      damaged.goodLinesRead);
            EXPECT_EQ(store->readNumber(QStringLiteral("Speed")).has_value(),
                      damaged.goodLinesRead);
        }
        // Reading changes nothing.
        EXPECT_EQ(readBytes(keyFile()), damaged.bytes);
        EXPECT_FALSE(QFileInfo::exists(ValueStore::backupPath(keyFile())));

        reopen()->writeNumber(QStringLiteral("Level"), 2);
        // The first rewrite keeps the damaged file whole as the backup.
        EXPECT_EQ(readBytes(ValueStore::backupPath(keyFile())), damaged.bytes);
        const QByteArray rewritten = readBytes(keyFile());
        EXPECT_TRUE(rewritten.startsWith("Windows Registry Editor Version 5.00\n"));
        // A kept line meant for Level gives way to the Level written; the backup holds it.
        const bool meantForLevel = damaged.kept.trimmed().startsWith("\"Level\"");
        if (!damaged.kept.isEmpty()) {
            EXPECT_EQ(rewritten.contains(damaged.kept), !meantForLevel) << rewritten.toStdString();
        }
        // Level is written once, whether or not a damaged line also named it.
        EXPECT_EQ(rewritten.count("\"Level\""), 1) << rewritten.toStdString();

        auto again = reopen();
        ASSERT_TRUE(again);
        // The Level written reads back, and the good lines read as they did before the rewrite.
        EXPECT_EQ(again->readNumber(QStringLiteral("Level")), 2u);
        EXPECT_EQ(again->readString(QStringLiteral("DataFile")).has_value(), damaged.goodLinesRead);
        EXPECT_EQ(again->readNumber(QStringLiteral("Speed")).has_value(), damaged.goodLinesRead);
        // What was read reads the same after the rewrite, and the kept lines stay kept.
        again->writeNumber(QStringLiteral("Level"), 3);
        if (!damaged.kept.isEmpty()) {
            EXPECT_EQ(readBytes(keyFile()).contains(damaged.kept), !meantForLevel);
        }
    }
}

TEST_F(ValueStoreTest, BackupThatCannotBeWrittenStopsTheReplacement)
{
    // The short dword is a line a rewrite would lose, so the write must take a backup first.
    const QByteArray damaged = keyFileWith(QStringLiteral("\"Level\"=dword:2a"));
    writeBytes(keyFile(), damaged);
    // A folder where the backup would go cannot be replaced, whoever runs us.
    ASSERT_TRUE(QDir().mkpath(ValueStore::backupPath(keyFile())));
    auto store = reopen();
    ASSERT_TRUE(store);
    try {
        // The backup path is a folder, so writing Speed must fail before the key file is touched.
        store->writeNumber(QStringLiteral("Speed"), 9);
        ADD_FAILURE() << "the file must not be replaced without its backup";
    } catch (const ValueStoreError& error) {
        // The message must name the backup path.
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(ValueStore::backupPath(keyFile())), -1)
            << error.what();
    }
    EXPECT_EQ(readBytes(keyFile()), damaged);
    // The failed write leaves the value in memory at 5, not 9.
    EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 5u);
}

TEST_F(ValueStoreTest, HugeFileReadsUpToTheLimitAndIsKeptWhole)
{
    // Builds the good file followed by valueCount numbered dword lines.
    const auto fileOf = [](int valueCount) {
        QByteArray bytes = keyFileWith(QString());
        for (int i = 0; i < valueCount; ++i)
            bytes += QStringLiteral("\"Filler%1\"=dword:%2\n")
                         .arg(i)
                         .arg(quint32(i), 8, 16, QChar(u'0'))
                         .toUtf8();
        return bytes;
    };
    // Just under the limit: many values, which must still open at once.
    const QByteArray small = fileOf(30000);
    const QByteArray huge = fileOf(60000);
    // 30000 values stay under 1 MiB and 60000 go over it, which the checks below depend on.
    ASSERT_LT(small.size(), 1024 * 1024);
    ASSERT_GT(huge.size(), 1024 * 1024);

    writeBytes(keyFile(), small);
    const auto smallStore = reopen();
    ASSERT_TRUE(smallStore);
    EXPECT_EQ(smallStore->readNumber(QStringLiteral("Filler29999")), 29999u);

    writeBytes(keyFile(), huge);
    auto hugeStore = reopen();
    ASSERT_TRUE(hugeStore);
    EXPECT_EQ(hugeStore->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(hugeStore->readNumber(QStringLiteral("Filler999")), 999u);
    // Values past the limit read as missing, while those before it read.
    EXPECT_EQ(hugeStore->type(QStringLiteral("Filler59999")), ValueStore::Type::Missing);
    // Reading leaves the huge file as it is, and the backup taken on write holds all of it, not
    // only what was read.
    EXPECT_EQ(readBytes(keyFile()), huge);
    hugeStore->writeNumber(QStringLiteral("Level"), 1);
    EXPECT_EQ(readBytes(ValueStore::backupPath(keyFile())), huge);
}

TEST_F(ValueStoreTest, PlaceThatIsNotAFileIsNeitherReadNorReplaced)
{
    const QString folder = QFileInfo(keyFile()).absolutePath();
    // One kind of thing that is not a regular file, how to make it in the key file's place, and
    // which QFileInfo test shows it is still there.
    struct Place {
        const char* label;
        // Puts the thing in the key file's place; false when this system cannot make it.
        std::function<bool(const QString&)> make;
        bool (QFileInfo::*stillThere)() const;
    };
    const QString fifo = path(QStringLiteral("fifo"));
    const Place places[] = {
        {"Folder", [](const QString& file) { return QDir().mkpath(file); }, &QFileInfo::isDir},
        {"Fifo",
         [](const QString& file) {
             // A FIFO only its owner may read or write.
             return ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
         },
         &QFileInfo::exists},
        {"LinkToADevice",
         [](const QString& file) { return QFile::link(QStringLiteral("/dev/null"), file); },
         &QFileInfo::isSymLink},
        {"LinkToAFifo",
         [&fifo](const QString& file) {
             // The FIFO is made at its own path, so the key file can be a link to it.
             return ::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0 &&
                    QFile::link(fifo, file);
         },
         &QFileInfo::isSymLink},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.label);
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(place.make(keyFile()));
        // Neither opening hangs on a FIFO: nothing is opened that is not a regular file.
        EXPECT_FALSE(reopen());
        try {
            // Create mode must throw, naming the key file and saying it is not a regular file,
            // rather than replace the thing.
            ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
            ADD_FAILURE() << "a key that is not a file must not be opened to write";
        } catch (const ValueStoreError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(keyFile()) &&
                        message.contains(QStringLiteral("not a regular file")))
                << error.what();
        }
        // The thing is left in place, and /dev/null behind the link is not replaced either.
        EXPECT_TRUE((QFileInfo(keyFile()).*place.stillThere)());
        EXPECT_TRUE(QFileInfo(QStringLiteral("/dev/null")).exists());
        // Cleared so the next place starts from an empty folder.
        QDir(folder).removeRecursively();
        QFile::remove(fifo);
    }

    // A key opened while it was a file is not replaced once something else has taken its place.
    ValueStore store = create();
    store.writeNumber(QStringLiteral("Speed"), 1);
    ASSERT_TRUE(QFile::remove(keyFile()));
    // The key file is swapped for a FIFO after the store opened it as a file.
    ASSERT_EQ(::mkfifo(QFile::encodeName(keyFile()).constData(), 0600), 0);
    // The write must notice the FIFO and throw instead of replacing it, and the held value stays
    // 1.
    EXPECT_THROW(store.writeNumber(QStringLiteral("Speed"), 2), ValueStoreError);
    EXPECT_FALSE(QFileInfo(keyFile()).isFile());
    EXPECT_EQ(store.readNumber(QStringLiteral("Speed")), 1u);
}

TEST_F(ValueStoreTest, WriteGoesThroughALinkToTheFileItNames)
{
    const QString elsewhere = path(QStringLiteral("dotfiles/ScreenSaver.reg"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).absolutePath()));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile()).absolutePath()));
    // The key file is a link into another folder, to a file that does not exist yet.
    ASSERT_TRUE(QFile::link(elsewhere, keyFile()));

    // A link to a file not made yet: the first write makes it there.
    create().writeNumber(QStringLiteral("Speed"), 4);
    // The write went through the link: the link stays, and the file it names holds the value.
    EXPECT_TRUE(QFileInfo(keyFile()).isSymLink());
    EXPECT_TRUE(readBytes(elsewhere).contains("\"Speed\"=dword:00000004\n"));

    // A damaged file behind the link is backed up beside itself.
    const QByteArray damaged = keyFileWith(QStringLiteral("\"Level\"=dword:2a"));
    writeBytes(elsewhere, damaged);
    reopen()->writeNumber(QStringLiteral("Speed"), 6);
    EXPECT_TRUE(QFileInfo(keyFile()).isSymLink());
    EXPECT_EQ(QFileInfo(keyFile()).symLinkTarget(), elsewhere);
    // The backup sits beside the linked file, not beside the link.
    EXPECT_EQ(readBytes(ValueStore::backupPath(elsewhere)), damaged);
    EXPECT_TRUE(readBytes(elsewhere).contains("\"Speed\"=dword:00000006\n"));
    EXPECT_EQ(reopen()->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
}

TEST_F(ValueStoreTest, FailedWriteThrowsAndLosesNothing)
{
    ValueStore store = create();
    store.writeString(QStringLiteral("DataFile"), QStringLiteral("english.mdb"));
    store.writeNumber(QStringLiteral("Speed"), 3);

    // A folder in the file's place cannot be replaced by a file, whoever runs us.
    ASSERT_TRUE(QFile::remove(keyFile()));
    ASSERT_TRUE(QDir().mkpath(keyFile()));

    try {
        // A write over the folder must throw with the key file's path in the message.
        store.writeNumber(QStringLiteral("Speed"), 9);
        ADD_FAILURE() << "a write over a folder must throw";
    } catch (const ValueStoreError& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(keyFile()), -1) << error.what();
    }
    // Adding and deleting fail the same way while the folder stands.
    EXPECT_THROW(store.writeString(QStringLiteral("New"), QStringLiteral("x")), ValueStoreError);
    EXPECT_THROW(store.deleteValue(QStringLiteral("DataFile")), ValueStoreError);

    // The failed writes leave the values in memory as they were before.
    EXPECT_EQ(store.readNumber(QStringLiteral("Speed")), 3u);
    EXPECT_EQ(store.readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(store.type(QStringLiteral("New")), ValueStore::Type::Missing);
    // The folder is left where it stood.
    EXPECT_TRUE(QFileInfo(keyFile()).isDir());

    // Once the file can be written again, the key writes what it holds.
    ASSERT_TRUE(QDir(keyFile()).removeRecursively());
    // With the folder gone, this one write puts back every value the store holds, old and new.
    store.writeString(QStringLiteral("New"), QStringLiteral("x"));
    const auto reopened = reopen();
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->readNumber(QStringLiteral("Speed")), 3u);
    EXPECT_EQ(reopened->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(reopened->readString(QStringLiteral("New")), QStringLiteral("x"));
}

TEST_F(ValueStoreTest, WriteIntoReadOnlyFolderThrowsAndLeavesTheFile)
{
    ValueStore store = create();
    store.writeString(QStringLiteral("DataFile"), QStringLiteral("english.mdb"));
    const QByteArray before = readBytes(keyFile());
    const QString folder = QFileInfo(keyFile()).absolutePath();
    // Gives the folder its rights back however the test ends, so that it can be cleaned away.
    struct RestoreRights {
        QString folder;
        QFile::Permissions rights;
        ~RestoreRights() { QFile::setPermissions(folder, rights); }
    } restore{folder, QFile::permissions(folder)};
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    // A probe file shows whether the rights really stop writes for this user; when they do not,
    // nothing can be proved and the test is skipped.
    QFile probe(QDir(folder).filePath(QStringLiteral("probe")));
    if (probe.open(QIODevice::WriteOnly)) {
        probe.close();
        probe.remove();
        GTEST_SKIP() << "permissions do not stop this user from writing";
    }

    EXPECT_THROW(store.writeString(QStringLiteral("DataFile"), QStringLiteral("german.mdb")),
                 ValueStoreError);
    EXPECT_THROW(store.writeNumber(QStringLiteral("Speed"), 1), ValueStoreError);
    EXPECT_EQ(store.readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(store.type(QStringLiteral("Speed")), ValueStore::Type::Missing);
    EXPECT_EQ(readBytes(keyFile()), before);
    // No temporary or partial file is left beside the key file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A key whose folder cannot be made is refused with the reason when it is opened to write, so
// that no caller goes on as though its values were stored.
TEST_F(ValueStoreTest, KeyWhoseFolderCannotBeMadeIsRefusedWithTheReason)
{
    const QString folder = QFileInfo(keyFile()).absolutePath();
    struct Case {
        const char* label;
        QString blocked; // a plain file stands here
    };
    // Either the key's folder is blocked by a file or, one level higher, the configuration folder
    // is.
    for (const Case& c : {Case{"the key's folder is a file", folder},
                          Case{"the configuration folder is a file", configHome()}}) {
        SCOPED_TRACE(c.label);
        // Each case starts with no configuration folder at all.
        QDir(configHome()).removeRecursively();
        QDir().mkpath(QFileInfo(c.blocked).absolutePath());
        writeBytes(c.blocked, "in the way\n");
        try {
            ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
            ADD_FAILURE() << "a key that cannot be made must not be opened to write";
        } catch (const ValueStoreError& error) {
            const QString message = QString::fromUtf8(error.what());
            EXPECT_TRUE(message.contains(keyFile())) << error.what();
            // The message must say which path is not a folder.
            EXPECT_TRUE(message.contains(c.blocked + QStringLiteral(" is not a folder")))
                << error.what();
        }
        // The file in the way is left untouched.
        EXPECT_EQ(readBytes(c.blocked), "in the way\n");
    }
}

// Each value is written once: a damaged line under the name written leaves the file (it is in
// the backup), so that no reader finds the name twice.
TEST_F(ValueStoreTest, DamagedLineUnderAWrittenNameGivesWayToTheValue)
{
    // A two-digit dword cannot be read, so the rewrite must take a backup.
    const QByteArray damaged = keyFileWith(QStringLiteral("\"Left\"=dword:12"));
    writeBytes(keyFile(), damaged);
    // write takes several values at once, each as name, type, number and text; the Left written
    // replaces the damaged Left line.
    reopen()->write({{QStringLiteral("Left"), ValueStore::Type::Number, 7, {}},
                     {QStringLiteral("Speed"), ValueStore::Type::Number, 5, {}}});
    const QByteArray rewritten = readBytes(keyFile());
    EXPECT_EQ(rewritten.count("\"Left\""), 1) << rewritten.toStdString();
    EXPECT_TRUE(rewritten.contains("\"Left\"=dword:00000007\n")) << rewritten.toStdString();
    EXPECT_EQ(readBytes(ValueStore::backupPath(keyFile())), damaged);
    EXPECT_EQ(reopen()->readNumber(QStringLiteral("Left")), 7u);
}

// A backup that holds lines no later file holds is never overwritten: a second damaged file is
// kept beside it.
TEST_F(ValueStoreTest, BackupHoldingLostLinesIsNeverOverwritten)
{
    const QByteArray first = keyFileWith(QStringLiteral("\"Left\"=dword:12"));
    writeBytes(keyFile(), first);
    reopen()->writeNumber(QStringLiteral("Left"), 7);
    // The damaged Left line is gone from the file, so the backup holds its only copy.
    ASSERT_FALSE(readBytes(keyFile()).contains("\"Left\"=dword:12\n"));

    // The file is damaged again, elsewhere, and written again.
    const QByteArray second = keyFileWith(QStringLiteral("\"Width\"=dword:zz"));
    writeBytes(keyFile(), second);
    // This second damaged file needs a backup too, while the first backup still holds a line found
    // nowhere else.
    reopen()->writeNumber(QStringLiteral("Width"), 300);

    QByteArray backups;
    const QDir folder = QFileInfo(keyFile()).absoluteDir();
    // Collects every backup beside the key file, whatever its suffix, so both damaged files can be
    // found.
    for (const QString& name :
         folder.entryList({QFileInfo(keyFile()).fileName() + QStringLiteral(".bak*")}))
        backups += readBytes(folder.filePath(name));
    EXPECT_TRUE(backups.contains(first)) << backups.toStdString();
    EXPECT_TRUE(backups.contains(second)) << backups.toStdString();
    // The first backup stays at the plain backup path.
    EXPECT_EQ(readBytes(ValueStore::backupPath(keyFile())), first);

    // A backup whose every line the file still holds is overwritten: nothing is lost by it.
    const QByteArray third = keyFileWith(QStringLiteral("\"Width\"=dword:zz"));
    writeBytes(keyFile(), third);
    // Here the backup already holds exactly the damaged file, so every one of its lines is still
    // in the file.
    writeBytes(ValueStore::backupPath(keyFile()), third);
    QFile::remove(ValueStore::backupPath(keyFile()) + QStringLiteral(".1"));
    reopen()->writeNumber(QStringLiteral("Width"), 300);
    EXPECT_EQ(readBytes(ValueStore::backupPath(keyFile())), third);
    // The backup is overwritten in place, and no second one is made.
    EXPECT_FALSE(QFileInfo::exists(ValueStore::backupPath(keyFile()) + QStringLiteral(".1")));
}

// A flush that fails is a failed write: the old file stays, and the store says why.
TEST_F(ValueStoreTest, WriteWhoseFlushFailsKeepsTheOldFile)
{
    // The steps below run only when inFailingSyncChild() is true; otherwise the test ends with
    // runInFailingSyncChild().
    if (!inFailingSyncChild())
        return runInFailingSyncChild();
    const QString folder = QFileInfo(keyFile()).absolutePath();
    writeBytes(keyFile(), keyFileWith(QString()));
    failSyncsOf(QStringLiteral("/morvane/"));
    // Confirms the sync failure is in effect in this folder before the test relies on it.
    ASSERT_TRUE(syncFailsAt(folder + QStringLiteral("/probe")));
    const QByteArray before = readBytes(keyFile());
    auto opened = reopen();
    ASSERT_TRUE(opened);
    try {
        opened->writeNumber(QStringLiteral("Speed"), 9);
        ADD_FAILURE() << "a write that did not reach the disk must throw";
    } catch (const ValueStoreError& error) {
        // The message must carry the system's text for EIO.
        EXPECT_TRUE(
            QString::fromUtf8(error.what()).contains(QString::fromLocal8Bit(std::strerror(EIO))))
            << error.what();
    }
    EXPECT_EQ(readBytes(keyFile()), before);
    EXPECT_EQ(opened->readNumber(QStringLiteral("Speed")), 5u);
    // Only the key file remains in the folder, so no temporary file is left behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(keyFile()).fileName()});
}
