#include "platform/ValueStore.h"

#include "tests/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>

#include <utility>
#include <vector>

namespace
{

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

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

    ValueStore create()
    {
        auto store = ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
        if (!store)
            throw std::runtime_error("the key could not be created");
        return std::move(*store);
    }

    std::optional<ValueStore> reopen() const
    {
        return ValueStore::open(screenSaver, ValueStore::OpenMode::Existing);
    }
};

TEST_F(ValueStoreTest, KeyFileLivesUnderTheConfigurationHome)
{
    EXPECT_EQ(ValueStore::filePath(screenSaver),
              QDir(configHome()).filePath(QStringLiteral("morvane/ScreenSaver.reg")));
    EXPECT_EQ(ValueStore::filePath(QStringLiteral("Vocabulary")),
              QDir(configHome()).filePath(QStringLiteral("morvane/Vocabulary.reg")));
}

TEST_F(ValueStoreTest, MissingKeyIsOnlyCreatedWhenAskedFor)
{
    const QString folder = QFileInfo(keyFile()).absolutePath();
    EXPECT_FALSE(ValueStore::open(screenSaver, ValueStore::OpenMode::Existing));
    EXPECT_FALSE(QFileInfo::exists(folder)) << "opening an existing key must not create anything";

    const auto created = ValueStore::open(screenSaver, ValueStore::OpenMode::Create);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
    const QString text = QString::fromUtf8(readBytes(keyFile()));
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n\n"
                                               "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\"
                                               "ScreenSaver]\n")))
        << show(text);

    const auto existing = reopen();
    ASSERT_TRUE(existing);
    EXPECT_EQ(existing->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
    // Creating an existing key leaves its file as it is.
    const QByteArray before = readBytes(keyFile());
    EXPECT_TRUE(ValueStore::open(screenSaver, ValueStore::OpenMode::Create));
    EXPECT_EQ(readBytes(keyFile()), before);
}

TEST_F(ValueStoreTest, KeyThatCannotBeReadOrCreatedGivesNothing)
{
    // A folder where the key's file should be cannot be read or replaced, whoever runs us.
    ASSERT_TRUE(QDir().mkpath(keyFile()));
    EXPECT_FALSE(ValueStore::open(screenSaver, ValueStore::OpenMode::Existing));
    EXPECT_FALSE(ValueStore::open(screenSaver, ValueStore::OpenMode::Create));
    EXPECT_TRUE(QFileInfo(keyFile()).isDir());

    // A key name that would lead out of our folder is no key of ours.
    for (const QString& name :
         {QString(), QStringLiteral(".."), QStringLiteral("../escape"), QStringLiteral("a/b")})
        EXPECT_FALSE(ValueStore::open(name, ValueStore::OpenMode::Create)) << show(name);
    EXPECT_FALSE(QFileInfo::exists(QDir(configHome()).filePath(QStringLiteral("escape.reg"))));
}

TEST_F(ValueStoreTest, NumbersAndStringsSurviveAReopen)
{
    const std::vector<std::pair<QString, quint32>> numbers{
        {QStringLiteral("Zero"), 0u},
        {QStringLiteral("EnglishColor"), 0x00ff0000u},
        {QStringLiteral("Answer"), 42u},
        {QStringLiteral("LargestSigned"), 0x7fffffffu},
        {QStringLiteral("SmallestSigned"), 0x80000000u},
        {QStringLiteral("AllBits"), 0xffffffffu},
    };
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
    EXPECT_FALSE(bytes.startsWith("\xef\xbb\xbf"));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"EnglishColor\"=dword:00ff0000\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"AllBits\"=dword:ffffffff\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n\"Quoted\"=\"He said \\\"hi\\\" and \\\"\\\"\"\n")));
    EXPECT_TRUE(
        text.contains(QStringLiteral("\n\"WindowsPath\"=\"C:\\\\Program Files\\\\Lumo\\\\\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Name \\\"with\\\" quotes\"=\"value\"\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"Bulgarian\"=\"Здравей, свят — ъгъл\"\n")));
}

