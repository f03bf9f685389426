/*
 * Drives the screen saver's property dialog through its real widgets, found by object name, and
 * checks what it shows, what it writes to the settings key and when. A fixture fills a temporary
 * environment with settings and a dictionary from insertNumbered(40), then builds the dialog with
 * a manual tick clock and injected callbacks for the colour, file, error and URL dialogs, so each
 * test scripts the answers and records the requests. OK writes the key, while Cancel, Close and
 * Escape leave its bytes as they were. Visiting the About page starts a timer that composes the
 * engine's frame into a monitor picture, which several tests compare pixel by pixel.
 */
#include "saver/TLumoPropertyForm.h"

#include "platform/TickClock.h"
#include "platform/ValueStore.h"
#include "store/ScreenSaverDataModule.h"
#include "support/LumoGraphics.h"
#include "tests/FailingSync.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <stdexcept>

namespace
{

// SetUp installs this as the application display name, and the dialog's title is expected to read
// "Properties - " followed by it.
constexpr const char* ApplicationTitle = "Lumo Vocabulary Screen Saver";

// Finds a widget by object name and type. Throwing instead of returning null makes a renamed or
// mistyped control fail the test at once, rather than crash on a null pointer.
template <typename T> T* control(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// Samples the middle of a button's icon at its own icon size; this is how the tests read the
// colour a language button shows. For the 13x13 icon the sample is pixel (6, 6).
QColor glyphFill(QAbstractButton* button)
{
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    return glyph.pixelColor(glyph.width() / 2, glyph.height() / 2);
}

// The monitor's screen shows exactly the engine's frame.
void expectScreenShowsFrame(TLumoPropertyForm& form)
{
    // The frame must be 168x132 and sits at offset (16, 12) in the monitor picture, so frame pixel
    // (0, 0) is monitor pixel (16, 12) and (167, 131) is (183, 143). Every screen pixel must be
    // fully opaque.
    const QImage& frame = form.machine().GetFrame();
    const QImage& monitor = form.monitorPicture();
    ASSERT_EQ(frame.size(), QSize(168, 132));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb shown = monitor.pixel(x + 16, y + 12);
            ASSERT_EQ(qAlpha(shown), 255) << x << "," << y;
            // Only the RGB bits are compared, because the frame's own alpha is not required to be
            // 255.
            ASSERT_EQ(shown & 0xFFFFFF, frame.pixel(x, y) & 0xFFFFFF) << x << "," << y;
        }
}

} // namespace

// Each test gets a temporary environment, a dictionary with settings pointing at it, and recorders
// for every request the dialog makes through its injected callbacks.
class PropertyFormTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        // The old display name is kept so TearDown can restore it, and the changed title does not
        // carry over into later tests.
        m_oldDisplayName = QGuiApplication::applicationDisplayName();
        QGuiApplication::setApplicationDisplayName(QLatin1String(ApplicationTitle));
        // Black: the tests need no snapshot of a desktop.
        settings.Wall = 0;
        // Only the in-memory settings name the dictionary here; nothing reaches the key until a
        // test calls openForm.
        settings.DataFile = path("words.db");
        DictionaryFile(path("words.db")).insertNumbered(40);
    }

    void TearDown() override
    {
        // Restored before the base teardown, the reverse of the order SetUp used.
        QGuiApplication::setApplicationDisplayName(m_oldDisplayName);
        TempEnvTest::TearDown();
    }

    // Stores the fixture's settings and opens the dialog on them.
    std::unique_ptr<TLumoPropertyForm> openForm(int colorDepth = 24)
    {
        // Saving before construction matters: the dialog fills its controls from the stored key,
        // not from this in-memory object, as the test of defaults without a key shows.
        settings.Save();
        return openWithoutStoring(colorDepth);
    }

    // Builds the dialog without writing a key; with no earlier save it finds no stored settings
    // and shows the defaults. The colour depth defaults to 24, and the low-depth test passes 8.
    std::unique_ptr<TLumoPropertyForm> openWithoutStoring(int colorDepth = 24)
    {
        const PaintEnvironment environment{
            ProgramVariant::Saver, false, QSize(336, 264), colorDepth, nullptr, 0};
        return std::make_unique<TLumoPropertyForm>(store, environment, clock, dialogs());
    }

    // Each callback records its argument and returns whatever answer the test set beforehand; an
    // empty optional answer stands for the user cancelling that dialog.
    PropertyFormDialogs dialogs()
    {
        PropertyFormDialogs result;
        result.chooseColor = [this](QWidget*, const QColor& initial) {
            colorRequests.push_back(initial);
            return colorAnswer;
        };
        result.chooseFile = [this](QWidget*, const OpenFileRequest& request) {
            fileRequests.push_back(request);
            return fileAnswer;
        };
        result.showError = [this](QWidget*, const QString& message) { errors.append(message); };
        result.openUrl = [this](const QUrl& url) { urls.push_back(url); };
        return result;
    }

    // The raw bytes of the settings key file, or empty when it cannot be opened. Comparing these
    // before and after an action is how tests prove nothing was written.
    static QByteArray storedKey()
    {
        QFile file(ValueStore::filePath(QLatin1String(TRegInfo::KeyName)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Reads the key back through the settings class itself, the same way the program loads it.
    static TRegInfo stored()
    {
        TRegInfo result(ProgramVariant::Saver);
        result.Load();
        return result;
    }

    // Reads one raw stored number, past the settings class, so a value like 0xFFFFFFFF written for
    // -1 can be seen as stored. Empty when the key does not exist.
    static std::optional<quint32> storedNumber(const char* name)
    {
        const auto key =
            ValueStore::open(QLatin1String(TRegInfo::KeyName), ValueStore::OpenMode::Existing);
        return key ? key->readNumber(QLatin1String(name)) : std::nullopt;
    }

    TRegInfo settings{ProgramVariant::Saver};
    // Starts at tick 5000, so the engine's word and clock ticks begin at 5000 until a test moves
    // the clock with set().
    ManualTickClock clock{5000};
    TScreenSaverDataModule store{ProgramVariant::Saver};

    // Tests set an answer before clicking a button and inspect the matching recorder afterwards.
    std::vector<QColor> colorRequests;
    std::optional<QColor> colorAnswer;
    std::vector<OpenFileRequest> fileRequests;
    std::optional<QString> fileAnswer;
    QStringList errors;
    std::vector<QUrl> urls;

private:
    QString m_oldDisplayName;
};

TEST_F(PropertyFormTest, ControlsShowTheStoredSettings)
{
    // Distinct values for each field, several of them unlike the defaults, so every control can be
    // traced back to its own setting.
    settings.EnglishColor = 0x00123456;
    settings.TranscriptionColor = 0x00ABCDEF;
    settings.BulgarianColor = 0x00010203;
    settings.EnglishSize = 96;
    settings.TranscriptionSize = 120;
    settings.BulgarianSize = 168;
    settings.AlphaColors = true;
    settings.ShowTime = false;
    settings.ShowAuthorName = false;
    settings.Speed = 7;
    settings.BGDelay = 3;
    // Wall 2 selects the picture background, which enables the four picture controls checked
    // below; Shadow 2 is the Real shadow; BitmapPosition 3 is the fourth list item, Fit Center.
    settings.Wall = 2;
    settings.Shadow = 2;
    settings.BitmapPosition = 3;
    settings.BackgroundFile = path("pictures/sea.jpg");
    auto form = openForm();

    EXPECT_EQ(form->windowTitle(), QStringLiteral("Properties - ") + ApplicationTitle);
    EXPECT_EQ(control<QTabWidget>(*form, "OptionPageControl")->currentIndex(), 0);
    EXPECT_EQ(control<QComboBox>(*form, "EnglishSizeComboBox")->currentText(), "96");
    EXPECT_EQ(control<QComboBox>(*form, "TranscriptionSizeComboBox")->currentText(), "120");
    EXPECT_EQ(control<QComboBox>(*form, "BulgarianSizeComboBox")->currentText(), "168");
    EXPECT_TRUE(control<QCheckBox>(*form, "AlphaCheckBox")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "ShowTimeCheckBox")->isChecked());
    EXPECT_FALSE(control<QCheckBox>(*form, "ShowAuthorNameCheckBox")->isChecked());
    EXPECT_EQ(control<QSpinBox>(*form, "FrequencyUpDown")->value(), 7);
    EXPECT_EQ(control<QSpinBox>(*form, "BGWordDelayUpDown")->value(), 3);
    EXPECT_EQ(control<QSpinBox>(*form, "BGWordDelayUpDown")->maximum(), 7);
    EXPECT_EQ(control<QLineEdit>(*form, "FrequencyEdit")->text(), "7");
    EXPECT_EQ(control<QLineEdit>(*form, "BGWordDelayEdit")->text(), "3");
    EXPECT_FALSE(control<QRadioButton>(*form, "BlackRadioButton")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(*form, "SnapshotRadioButton")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "BitmapRadioButton")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(*form, "NoneShadowRadioButton")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(*form, "BlackShadowRadioButton")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "RealShadowRadioButton")->isChecked());
    EXPECT_EQ(control<QComboBox>(*form, "BitmapPositionComboBox")->currentText(), "Fit Center");
    for (const char* name : {"BackGroundFileEdit", "BackgroundButton", "BitmapPositionComboBox",
                             "BitmapPositionLabel"})
        EXPECT_TRUE(control<QWidget>(*form, name)->isEnabled()) << name;

    auto* fileEdit = control<QLineEdit>(*form, "FileEdit");
    EXPECT_EQ(fileEdit->text(), path("words.db"));
    EXPECT_EQ(fileEdit->toolTip(), path("words.db"));
    auto* backgroundEdit = control<QLineEdit>(*form, "BackGroundFileEdit");
    EXPECT_EQ(backgroundEdit->text(), path("pictures/sea.jpg"));
    EXPECT_EQ(backgroundEdit->toolTip(), path("pictures/sea.jpg"));

    // toQColor converts the stored form, in which red is the low byte: OkStoresEveryValue shows
    // QColor(0x11, 0x22, 0x33) stored as 0x332211.
    EXPECT_EQ(glyphFill(control<QToolButton>(*form, "EnglishSpeedButton")), toQColor(0x123456));
    EXPECT_EQ(glyphFill(control<QToolButton>(*form, "TranscriptionSpeedButton")),
              toQColor(0xABCDEF));
    EXPECT_EQ(glyphFill(control<QToolButton>(*form, "BulgarianSpeedButton")), toQColor(0x010203));
    EXPECT_EQ(control<QToolButton>(*form, "EnglishSpeedButton")->iconSize(), QSize(13, 13));

    // The preview timer exists with a 100 ms period but stays stopped while the Options page is
    // current.
    EXPECT_FALSE(form->timeTimer().isActive());
    EXPECT_EQ(form->timeTimer().interval(), 100);
}

