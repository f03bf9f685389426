/*
 * Checks how TRegInfo loads and saves the screen saver's settings through the ScreenSaver key of
 * ValueStore, each test running in TempEnvTest's environment. Tests either plant raw values in the
 * key with saverKey() and read them through loaded(), or set fields, call Save() and then inspect
 * the key file or reload it. They cover the defaults when no key exists, fallback for one value at
 * a time on a wrong type or an empty string, clamping of sizes and times, the order and types of
 * written values, and how Save() treats a damaged file, an unwritable folder and a FIFO in place
 * of the key.
 */
#include "paint/TRegInfo.h"
#include "platform/ValueStore.h"
#include "tests/FileReplacements.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace
{

// Opens the ScreenSaver key in Create mode so a test can plant raw values; after this the key
// exists, which changes what the editor variant loads for its clock and author line.
ValueStore saverKey()
{
    auto key = ValueStore::open("ScreenSaver", ValueStore::OpenMode::Create);
    EXPECT_TRUE(key.has_value());
    return *key;
}

// Builds a TRegInfo for the variant and runs Load() on it, so each call reads the key file as it
// stands at that moment.
TRegInfo loaded(ProgramVariant variant)
{
    TRegInfo info(variant);
    info.Load();
    return info;
}

// Every field, so that a comparison names the first one that differs.
void expectSameSettings(const TRegInfo& a, const TRegInfo& b)
{
    EXPECT_EQ(a.EnglishColor, b.EnglishColor);
    EXPECT_EQ(a.TranscriptionColor, b.TranscriptionColor);
    EXPECT_EQ(a.BulgarianColor, b.BulgarianColor);
    EXPECT_EQ(a.EnglishSize, b.EnglishSize);
    EXPECT_EQ(a.TranscriptionSize, b.TranscriptionSize);
    EXPECT_EQ(a.BulgarianSize, b.BulgarianSize);
    EXPECT_EQ(a.AlphaColors, b.AlphaColors);
    EXPECT_EQ(a.ShowAuthorName, b.ShowAuthorName);
    EXPECT_EQ(a.ShowTime, b.ShowTime);
    EXPECT_EQ(a.Speed, b.Speed);
    EXPECT_EQ(a.BGDelay, b.BGDelay);
    EXPECT_EQ(a.Level, b.Level);
    EXPECT_EQ(a.Wall, b.Wall);
    EXPECT_EQ(a.BitmapPosition, b.BitmapPosition);
    EXPECT_EQ(a.Shadow, b.Shadow);
    EXPECT_EQ(a.DataFile, b.DataFile);
    EXPECT_EQ(a.BackgroundFile, b.BackgroundFile);
}

} // namespace

// Adds nothing to TempEnvTest; the tests use its environment and its path() helper.
class TRegInfoTest : public TempEnvTest
{
};

// With no ScreenSaver key, Load() keeps the constructor's defaults and must not create the key
// file.
TEST_F(TRegInfoTest, NoKeyGivesTheDefaults)
{
    const TRegInfo saver = loaded(ProgramVariant::Saver);
    EXPECT_EQ(saver.EnglishColor, 0xFF0000);
    EXPECT_EQ(saver.TranscriptionColor, 0xFFFFFF);
    EXPECT_EQ(saver.BulgarianColor, 0x0000FF);
    EXPECT_EQ(saver.EnglishSize, 72);
    EXPECT_EQ(saver.TranscriptionSize, 48);
    EXPECT_EQ(saver.BulgarianSize, 48);
    EXPECT_FALSE(saver.AlphaColors);
    EXPECT_TRUE(saver.ShowAuthorName);
    EXPECT_TRUE(saver.ShowTime);
    EXPECT_EQ(saver.Speed, 1);
    EXPECT_EQ(saver.BGDelay, 0);
    EXPECT_EQ(saver.Level, 0);
    EXPECT_EQ(saver.Wall, 1);
    EXPECT_EQ(saver.BitmapPosition, 0);
    EXPECT_EQ(saver.Shadow, 1);
    EXPECT_EQ(saver.DataFile, "english.mdb");
    EXPECT_EQ(saver.BackgroundFile, "");
    EXPECT_FALSE(QFile::exists(ValueStore::filePath("ScreenSaver"))) << "reading creates nothing";

    // The editor starts without clock and author line, and differs in nothing else.
    TRegInfo editor = loaded(ProgramVariant::Editor);
    EXPECT_FALSE(editor.ShowTime);
    EXPECT_FALSE(editor.ShowAuthorName);
    // The chained assignment sets both flags to true, so expectSameSettings fails only if some
    // other field differs between the variants.
    editor.ShowTime = editor.ShowAuthorName = true;
    expectSameSettings(editor, saver);
}

