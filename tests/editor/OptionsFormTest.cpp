/*
 * Tests the options dialog TOptionsForm against a TAppRegInfo owned by the test. It covers
 * captions and layout, how controls load from the settings, that only OK writes them back, how
 * Duration bounds Delay BG, range clamping, enabling by Star Learning Notes and the four colour
 * buttons. The fixture builds the form with a colour-picker callback that records the colour
 * offered and returns m_answer, where nullopt stands for a cancelled picker. Controls are found by
 * object name through control, and fresh() replaces both form and settings when a case needs
 * defaults. The last test uses AdminFormTest instead, and answers the modal form from a zero-delay
 * timer.
 */
#include "editor/TOptionsForm.h"

#include "editor/NoteScheduler.h"
#include "editor/TAppRegInfo.h"
#include "editor/TrayIcon.h"
#include "support/LumoGraphics.h"
#include "tests/TestEnvironment.h"
#include "tests/editor/AdminFormFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <optional>
#include <vector>

namespace
{

// Takes the pixel at the centre of the button's icon, rendered at the button's icon size, as the
// colour that button shows.
QColor glyphFill(QAbstractButton* button)
{
    const QImage glyph = button->icon().pixmap(button->iconSize()).toImage();
    return glyph.pixelColor(glyph.width() / 2, glyph.height() / 2);
}

// The dialog on a settings object of the test's, with the colour picker answered by the test.
class OptionsFormTest : public TempEnvTest
{
protected:
    TOptionsForm& open()
    {
        // Reassigning destroys any earlier form. The picker lambda captures this, so it records
        // into m_offered and returns m_answer as they stand at click time.
        m_form = std::make_unique<TOptionsForm>(*m_settings, nullptr,
                                                [this](QWidget*, const QColor& initial) {
                                                    m_offered.push_back(initial);
                                                    return m_answer;
                                                });
        return *m_form;
    }

    // Searches m_form, so open must have been called first.
    template <typename T> T* find(const char* name) { return control<T>(*m_form, name); }
    QSpinBox* upDown(const char* name) { return find<QSpinBox>(name); }

    // New default settings, for the next case of a table.
    void fresh()
    {
        // The form goes before the settings, because it was built on *m_settings.
        m_form.reset();
        m_settings = std::make_unique<TAppRegInfo>();
    }