TEST_F(PropertyFormTest, WithoutAnyKeyTheControlsShowTheDefaults)
{
    // No key was written, so the fixture's in-memory Wall of 0 does not show: the dialog falls
    // back to defaults such as Snapshot, a black shadow, size 72 and english.mdb.
    auto form = openWithoutStoring();
    EXPECT_EQ(control<QComboBox>(*form, "EnglishSizeComboBox")->currentText(), "72");
    EXPECT_EQ(control<QComboBox>(*form, "TranscriptionSizeComboBox")->currentText(), "48");
    EXPECT_EQ(control<QComboBox>(*form, "BulgarianSizeComboBox")->currentText(), "48");
    EXPECT_EQ(control<QSpinBox>(*form, "FrequencyUpDown")->value(), 1);
    EXPECT_EQ(control<QSpinBox>(*form, "BGWordDelayUpDown")->value(), 0);
    EXPECT_TRUE(control<QRadioButton>(*form, "SnapshotRadioButton")->isChecked());
    EXPECT_TRUE(control<QRadioButton>(*form, "BlackShadowRadioButton")->isChecked());
    EXPECT_EQ(control<QComboBox>(*form, "BitmapPositionComboBox")->currentText(), "Stretch");
    EXPECT_TRUE(control<QCheckBox>(*form, "ShowTimeCheckBox")->isChecked());
    EXPECT_TRUE(control<QCheckBox>(*form, "ShowAuthorNameCheckBox")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*form, "FileEdit")->text(), "english.mdb");
    EXPECT_FALSE(control<QWidget>(*form, "BackGroundFileEdit")->isEnabled());
}

TEST_F(PropertyFormTest, ValuesOutsideTheListsSelectNothingOrTheFirstSize)
{
    settings.EnglishSize = 50;
    settings.TranscriptionSize = 0;
    settings.BulgarianSize = 1000;
    settings.BitmapPosition = 7;
    settings.Wall = 5;
    settings.Shadow = -1;
    auto form = openForm();

    // 50 and 0 are not in the list and read as its first item, 24, rather than the nearest size;
    // 50 would otherwise be closer to 48.
    for (const char* name : {"EnglishSizeComboBox", "TranscriptionSizeComboBox"})
        EXPECT_EQ(control<QComboBox>(*form, name)->currentText(), "24") << name;
    // A size beyond the list's largest reads as that largest.
    EXPECT_EQ(control<QComboBox>(*form, "BulgarianSizeComboBox")->currentText(), "168");
    EXPECT_EQ(control<QComboBox>(*form, "BitmapPositionComboBox")->currentIndex(), -1);
    for (const char* name :
         {"BlackRadioButton", "SnapshotRadioButton", "BitmapRadioButton", "NoneShadowRadioButton",
          "BlackShadowRadioButton", "RealShadowRadioButton"})
        EXPECT_FALSE(control<QRadioButton>(*form, name)->isChecked()) << name;
    EXPECT_FALSE(control<QWidget>(*form, "BackGroundFileEdit")->isEnabled());

    // OK stores what the controls show, not the loaded values: the sizes become 24, 24 and 168,
    // while Wall and Shadow, which match no radio button, are written back unchanged.
    control<QPushButton>(*form, "OKBitBtn")->click();
    EXPECT_EQ(storedNumber("EnglishSize"), 24u);
    EXPECT_EQ(storedNumber("TranscriptionSize"), 24u);
    EXPECT_EQ(storedNumber("BulgarianSize"), 168u);
    // The position list's index of -1 is stored as the unsigned number 0xFFFFFFFF and loads back
    // as -1.
    EXPECT_EQ(storedNumber("BitmapPosition"), 0xFFFFFFFFu);
    EXPECT_EQ(stored().BitmapPosition, -1);
    EXPECT_EQ(stored().Wall, 5);
    EXPECT_EQ(stored().Shadow, -1);
}

