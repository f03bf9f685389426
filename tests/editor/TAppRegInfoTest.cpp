/*
 * Tests TAppRegInfo, the editor's settings record. The record reads its values from a ValueStore
 * key by name and writes them back, applying range rules only on reading. It fits window bounds to
 * a screen and carries them to and from an owner window. It also writes or removes a start-up
 * entry through Autostart. The allValues table pairs each stored name with a member pointer, a
 * default and a sample. get, set and asRead reach any member through a std::variant, so one loop
 * covers both integer and boolean members. Building the record with an owner loads the key, fits
 * the bounds and applies them. Destroying it saves, unless storeOnExit already has. The last tests
 * check the 84-byte NotepopSettings block from toNotepopSettings byte by byte against fixed
 * offsets.
 */
#include "editor/TAppRegInfo.h"
#include "platform/Autostart.h"
#include "platform/PrimaryScreen.h"
#include "platform/ValueStore.h"
#include "tests/FileReplacements.h"
#include "tests/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace
{

// These are the extremes of a signed 32-bit number, the widest range a stored value reads back as.
constexpr qint32 intMin = std::numeric_limits<qint32>::min();
constexpr qint32 intMax = std::numeric_limits<qint32>::max();

using Member = std::variant<qint32 TAppRegInfo::*, bool TAppRegInfo::*>;

struct Value {
    // The name exactly as it appears in the key, spaces included.
    const char* name;
    Member member;
    // The value a default-constructed record holds, which Load keeps when the key lacks that name.
    qint64 defaultValue;
    // A stored value that differs from the default and that no range rule changes, also beside
    // the other samples (Delay Interval stays below Duration Interval and its default).
    quint32 sample;
};

// Every value of the key, in the order the editor writes them, under the names an existing key
// holds them by.
const std::vector<Value> allValues{
    {"Left", &TAppRegInfo::Left, 0, 11},
    {"Top", &TAppRegInfo::Top, 0, 12},
    {"Width", &TAppRegInfo::Width, 0, 640},
    {"Height", &TAppRegInfo::Height, 0, 400},
    {"RunOnWindowsStart", &TAppRegInfo::RunOnWindowsStart, 0, 1},
    {"Sequence Interval", &TAppRegInfo::SequenceInterval, 30, 45},
    {"Duration Interval", &TAppRegInfo::DurationInterval, 10, 20},
    {"Delay Interval", &TAppRegInfo::DelayInterval, 5, 7},
    {"Transparent", &TAppRegInfo::Transparent, 0, 1},
    {"Level", &TAppRegInfo::Level, 0, 6},
    {"BgColor", &TAppRegInfo::BgColor, 0xFF0000, 0x112233},
    {"EnColor", &TAppRegInfo::EnColor, 0xFFFFFF, 0x445566},
    {"TrColor", &TAppRegInfo::TrColor, 0x0000FF, 0x778899},
    {"Note Color", &TAppRegInfo::NoteColor, 0x00FFFF, 0xAABBCC},
    {"Resident Mode", &TAppRegInfo::ResidentMode, 0, 1},
    {"Note Position", &TAppRegInfo::NotePosition, 0, 2},
    {"Animate", &TAppRegInfo::Animate, 1, 0},
    {"HideOrClose", &TAppRegInfo::HideOrClose, 0, 1},
    {"CopyFromClipboard", &TAppRegInfo::CopyFromClipboard, 1, 0},
    {"Axis", &TAppRegInfo::Axis, 0, 1},
    {"Speak Notes", &TAppRegInfo::SpeakNotes, 0, 1},
};

// std::visit dispatches on whichever member pointer the variant holds. A bool member widens to 0
// or 1.
qint64 get(const TAppRegInfo& info, Member member)
{
    return std::visit([&info](auto field) { return qint64(info.*field); }, member);
}

// The value is cast to the member's own type, so for a bool member any nonzero value becomes true.
void set(TAppRegInfo& info, Member member, qint64 value)
{
    std::visit(
        [&info, value](auto field) {
            using Type = std::remove_reference_t<decltype(info.*field)>;
            info.*field = static_cast<Type>(value);
        },
        member);
}

// What a stored number reads as in a field: booleans as 0 or 1, integers as signed 32 bits.
qint64 asRead(Member member, quint32 stored)
{
    // For example, a stored 0xFFFFFFFF reads as 1 in a bool member and as -1 in an integer member.
    return std::holds_alternative<bool TAppRegInfo::*>(member) ? (stored != 0 ? 1 : 0)
                                                               : qint64(qint32(stored));
}

// The file that backs the key. Tests check whether it exists to tell whether anything was saved.
QString keyFile()
{
    return ValueStore::filePath(QString::fromLatin1(TAppRegInfo::KeyName));
}

// Any earlier file is removed first, so the key starts empty. EXPECT is used here because gtest's
// ASSERT macros only work in functions returning void.
ValueStore freshKey()
{
    QFile::remove(keyFile());
    auto key =
        ValueStore::open(QString::fromLatin1(TAppRegInfo::KeyName), ValueStore::OpenMode::Create);
    EXPECT_TRUE(key.has_value());
    return *key;
}

// Existing mode opens only a key that is already there, so the tests treat an empty optional as
// "nothing was saved".
std::optional<ValueStore> savedKey()
{
    return ValueStore::open(QString::fromLatin1(TAppRegInfo::KeyName),
                            ValueStore::OpenMode::Existing);
}

// A missing or unreadable entry gives an empty list. Empty lines are dropped so that contains()
// compares whole lines.
QStringList entryLines()
{
    QFile file(Autostart::entryPath(QString::fromLatin1(TAppRegInfo::StartupEntryName)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

bool entryExists()
{
    return QFileInfo::exists(
        Autostart::entryPath(QString::fromLatin1(TAppRegInfo::StartupEntryName)));
}

// This is the line the entry must hold: the program with the single argument startup, built by the
// same execLine call the code under test is expected to use.
QString expectedExecLine(const QString& program)
{
    return QStringLiteral("Exec=") + Autostart::execLine(program, {QStringLiteral("startup")});
}

// A main window stand-in: the main window's minimum size is what a first start shows.
class OwnerWindow : public QWidget
{
public:
    // 480 by 280 is the size a first start shows, and the floor fitToScreen keeps.
    OwnerWindow() { setMinimumSize(480, 280); }
};

} // namespace

class TAppRegInfoTest : public TempEnvTest
{
};

TEST_F(TAppRegInfoTest, NoKeyGivesTheDefaultsAndReadingCreatesNothing)
{
    TAppRegInfo info;
    // With no key, Load leaves every default in place.
    info.Load();
    for (const Value& value : allValues)
        EXPECT_EQ(get(info, value.member), value.defaultValue) << value.name;
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
}

TEST_F(TAppRegInfoTest, FirstStartGivesTheSmallestWindowAtTheCornerWithNotesOff)
{
    OwnerWindow window;
    {
        TAppRegInfo info(&window);
        // With no key the stored bounds are all zero. Fitting raises the size to the owner's
        // minimum while the position stays at the corner.
        EXPECT_EQ(window.pos(), QPoint(0, 0));
        EXPECT_EQ(window.size(), QSize(480, 280));
        EXPECT_FALSE(info.ResidentMode);
        EXPECT_TRUE(info.CopyFromClipboard);
        EXPECT_FALSE(info.HideOrClose);
        EXPECT_EQ(info.owner(), &window);
        // Building the record writes nothing; the key appears only when the record is destroyed at
        // the end of the block.
        EXPECT_FALSE(QFileInfo::exists(keyFile()));
    }
    // Ending saves, and with the start-up entry off there is none.
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("Width"), 480u);
    EXPECT_EQ(key->readNumber("Height"), 280u);
    EXPECT_FALSE(entryExists());
}

TEST_F(TAppRegInfoTest, SaveThenLoadKeepsEveryValue)
{
    // Once the samples, once the extremes a 32-bit value can hold.
    const std::vector<std::vector<qint64>> sets{
        [] {
            std::vector<qint64> values;
            for (const Value& value : allValues)
                values.push_back(asRead(value.member, value.sample));
            return values;
        }(),
        {intMin, intMax, intMax, intMin, 1, intMax, intMax, intMin, 1, -1, -1,
         0,      intMin, intMax, 1,      3, 0,      1,      0,      1, 1},
    };
    for (const std::vector<qint64>& values : sets) {
        ASSERT_EQ(values.size(), allValues.size());
        TAppRegInfo written;
        for (std::size_t i = 0; i < allValues.size(); ++i)
            set(written, allValues[i].member, values[i]);
        written.Save(path(QStringLiteral("wordbench")));

        TAppRegInfo read;
        read.Load();
        for (std::size_t i = 0; i < allValues.size(); ++i)
            EXPECT_EQ(get(read, allValues[i].member), values[i]) << allValues[i].name;
    }
}

TEST_F(TAppRegInfoTest, SaveWritesEveryValueAsANumberUnderItsNameInOrder)
{
    TAppRegInfo info;
    info.Save(path(QStringLiteral("wordbench")));
    QFile file(keyFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList names;
    // A value line is a quoted name, then =dword: and eight lowercase hex digits. The trailing \s*
    // also accepts a CR left by CRLF line endings.
    const QRegularExpression line(QStringLiteral("^\"([^\"]+)\"=dword:[0-9a-f]{8}\\s*$"));
    for (const QString& text : QString::fromUtf8(file.readAll()).split(u'\n')) {
        // Only lines starting with a quote are value lines; header and key path lines are skipped.
        if (text.startsWith(u'"')) {
            const auto match = line.match(text);
            EXPECT_TRUE(match.hasMatch()) << text.toStdString();
            names << match.captured(1);
        }
    }
    QStringList expected;
    for (const Value& value : allValues)
        expected << QString::fromLatin1(value.name);
    // Comparing whole lists checks count, spelling and order in one step.
    EXPECT_EQ(names, expected);
}

TEST_F(TAppRegInfoTest, BooleansReadAnyNonzeroAsTrueAndAreSavedAsOne)
{
    ValueStore key = freshKey();
    // 2 and 0xFFFFFFFF are both nonzero, so both read as true; saving writes each of them back as
    // 1.
    key.writeNumber("Transparent", 2);
    key.writeNumber("Animate", 0);
    key.writeNumber("Resident Mode", 0xFFFFFFFFu);
    TAppRegInfo info;
    info.Load();
    EXPECT_TRUE(info.Transparent);
    EXPECT_FALSE(info.Animate);
    EXPECT_TRUE(info.ResidentMode);
    info.Save(path(QStringLiteral("wordbench")));
    const auto saved = savedKey();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->readNumber("Transparent"), 1u);
    EXPECT_EQ(saved->readNumber("Animate"), 0u);
    EXPECT_EQ(saved->readNumber("Resident Mode"), 1u);
}

TEST_F(TAppRegInfoTest, AValueOfTheWrongTypeOrMissingCostsOnlyItself)
{
    enum class Fault { StoredAsText, Missing };
    for (const Fault fault : {Fault::StoredAsText, Fault::Missing}) {
        for (const Value& broken : allValues) {
            // Each pass uses a fresh key filled with every sample, then spoils one value: it is
            // either replaced by text of the same number or deleted.
            ValueStore key = freshKey();
            for (const Value& value : allValues)
                key.writeNumber(QString::fromLatin1(value.name), value.sample);
            const QString name = QString::fromLatin1(broken.name);
            if (fault == Fault::StoredAsText)
                key.writeString(name, QString::number(broken.sample));
            else
                key.deleteValue(name);

            TAppRegInfo info;
            info.Load();
            for (const Value& value : allValues) {
                // Only the spoilt value falls back to its default; every other value reads as its
                // sample.
                const qint64 expected =
                    &value == &broken ? value.defaultValue : asRead(value.member, value.sample);
                EXPECT_EQ(get(info, value.member), expected)
                    << value.name << " with " << broken.name
                    << (fault == Fault::Missing ? " missing" : " stored as text");
            }
        }
    }
}

// An export of the key as a person might drop it in: CRLF lines, the key's path in capitals,
// values of the types a registry editor writes.
TEST_F(TAppRegInfoTest, ValuesOfAnExportedKeyAreReadByTheirNames)
{
    // The folder is made here because no key has been created yet.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(keyFile()).absolutePath()));
    QFile file(keyFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Windows Registry Editor Version 5.00\r\n\r\n"
               "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Morvane\\Vocabulary]\r\n"
               "\"Left\"=dword:00000064\r\n"
               "\"Sequence Interval\"=dword:0000003c\r\n"
               "\"Note Position\"=dword:00000003\r\n"
               "\"Resident Mode\"=dword:00000001\r\n"
               "\"Note Color\"=dword:0080ff00\r\n"
               "\"Width\"=\"800\"\r\n"
               "\"Top\"=hex:01,00,00,00\r\n"
               "\"Axis\"=hex(b):01,00,00,00,00,00,00,00\r\n");
    file.close();

    TAppRegInfo info;
    info.Load();
    // dword values are hex, so 00000064 gives 100 and 0000003c gives 60.
    EXPECT_EQ(info.Left, 100);
    EXPECT_EQ(info.SequenceInterval, 60);
    EXPECT_EQ(info.NotePosition, 3);
    EXPECT_TRUE(info.ResidentMode);
    EXPECT_EQ(info.NoteColor, 0x80FF00);
    // Numbers that are not stored as 32-bit numbers are not taken.
    EXPECT_EQ(info.Width, 0);
    EXPECT_EQ(info.Top, 0);
    EXPECT_EQ(info.Axis, 0);
}

TEST_F(TAppRegInfoTest, LoadReadsOverTheCurrentValues)
{
    TAppRegInfo info;
    info.SequenceInterval = 99;
    info.Animate = false;
    info.Load();
    EXPECT_EQ(info.SequenceInterval, 99) << "no key: every value stays";
    EXPECT_FALSE(info.Animate);

    // The key holds only Level, so Load changes Level and leaves the other members as they were.
    freshKey().writeNumber("Level", 4);
    info.Load();
    EXPECT_EQ(info.Level, 4);
    EXPECT_EQ(info.SequenceInterval, 99) << "a value that is not there keeps what it held";
    EXPECT_FALSE(info.Animate);
}

TEST_F(TAppRegInfoTest, NotePositionAndAxisOutsideTheirChoicesReadAsZero)
{
    struct Case {
        const char* name;
        qint32 stored;
        qint32 TAppRegInfo::*field;
        qint32 expected;
    };
    // Note Position keeps 0 to 3 and Axis keeps 0 or 1. Anything else, negatives included, reads
    // as 0.
    const Case cases[] = {
        {"Note Position", intMin, &TAppRegInfo::NotePosition, 0},
        {"Note Position", -1, &TAppRegInfo::NotePosition, 0},
        {"Note Position", 0, &TAppRegInfo::NotePosition, 0},
        {"Note Position", 1, &TAppRegInfo::NotePosition, 1},
        {"Note Position", 2, &TAppRegInfo::NotePosition, 2},
        {"Note Position", 3, &TAppRegInfo::NotePosition, 3},
        {"Note Position", 4, &TAppRegInfo::NotePosition, 0},
        {"Note Position", 7, &TAppRegInfo::NotePosition, 0},
        {"Note Position", intMax, &TAppRegInfo::NotePosition, 0},
        {"Axis", intMin, &TAppRegInfo::Axis, 0},
        {"Axis", -1, &TAppRegInfo::Axis, 0},
        {"Axis", 0, &TAppRegInfo::Axis, 0},
        {"Axis", 1, &TAppRegInfo::Axis, 1},
        {"Axis", 2, &TAppRegInfo::Axis, 0},
        {"Axis", intMax, &TAppRegInfo::Axis, 0},
        // No other value has a range: these are taken as stored.
        {"Sequence Interval", 0, &TAppRegInfo::SequenceInterval, 0},
        {"Sequence Interval", -5, &TAppRegInfo::SequenceInterval, -5},
        {"Sequence Interval", intMax, &TAppRegInfo::SequenceInterval, intMax},
        {"Duration Interval", intMin, &TAppRegInfo::DurationInterval, intMin},
        {"Duration Interval", 0, &TAppRegInfo::DurationInterval, 0},
        {"Level", 12, &TAppRegInfo::Level, 12},
        {"Level", -3, &TAppRegInfo::Level, -3},
        {"BgColor", -1, &TAppRegInfo::BgColor, -1},
        {"Note Color", 0x01000000, &TAppRegInfo::NoteColor, 0x01000000},
        {"Left", -5000, &TAppRegInfo::Left, -5000},
        {"Width", 100000, &TAppRegInfo::Width, 100000},
        {"Height", intMin, &TAppRegInfo::Height, intMin},
    };
    for (const Case& c : cases) {
        // Each case stores one value in an otherwise empty key. The cast to quint32 keeps the bit
        // pattern of negative numbers.
        freshKey().writeNumber(QString::fromLatin1(c.name), quint32(c.stored));
        TAppRegInfo info;
        info.Load();
        EXPECT_EQ(info.*c.field, c.expected) << c.name << " stored as " << c.stored;
    }
}

TEST_F(TAppRegInfoTest, DelayIntervalIsNeverMoreThanDurationInterval)
{
    struct Case {
        std::optional<qint32> duration;
        std::optional<qint32> delay;
        qint32 expectedDelay;
    };
    // A delay larger than the duration is cut down to the duration; a smaller or negative delay
    // stays as stored. For example, duration 10 with delay 11 gives 10, and duration -5 with delay
    // 3 gives -5.
    const Case cases[] = {
        {10, 9, 9},
        {10, 10, 10},
        {10, 11, 10},
        {10, 20, 10},
        {10, intMax, 10},
        {10, -1, -1},
        {10, intMin, intMin},
        {0, 5, 0},
        {-5, 3, -5},
        {intMax, intMin, intMin},
        {intMax, intMax, intMax},
        // A missing value takes its default, and the rule holds against it too.
        {std::nullopt, 20, 10},
        {std::nullopt, 9, 9},
        {3, std::nullopt, 3},
        {8, std::nullopt, 5},
        {std::nullopt, std::nullopt, 5},
    };
    for (const Case& c : cases) {
        ValueStore key = freshKey();
        if (c.duration)
            key.writeNumber("Duration Interval", quint32(*c.duration));
        if (c.delay)
            key.writeNumber("Delay Interval", quint32(*c.delay));
        TAppRegInfo info;
        info.Load();
        EXPECT_EQ(info.DelayInterval, c.expectedDelay)
            << "duration " << c.duration.value_or(-999) << ", delay " << c.delay.value_or(-999);
        // The rule never moves the duration itself. A missing duration reads as its default, 10.
        EXPECT_EQ(info.DurationInterval, c.duration.value_or(10));
    }
}

// The options dialog stores -1 when no corner or axis is chosen; that is written as it is and
// only reading brings it back to 0.
TEST_F(TAppRegInfoTest, RangeRulesApplyOnReadingNotOnWriting)
{
    TAppRegInfo info;
    info.NotePosition = -1;
    info.Axis = 5;
    info.DurationInterval = 2;
    info.DelayInterval = 9;
    // Save writes the fields as they are: -1 becomes 0xFFFFFFFF, Axis stays 5, and the delay stays
    // above the duration.
    info.Save(path(QStringLiteral("wordbench")));
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("Note Position"), 0xFFFFFFFFu);
    EXPECT_EQ(key->readNumber("Axis"), 5u);
    EXPECT_EQ(key->readNumber("Delay Interval"), 9u);

    TAppRegInfo read;
    read.Load();
    // Reading applies the rules: -1 and 5 fall to 0, and delay 9 drops to duration 2.
    EXPECT_EQ(read.NotePosition, 0);
    EXPECT_EQ(read.Axis, 0);
    EXPECT_EQ(read.DelayInterval, 2);
}

TEST_F(TAppRegInfoTest, BoundsAreFittedToTheScreen)
{
    struct Case {
        const char* what;
        QSize screen;
        QSize minimum;
        qint32 left, top, width, height;
        qint32 expectedLeft, expectedTop, expectedWidth, expectedHeight;
    };
    const QSize xga(1024, 768);
    const QSize none;
    const QSize main(480, 280);
    // The size is held between the minimum and the screen, and the screen wins when the two
    // conflict. The window is then pushed back so its right and bottom edges lie on the screen.
    // For example, left 900 with width 300 on a 1024-wide screen gives left 724, because 724 + 300
    // = 1024. A window still showing at least one pixel keeps its negative position; one wholly
    // off the left or top goes to 0.
    const Case cases[] = {
        {"first start", xga, main, 0, 0, 0, 0, 0, 0, 480, 280},
        {"wider than the screen", xga, none, 100, 50, 5000, 300, 0, 50, 1024, 300},
        {"taller than the screen", xga, none, 20, 100, 300, 900, 20, 0, 300, 768},
        {"bottom below the screen", xga, none, 10, 700, 300, 300, 10, 468, 300, 300},
        {"right edge past the screen", xga, none, 900, 10, 300, 300, 724, 10, 300, 300},
        {"edges one short of the screen's", xga, none, 723, 467, 300, 300, 723, 467, 300, 300},
        {"edges on the screen's", xga, none, 724, 468, 300, 300, 724, 468, 300, 300},
        {"edges one past the screen's", xga, none, 725, 469, 300, 300, 724, 468, 300, 300},
        {"the whole screen", xga, none, 0, 0, 1024, 768, 0, 0, 1024, 768},
        {"one more than the screen", xga, none, 0, 0, 1025, 769, 0, 0, 1024, 768},
        {"far off to the right and below", xga, none, 50000, 40000, 300, 300, 724, 468, 300, 300},
        {"partly off the left and top", xga, none, -10, -20, 300, 300, -10, -20, 300, 300},
        {"one pixel still on the screen", xga, none, -299, -299, 300, 300, -299, -299, 300, 300},
        {"nothing left on the screen", xga, none, -300, -300, 300, 300, 0, 0, 300, 300},
        {"far off to the left and above", xga, none, intMin, intMin, 300, 300, 0, 0, 300, 300},
        {"largest numbers", xga, none, intMax, intMax, intMax, intMax, 0, 0, 1024, 768},
        {"negative size", xga, none, 50, 60, -5, intMin, 50, 60, 0, 0},
        {"negative size with a minimum", xga, main, 50, 60, intMin, -1, 50, 60, 480, 280},
        {"smaller than the minimum", xga, main, 100, 100, 200, 100, 100, 100, 480, 280},
        {"minimum larger than the screen", QSize(400, 200), main, 0, 0, 0, 0, 0, 0, 400, 200},
        {"no screen", none, main, 5000, -7, 9000, 3, 5000, -7, 9000, 3},
        {"screen without area", QSize(0, 0), none, 5000, -7, 9000, 3, 5000, -7, 9000, 3},
    };
    // An invalid or zero-area screen leaves all four numbers untouched, as the last two cases
    // expect.
    for (const Case& c : cases) {
        TAppRegInfo info;
        info.Left = c.left;
        info.Top = c.top;
        info.Width = c.width;
        info.Height = c.height;
        // fitToScreen takes the screen and the minimum as arguments, so these cases need no real
        // display.
        info.fitToScreen(c.screen, c.minimum);
        EXPECT_EQ(info.Left, c.expectedLeft) << c.what;
        EXPECT_EQ(info.Top, c.expectedTop) << c.what;
        EXPECT_EQ(info.Width, c.expectedWidth) << c.what;
        EXPECT_EQ(info.Height, c.expectedHeight) << c.what;
    }
}

TEST_F(TAppRegInfoTest, CreatePlacesTheOwnerWithinThePrimaryScreen)
{
    const QSize screen = PrimaryScreen::size();
    // The owner's minimum must fit on the screen, or the expected size below would be the screen's
    // instead.
    ASSERT_GE(screen.width(), 480);
    ASSERT_GE(screen.height(), 280);
    ValueStore key = freshKey();
    // The stored bounds lie past the right and bottom edges and are three screens wide. So the
    // expected width is the screen's, left is 0, and top is the screen height minus 300.
    key.writeNumber("Left", quint32(screen.width() + 100));
    key.writeNumber("Top", quint32(screen.height() + 50));
    key.writeNumber("Width", quint32(screen.width() * 3));
    key.writeNumber("Height", 300);

    OwnerWindow window;
    TAppRegInfo info(&window);
    EXPECT_EQ(window.size(), QSize(screen.width(), 300));
    EXPECT_EQ(window.pos(), QPoint(0, screen.height() - 300));
    EXPECT_EQ(QRect(info.Left, info.Top, info.Width, info.Height),
              QRect(window.pos(), window.size()));
}

TEST_F(TAppRegInfoTest, BoundsGoToAWindowAndComeBackUnchanged)
{
    TAppRegInfo info;
    info.Left = 37;
    info.Top = 41;
    info.Width = 513;
    info.Height = 297;
    QWidget window;
    // applyBounds moves and resizes the window; takeBounds reads the same four numbers back from
    // it.
    info.applyBounds(window);
    EXPECT_EQ(window.pos(), QPoint(37, 41));
    EXPECT_EQ(window.size(), QSize(513, 297));

    TAppRegInfo taken;
    taken.takeBounds(window);
    EXPECT_EQ(taken.Left, 37);
    EXPECT_EQ(taken.Top, 41);
    EXPECT_EQ(taken.Width, 513);
    EXPECT_EQ(taken.Height, 297);
}

TEST_F(TAppRegInfoTest, EndingStoresTheOwnersBoundsAndEveryChange)
{
    OwnerWindow window;
    {
        TAppRegInfo info(&window);
        info.HideOrClose = true;
        info.SequenceInterval = 77;
        // The end stores the window's bounds at the moment of destruction, not the bounds loaded
        // at the start.
        window.resize(500, 320);
        window.move(30, 40);
    }
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("Left"), 30u);
    EXPECT_EQ(key->readNumber("Top"), 40u);
    EXPECT_EQ(key->readNumber("Width"), 500u);
    EXPECT_EQ(key->readNumber("Height"), 320u);
    EXPECT_EQ(key->readNumber("HideOrClose"), 1u);
    EXPECT_EQ(key->readNumber("Sequence Interval"), 77u);

    // A second owner built from the saved key gets the stored bounds back.
    OwnerWindow next;
    TAppRegInfo again(&next);
    EXPECT_EQ(next.pos(), QPoint(30, 40));
    EXPECT_EQ(next.size(), QSize(500, 320));
}