TEST_F(TRegInfoTest, SaveThenLoadKeepsEveryValue)
{
    // Values sit at the edges (zero, -1, a negative Level, the largest size) and the strings hold
    // quotes, backslashes, angle brackets, an ampersand and non-ASCII text, so the round trip
    // tests escaping as well as numbers.
    TRegInfo written(ProgramVariant::Saver);
    written.EnglishColor = 0x123456;
    written.TranscriptionColor = 0;
    // -1 is stored as the dword 0xFFFFFFFF and must read back as -1, as the color case in the
    // range test also shows.
    written.BulgarianColor = -1;
    written.EnglishSize = 168;
    written.TranscriptionSize = 24;
    written.BulgarianSize = 96;
    written.AlphaColors = true;
    written.ShowAuthorName = false;
    written.ShowTime = false;
    // Speed 180 with BGDelay 17 keeps the delay below the speed, so the saver's clamp leaves it
    // alone and both variants read the same.
    written.Speed = 180;
    written.BGDelay = 17;
    written.Level = -7;
    written.Wall = 2;
    written.BitmapPosition = 3;
    written.Shadow = 0;
    written.DataFile = "/home/ива/речник \"нов\"\\english.mdb";
    written.BackgroundFile = "C:\\Pictures\\<sea>&sky.jpg";
    written.Save();
    // Once a key exists, both variants must read the saved set identically.
    for (const ProgramVariant variant : {ProgramVariant::Saver, ProgramVariant::Editor})
        expectSameSettings(loaded(variant), written);
}