// One stored Speed and BGDelay pair with the values the two spin boxes should show and the delay's
// expected maximum.
struct TimingCase {
    const char* name;
    qint32 speed;
    qint32 bgDelay;
    int frequency;
    int delay;
    int delayMaximum;
};

TEST_F(PropertyFormTest, IntervalAndDelayShowTheNearestBoundAndOkStoresIt)
{
    // Speed is bounded to 1..180 and BGDelay to 0..the bounded Speed, and the delay's maximum
    // follows the interval. For example, Speed 5 with BGDelay 9 shows 5 and 5, and Speed 500 with
    // BGDelay 200 shows 180 and 180.
    const TimingCase cases[] = {
        {"in range", 7, 3, 7, 3, 7},
        {"a stored interval of 1 still limits the delay", 1, 0, 1, 0, 1},
        {"a delay above the interval reads as the interval", 5, 9, 5, 5, 5},
        {"above the range", 500, 200, 180, 180, 180},
        {"zero interval", 0, 0, 1, 0, 1},
        {"below the range", -4, -9, 1, 0, 1},
    };
    for (const TimingCase& c : cases) {
        settings.Speed = c.speed;
        settings.BGDelay = c.bgDelay;
        auto form = openForm();
        auto* frequency = control<QSpinBox>(*form, "FrequencyUpDown");
        auto* delay = control<QSpinBox>(*form, "BGWordDelayUpDown");
        EXPECT_EQ(frequency->value(), c.frequency) << c.name;
        EXPECT_EQ(delay->value(), c.delay) << c.name;
        EXPECT_EQ(delay->maximum(), c.delayMaximum) << c.name;

        // OK stores the bounded values the spin boxes show, so a second load would give the same
        // display.
        control<QPushButton>(*form, "OKBitBtn")->click();
        EXPECT_EQ(storedNumber("Speed"), quint32(c.frequency)) << c.name;
        EXPECT_EQ(storedNumber("BGDelay"), quint32(c.delay)) << c.name;
    }
}

TEST_F(PropertyFormTest, DelayCannotBeSteppedAboveTheInterval)
{
    settings.Speed = 5;
    settings.BGDelay = 4;
    auto form = openForm();
    auto* frequency = control<QSpinBox>(*form, "FrequencyUpDown");
    auto* delay = control<QSpinBox>(*form, "BGWordDelayUpDown");

    // The delay stops at the interval: from 4, one step gives 5 and the next leaves it at 5.
    delay->stepBy(1);
    EXPECT_EQ(delay->value(), 5);
    delay->stepBy(1);
    EXPECT_EQ(delay->value(), 5);

    // Lowering the interval from 5 to 3 pulls the delay from 4 down to 3 and moves its maximum to
    // 3 as well.
    delay->stepBy(-1);
    frequency->stepBy(-1);
    frequency->stepBy(-1);
    EXPECT_EQ(frequency->value(), 3);
    EXPECT_EQ(delay->value(), 3);
    EXPECT_EQ(delay->maximum(), 3);

    // Raising the interval lifts only the maximum; the delay keeps 3 until it is stepped itself.
    frequency->stepBy(1);
    EXPECT_EQ(delay->value(), 3);
    EXPECT_EQ(delay->maximum(), 4);
    delay->stepBy(1);
    EXPECT_EQ(delay->value(), 4);
}

TEST_F(PropertyFormTest, SteppingTheIntervalDownAtOneChangesNothing)
{
    auto form = openForm();
    auto* frequency = control<QSpinBox>(*form, "FrequencyUpDown");
    auto* delay = control<QSpinBox>(*form, "BGWordDelayUpDown");
    // The defaults give interval 1 and delay 0, so the delay can step to 1 and no further.
    delay->stepBy(1);
    ASSERT_EQ(delay->value(), 1);

    // At the minimum of 1 the step has no effect, and the delay, already equal to the interval, is
    // left alone.
    frequency->stepBy(-1);
    EXPECT_EQ(frequency->value(), 1);
    EXPECT_EQ(delay->value(), 1);
    EXPECT_EQ(delay->maximum(), 1);
}

TEST_F(PropertyFormTest, UpDownsStepWithArrowKeysButTakeNoTypedText)
{
    settings.Speed = 5;
    settings.BGDelay = 5;
    auto form = openForm();
    auto* frequency = control<QSpinBox>(*form, "FrequencyUpDown");
    auto* delay = control<QSpinBox>(*form, "BGWordDelayUpDown");

    // Arrow keys step the box, and the delay follows the lowered interval from 5 to 4; stepping
    // back up raises only the interval.
    QTest::keyClick(frequency, Qt::Key_Down);
    EXPECT_EQ(frequency->value(), 4);
    EXPECT_EQ(delay->value(), 4);
    QTest::keyClick(frequency, Qt::Key_Up);
    EXPECT_EQ(frequency->value(), 5);

    // Typed digits and Backspace change nothing: the paired edits still show 5 and 4, and the spin
    // box values stay put.
    QTest::keyClick(frequency, Qt::Key_End);
    QTest::keyClick(frequency, Qt::Key_9);
    QTest::keyClick(delay, Qt::Key_Backspace);
    QTest::keyClick(delay, Qt::Key_1);
    EXPECT_EQ(control<QLineEdit>(*form, "FrequencyEdit")->text(), "5");
    EXPECT_EQ(control<QLineEdit>(*form, "BGWordDelayEdit")->text(), "4");
    EXPECT_EQ(frequency->value(), 5);
    EXPECT_EQ(delay->value(), 4);
}