    std::unique_ptr<TAppRegInfo> m_settings = std::make_unique<TAppRegInfo>();
    std::unique_ptr<TOptionsForm> m_form;
    std::optional<QColor> m_answer;
    std::vector<QColor> m_offered;
};

TEST_F(OptionsFormTest, CaptionsItemsAndPlacesAreTheFormsOwn)
{
    TOptionsForm& form = open();
    EXPECT_EQ(form.windowTitle(), "Options");
    // The fixed size and the exact group and button rectangles below pin the form's layout.
    EXPECT_EQ(form.size(), QSize(274, 296));
    const std::pair<const char*, const char*> captions[] = {
        {"StartLearnCheckBox", "Star Learning Notes"},
        {"StartOSCheckBox", "Start with Windows"},
        {"ClipboardCheckBox", "Get clipboard text"},
        {"HideOrCloseCheckBox", "Hide on close button"},
        {"TransCheckBox", "Transparent"},
        {"AnimateCheckBox", "Animate"},
        {"OKBitBtn", "OK"},
        {"CancelBitBtn", "Cancel"}};
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(find<QAbstractButton>(name)->text(), caption) << name;
    const std::pair<const char*, const char*> labels[] = {
        {"EnglishLabel", "English"},   {"TranscLabel", "Transcription"},
        {"BulgLabel", "Bulgarian"},    {"EveryLabel", "Every"},
        {"DurationLabel", "Duration"}, {"DelayBGLabel", "Delay BG"},
        {"NoteLabel", "Color"},        {"PositionLabel", "Position"},
        {"AxisLabel", "Animate Axis"}};
    for (const auto& [name, caption] : labels)
        EXPECT_EQ(find<QLabel>(name)->text(), caption) << name;
    const std::pair<const char*, QRect> groups[] = {{"GroupBox3", {2, 0, 270, 65}},
                                                    {"ColorGroupBox", {2, 72, 129, 89}},
                                                    {"RepeatTaskGroupBox", {135, 72, 137, 89}},
                                                    {"NoteGroupBox", {2, 168, 270, 89}}};
    for (const auto& [name, place] : groups)
        EXPECT_EQ(find<QGroupBox>(name)->geometry(), place) << name;
    EXPECT_EQ(find<QGroupBox>("GroupBox3")->title(), "Basic");
    EXPECT_EQ(find<QGroupBox>("ColorGroupBox")->title(), "Word Colors");
    EXPECT_EQ(find<QGroupBox>("RepeatTaskGroupBox")->title(), "Repeat Task");
    EXPECT_EQ(find<QGroupBox>("NoteGroupBox")->title(), "Note");
    EXPECT_EQ(find<QPushButton>("OKBitBtn")->geometry(), QRect(120, 264, 73, 25));
    EXPECT_EQ(find<QPushButton>("CancelBitBtn")->geometry(), QRect(198, 264, 73, 25));
    EXPECT_TRUE(find<QPushButton>("OKBitBtn")->isDefault());
    EXPECT_EQ(find<QPushButton>("OKBitBtn")->statusTip(), "Confirm changes");
    EXPECT_EQ(find<QPushButton>("CancelBitBtn")->statusTip(), "Cancel changes");
    EXPECT_TRUE(find<QPushButton>("OKBitBtn")->toolTip().isEmpty()) << "pop-up hints are off";

    QStringList positions;
    for (int i = 0; i < find<QComboBox>("PositionComboBox")->count(); ++i)
        positions.append(find<QComboBox>("PositionComboBox")->itemText(i));
    EXPECT_EQ(positions, QStringList({"Upper Left Corner", "Upper Right Corner", "Down Left Corner",
                                      "Down Right Corner"}));
    EXPECT_EQ(find<QComboBox>("AxisComboBox")->itemText(0), "X Axis");
    EXPECT_EQ(find<QComboBox>("AxisComboBox")->itemText(1), "Y Axis");
    // All four colour buttons are the same 21 by 21 square.
    for (const char* name : {"EnglishSpeedButton", "TranscriptionSpeedButton",
                             "BulgarianSpeedButton", "NoteSpeedButton"})
        EXPECT_EQ(find<QToolButton>(name)->size(), QSize(21, 21)) << name;
}

TEST_F(OptionsFormTest, ControlsShowTheSettingsAndOkWritesEveryChangeBack)
{
    // Each field is set away from its default. The steps below change every field except
    // ResidentMode and the four colours, which must come back unchanged after OK.
    m_settings->ResidentMode = true;
    m_settings->RunOnWindowsStart = true;
    m_settings->CopyFromClipboard = false;
    m_settings->HideOrClose = true;
    m_settings->Transparent = true;
    m_settings->Animate = false;
    m_settings->NotePosition = 2;
    m_settings->Axis = 1;
    m_settings->SequenceInterval = 45;
    m_settings->DurationInterval = 20;
    m_settings->DelayInterval = 7;
    m_settings->EnColor = 0x112233;
    m_settings->TrColor = 0x445566;
    m_settings->BgColor = 0x778899;
    m_settings->NoteColor = 0xAABBCC;
    open();
    EXPECT_TRUE(find<QCheckBox>("StartLearnCheckBox")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("StartOSCheckBox")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("ClipboardCheckBox")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("HideOrCloseCheckBox")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("TransCheckBox")->isChecked());
    EXPECT_FALSE(find<QCheckBox>("AnimateCheckBox")->isChecked());
    EXPECT_EQ(find<QComboBox>("PositionComboBox")->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>("AxisComboBox")->currentIndex(), 1);
    EXPECT_EQ(find<QLineEdit>("EveryMaskEdit")->text(), "45");
    EXPECT_EQ(find<QLineEdit>("DurationMaskEdit")->text(), "20");
    EXPECT_EQ(find<QLineEdit>("DelayBGMaskEdit")->text(), "7");
    // $00BBGGRR: 0x112233 is red 0x33, green 0x22, blue 0x11.
    EXPECT_EQ(glyphFill(find<QToolButton>("EnglishSpeedButton")), QColor(0x33, 0x22, 0x11));
    // Read in the same $00BBGGRR order: 0x445566 shows as red 0x66, green 0x55 and blue 0x44.
    EXPECT_EQ(glyphFill(find<QToolButton>("TranscriptionSpeedButton")), QColor(0x66, 0x55, 0x44));
    EXPECT_EQ(glyphFill(find<QToolButton>("BulgarianSpeedButton")), QColor(0x99, 0x88, 0x77));
    EXPECT_EQ(glyphFill(find<QToolButton>("NoteSpeedButton")), QColor(0xCC, 0xBB, 0xAA));

    find<QCheckBox>("StartOSCheckBox")->setChecked(false);
    find<QCheckBox>("ClipboardCheckBox")->setChecked(true);
    find<QCheckBox>("HideOrCloseCheckBox")->setChecked(false);
    find<QCheckBox>("TransCheckBox")->setChecked(false);
    find<QCheckBox>("AnimateCheckBox")->setChecked(true);
    find<QComboBox>("PositionComboBox")->setCurrentIndex(3);
    find<QComboBox>("AxisComboBox")->setCurrentIndex(0);
    // The up-downs step Every from 45 to 46, Duration from 20 to 19 and Delay BG from 7 to 9.
    // Delay BG stays within Duration's 19, so no clamping applies.
    upDown("EveryUpDown")->stepBy(1);
    upDown("DurationUpDown")->stepBy(-1);
    upDown("DelayBGUpDown")->stepBy(2);
    find<QPushButton>("OKBitBtn")->click();

    EXPECT_EQ(m_form->result(), QDialog::Accepted);
    EXPECT_TRUE(m_settings->ResidentMode);
    EXPECT_FALSE(m_settings->RunOnWindowsStart);
    EXPECT_TRUE(m_settings->CopyFromClipboard);
    EXPECT_FALSE(m_settings->HideOrClose);
    EXPECT_FALSE(m_settings->Transparent);
    EXPECT_TRUE(m_settings->Animate);
    EXPECT_EQ(m_settings->NotePosition, 3);
    EXPECT_EQ(m_settings->Axis, 0);
    EXPECT_EQ(m_settings->SequenceInterval, 46);
    EXPECT_EQ(m_settings->DurationInterval, 19);
    EXPECT_EQ(m_settings->DelayInterval, 9);
    // The colours were not touched, so OK writes back the values that were loaded.
    EXPECT_EQ(m_settings->EnColor, 0x112233);
    EXPECT_EQ(m_settings->TrColor, 0x445566);
    EXPECT_EQ(m_settings->BgColor, 0x778899);
    EXPECT_EQ(m_settings->NoteColor, 0xAABBCC);
}

TEST_F(OptionsFormTest, CancelEscapeAndTheCloseBoxWriteNothing)
{
    // Three ways of closing without OK. Each case starts from new default settings.
    const std::pair<const char*, std::function<void(TOptionsForm&)>> endings[] = {
        {"Cancel", [](TOptionsForm& form) { control<QPushButton>(form, "CancelBitBtn")->click(); }},
        {"Escape", [](TOptionsForm& form) { QTest::keyClick(&form, Qt::Key_Escape); }},
        {"close box", [](TOptionsForm& form) { form.close(); }}};
    for (const auto& [name, end] : endings) {
        fresh();
        // The picker answers a colour, so the Note colour button changes the form's own colour,
        // and that change must still not reach the settings.
        m_answer = QColor(1, 2, 3);
        TOptionsForm& form = open();
        form.show();
        // Resident Mode is off by default, so this checkbox starts unchecked and checking it is a
        // change to be discarded.
        find<QCheckBox>("StartLearnCheckBox")->setChecked(true);
        find<QCheckBox>("HideOrCloseCheckBox")->setChecked(true);
        find<QComboBox>("PositionComboBox")->setCurrentIndex(3);
        upDown("EveryUpDown")->stepBy(5);
        find<QToolButton>("NoteSpeedButton")->click();
        end(form);
        EXPECT_FALSE(form.isVisible()) << name;
        EXPECT_EQ(form.result(), QDialog::Rejected) << name;
        // These are the values of a new TAppRegInfo, and each change above moved away from one of
        // them.
        EXPECT_FALSE(m_settings->ResidentMode) << name;
        EXPECT_FALSE(m_settings->HideOrClose) << name;
        EXPECT_EQ(m_settings->NotePosition, 0) << name;
        EXPECT_EQ(m_settings->SequenceInterval, 30) << name;
        EXPECT_EQ(m_settings->NoteColor, 0x00FFFF) << name;
    }
}

// Holds a trace name, the stored Duration and Delay BG, what the user does, and the expected Delay
// BG text and up-down maximum.
struct DelayCase {
    const char* name;
    qint32 duration;
    qint32 delay;
    // What the user does, then where Delay BG stands and how far it could go.
    std::function<void(QSpinBox& duration, QSpinBox& delay)> steps;
    int delayShown;
    int delayMaximum;
};

TEST_F(OptionsFormTest, DurationHoldsDelayBGWithinIt)
{
    // The cases trace each rule. A Duration above 0 is Delay BG's maximum and pulls it down when
    // lowered. Raising Duration only raises that maximum. A Duration of 0 leaves Delay BG and its
    // maximum as they were, or, when opened at 0, lets Delay BG go up to 100.
    const DelayCase cases[] = {
        {"opened at 10 and 5, Delay BG stops at 10", 10, 5,
         [](QSpinBox&, QSpinBox& delay) { delay.stepBy(20); }, 10, 10},
        {"Duration down to 4 pulls Delay BG to 4", 10, 5,
         [](QSpinBox& duration, QSpinBox&) { duration.stepBy(-6); }, 4, 4},
        {"Duration up only raises the maximum", 10, 5,
         [](QSpinBox& duration, QSpinBox&) { duration.stepBy(5); }, 5, 15},
        {"Duration down to 0 leaves Delay BG and its maximum", 10, 5,
         [](QSpinBox& duration, QSpinBox&) { duration.stepBy(-10); }, 5, 10},
        {"opened with Duration 0, Delay BG goes up to 100", 0, 0,
         [](QSpinBox&, QSpinBox& delay) { delay.stepBy(150); }, 100, 100},
        {"the arrow keys step like the arrows", 10, 5,
         [](QSpinBox& duration, QSpinBox&) {
             // Three Down presses take Duration from 10 to 7, so the maximum becomes 7 while Delay
             // BG's 5 is left as it is.
             for (int i = 0; i < 3; ++i)
                 QTest::keyClick(&duration, Qt::Key_Down);
         },
         5, 7},
    };
    for (const DelayCase& c : cases) {
        m_settings->DurationInterval = c.duration;
        m_settings->DelayInterval = c.delay;
        // The settings are not renewed between cases, so each case sets the fields it depends on.
        // Resident Mode keeps the up-downs enabled.
        m_settings->ResidentMode = true;
        open();
        c.steps(*upDown("DurationUpDown"), *upDown("DelayBGUpDown"));
        // The Delay BG edit mirrors its up-down, so its text gives the value after the steps.
        EXPECT_EQ(find<QLineEdit>("DelayBGMaskEdit")->text(), QString::number(c.delayShown))
            << c.name;
        EXPECT_EQ(upDown("DelayBGUpDown")->maximum(), c.delayMaximum) << c.name;
    }
}

TEST_F(OptionsFormTest, StoredIntervalsOutsideTheRangeShowAndStoreTheNearestBound)
{
    // Stored values are clamped to 0..100 both on display and when OK writes back: 101 and INT_MAX
    // come back as 100, and -5 and INT_MIN come back as 0.
    const struct {
        qint32 stored;
        int shown;
    } cases[] = {{-5, 0}, {0, 0}, {100, 100}, {101, 100}, {INT_MAX, 100}, {INT_MIN, 0}};
    for (const auto& c : cases) {
        m_settings->SequenceInterval = c.stored;
        open();
        EXPECT_EQ(find<QLineEdit>("EveryMaskEdit")->text(), QString::number(c.shown)) << c.stored;
        find<QPushButton>("OKBitBtn")->click();
        EXPECT_EQ(m_settings->SequenceInterval, c.shown) << c.stored;
    }
}

TEST_F(OptionsFormTest, TheEditsChangeOnlyThroughTheirUpDowns)
{
    m_settings->SequenceInterval = 12;
    m_settings->ResidentMode = true;
    open();
    QLineEdit* edit = find<QLineEdit>("EveryMaskEdit");
    // The edit is read-only, so typing 5 and Backspace leave the value at 12. Only the up-down's
    // Up key changes it, to 13.
    EXPECT_TRUE(edit->isReadOnly());
    QTest::keyClick(edit, Qt::Key_5);
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(upDown("EveryUpDown")->value(), 12);
    QTest::keyClick(upDown("EveryUpDown"), Qt::Key_Up);
    EXPECT_EQ(edit->text(), "13");
    // This range of 0 to 100 with step 1 is the one the clamping test relies on.
    EXPECT_EQ(upDown("EveryUpDown")->minimum(), 0);
    EXPECT_EQ(upDown("EveryUpDown")->maximum(), 100);
    EXPECT_EQ(upDown("EveryUpDown")->singleStep(), 1);
}

TEST_F(OptionsFormTest, StarLearningNotesEnablesTheThreeLowerGroupsWithEverythingInThem)
{
    open();
    QCheckBox* notes = find<QCheckBox>("StartLearnCheckBox");
    // The controls of the three groups below Basic. They follow the checkbox, while the Basic
    // group's own controls stay enabled throughout.
    const char* lower[] = {"EnglishSpeedButton", "EnglishLabel",         "TranscriptionSpeedButton",
                           "TranscLabel",        "BulgarianSpeedButton", "BulgLabel",
                           "EveryLabel",         "EveryUpDown",          "DurationUpDown",
                           "DelayBGUpDown",      "NoteSpeedButton",      "NoteLabel",
                           "PositionComboBox",   "TransCheckBox",        "AnimateCheckBox",
                           "AxisLabel",          "AxisComboBox"};
    const char* basic[] = {"StartLearnCheckBox", "StartOSCheckBox", "ClipboardCheckBox",
                           "HideOrCloseCheckBox"};
    // Checking off, on and off again covers both directions, including turning the groups off
    // after they were on.
    for (const bool on : {false, true, false}) {
        notes->setChecked(on);
        for (const char* name : lower)
            EXPECT_EQ(find<QWidget>(name)->isEnabled(), on) << name << " with notes " << on;
        for (const char* name : basic)
            EXPECT_TRUE(find<QWidget>(name)->isEnabled()) << name;
    }
    // Reopened with Resident Mode already on, the groups are enabled from the start, without any
    // toggle.
    m_settings->ResidentMode = true;
    open();
    EXPECT_TRUE(find<QWidget>("AxisComboBox")->isEnabled()) << "opened with notes on";
}

struct ColorCase {
    const char* button;
    // A pointer to member, so that one loop covers all four colour fields.
    qint32 TAppRegInfo::*field;
};

TEST_F(OptionsFormTest, EachColourButtonEditsItsOwnColour)
{
    const ColorCase cases[] = {{"EnglishSpeedButton", &TAppRegInfo::EnColor},
                               {"TranscriptionSpeedButton", &TAppRegInfo::TrColor},
                               {"BulgarianSpeedButton", &TAppRegInfo::BgColor},
                               {"NoteSpeedButton", &TAppRegInfo::NoteColor}};
    for (const ColorCase& c : cases) {
        fresh();
        m_settings->ResidentMode = true;
        // A default-constructed TAppRegInfo, which holds the same colours fresh() gives, stands
        // for the values that must stay untouched.
        const TAppRegInfo before;
        m_offered.clear();
        // Red 0x10, green 0x20 and blue 0x30, which are stored in $00BBGGRR order as 0x302010.
        m_answer = QColor(0x10, 0x20, 0x30);
        open();
        find<QToolButton>(c.button)->click();
        ASSERT_EQ(m_offered.size(), 1u) << c.button;
        // The picker is offered the stored colour, converted by toQColor.
        EXPECT_EQ(m_offered[0], toQColor(quint32(before.*c.field))) << "preset: " << c.button;
        EXPECT_EQ(glyphFill(find<QToolButton>(c.button)), QColor(0x10, 0x20, 0x30)) << c.button;
        // Picking a colour changes only the form. Nothing is stored until OK.
        EXPECT_EQ((*m_settings).*c.field, before.*c.field) << "nothing before OK: " << c.button;
        find<QPushButton>("OKBitBtn")->click();
        EXPECT_EQ((*m_settings).*c.field, 0x302010) << c.button;
        for (const ColorCase& other : cases)
            if (other.field != c.field) {
                EXPECT_EQ((*m_settings).*other.field, before.*other.field)
                    << other.button << " after " << c.button;
            }
    }
}

TEST_F(OptionsFormTest, ACancelledColourDialogChangesNothing)
{
    m_settings->ResidentMode = true;
    m_settings->BgColor = 0x0000FF;
    // nullopt acts as a cancelled picker: the button's colour and the stored BgColor must both
    // stay.
    m_answer = std::nullopt;
    open();
    const QColor before = glyphFill(find<QToolButton>("BulgarianSpeedButton"));
    find<QToolButton>("BulgarianSpeedButton")->click();
    EXPECT_EQ(m_offered.size(), 1u);
    EXPECT_EQ(glyphFill(find<QToolButton>("BulgarianSpeedButton")), before);
    find<QPushButton>("OKBitBtn")->click();
    EXPECT_EQ(m_settings->BgColor, 0x0000FF);
}

TEST_F(OptionsFormTest, ListsWithNothingSelectedStoreMinusOne)
{
    // Position 4 lies beyond the four list items, and Axis -1 selects nothing. Both lists open
    // with no selection, and OK stores -1 for each, so the stored 4 is not kept.
    m_settings->NotePosition = 4;
    m_settings->Axis = -1;
    open();
    EXPECT_EQ(find<QComboBox>("PositionComboBox")->currentIndex(), -1);
    EXPECT_EQ(find<QComboBox>("AxisComboBox")->currentIndex(), -1);
    find<QPushButton>("OKBitBtn")->click();
    EXPECT_EQ(m_settings->NotePosition, -1);
    EXPECT_EQ(m_settings->Axis, -1);
}

// The main window's command: the bracket and what follows whatever the dialog ended with.
TEST_F(AdminFormTest, OptionsHoldBackTheNotesAndTheirTimerFollowsTheSettingAfterwards)
{
    TAdminForm& form = open();
    form.show();
    // The timer runs exactly while Resident Mode is on.
    ASSERT_FALSE(unit<NoteScheduler>()->learnTimer().isActive());
    struct Ending {
        const char* button;
        bool residentAfter;
    };
    // Cancel runs first, then OK. In both passes the user checks Star Learning Notes, but only OK
    // keeps it, and the timer and the tray caption follow whichever result stands.
    for (const Ending ending : {Ending{"CancelBitBtn", false}, Ending{"OKBitBtn", true}}) {
        bool bracketed = false;
        // Triggering Options runs the form modally, so the test acts from a zero-delay timer that
        // fires inside that loop. heldBack() is read there to show that notes are held back while
        // the form is open.
        QTimer::singleShot(0, [&] {
            auto* options = qobject_cast<TOptionsForm*>(QApplication::activeModalWidget());
            ASSERT_NE(options, nullptr);
            bracketed = heldBack();
            EXPECT_EQ(options->parentWidget(), &form);
            control<QCheckBox>(*options, "StartLearnCheckBox")->setChecked(true);
            control<QPushButton>(*options, ending.button)->click();
        });
        // Returns only after the options form has closed.
        action("Options").trigger();
        EXPECT_TRUE(bracketed) << ending.button;
        // The hold is released whichever button ended the form.
        EXPECT_FALSE(heldBack()) << ending.button;
        EXPECT_EQ(unit<NoteScheduler>()->learnTimer().isActive(), ending.residentAfter)
            << ending.button;
        EXPECT_EQ(unit<TrayIcon>()->menu().findChild<QAction*>("StartStopTMI")->text(),
                  ending.residentAfter ? "Stop LM" : "Start LM")
            << ending.button;
    }
    m_form.reset();
    // A new TAppRegInfo read after the main form is gone still finds Resident Mode on, so the
    // setting from the OK pass was kept.
    EXPECT_TRUE(TAppRegInfo(nullptr).ResidentMode) << "kept when the editor ends";
}

} // namespace