TEST_F(TAppRegInfoTest, MaximisedWindowStoresItsNormalBounds)
{
    OwnerWindow window;
    window.resize(520, 330);
    window.move(60, 70);
    window.show();
    window.showMaximized();
    QApplication::processEvents();
    // If the window did not maximise, or kept its size, normal and maximised bounds cannot be told
    // apart, so the test is skipped.
    if (!window.isMaximized() || window.size() == QSize(520, 330))
        GTEST_SKIP() << "this platform does not maximise windows";

    TAppRegInfo info;
    // takeBounds must give the window's normal geometry, not its maximised one.
    info.takeBounds(window);
    EXPECT_EQ(info.Left, 60);
    EXPECT_EQ(info.Top, 70);
    EXPECT_EQ(info.Width, 520);
    EXPECT_EQ(info.Height, 330);
}

TEST_F(TAppRegInfoTest, StartWithTheSessionWritesTheEntryAndTurningItOffRemovesIt)
{
    {
        OwnerWindow window;
        TAppRegInfo info(&window);
        // Setting the flag inside the block is enough: destroying the record saves the key and
        // writes the entry.
        info.RunOnWindowsStart = true;
    }
    const QStringList lines = entryLines();
    // With an owner, the entry runs this test binary, the application file path.
    EXPECT_TRUE(lines.contains(expectedExecLine(QCoreApplication::applicationFilePath())))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Name=Lumo Vocabulary 2007")));

    {
        OwnerWindow window;
        TAppRegInfo info(&window);
        EXPECT_TRUE(info.RunOnWindowsStart);
        info.RunOnWindowsStart = false;
    }
    // Turning the flag off and ending removes the entry file and stores 0.
    EXPECT_FALSE(entryExists());
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("RunOnWindowsStart"), 0u);
}