TEST_F(PropertyFormTest, OkStoresEveryValue)
{
    // Level is set to a value that no control in this test touches, so the save must carry it
    // through as 6.
    settings.Level = 6;
    settings.BackgroundFile = path("old.bmp");
    auto form = openForm();

    // Each answer is set just before its button is clicked, because the callback returns whatever
    // colorAnswer holds at that moment.
    colorAnswer = QColor(0x11, 0x22, 0x33);
    control<QToolButton>(*form, "EnglishSpeedButton")->click();
    colorAnswer = QColor(0x44, 0x55, 0x66);
    control<QToolButton>(*form, "TranscriptionSpeedButton")->click();
    colorAnswer = QColor(0x77, 0x88, 0x99);
    control<QToolButton>(*form, "BulgarianSpeedButton")->click();
    // Indexes into the size list 24, 48, ..., 168: index 6 is 168, 0 is 24 and 3 is 96.
    control<QComboBox>(*form, "EnglishSizeComboBox")->setCurrentIndex(6);
    control<QComboBox>(*form, "TranscriptionSizeComboBox")->setCurrentIndex(0);
    control<QComboBox>(*form, "BulgarianSizeComboBox")->setCurrentIndex(3);
    // Each click flips the loaded state: AlphaColors from false to true, ShowTime and
    // ShowAuthorName from true to false.
    control<QCheckBox>(*form, "AlphaCheckBox")->click();
    control<QSpinBox>(*form, "FrequencyUpDown")->setValue(9);
    control<QSpinBox>(*form, "BGWordDelayUpDown")->setValue(6);
    control<QRadioButton>(*form, "NoneShadowRadioButton")->click();
    control<QRadioButton>(*form, "BitmapRadioButton")->click();
    control<QLineEdit>(*form, "BackGroundFileEdit")->setText(path("new.jpeg"));
    // Index 1 of the position list is stored as BitmapPosition 1.
    control<QComboBox>(*form, "BitmapPositionComboBox")->setCurrentIndex(1);
    control<QCheckBox>(*form, "ShowTimeCheckBox")->click();
    control<QCheckBox>(*form, "ShowAuthorNameCheckBox")->click();
    control<QLineEdit>(*form, "FileEdit")->setText(path("other.mdb"));
    control<QPushButton>(*form, "OKBitBtn")->click();

    // After OK the dialog is accepted and hidden, the data module is disconnected and no error was
    // shown.
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(store.Connected());
    EXPECT_TRUE(errors.isEmpty());

    const TRegInfo saved = stored();
    // QColor(0x11, 0x22, 0x33) is stored as 0x332211, with red in the low byte and blue in the
    // third.
    EXPECT_EQ(saved.EnglishColor, 0x332211);
    EXPECT_EQ(saved.TranscriptionColor, 0x665544);
    EXPECT_EQ(saved.BulgarianColor, 0x998877);
    EXPECT_EQ(saved.EnglishSize, 168);
    EXPECT_EQ(saved.TranscriptionSize, 24);
    EXPECT_EQ(saved.BulgarianSize, 96);
    EXPECT_TRUE(saved.AlphaColors);
    EXPECT_EQ(saved.Speed, 9);
    EXPECT_EQ(saved.BGDelay, 6);
    EXPECT_EQ(saved.Shadow, 0);
    EXPECT_EQ(saved.Wall, 2);
    EXPECT_EQ(saved.BackgroundFile, path("new.jpeg"));
    EXPECT_EQ(saved.BitmapPosition, 1);
    EXPECT_FALSE(saved.ShowTime);
    EXPECT_FALSE(saved.ShowAuthorName);
    EXPECT_EQ(saved.DataFile, path("other.mdb"));
    EXPECT_EQ(saved.Level, 6);

    // Opening the key directly checks the value types: the two paths are strings, and everything
    // else, the booleans included, is a number, with true as 1 and false as 0.
    const auto key =
        ValueStore::open(QLatin1String(TRegInfo::KeyName), ValueStore::OpenMode::Existing);
    ASSERT_TRUE(key);
    for (const char* name : {"DataFile", "BackgroundFile"})
        EXPECT_EQ(key->type(QLatin1String(name)), ValueStore::Type::String) << name;
    for (const char* name :
         {"EnglishColor", "TranscriptionColor", "BulgarianColor", "EnglishSize",
          "TranscriptionSize", "BulgarianSize", "AlphaColors", "ShowAuthorName", "ShowTime",
          "Speed", "BGDelay", "Level", "Wall", "BitmapPosition", "Shadow"})
        EXPECT_EQ(key->type(QLatin1String(name)), ValueStore::Type::Number) << name;
    EXPECT_EQ(key->readNumber(QStringLiteral("AlphaColors")), 1u);
    EXPECT_EQ(key->readNumber(QStringLiteral("ShowTime")), 0u);
}

TEST_F(PropertyFormTest, OkWithoutChangesStoresTheSameSettings)
{
    // A round trip with no edits must keep every loaded value, including Shadow 2 and the
    // untouched Level and Wall.
    settings.Speed = 4;
    settings.BGDelay = 2;
    settings.Shadow = 2;
    settings.EnglishColor = 0x00ABCDEF;
    settings.Level = 3;
    auto form = openForm();
    control<QPushButton>(*form, "OKBitBtn")->click();

    const TRegInfo saved = stored();
    EXPECT_EQ(saved.Speed, 4);
    EXPECT_EQ(saved.BGDelay, 2);
    EXPECT_EQ(saved.Shadow, 2);
    EXPECT_EQ(saved.EnglishColor, 0x00ABCDEF);
    EXPECT_EQ(saved.Level, 3);
    EXPECT_EQ(saved.Wall, 0);
    EXPECT_EQ(saved.DataFile, path("words.db"));
}

// A named way of leaving the dialog, applied to a freshly opened form.
struct LeaveCase {
    const char* name;
    std::function<void(TLumoPropertyForm&)> leave;
};

TEST_F(PropertyFormTest, CancelCloseAndEscapeStoreNothing)
{
    settings.Speed = 6;
    settings.BGDelay = 2;
    // Four ways out that must all discard the edits: Cancel, Close on the About page, and Escape
    // on either page.
    const LeaveCase cases[] = {
        {"Cancel",
         [](TLumoPropertyForm& form) { control<QPushButton>(form, "CancelBitBtn")->click(); }},
        {"Close on the About page",
         [](TLumoPropertyForm& form) {
             control<QTabWidget>(form, "OptionPageControl")->setCurrentIndex(1);
             control<QPushButton>(form, "CloseBitBtn")->click();
         }},
        {"Escape on the Options page",
         [](TLumoPropertyForm& form) {
             QTest::keyClick(control<QWidget>(form, "FileEdit"), Qt::Key_Escape);
         }},
        {"Escape on the About page",
         [](TLumoPropertyForm& form) {
             control<QTabWidget>(form, "OptionPageControl")->setCurrentIndex(1);
             QTest::keyClick(control<QWidget>(form, "CloseBitBtn"), Qt::Key_Escape);
         }},
    };
    for (const LeaveCase& c : cases) {
        auto form = openForm();
        // Taken after openForm wrote the key, so any later write would change these bytes.
        const QByteArray before = storedKey();
        ASSERT_FALSE(before.isEmpty());
        form->show();

        // Edits across several controls, including a colour that enters the engine's settings at
        // once, so discarding has something to undo.
        colorAnswer = QColor(0, 255, 0);
        control<QToolButton>(*form, "EnglishSpeedButton")->click();
        control<QRadioButton>(*form, "RealShadowRadioButton")->click();
        control<QRadioButton>(*form, "BitmapRadioButton")->click();
        control<QSpinBox>(*form, "FrequencyUpDown")->setValue(11);
        control<QComboBox>(*form, "EnglishSizeComboBox")->setCurrentIndex(0);
        control<QLineEdit>(*form, "FileEdit")->setText(path("elsewhere.mdb"));
        c.leave(*form);

        // Every way out hides the dialog as Rejected, stops the preview timer and disconnects the
        // data module, and the key bytes stay identical.
        EXPECT_FALSE(form->isVisible()) << c.name;
        EXPECT_EQ(form->result(), QDialog::Rejected) << c.name;
        EXPECT_FALSE(form->timeTimer().isActive()) << c.name;
        EXPECT_FALSE(store.Connected()) << c.name;
        EXPECT_EQ(storedKey(), before) << c.name;
    }
}

TEST_F(PropertyFormTest, CancelWithoutAnyKeyCreatesNone)
{
    // With no key at all, Cancel must not create the key file, even after a radio button has
    // changed the engine's Shadow.
    auto form = openWithoutStoring();
    control<QRadioButton>(*form, "NoneShadowRadioButton")->click();
    control<QPushButton>(*form, "CancelBitBtn")->click();
    EXPECT_FALSE(QFile::exists(ValueStore::filePath(QLatin1String(TRegInfo::KeyName))));
}