TEST_F(ValueStoreTest, ValueOfOneTypeNeverReadsAsAnother)
{
    writeBytes(keyFile(), joined({QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
                                  QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\"
                                                 "ScreenSaver]"),
                                  QStringLiteral("\"Blob\"=hex:01,02,03"),
                                  QStringLiteral("\"Qword\"=hex(b):2a,00,00,00,00,00,00,00"),
                                  QStringLiteral("\"Gone\"=-")},
                                 QStringLiteral("\n"))
                              .toUtf8());
    {
        ValueStore store = create();
        store.writeNumber(QStringLiteral("Speed"), 42);
        store.writeString(QStringLiteral("Digits"), QStringLiteral("42"));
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
    EXPECT_EQ(store.readString(QStringLiteral("datafile")), QStringLiteral("english.mdb"));
    store.writeString(QStringLiteral("DATAFILE"), QStringLiteral("german.mdb"));

    const QString text = QString::fromUtf8(readBytes(keyFile()));
    EXPECT_TRUE(text.contains(QStringLiteral("\n\"DataFile\"=\"german.mdb\"\n"))) << show(text);
    EXPECT_FALSE(text.contains(QStringLiteral("DATAFILE"))) << show(text);
}

TEST_F(ValueStoreTest, NameGivenTwiceInTheFileTakesItsLastValueInItsFirstPlace)
{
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
    EXPECT_EQ(store->readString(QStringLiteral("DataFile")), QStringLiteral("last.mdb"));
    EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 1u);

    store->writeNumber(QStringLiteral("Level"), 4);
    const QString text = QString::fromUtf8(readBytes(keyFile()));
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
    store.writeString(QStringLiteral("Second"), QStringLiteral("now a string"));
    store.writeNumber(QStringLiteral("Fourth"), 4);

    const QString text = QString::fromUtf8(readBytes(keyFile()));
    const qsizetype first = text.indexOf(QStringLiteral("\"First\"=dword:00000001\n"));
    const qsizetype second = text.indexOf(QStringLiteral("\"Second\"=\"now a string\"\n"));
    const qsizetype third = text.indexOf(QStringLiteral("\"Third\"=dword:00000001\n"));
    const qsizetype fourth = text.indexOf(QStringLiteral("\"Fourth\"=dword:00000004\n"));
    EXPECT_TRUE(first >= 0 && first < second && second < third && third < fourth) << show(text);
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

    EXPECT_TRUE(store.deleteValue(QStringLiteral("Drop")));
    EXPECT_EQ(store.type(QStringLiteral("Drop")), ValueStore::Type::Missing);
    const QByteArray afterDelete = readBytes(keyFile());
    EXPECT_FALSE(afterDelete.contains("Drop"));

    // Deleting what is not there changes nothing, not even the file.
    EXPECT_FALSE(store.deleteValue(QStringLiteral("Drop")));
    EXPECT_FALSE(store.deleteValue(QStringLiteral("NeverThere")));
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

    const std::vector<std::pair<QString, QString>> refused{
        {QStringLiteral("Note"), QStringLiteral("two\nlines")},
        {QStringLiteral("Note"), QStringLiteral("carriage\rreturn")},
        {QStringLiteral("Note"), QStringLiteral("nul") + QChar(0) + QStringLiteral("inside")},
        {QStringLiteral("Broken\nName"), QStringLiteral("text")},
    };
    for (const auto& [name, value] : refused) {
        EXPECT_THROW(store.writeString(name, value), ValueStoreError) << show(name);
        EXPECT_EQ(store.readString(QStringLiteral("Note")), QStringLiteral("one line"));
    }
    EXPECT_EQ(readBytes(keyFile()), before);
}