TEST_F(TAppRegInfoTest, EntryRunsTheGivenProgramWithStartup)
{
    // A path with quotes, a backslash, spaces and Cyrillic letters, to check that the entry holds
    // exactly what execLine makes of it.
    const QString program = path(QStringLiteral("Lumo \"Vocabulary\" Кирилица\\bin/word bench"));
    TAppRegInfo info;
    info.RunOnWindowsStart = true;
    info.Save(program);
    EXPECT_TRUE(entryLines().contains(expectedExecLine(program)))
        << entryLines().join(u'\n').toStdString();
}

TEST_F(TAppRegInfoTest, EntryThatCannotBeWrittenIsReportedAfterTheValuesAreSaved)
{
    // A plain file where the autostart folder belongs makes writing the entry fail.
    QFile blocker(Autostart::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TAppRegInfo info;
    info.RunOnWindowsStart = true;
    info.Level = 8;
    // Save throws AutostartError only after the key is written, so Level and the flag are found
    // stored.
    EXPECT_THROW(info.Save(path(QStringLiteral("wordbench"))), AutostartError);
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("Level"), 8u);
    EXPECT_EQ(key->readNumber("RunOnWindowsStart"), 1u);
    EXPECT_TRUE(QFileInfo(Autostart::folder()).isFile());

    // Turning it off has nothing to remove behind the file, and says nothing.
    info.RunOnWindowsStart = false;
    EXPECT_NO_THROW(info.Save(path(QStringLiteral("wordbench"))));
}