TEST_F(PropertyFormTest, CloseFromOutsideTheButtonsIsRefused)
{
    auto form = openForm();
    const QByteArray before = storedKey();
    form->show();
    ASSERT_TRUE(form->windowHandle());
    control<QRadioButton>(*form, "NoneShadowRadioButton")->click();

    // The way the window manager's close reaches the window, and a plain close().
    EXPECT_FALSE(form->windowHandle()->close());
    // Both refused closes return false; the dialog stays visible with the store connected and
    // nothing written, until Cancel closes it.
    EXPECT_FALSE(form->close());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(store.Connected());
    EXPECT_EQ(storedKey(), before);

    control<QPushButton>(*form, "CancelBitBtn")->click();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(PropertyFormTest, TitleBarHasNoCloseBoxAndTheSizeIsFixed)
{
    auto form = openForm();
    // The close box is dropped through the customised title hints and the size is pinned at
    // 346x393; the dialog is not modal, and OK is the default button.
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::WindowTitleHint));
    EXPECT_EQ(form->minimumSize(), QSize(346, 393));
    EXPECT_EQ(form->maximumSize(), QSize(346, 393));
    EXPECT_FALSE(form->isModal());
    EXPECT_TRUE(control<QPushButton>(*form, "OKBitBtn")->isDefault());
}

TEST_F(PropertyFormTest, ChosenColourGoesIntoTheSettingsAtOnceButIsStoredOnlyByOk)
{
    // Pairs each button with a pointer to the TRegInfo field it edits and a distinct starting
    // colour.
    struct Button {
        const char* name;
        qint32 TRegInfo::*color;
        qint32 initial;
    };
    const Button buttons[] = {
        {"EnglishSpeedButton", &TRegInfo::EnglishColor, 0x00101010},
        {"TranscriptionSpeedButton", &TRegInfo::TranscriptionColor, 0x00202020},
        {"BulgarianSpeedButton", &TRegInfo::BulgarianColor, 0x00303030},
    };
    for (const Button& button : buttons)
        settings.*button.color = button.initial;
    auto form = openForm();

    for (const Button& button : buttons) {
        colorRequests.clear();
        // The blue component is the initial's low byte so each answer differs; for 0x00202020 the
        // answer is QColor(0x0A, 0x0B, 0x20).
        colorAnswer = QColor(0x0A, 0x0B, button.initial & 0xFF);
        // The expected stored form puts red 0x0A lowest, green 0x0B next and blue highest, so a
        // blue of 0x20 gives 0x200B0A.
        const qint32 chosen = 0x000B0A | (button.initial & 0xFF) << 16;
        control<QToolButton>(*form, button.name)->click();

        ASSERT_EQ(colorRequests.size(), 1u) << button.name;
        // The colour dialog opens on the button's current colour, converted from the stored form.
        EXPECT_EQ(colorRequests[0], toQColor(quint32(button.initial))) << button.name;
        EXPECT_EQ(form->machine().Settings.*button.color, chosen) << button.name;
        EXPECT_EQ(glyphFill(control<QToolButton>(*form, button.name)), *colorAnswer) << button.name;
        // The chosen colour is already in the engine's settings and on the icon, but the key still
        // holds the initial value.
        EXPECT_EQ(stored().*button.color, button.initial) << button.name;
    }
    // Each button changed only its own colour.
    EXPECT_EQ(form->machine().Settings.EnglishColor, 0x100B0A);
    EXPECT_EQ(form->machine().Settings.TranscriptionColor, 0x200B0A);
    EXPECT_EQ(form->machine().Settings.BulgarianColor, 0x300B0A);

    control<QPushButton>(*form, "OKBitBtn")->click();
    EXPECT_EQ(stored().EnglishColor, 0x100B0A);
    EXPECT_EQ(stored().TranscriptionColor, 0x200B0A);
    EXPECT_EQ(stored().BulgarianColor, 0x300B0A);
}

TEST_F(PropertyFormTest, CancelledColourDialogChangesNothing)
{
    settings.EnglishColor = 0x00445566;
    auto form = openForm();
    auto* button = control<QToolButton>(*form, "EnglishSpeedButton");
    // An empty answer stands for a cancelled colour dialog: the request is still made, yet the
    // colour and the icon stay.
    colorAnswer.reset();
    button->click();
    EXPECT_EQ(colorRequests.size(), 1u);
    EXPECT_EQ(form->machine().Settings.EnglishColor, 0x00445566);
    EXPECT_EQ(glyphFill(button), toQColor(0x445566));
}

TEST_F(PropertyFormTest, ColourHandlerIgnoresOtherTagsAndSenders)
{
    auto form = openForm();
    const TRegInfo before = form->machine().Settings;
    // Tag 4 is outside 1..3 and a plain QObject is not a button; in both cases the handler must
    // return without asking for a colour.
    QToolButton stranger;
    stranger.setProperty("Tag", 4);
    colorAnswer = QColor(1, 2, 3);
    form->LanguageColorButtonClick(&stranger);
    QObject notAButton;
    notAButton.setProperty("Tag", 1);
    form->LanguageColorButtonClick(&notAButton);
    EXPECT_TRUE(colorRequests.empty());
    EXPECT_EQ(form->machine().Settings.EnglishColor, before.EnglishColor);
}

TEST_F(PropertyFormTest, RadioButtonsWriteShadowAndBackgroundAtOnce)
{
    // Shadow starts at 1, and the loop below visits 2, 0 and 1, so every click changes the value.
    settings.Shadow = 1;
    auto form = openForm();
    const QByteArray before = storedKey();
    const QWidget* pictureControls[] = {control<QWidget>(*form, "BackGroundFileEdit"),
                                        control<QWidget>(*form, "BackgroundButton"),
                                        control<QWidget>(*form, "BitmapPositionComboBox"),
                                        control<QWidget>(*form, "BitmapPositionLabel")};

    // Bitmap is chosen a second time, after Snapshot, so the picture controls are shown to be
    // re-enabled as well as disabled; only Wall 2 enables them.
    const std::pair<const char*, int> walls[] = {{"BitmapRadioButton", 2},
                                                 {"SnapshotRadioButton", 1},
                                                 {"BitmapRadioButton", 2},
                                                 {"BlackRadioButton", 0}};
    for (const auto& [name, wall] : walls) {
        control<QRadioButton>(*form, name)->click();
        EXPECT_EQ(form->machine().Settings.Wall, wall) << name;
        for (const QWidget* picture : pictureControls)
            EXPECT_EQ(picture->isEnabled(), wall == 2)
                << name << " " << picture->objectName().toStdString();
    }
    const std::pair<const char*, int> shadows[] = {
        {"RealShadowRadioButton", 2}, {"NoneShadowRadioButton", 0}, {"BlackShadowRadioButton", 1}};
    for (const auto& [name, shadow] : shadows) {
        control<QRadioButton>(*form, name)->click();
        EXPECT_EQ(form->machine().Settings.Shadow, shadow) << name;
    }
    // Radio clicks change only the engine's settings; the key is not touched.
    EXPECT_EQ(storedKey(), before);
}

