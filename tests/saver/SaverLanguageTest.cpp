/*
 * Checks that the saver's settings dialog, its empty-dictionary message frame and its author line
 * follow the interface language that a LanguageScope sets. SetUp points the saved settings at
 * words.db and creates empty.db. Each helper then saves the settings before it builds a form or a
 * TPaintMachine. The dialog check compares each named control's text against a table, checks both
 * tab titles, and reports any text that does not fit.
 */
#include "paint/TPaintMachine.h"
#include "saver/TLumoPropertyForm.h"

#include "maker/MakerInfo.h"
#include "platform/TickClock.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/InterfaceTexts.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

// What a control of the settings dialog shows in Bulgarian and in English; %v stands for the
// version.
struct Shown {
    const char* control;
    const char* bulgarian;
    const char* english;
};

// Each control name must exist in the form, or the loop stops at its ASSERT_NE. Before comparing,
// %v is replaced by Maker::Version, so the SaverLabel row expects the version in place of %v in
// either language.
const Shown shownTexts[] = {
    {"ColorsGroupBox", "Шрифтове (цвят, размер)", "Fonts (Color, Size)"},
    {"TranscriptionLabel", "Транскр.", "Transcription"},
    {"AlphaCheckBox", "Алфа цветове (бърз PC)", "Use Alpha Colors (fast pc)"},
    {"FrequencyLabel", "Смяна на думата", "Frequency Interval"},
    {"BGWordDelayLabel", "Пауза БГ", "BG Words Delay"},
    {"SnapshotRadioButton", "Работен плот", "Snapshot"},
    {"TextShadowGroupBox", "Сянка на текста", "Text shadow"},
    {"RealShadowRadioButton", "Реална (бърз PC)", "Real (fast pc)"},
    {"BacgroundGroupBox", "Фон", "Background"},
    {"BitmapRadioButton", "BMP или JPG файл", "Bitmap or JPG file"},
    {"ShowAuthorNameCheckBox", "Показвай автора", "Show Author's Name"},
    {"FileGroupBox", "Речник", "DataBase"},
    {"CancelBitBtn", "Отказ", "Cancel"},
    {"CloseBitBtn", "Затвори", "Close"},
    {"SaverLabel", "Скрийнсейвър Lumo Vocabulary, версия %v",
     "Lumo Vocabulary Screen Saver Version %v"},
};

class SaverLanguageTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        settings.Wall = 0;
        settings.DataFile = path("words.db");
        // Constructs a DictionaryFile on empty.db without inserting words; emptyDictionaryScreen
        // later selects this file as DataFile.
        DictionaryFile(path("empty.db"));
    }

    void expectDialogTexts(bool bulgarian)
    {
        // Puts five numbered entries into words.db, the file SetUp chose as DataFile, so the
        // dialog is built over a dictionary that is not empty.
        DictionaryFile(path("words.db")).insertNumbered(5);
        settings.Save();
        const PaintEnvironment environment{
            ProgramVariant::Saver, false, QSize(336, 264), 24, nullptr, 0};
        TLumoPropertyForm form(store, environment, clock, PropertyFormDialogs{});
        for (const Shown& row : shownTexts) {
            SCOPED_TRACE(row.control);
            // findChild searches all descendants by object name, so controls on either tab page
            // are found.
            QObject* control = form.findChild<QObject*>(QLatin1String(row.control));
            ASSERT_NE(control, nullptr);
            EXPECT_EQ(shownText(*control),
                      QString::fromUtf8(bulgarian ? row.bulgarian : row.english)
                          .replace(QLatin1String("%v"), QLatin1String(Maker::Version)));
        }
        auto* pages = form.findChild<QTabWidget*>(QStringLiteral("OptionPageControl"));
        ASSERT_NE(pages, nullptr);
        EXPECT_EQ(pages->tabText(0), bulgarian ? u"Настройки"_qs : u"Options"_qs);
        EXPECT_EQ(pages->tabText(1), bulgarian ? u"За програмата"_qs : u"About"_qs);
        // Each description of a clipped text becomes its own non-fatal failure, so every clipped
        // text is reported in a single run.
        for (const std::string& cut : textsThatDoNotFit(form))
            ADD_FAILURE() << cut;
    }

    // The frame the saver shows on an empty dictionary: its message screen.
    QImage emptyDictionaryScreen()
    {
        settings.DataFile = path("empty.db");
        settings.ShowTime = false;
        settings.Save();
        const PaintEnvironment environment{
            ProgramVariant::Saver, true, QSize(1024, 768), 24, &clock, 0};
        // Uses a data module of its own rather than the fixture's store, built after the settings
        // naming empty.db were saved.
        TScreenSaverDataModule own(ProgramVariant::Saver);
        TPaintMachine machine(1024, 768, own, environment);
        machine.ConnectDatabase();
        machine.ComposeFrame();
        // copy() gives the caller an image of its own, since the machine that holds the frame is
        // destroyed on return.
        return machine.GetFrame().copy();
    }

    // The line the saver stamps into its pictures' corner.
    QString authorLine()
    {
        const PaintEnvironment environment{
            ProgramVariant::Saver, true, QSize(1024, 768), 24, &clock, 0};
        TScreenSaverDataModule own(ProgramVariant::Saver);
        return TPaintMachine(1024, 768, own, environment).AuthorLine;
    }

    TRegInfo settings{ProgramVariant::Saver};
    ManualTickClock clock{5000};
    TScreenSaverDataModule store{ProgramVariant::Saver};
};

TEST_F(SaverLanguageTest, SettingsDialogSpeaksBulgarianOnABulgarianDesktopAndEveryTextFits)
{
    const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    expectDialogTexts(true);
}

TEST_F(SaverLanguageTest, SettingsDialogKeepsItsEnglishTextsAndEveryTextFits)
{
    const LanguageScope english{QLocale(QLocale::English, QLocale::UnitedStates)};
    expectDialogTexts(false);
}

TEST_F(SaverLanguageTest, TheMessageScreenSaysItInTheInterfaceLanguage)
{
    // Taken outside any LanguageScope, so under the language the test environment runs in by
    // default.
    const QImage english = emptyDictionaryScreen();
    QImage bulgarian;
    {
        const LanguageScope scope{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
        bulgarian = emptyDictionaryScreen();
    }
    // The message is drawn in either language, and the two differ in what they say.
    const auto drawn = [](const QImage& frame) {
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if ((frame.pixel(x, y) & 0xFFFFFF) != 0)
                    return true;
        return false;
    };
    EXPECT_TRUE(drawn(english));
    EXPECT_TRUE(drawn(bulgarian));
    EXPECT_NE(english, bulgarian);
    // A third frame, composed after the Bulgarian scope has closed, must match the first, so
    // leaving the scope brings the earlier language back and the frame repeats exactly.
    EXPECT_EQ(emptyDictionaryScreen(), english);
}

TEST_F(SaverLanguageTest, TheAuthorLineIsInTheInterfaceLanguage)
{
    const QString maker = QString::fromUtf8(Maker::Name);
    {
        const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
        // The scope closes at the next brace, so the check after it runs in the earlier language
        // again.
        EXPECT_EQ(authorLine(), u"Lumo Vocabulary от "_qs + maker);
    }
    EXPECT_EQ(authorLine(), u"Lumo Vocabulary by "_qs + maker);
}

} // namespace