// Only lines made of a quoted ASCII name followed by = count as values; a default object is enough
// to see every name written.
TEST_F(TRegInfoTest, SaveIntoANewKeyWritesSeventeenValuesDataFileFirst)
{
    TRegInfo(ProgramVariant::Saver).Save();
    QFile file(ValueStore::filePath("ScreenSaver"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
    // The pattern drops the header, the section line and blank lines, keeping only name=value
    // lines.
    const QStringList values = lines.filter(QRegularExpression("^\"[A-Za-z]+\"="));
    EXPECT_EQ(values.size(), 17);
    // Fifteen numbers are written as dword and two strings, DataFile and BackgroundFile, as quoted
    // text: 15 + 2 = 17.
    EXPECT_EQ(values.filter("=dword:").size(), 15);
    EXPECT_EQ(values.filter(QRegularExpression("=\"")).size(), 2);
    ASSERT_FALSE(values.isEmpty());
    EXPECT_TRUE(values.first().startsWith("\"DataFile\"="));
    EXPECT_TRUE(values.last().startsWith("\"ShowAuthorName\"="));
    QStringList names;
    for (const QString& line : values)
        names.append(line.section(u'"', 1, 1));
    EXPECT_EQ(names,
              QStringList({"DataFile", "EnglishColor", "TranscriptionColor", "BulgarianColor",
                           "EnglishSize", "TranscriptionSize", "BulgarianSize", "Speed", "BGDelay",
                           "Level", "Wall", "Shadow", "BitmapPosition", "BackgroundFile",
                           "AlphaColors", "ShowTime", "ShowAuthorName"}));
}

// With Speed 5 and BGDelay 9 stored, the saver reads BGDelay as the smaller of 9 and 5, which is
// 5, while the editor keeps 9.
TEST_F(TRegInfoTest, BGDelayIsClampedToSpeedInTheSaverOnly)
{
    ValueStore key = saverKey();
    key.writeNumber("Speed", 5);
    key.writeNumber("BGDelay", 9);
    EXPECT_EQ(loaded(ProgramVariant::Saver).BGDelay, 5);
    EXPECT_EQ(loaded(ProgramVariant::Editor).BGDelay, 9);
}

TEST_F(TRegInfoTest, AValueOfTheWrongTypeCostsOnlyItself)
{
    ValueStore key = saverKey();
    // A color stored as a string and a path stored as a number fall back to their defaults, while
    // the correctly typed values written beside them still load.
    key.writeString("EnglishColor", "16711680");
    key.writeNumber("DataFile", 3);
    key.writeNumber("TranscriptionColor", 0x00AA00);
    key.writeString("BackgroundFile", "sea.jpg");
    const TRegInfo info = loaded(ProgramVariant::Saver);
    EXPECT_EQ(info.EnglishColor, 0xFF0000);
    EXPECT_EQ(info.DataFile, "english.mdb");
    EXPECT_EQ(info.TranscriptionColor, 0x00AA00);
    EXPECT_EQ(info.BackgroundFile, "sea.jpg");
}

// Sizes and times that only a hand-edited file can hold read as the nearest the settings
// dialog offers; the other numbers read as stored.
TEST_F(TRegInfoTest, SizesAndTimesReadWithinTheDialogsRangesOtherNumbersAsStored)
{
    // One row of the table: the name and dword to store, the member it lands in, reached through a
    // pointer to member, and the value expected after Load().
    struct Case {
        const char* name;
        quint32 stored;
        qint32 TRegInfo::*field;
        qint32 expected;
    };
    // Rounds exist because a name can appear only once in each; each round writes its values and
    // loads once. The cases show sizes read within 24..168, Speed within 1..180 and BGDelay within
    // 0..180: 0xFFFFFFFB is -5 as a signed number and reads as 24, 100000 reads as 168 or 180, 23
    // as 24, Speed 0 or 0xFFFFFFFF as 1, BGDelay 181 as 180. Colors, Wall and Level keep the
    // stored bits as signed, so 0x80000000 becomes the qint32 minimum.
    const std::vector<std::vector<Case>> rounds{
        {{"EnglishSize", 0xFFFFFFFBu, &TRegInfo::EnglishSize, 24},
         {"TranscriptionSize", 100000, &TRegInfo::TranscriptionSize, 168},
         {"BulgarianSize", 0x7FFFFFFF, &TRegInfo::BulgarianSize, 168},
         {"Speed", 100000, &TRegInfo::Speed, 180},
         {"BGDelay", 0xFFFFFFFDu, &TRegInfo::BGDelay, 0},
         {"BulgarianColor", 0xFFFFFFFFu, &TRegInfo::BulgarianColor, -1},
         {"Wall", 7, &TRegInfo::Wall, 7},
         {"Level", 0x80000000u, &TRegInfo::Level, std::numeric_limits<qint32>::min()}},
        {{"EnglishSize", 30, &TRegInfo::EnglishSize, 30},
         {"TranscriptionSize", 23, &TRegInfo::TranscriptionSize, 24},
         {"Speed", 0, &TRegInfo::Speed, 1},
         {"BGDelay", 181, &TRegInfo::BGDelay, 180}},
        {{"Speed", 0xFFFFFFFFu, &TRegInfo::Speed, 1}, {"BGDelay", 5, &TRegInfo::BGDelay, 5}},
    };
    for (const std::vector<Case>& cases : rounds) {
        ValueStore key = saverKey();
        for (const Case& c : cases)
            key.writeNumber(c.name, c.stored);
        // The editor's copy keeps a delay longer than the word's time; the ranges hold for both.
        const TRegInfo info = loaded(ProgramVariant::Editor);
        for (const Case& c : cases)
            EXPECT_EQ(info.*c.field, c.expected) << c.name << " stored as " << c.stored;
    }
}

// Any nonzero dword reads as true, so 2 and 0xFFFFFFFF both give true, and Save() writes every
// true flag as 1.
TEST_F(TRegInfoTest, AnyNonzeroNumberIsTrueAndSavedAsOne)
{
    ValueStore key = saverKey();
    key.writeNumber("ShowTime", 2);
    key.writeNumber("AlphaColors", 0xFFFFFFFFu);
    key.writeNumber("ShowAuthorName", 0);
    const TRegInfo info = loaded(ProgramVariant::Saver);
    EXPECT_TRUE(info.ShowTime);
    EXPECT_TRUE(info.AlphaColors);
    EXPECT_FALSE(info.ShowAuthorName);
    info.Save();
    // Existing mode finds the key only if one is already on disk, which Save() must have left
    // there.
    const ValueStore saved = *ValueStore::open("ScreenSaver", ValueStore::OpenMode::Existing);
    EXPECT_EQ(saved.readNumber("ShowTime"), 1u);
    EXPECT_EQ(saved.readNumber("AlphaColors"), 1u);
    EXPECT_EQ(saved.readNumber("ShowAuthorName"), 0u);
}

TEST_F(TRegInfoTest, EmptyDataFileReadsAsTheDefaultDictionary)
{
    // An empty DataFile string counts as missing and gives the default dictionary name, not an
    // empty path.
    saverKey().writeString("DataFile", "");
    EXPECT_EQ(loaded(ProgramVariant::Saver).DataFile, "english.mdb");
}

// A value missing from an existing key takes the table's default, also in the editor, whose
// object starts without clock and author line only while there is no key at all.
TEST_F(TRegInfoTest, MissingValueInAnExistingKeyTakesTheTableDefault)
{
    saverKey().writeNumber("Speed", 4);
    const TRegInfo editor = loaded(ProgramVariant::Editor);
    EXPECT_EQ(editor.Speed, 4);
    EXPECT_TRUE(editor.ShowTime);
    EXPECT_TRUE(editor.ShowAuthorName);
}

// Load() over a file that parses as nothing must give the constructor's defaults and leave the
// file byte for byte as it was, and a later Save() must still yield a readable key.
TEST_F(TRegInfoTest, DamagedKeyFileReadsAsDefaultsAndIsKeptUntilSave)
{
    const QString file = ValueStore::filePath("ScreenSaver");
    // Creates the key so its folder exists before the file is overwritten with junk.
    saverKey();
    // The explicit length is needed because the data begins with a NUL byte, which would otherwise
    // end the C string at once.
    const QByteArray junk("\x00\xff garbage [[[ \"Speed\"=dword:zz\n", 33);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(junk);
    }
    TRegInfo info = loaded(ProgramVariant::Saver);
    expectSameSettings(info, TRegInfo(ProgramVariant::Saver));
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), junk);
    in.close();

    info.Speed = 9;
    info.Save();
    EXPECT_EQ(loaded(ProgramVariant::Saver).Speed, 9);
}