TEST_F(PropertyFormTest, PictureButtonOpensTheDialogOnTheEditsPath)
{
    settings.Wall = 2;
    settings.BackgroundFile = QStringLiteral("/srv/pictures/Beach.JPEG");
    auto form = openForm();
    auto* edit = control<QLineEdit>(*form, "BackGroundFileEdit");

    // The answer differs from the edit's path, so the edit's new text proves the answer was taken.
    fileAnswer = QStringLiteral("/srv/pictures/dunes.bmp");
    control<QPushButton>(*form, "BackgroundButton")->click();
    ASSERT_EQ(fileRequests.size(), 1u);
    const OpenFileRequest& request = fileRequests[0];
    // The request is built from the edit's text in the same way backgroundFileRequest does in the
    // rules tests.
    EXPECT_EQ(request.directory, "/srv/pictures/");
    EXPECT_EQ(request.fileName, "Beach.JPEG");
    EXPECT_EQ(request.defaultExtension, "bmp");
    EXPECT_EQ(request.filter, "Bitmap files|*.bmp|JPG files|*.jpg|JPeg files|*.jpeg");
    EXPECT_EQ(request.filterIndex, 3);
    EXPECT_EQ(edit->text(), "/srv/pictures/dunes.bmp");
    EXPECT_EQ(edit->toolTip(), "/srv/pictures/dunes.bmp");

    // The next opening follows the new text.
    fileAnswer.reset();
    control<QPushButton>(*form, "BackgroundButton")->click();
    ASSERT_EQ(fileRequests.size(), 2u);
    // dunes.bmp now selects filter index 1, and a cancelled pick leaves the edit as it was.
    EXPECT_EQ(fileRequests[1].fileName, "dunes.bmp");
    EXPECT_EQ(fileRequests[1].filterIndex, 1);
    EXPECT_EQ(edit->text(), "/srv/pictures/dunes.bmp");
}

TEST_F(PropertyFormTest, DictionaryButtonChangesTheEditButNotTheOpenDictionary)
{
    settings.DataFile = path("words.db");
    auto form = openForm();
    auto* edit = control<QLineEdit>(*form, "FileEdit");

    // Picking a dictionary changes only the edit and its tooltip; the engine keeps the old
    // DataFile and the store stays connected until OK.
    fileAnswer = path("english.mdb");
    control<QPushButton>(*form, "FileButton")->click();
    ASSERT_EQ(fileRequests.size(), 1u);
    const OpenFileRequest& request = fileRequests[0];
    // The expected folder is the full path with "words.db" cut off its end, trailing separator
    // kept.
    EXPECT_EQ(request.directory, path("words.db").chopped(QStringLiteral("words.db").size()));
    EXPECT_EQ(request.fileName, "words.db");
    EXPECT_EQ(request.defaultExtension, "mdb");
    EXPECT_EQ(request.filter, "Vocabulary database|english.mdb");
    EXPECT_EQ(request.filterIndex, 1);
    EXPECT_EQ(edit->text(), path("english.mdb"));
    EXPECT_EQ(edit->toolTip(), path("english.mdb"));
    EXPECT_EQ(form->machine().Settings.DataFile, path("words.db"));
    EXPECT_TRUE(store.Connected());

    fileAnswer.reset();
    control<QPushButton>(*form, "FileButton")->click();
    EXPECT_EQ(edit->text(), path("english.mdb"));
}

TEST_F(PropertyFormTest, FailedSaveShowsTheErrorAndKeepsTheDialogOpen)
{
    auto form = openForm();
    const QByteArray before = storedKey();
    form->show();
    auto* edit = control<QLineEdit>(*form, "FileEdit");
    // A line break in the DataFile value makes the save fail; the assertion below confirms the
    // edit kept the newline.
    edit->setText(QStringLiteral("first line\nsecond line"));
    ASSERT_TRUE(edit->text().contains(QLatin1Char('\n')));

    // The failed OK shows one error that names DataFile, keeps the dialog open and the store
    // connected, and writes nothing.
    control<QPushButton>(*form, "OKBitBtn")->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("DataFile"))) << errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(store.Connected());
    EXPECT_EQ(storedKey(), before);

    // With the text corrected, a second OK succeeds without raising another error.
    edit->setText(path("fixed.mdb"));
    control<QPushButton>(*form, "OKBitBtn")->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored().DataFile, path("fixed.mdb"));
}

TEST_F(PropertyFormTest, PreviewRunsOnlyOnTheAboutPage)
{
    auto form = openForm();
    auto* pages = control<QTabWidget>(*form, "OptionPageControl");
    pages->setCurrentIndex(1);
    // Showing the About page starts the timer and leaving it stops it again.
    EXPECT_TRUE(form->timeTimer().isActive());
    pages->setCurrentIndex(0);
    EXPECT_FALSE(form->timeTimer().isActive());
}

TEST_F(PropertyFormTest, EachVisitToTheAboutPageComposesANewFrame)
{
    auto form = openForm();
    auto* pages = control<QTabWidget>(*form, "OptionPageControl");
    for (int visit = 0; visit < 3; ++visit) {
        // A marker text that a fresh word must replace; dictionary entries start with "word", so
        // each visit is shown to fetch a new one.
        form->machine().Current.English = QStringLiteral("(none)");
        pages->setCurrentIndex(1);
        EXPECT_TRUE(form->machine().Current.English.startsWith(QLatin1String("word"))) << visit;
        expectScreenShowsFrame(*form);
        pages->setCurrentIndex(0);
    }
}

TEST_F(PropertyFormTest, TimerShowsClockWordsAndFadeStepsOnTheirPeriods)
{
    // Speed 2 gives a 2000 ms word period, and with ShowTime the clock has its own period: it
    // advances at 5501 but not at 5500, once more than 500 ms have passed.
    settings.Speed = 2;
    settings.BGDelay = 2; // steps of 2000 div 15 = 133 ms
    settings.AlphaColors = true;
    settings.ShowTime = true;
    auto form = openForm();
    TPaintMachine& machine = form->machine();
    // The engine's ticks come from the dialog's clock.
    EXPECT_EQ(machine.WordTick, 5000u);
    EXPECT_EQ(machine.ClockTick, 5000u);

    control<QTabWidget>(*form, "OptionPageControl")->setCurrentIndex(1);
    // Opening the About page does not restart the word period; WordTick stays at the clock's 5000.
    EXPECT_EQ(machine.WordTick, 5000u);

    // Each tick sets the manual clock, calls the timer handler directly instead of waiting for the
    // QTimer, and checks the monitor shows the new frame.
    const auto tickAt = [&](quint32 now) {
        clock.set(now);
        form->TimeTimerTimer();
        expectScreenShowsFrame(*form);
    };
    tickAt(5500);
    EXPECT_EQ(machine.ClockTick, 5000u);
    tickAt(5501);
    EXPECT_EQ(machine.ClockTick, 5501u);

    // The word changes only after more than 2000 ms: at 7000 - 5000 = 2000 it stays, and at 7001
    // WordTick moves to 7001 and FadeStep resets.
    tickAt(7000);
    EXPECT_EQ(machine.WordTick, 5000u);
    tickAt(7001);
    EXPECT_EQ(machine.WordTick, 7001u);
    EXPECT_EQ(machine.FadeStep, 0);

    // Fade steps are 133 ms long: 132 ms after the word is still step 0, and 133 ms is step 1.
    tickAt(7001 + 132);
    EXPECT_EQ(machine.FadeStep, 0);
    tickAt(7001 + 133);
    EXPECT_EQ(machine.FadeStep, 1);
    // A late tick jumps to the current step.
    tickAt(7001 + 1000);
    // 1000 div 133 gives step 7; at 1999 ms the division gives 15, yet the step reads 14, so the
    // fade tops out at 14.
    EXPECT_EQ(machine.FadeStep, 7);
    tickAt(7001 + 1999);
    EXPECT_EQ(machine.FadeStep, 14);
    EXPECT_EQ(machine.WordTick, 7001u);

    // 7001 + 2001 = 9002 is past the 2000 ms period, so a new word starts and the fade restarts at
    // 0.
    tickAt(7001 + 2001);
    EXPECT_EQ(machine.WordTick, 9002u);
    EXPECT_EQ(machine.FadeStep, 0);
}