namespace
{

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

class ValueStoreExportTest : public ValueStoreTest, public ::testing::WithParamInterface<ExportCase>
{
};

// An export of the key from another machine, dropped into our folder as it is.
TEST_P(ValueStoreExportTest, ExportIsReadAndItsForeignPartsSurviveAWrite)
{
    const ExportCase& param = GetParam();
    const QString lineEnd = QString::fromLatin1(param.lineEnd);
    const QStringList hexValue{
        QStringLiteral("\"SoundFile\"=hex(2):25,00,55,00,53,00,45,00,52,00,50,00,52,00,4f,00,46,00,"
                       "49,00,4c,00,\\"),
        QStringLiteral("  45,00,25,00,5c,00,4d,00,75,00,73,00,69,00,63,00,5c,00,77,00,6f,00,72,00,"
                       "64,00,\\"),
        QStringLiteral("  2e,00,77,00,61,00,76,00,00,00"),
    };
    const QStringList subkey{
        QStringLiteral("[HKEY_CURRENT_USER\\Software\\Morvane\\ScreenSaver\\Recent]"),
        QStringLiteral("\"File1\"=\"C:\\\\Words\\\\english.mdb\""),
        QStringLiteral("\"Count\"=dword:00000001"),
        QStringLiteral("\"Mru\"=hex(7):61,00,00,00,\\"),
        QStringLiteral("  00,00"),
        QString(),
        QStringLiteral("[-HKEY_CURRENT_USER\\Software\\Morvane\\ScreenSaver\\Old]"),
    };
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
        EXPECT_EQ(store->readNumber(QStringLiteral("EnglishColor")), 0x00ff00aau);
        EXPECT_EQ(store->readNumber(QStringLiteral("Level")), 0xffffffffu);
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
    EXPECT_TRUE(text.startsWith(QStringLiteral("Windows Registry Editor Version 5.00\n")))
        << show(text);
    EXPECT_FALSE(text.contains(u'\r'));
    const QString newLine = QStringLiteral("\n");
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
    EXPECT_TRUE(secondText.startsWith(text.left(text.indexOf(subkey.first()) - 1)));
    EXPECT_TRUE(secondText.endsWith(newLine + subkey.join(newLine) + QStringLiteral("\n\n")));
}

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
    return joined({QStringLiteral("Windows Registry Editor Version 5.00"), QString(),
                   QStringLiteral("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]"),
                   QStringLiteral("\"DataFile\"=\"english.mdb\""), extra,
                   QStringLiteral("\"Speed\"=dword:00000005")},
                  QStringLiteral("\n"))
        .toUtf8();
}

std::vector<std::pair<std::string, QByteArray>> damagedFiles()
{
    std::vector<std::pair<std::string, QByteArray>> files{
        {"EmptyFile", QByteArray()},
        {"NoHeader", QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]\n"
                                "\"DataFile\"=\"english.mdb\"\n")},
        {"WrongHeader", QByteArray("Windows Registry Editor Version 4.00\n\n"
                                   "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]\n"
                                   "\"DataFile\"=\"english.mdb\"\n")},
        {"ValueBeforeAnySection", QByteArray("REGEDIT4\n\"DataFile\"=\"english.mdb\"\n"
                                             "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\X]\n")},
        {"Utf16WithoutBom",
         QByteArray(utf16le(QString::fromUtf8(keyFileWith(QString())))).sliced(2)},
        {"Utf16OddLength", utf16le(QString::fromUtf8(keyFileWith(QString()))) + 'x'},
        {"NulInsideAValue",
         keyFileWith(QStringLiteral("\"Bad\"=\"a")) + QByteArray(1, '\0') + QByteArray("b\"\n")},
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
    for (const auto& [label, line] : badLines)
        files.emplace_back(label, keyFileWith(line));
    files.emplace_back("InvalidUtf8",
                       keyFileWith(QString()) + QByteArray("\"Bad\"=\"\xc3\x28\"\n"));
    files.emplace_back("HexCutOffAtTheEnd",
                       keyFileWith(QString()) + QByteArray("\"Blob\"=hex:01,02,\\\n  03,\\\n"));
    QByteArray junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37 + 11) % 256);
    files.emplace_back("BinaryJunk", junk);
    files.emplace_back("JunkAfterAGoodStart", keyFileWith(QString()) + junk);
    return files;
}

} // namespace