TEST_F(TRegInfoTest, SaveWhereNoKeyCanBeCreatedWritesNothingAndSaysWhy)
{
    // The configuration folder is a plain file: no key can be made under it, even by root.
    QFile blocker(path("not-a-folder"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The configuration folder now resolves to the plain file made above, so no folder for the key
    // can be created under it.
    qputenv("XDG_CONFIG_HOME", path("not-a-folder").toLocal8Bit());
    // Save() must report the failure by throwing ValueStoreError with the blocked path in its
    // message; returning normally fails the test.
    try {
        TRegInfo(ProgramVariant::Saver).Save();
        ADD_FAILURE() << "settings that were not stored must not pass for stored";
    } catch (const ValueStoreError& error) {
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(path("not-a-folder"))) << error.what();
    }
    // No key may exist afterwards, so nothing was partly written.
    EXPECT_FALSE(ValueStore::open("ScreenSaver", ValueStore::OpenMode::Existing).has_value());
}

// A key file a person edited by hand, with one mistake: a dword with too few digits.
TEST_F(TRegInfoTest, SaveIsOneReplacementAndLosesNothingItCouldNotRead)
{
    // The file holds a valid DataFile and Speed, an unknown FutureOption, and an EnglishSize with
    // two hex digits instead of eight, which Load() skips so EnglishSize keeps its default 72.
    const QString file = ValueStore::filePath("ScreenSaver");
    const QByteArray edited("Windows Registry Editor Version 5.00\n\n"
                            "[HKEY_LOCAL_MACHINE\\Software\\Morvane\\ScreenSaver]\n"
                            "\"DataFile\"=\"/home/me/mine.mdb\"\n"
                            "\"EnglishSize\"=dword:60\n"
                            "\"Speed\"=dword:00000007\n"
                            "\"FutureOption\"=dword:0000002a\n");
    // Creates the key's folder before the test writes its own file there.
    saverKey();
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(edited);
    }
    TRegInfo info = loaded(ProgramVariant::Saver);
    EXPECT_EQ(info.DataFile, "/home/me/mine.mdb");
    EXPECT_EQ(info.Speed, 7);
    EXPECT_EQ(info.EnglishSize, 72);

    info.BGDelay = 3;
    const QString folder = QFileInfo(file).absolutePath();
    // countReplacements counts how often ScreenSaver.reg in that folder is replaced while Save()
    // runs, and the count must be exactly one.
    EXPECT_EQ(countReplacements(folder, "ScreenSaver.reg", [&info] { info.Save(); }), 1);

    // The previous contents, damaged line included, must survive unchanged in the backup.
    QFile backup(ValueStore::backupPath(file));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), edited);
    const ValueStore saved = *ValueStore::open("ScreenSaver", ValueStore::OpenMode::Existing);
    // The unknown FutureOption, 0x2a or 42, is carried over, and EnglishSize is written as the
    // loaded default 72.
    EXPECT_EQ(saved.readNumber("FutureOption"), 42u);
    EXPECT_EQ(saved.readNumber("EnglishSize"), 72u);
    // The damaged line gives way to the value written: the name stands once, and the line is in
    // the backup.
    QFile rewritten(file);
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    const QByteArray bytes = rewritten.readAll();
    EXPECT_FALSE(bytes.contains("\n\"EnglishSize\"=dword:60\n")) << bytes.toStdString();
    EXPECT_EQ(bytes.count("\"EnglishSize\""), 1) << bytes.toStdString();
    const TRegInfo again = loaded(ProgramVariant::Saver);
    EXPECT_EQ(again.DataFile, "/home/me/mine.mdb");
    EXPECT_EQ(again.Speed, 7);
    EXPECT_EQ(again.BGDelay, 3);
}

// A FIFO at the key's path must not block Load(), which gives the defaults, and Save() must refuse
// with a "not a regular file" error instead of replacing it.
TEST_F(TRegInfoTest, FifoInThePlaceOfTheKeyNeitherHangsNorIsReplaced)
{
    const QString file = ValueStore::filePath("ScreenSaver");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    // Opening a FIFO for reading with no writer blocks under POSIX, so a Load() that opened it
    // plainly would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    TRegInfo info = loaded(ProgramVariant::Saver);
    expectSameSettings(info, TRegInfo(ProgramVariant::Saver));
    try {
        info.Save();
        ADD_FAILURE() << "a FIFO must not be replaced by the settings";
    } catch (const ValueStoreError& error) {
        EXPECT_NE(std::string(error.what()).find("not a regular file"), std::string::npos)
            << error.what();
    }
    struct stat status {
    };
    // stat on the path after Save() must still find a FIFO, so the pipe was not swapped for a
    // regular file.
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}