TEST_F(TAppRegInfoTest, KeyThatCannotBeCreatedIsReportedAndTheEntryStillWritten)
{
    // A file in place of the key's folder makes creating the key fail.
    QFile blocker(QFileInfo(keyFile()).absolutePath());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TAppRegInfo info;
    info.RunOnWindowsStart = true;
    const QString program = path(QStringLiteral("wordbench"));
    try {
        info.Save(program);
        ADD_FAILURE() << "settings that were not stored must not pass for stored";
    } catch (const ValueStoreError& error) {
        // The error names the key file.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains(keyFile())) << error.what();
    }
    EXPECT_FALSE(QFileInfo::exists(keyFile()));
    // The entry is still written even though the key failed.
    EXPECT_TRUE(entryLines().contains(expectedExecLine(program)));
}

TEST_F(TAppRegInfoTest, StoreOnExitReportsAFailureAndTheEndSavesNothingMore)
{
    QFile blocker(Autostart::folder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    OwnerWindow window;
    {
        TAppRegInfo info(&window);
        info.RunOnWindowsStart = true;
        window.move(15, 25);
        // storeOnExit saves the owner's current bounds first, then reports the entry failure.
        EXPECT_THROW(info.storeOnExit(path(QStringLiteral("wordbench"))), AutostartError);
        const auto key = savedKey();
        ASSERT_TRUE(key);
        EXPECT_EQ(key->readNumber("Left"), 15u);
        // Removing the key file lets the check after the block show whether destruction saved a
        // second time.
        ASSERT_TRUE(QFile::remove(keyFile()));
    }
    EXPECT_FALSE(QFileInfo::exists(keyFile())) << "saved once, not again at the end";
}

TEST_F(TAppRegInfoTest, OwnerThatIsGoneBeforeTheEndLeavesTheLastBounds)
{
    auto window = std::make_unique<OwnerWindow>();
    {
        TAppRegInfo info(window.get());
        info.Left = 3;
        // Once the window is destroyed owner() reads null, and the end saves the Left set here
        // instead of reading from a window that no longer exists.
        window.reset();
        EXPECT_EQ(info.owner(), nullptr);
    }
    const auto key = savedKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(key->readNumber("Left"), 3u);
}

namespace
{

// Reads four bytes as a little-endian signed number, whatever the host's byte order. For example,
// bytes 04 03 02 01 give 0x01020304.
qint32 int32At(const QByteArray& bytes, int offset)
{
    const auto byte = [&bytes](int i) { return quint32(quint8(bytes.at(i))); };
    return qint32(byte(offset) | byte(offset + 1) << 8 | byte(offset + 2) << 16 |
                  byte(offset + 3) << 24);
}

// Copies the block's raw bytes, padding included, so unused bytes can be checked too.
QByteArray bytesOf(const NotepopSettings& block)
{
    QByteArray bytes(int(sizeof block), '\0');
    std::memcpy(bytes.data(), &block, sizeof block);
    return bytes;
}

// Where the note library looks for each setting.
struct Slot {
    int offset;
    Member member;
};
// Each number slot is four bytes wide. Bytes 0 to 3 hold the tag and 64 to 67 the owner window id.
const std::vector<Slot> numberSlots{
    {4, &TAppRegInfo::Left},
    {8, &TAppRegInfo::Top},
    {12, &TAppRegInfo::Width},
    {16, &TAppRegInfo::Height},
    {24, &TAppRegInfo::SequenceInterval},
    {28, &TAppRegInfo::DurationInterval},
    {32, &TAppRegInfo::DelayInterval},
    {40, &TAppRegInfo::Level},
    {44, &TAppRegInfo::BgColor},
    {48, &TAppRegInfo::EnColor},
    {52, &TAppRegInfo::TrColor},
    {56, &TAppRegInfo::NoteColor},
    {68, &TAppRegInfo::NotePosition},
    {76, &TAppRegInfo::Axis},
};
// Each flag takes one byte. The bytes after it, up to the next four-byte boundary, are listed in
// unusedBytes.
const std::vector<Slot> flagSlots{
    {20, &TAppRegInfo::RunOnWindowsStart}, {36, &TAppRegInfo::Transparent},
    {60, &TAppRegInfo::ResidentMode},      {72, &TAppRegInfo::Animate},
    {73, &TAppRegInfo::CopyFromClipboard}, {80, &TAppRegInfo::HideOrClose},
};
const std::vector<int> unusedBytes{21, 22, 23, 37, 38, 39, 61, 62, 63, 74, 75, 81, 82, 83};

} // namespace

TEST_F(TAppRegInfoTest, NoteLibraryBlockHoldsEachSettingAtItsOffset)
{
    // 84 bytes is 21 four-byte slots, from the tag through the padded HideOrClose flag.
    ASSERT_EQ(sizeof(NotepopSettings), 84u);
    TAppRegInfo info;
    // Numbers whose four bytes all differ, and differ from slot to slot, with the sign bit set
    // in every other one, so that a swapped, shifted or cut slot shows.
    for (std::size_t i = 0; i < numberSlots.size(); ++i) {
        // For example, i = 0 gives 0x01020304, and i = 1 gives 0x02040608 with the sign bit set,
        // which is 0x82040608.
        const quint32 pattern = (0x01020304u * quint32(i + 1)) ^ (i % 2 ? 0x80000000u : 0);
        set(info, numberSlots[i].member, qint32(pattern));
    }
    // With every flag cleared, a number that spills into a flag byte shows up as a nonzero byte.
    for (const Slot& flag : flagSlots)
        set(info, flag.member, 0);

    const QByteArray bytes = bytesOf(info.toNotepopSettings());
    ASSERT_EQ(bytes.size(), 84);
    EXPECT_EQ(bytes.left(4), QByteArray("LUMO")) << "the tag that names the block";
    for (const Slot& slot : numberSlots)
        EXPECT_EQ(int32At(bytes, slot.offset), get(info, slot.member)) << "offset " << slot.offset;
    for (const Slot& flag : flagSlots)
        EXPECT_EQ(bytes.at(flag.offset), 0) << "offset " << flag.offset;
    for (const int offset : unusedBytes)
        EXPECT_EQ(bytes.at(offset), 0) << "offset " << offset;
    // A record without an owner puts 0 in the window id slot.
    EXPECT_EQ(int32At(bytes, 64), 0) << "no owner window";
}

TEST_F(TAppRegInfoTest, EachBooleanIsOneByteOfOneAtItsOwnOffset)
{
    for (const Slot& on : flagSlots) {
        TAppRegInfo info;
        // Only one flag is on at a time, so a flag written at a neighbour's offset shows up.
        for (const Slot& flag : flagSlots)
            set(info, flag.member, &flag == &on ? 1 : 0);
        const QByteArray bytes = bytesOf(info.toNotepopSettings());
        for (const Slot& flag : flagSlots)
            EXPECT_EQ(bytes.at(flag.offset), &flag == &on ? 1 : 0)
                << "offset " << flag.offset << " with only offset " << on.offset << " on";
        for (const int offset : unusedBytes)
            EXPECT_EQ(bytes.at(offset), 0) << "offset " << offset;
    }
}

TEST_F(TAppRegInfoTest, NoteLibraryBlockIsFilledFromLoadedSettings)
{
    ValueStore key = freshKey();
    for (const Value& value : allValues)
        key.writeNumber(QString::fromLatin1(value.name), value.sample);
    TAppRegInfo info;
    info.Load();
    const QByteArray bytes = bytesOf(info.toNotepopSettings());
    for (const Slot& slot : numberSlots)
        EXPECT_EQ(int32At(bytes, slot.offset), get(info, slot.member)) << "offset " << slot.offset;
    for (const Slot& flag : flagSlots)
        EXPECT_EQ(bytes.at(flag.offset), get(info, flag.member)) << "offset " << flag.offset;
    // The stored sample for BgColor, so the value really comes from the key.
    EXPECT_EQ(int32At(bytes, 44), 0x112233) << "BgColor as stored";
    EXPECT_EQ(bytes.at(72), 0) << "Animate stored off";
}

TEST_F(TAppRegInfoTest, OwnerSlotHoldsTheOwnersWindowIdOnceItHasOne)
{
    OwnerWindow window;
    TAppRegInfo info(&window);
    EXPECT_EQ(int32At(bytesOf(info.toNotepopSettings()), 64), 0)
        << "a window never shown has no id, and handing one over must not create it";
    EXPECT_EQ(window.internalWinId(), WId(0));

    // winId() creates the native window, so from here on the owner has an id.
    const WId id = window.winId();
    ASSERT_NE(id, WId(0));
    // The slot holds 32 bits; an id above that range cannot be compared whole.
    if (id > std::numeric_limits<quint32>::max())
        GTEST_SKIP() << "window ids of this platform do not fit in the slot";
    EXPECT_EQ(quint32(int32At(bytesOf(info.toNotepopSettings()), 64)), quint32(id));
}

TEST_F(TAppRegInfoTest, SaveIsOneReplacementAndKeepsValuesItDoesNotKnow)
{
    {
        ValueStore key = freshKey();
        key.writeString("Window Title", "kept as it was");
        key.writeNumber("Width", 700);
    }
    TAppRegInfo info;
    info.Load();
    EXPECT_EQ(info.Width, 700);
    info.Level = 5;
    // Saving must replace the key file exactly once, as counted by countReplacements, rather than
    // write it in several steps.
    EXPECT_EQ(countReplacements(QFileInfo(keyFile()).absolutePath(), "Vocabulary.reg",
                                [&info] { info.Save(QStringLiteral("/usr/bin/wordbench")); }),
              1);
    const auto key = savedKey();
    ASSERT_TRUE(key);
    // A value the record does not know survives the rewrite unchanged.
    EXPECT_EQ(key->readString("Window Title"), QStringLiteral("kept as it was"));
    EXPECT_EQ(key->readNumber("Level"), 5u);
    EXPECT_EQ(key->readNumber("Width"), 700u);
}