TEST_F(ValueStoreTest, WellFormedBaseOfTheDamagedFilesReads)
{
    // The damaged files below are this file with one thing wrong; this one must read, or they
    // would prove nothing.
    for (const QString& extra :
         {QString(), QStringLiteral("; a comment"), QStringLiteral("\"Blob\"=hex:01,\\\n  02")}) {
        writeBytes(keyFile(), keyFileWith(extra));
        const auto store = reopen();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"))
            << show(extra);
        EXPECT_EQ(store->readNumber(QStringLiteral("Speed")), 5u) << show(extra);
    }
}

TEST_F(ValueStoreTest, DamagedFileReadsAsEmptyKeyAndIsKeptUntilAWrite)
{
    for (const auto& [label, bytes] : damagedFiles()) {
        SCOPED_TRACE(label);
        writeBytes(keyFile(), bytes);
        for (const auto mode : {ValueStore::OpenMode::Existing, ValueStore::OpenMode::Create}) {
            const auto store = ValueStore::open(screenSaver, mode);
            ASSERT_TRUE(store);
            EXPECT_EQ(store->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
            EXPECT_FALSE(store->readString(QStringLiteral("DataFile")));
            EXPECT_FALSE(store->readNumber(QStringLiteral("Speed")));
        }
        EXPECT_EQ(readBytes(keyFile()), bytes);

        {
            auto store = reopen();
            ASSERT_TRUE(store);
            EXPECT_FALSE(store->deleteValue(QStringLiteral("DataFile")));
            EXPECT_EQ(readBytes(keyFile()), bytes);
            store->writeNumber(QStringLiteral("Level"), 2);
        }
        const auto rewritten = reopen();
        ASSERT_TRUE(rewritten);
        EXPECT_EQ(rewritten->readNumber(QStringLiteral("Level")), 2u);
        EXPECT_EQ(rewritten->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
        EXPECT_TRUE(readBytes(keyFile()).startsWith("Windows Registry Editor Version 5.00\n"));
    }
}

TEST_F(ValueStoreTest, HugeFileIsNotReadButSmallerOneWithTheSameLinesIs)
{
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
    ASSERT_LT(small.size(), 1024 * 1024);
    ASSERT_GT(huge.size(), 1024 * 1024);

    writeBytes(keyFile(), small);
    const auto smallStore = reopen();
    ASSERT_TRUE(smallStore);
    EXPECT_EQ(smallStore->readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(smallStore->readNumber(QStringLiteral("Filler29999")), 29999u);

    writeBytes(keyFile(), huge);
    const auto hugeStore = reopen();
    ASSERT_TRUE(hugeStore);
    EXPECT_EQ(hugeStore->type(QStringLiteral("DataFile")), ValueStore::Type::Missing);
    EXPECT_EQ(hugeStore->type(QStringLiteral("Filler999")), ValueStore::Type::Missing);
    EXPECT_EQ(readBytes(keyFile()), huge);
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
        store.writeNumber(QStringLiteral("Speed"), 9);
        ADD_FAILURE() << "a write over a folder must throw";
    } catch (const ValueStoreError& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(keyFile()), -1) << error.what();
    }
    EXPECT_THROW(store.writeString(QStringLiteral("New"), QStringLiteral("x")), ValueStoreError);
    EXPECT_THROW(store.deleteValue(QStringLiteral("DataFile")), ValueStoreError);

    EXPECT_EQ(store.readNumber(QStringLiteral("Speed")), 3u);
    EXPECT_EQ(store.readString(QStringLiteral("DataFile")), QStringLiteral("english.mdb"));
    EXPECT_EQ(store.type(QStringLiteral("New")), ValueStore::Type::Missing);
    EXPECT_TRUE(QFileInfo(keyFile()).isDir());

    // Once the file can be written again, the key writes what it holds.
    ASSERT_TRUE(QDir(keyFile()).removeRecursively());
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
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 1);
}