TEST_F(PropertyFormTest, TimerKeepsTimeAcrossTheWrapOfTheTickCount)
{
    clock.set(0xFFFFFE00u); // 512 ms before the wrap
    settings.Speed = 1;
    settings.ShowTime = false;
    auto form = openForm();
    TPaintMachine& machine = form->machine();
    control<QTabWidget>(*form, "OptionPageControl")->setCurrentIndex(1);

    clock.set(0x000001E8u); // 1000 ms after the word
    form->TimeTimerTimer();
    // Elapsed time is taken with unsigned wrap: 0x1E8 - 0xFFFFFE00 is 0x3E8, 1000 ms, not yet past
    // Speed 1's 1000 ms period; one more millisecond is.
    EXPECT_EQ(machine.WordTick, 0xFFFFFE00u);
    clock.set(0x000001E9u);
    form->TimeTimerTimer();
    EXPECT_EQ(machine.WordTick, 0x1E9u);
    // No clock is shown, so its tick stays where the engine set it.
    EXPECT_EQ(machine.ClockTick, 0xFFFFFE00u);
}

TEST_F(PropertyFormTest, MonitorShowsTheFrameAtSixteenTwelveWithTheSurroundLeftOut)
{
    auto form = openForm();
    const QImage& monitor = form->monitorPicture();
    // The picture is 200x200 with the 168x132 screen at (16, 12), so the screen's last pixel is
    // (183, 143).
    ASSERT_EQ(monitor.size(), QSize(200, 200));
    // The picture's corners are surround.
    for (const QPoint corner : {QPoint(0, 0), QPoint(199, 0), QPoint(0, 199), QPoint(199, 199)})
        EXPECT_EQ(qAlpha(monitor.pixel(corner)), 0) << corner.x() << "," << corner.y();
    expectScreenShowsFrame(*form);
    // Just outside the screen is the monitor's edge, not the surround.
    EXPECT_EQ(qAlpha(monitor.pixel(15, 11)), 255);
    // (184, 144) is one past the screen's last pixel on both axes.
    EXPECT_EQ(qAlpha(monitor.pixel(184, 144)), 255);
}

TEST_F(PropertyFormTest, MonitorPictureHasItsBlackScreenWhereTheFrameGoes)
{
    auto form = openForm();
    // The label's pixmap is the monitor drawing with no frame painted on it, so the screen area
    // must be pure black.
    const QImage picture = control<QLabel>(*form, "MonitorImage")->pixmap().toImage();
    ASSERT_EQ(picture.size(), QSize(200, 200));
    const QRect screen(16, 12, 168, 132);
    for (int y = screen.top(); y <= screen.bottom(); ++y)
        for (int x = screen.left(); x <= screen.right(); ++x)
            ASSERT_EQ(picture.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    // The surround meets the monitor without blended, pinkish pixels.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = picture.pixel(x, y);
            // Exact 0xFF00FF is allowed, but a near-magenta pixel, red and blue above 200 with
            // green below 80, is not.
            const bool magenta = (p & 0xFFFFFF) == 0xFF00FF;
            const bool pinkish = !magenta && qRed(p) > 200 && qBlue(p) > 200 && qGreen(p) < 80;
            ASSERT_FALSE(pinkish) << x << "," << y;
        }
}

TEST_F(PropertyFormTest, MonitorOnTheAboutPageIsCentredAndDrawnWithoutTheSurround)
{
    auto form = openForm();
    form->show();
    auto* pages = control<QTabWidget>(*form, "OptionPageControl");
    pages->setCurrentIndex(1);
    // Lets the layout and painting of the newly shown page settle before geometry is read and the
    // page is grabbed.
    QApplication::processEvents();

    auto* page = control<QWidget>(*form, "AboutTabSheet");
    auto* box = control<QWidget>(*form, "MonitorPaintBox");
    // The paint box is centred across the page, 5 pixels from its top, and covers the same
    // rectangle as the hidden label.
    EXPECT_EQ(box->geometry(), QRect((page->width() - 200) / 2, 5, 200, 200));
    EXPECT_EQ(box->geometry(), control<QWidget>(*form, "MonitorImage")->geometry());
    EXPECT_FALSE(control<QWidget>(*form, "MonitorImage")->isVisible());

    const QImage shown = page->grab().toImage();
    // A pixel two to the left of the box gives the page's background colour, which every
    // transparent surround pixel must show.
    const QRgb pageBackground = shown.pixel(box->x() - 2, box->y() + 2);
    const QImage& frame = form->machine().GetFrame();
    int surround = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const QRgb p = shown.pixel(box->x() + x, box->y() + y);
            ASSERT_NE(p & 0xFFFFFF, 0xFF00FFu) << x << "," << y;
            // A pixel counts as surround where the monitor picture's alpha is 0; there the grab
            // must equal the page background.
            if (qAlpha(form->monitorPicture().pixel(x, y)) == 0) {
                ++surround;
                EXPECT_EQ(p, pageBackground) << x << "," << y;
            }
        }
    // At least one surround pixel must exist, otherwise the background check above would prove
    // nothing.
    EXPECT_GT(surround, 0);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(shown.pixel(box->x() + 16 + x, box->y() + 12 + y) & 0xFFFFFF,
                      frame.pixel(x, y) & 0xFFFFFF)
                << x << "," << y;
}

TEST_F(PropertyFormTest, LowColourDepthKeepsTheSurroundTransparent)
{
    // At 8-bit depth the surround still has alpha 0 while the monitor body, at (100, 190), is
    // opaque.
    auto form = openForm(8);
    EXPECT_EQ(qAlpha(form->monitorPicture().pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(form->monitorPicture().pixel(100, 190)), 255);
    expectScreenShowsFrame(*form);
}

TEST_F(PropertyFormTest, WebLabelUnderlinesShowsAHandAndOpensTheSite)
{
    auto form = openForm();
    auto* label = control<QLabel>(*form, "WebLabel");
    auto* group = control<QGroupBox>(*form, "AboutGroupBox");

    // Enter underlines the label and sets a pointing hand on both the label and its group box;
    // Leave removes the underline and unsets the group's cursor.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(label, &enter);
    EXPECT_TRUE(label->font().underline());
    EXPECT_TRUE(group->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(group->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);

    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(label, &leave);
    EXPECT_FALSE(label->font().underline());
    EXPECT_FALSE(group->testAttribute(Qt::WA_SetCursor));

    QTest::mouseRelease(label, Qt::RightButton, {}, QPoint(2, 2));
    EXPECT_TRUE(urls.empty());
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(urls[0], QUrl(QStringLiteral("http://") + label->text()));
    EXPECT_FALSE(label->text().isEmpty());
}

TEST_F(PropertyFormTest, CaptionsAndTagsAreAsTheFormDefinesThem)
{
    auto form = openForm();
    auto* pages = control<QTabWidget>(*form, "OptionPageControl");
    EXPECT_EQ(pages->tabText(0), "Options");
    EXPECT_EQ(pages->tabText(1), "About");

    // The expected titles are compared as written, including the object name BacgroundGroupBox.
    const std::pair<const char*, const char*> groups[] = {
        {"ColorsGroupBox", "Fonts (Color, Size)"}, {"SpecialGroupBox", "Special"},
        {"TextShadowGroupBox", "Text shadow"},     {"BacgroundGroupBox", "Background"},
        {"AdditionalGroupBox", "Additional"},      {"FileGroupBox", "DataBase"}};
    for (const auto& [name, title] : groups)
        EXPECT_EQ(control<QGroupBox>(*form, name)->title(), title) << name;

    const std::pair<const char*, const char*> texts[] = {
        {"EnglishLabel", "English"},
        {"TranscriptionLabel", "Transcription"},
        {"BulgarianLabel", "Bulgarian"},
        {"FrequencyLabel", "Frequency Interval"},
        {"BGWordDelayLabel", "BG Words Delay"},
        {"BitmapPositionLabel", "Bitmap Position"},
        {"SaverLabel", "Lumo Vocabulary Screen Saver Version 1.4.0"}};
    for (const auto& [name, text] : texts)
        EXPECT_EQ(control<QLabel>(*form, name)->text(), text) << name;

    const std::pair<const char*, const char*> buttons[] = {
        {"AlphaCheckBox", "Use Alpha Colors (fast pc)"},
        {"NoneShadowRadioButton", "None"},
        {"BlackShadowRadioButton", "Black"},
        {"RealShadowRadioButton", "Real (fast pc)"},
        {"BlackRadioButton", "Black"},
        {"SnapshotRadioButton", "Snapshot"},
        {"BitmapRadioButton", "Bitmap or JPG file"},
        {"BackgroundButton", "..."},
        {"ShowTimeCheckBox", "Show Time"},
        {"ShowAuthorNameCheckBox", "Show Author's Name"},
        {"FileButton", "..."},
        {"OKBitBtn", "OK"},
        {"CancelBitBtn", "Cancel"},
        {"CloseBitBtn", "Close"}};
    for (const auto& [name, text] : buttons)
        EXPECT_EQ(control<QAbstractButton>(*form, name)->text(), text) << name;

    // Colour buttons carry Tags 1 to 3; shadows and walls carry 0 to 2 in the order None, Black,
    // Real and Black, Snapshot, Bitmap, the same numbers the other tests expect as Shadow and
    // Wall.
    const std::pair<const char*, int> tags[] = {
        {"EnglishSpeedButton", 1},    {"TranscriptionSpeedButton", 2}, {"BulgarianSpeedButton", 3},
        {"NoneShadowRadioButton", 0}, {"BlackShadowRadioButton", 1},   {"RealShadowRadioButton", 2},
        {"BlackRadioButton", 0},      {"SnapshotRadioButton", 1},      {"BitmapRadioButton", 2}};
    for (const auto& [name, tag] : tags)
        EXPECT_EQ(control<QWidget>(*form, name)->property("Tag").toInt(), tag) << name;

    // The list order fixes the indexes used elsewhere: index 0 is 24 and index 6 is 168.
    const QStringList sizes{"24", "48", "72", "96", "120", "144", "168"};
    for (const char* name :
         {"EnglishSizeComboBox", "TranscriptionSizeComboBox", "BulgarianSizeComboBox"}) {
        auto* list = control<QComboBox>(*form, name);
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->itemText(i));
        EXPECT_EQ(items, sizes) << name;
    }
    auto* positions = control<QComboBox>(*form, "BitmapPositionComboBox");
    QStringList items;
    for (int i = 0; i < positions->count(); ++i)
        items.append(positions->itemText(i));
    EXPECT_EQ(items, QStringList({"Stretch", "Tile", "Center", "Fit Center"}));
}

TEST_F(PropertyFormTest, OkGlyphHasItsOwnDisabledPicture)
{
    auto form = openForm();
    const QIcon icon = control<QPushButton>(*form, "OKBitBtn")->icon();
    ASSERT_FALSE(icon.isNull());
    // Compared as the pixmaps hold them, premultiplied: turning a faint pixel back into straight
    // alpha rounds differently on different processors.
    const auto picture = [&](QIcon::Mode mode) {
        return icon.pixmap(QSize(18, 18), mode)
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    const auto resource = [](const char* name) {
        return QImage(QLatin1String(name)).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    // Our own pictures for both states, not one drawn greyed by the style.
    EXPECT_EQ(picture(QIcon::Normal), resource(":/saver/ok.png"));
    EXPECT_EQ(picture(QIcon::Disabled), resource(":/saver/ok-disabled.png"));
    // The two states must differ, so a disabled OK is visibly not the normal glyph.
    EXPECT_NE(picture(QIcon::Normal), picture(QIcon::Disabled));
}

TEST_F(PropertyFormTest, OkOnTheOnlyWindowEndsTheEventLoop)
{
    auto form = openForm();
    form->show();
    // The click is queued until exec() has started; OK on the only window must end the loop with
    // code 0, and the guard exits with 2 after 10 s if it never does.
    QTimer::singleShot(0, control<QPushButton>(*form, "OKBitBtn"), &QPushButton::click);
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    guard.start(10000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_EQ(form->result(), QDialog::Accepted);
}

// Settings whose folder cannot be made are not stored: OK says so and the dialog stays open, as
// for a file that cannot be written.
TEST_F(PropertyFormTest, OkWhereTheSettingsFolderCannotBeMadeSaysSoAndStaysOpen)
{
    auto form = openForm();
    form->show();
    const QString keyFile = ValueStore::filePath(QLatin1String(TRegInfo::KeyName));
    const QString folder = QFileInfo(keyFile).absolutePath();
    // Swaps the key's folder for a plain file of the same name, so making the folder fails.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    control<QPushButton>(*form, "OKBitBtn")->click();
    ASSERT_EQ(errors.size(), 1);
    // The error names the key file and says that the folder path is not a folder.
    EXPECT_TRUE(errors[0].contains(keyFile)) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains(folder + QStringLiteral(" is not a folder")))
        << errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());

    // Removing the blocking file lets the next OK make the folder and save the unchanged settings.
    ASSERT_TRUE(QFile::remove(folder));
    control<QPushButton>(*form, "OKBitBtn")->click();
    EXPECT_EQ(errors.size(), 1);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(stored().DataFile, path("words.db"));
}

// A settings file whose new bytes did not reach the disk does not take the old one's place: OK
// says why and the dialog stays open.
TEST_F(PropertyFormTest, OkWhoseFlushFailsSaysSoAndKeepsTheOldFile)
{
    // The body runs only in the child set up by runInFailingSyncChild; outside it, the test hands
    // over to that call and returns.
    if (!inFailingSyncChild())
        return runInFailingSyncChild();
    auto form = openForm();
    const QByteArray before = storedKey();
    ASSERT_FALSE(before.isEmpty());
    const QString keyFile = ValueStore::filePath(QLatin1String(TRegInfo::KeyName));
    const QString folder = QFileInfo(keyFile).absolutePath();
    // failSyncsOf makes syncs of the given path text fail, and syncFailsAt confirms a file in the
    // key's folder is affected before OK is tried.
    failSyncsOf(QStringLiteral("/morvane/"));
    ASSERT_TRUE(syncFailsAt(folder + QStringLiteral("/probe")));
    form->show();
    control<QLineEdit>(*form, "FileEdit")->setText(path("other.mdb"));

    control<QPushButton>(*form, "OKBitBtn")->click();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(keyFile)) << errors[0].toStdString();
    // The error carries the system's message for EIO.
    EXPECT_TRUE(errors[0].contains(QString::fromLocal8Bit(std::strerror(EIO))))
        << errors[0].toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(storedKey(), before);
    // Only the key file remains in its folder, hidden files included, so the failed write left no
    // other file behind.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
              QStringList{QFileInfo(keyFile).fileName()});
}
