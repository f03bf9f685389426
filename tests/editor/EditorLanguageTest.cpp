/*
 * Checks that each editor window shows its texts in the language set, and that none of those texts
 * is cut off. A table pairs each form's controls with their Bulgarian and English texts. The
 * fixture builds every window on a dictionary of three words. expectTexts walks the forms, finds
 * each named control (or the window itself when the name is empty) and compares what it shows with
 * the expected text, with the version put in for %v. It also checks the wait window with three
 * messages, and each test sets its language through a LanguageScope before any window is made.
 */
#include "editor/LanguageChoiceDialog.h"
#include "editor/TAboutForm.h"
#include "editor/TAppRegInfo.h"
#include "editor/TEditForm.h"
#include "editor/TMessageForm.h"
#include "editor/TOptionsForm.h"
#include "editor/TProgressForm.h"
#include "maker/MakerInfo.h"
#include "tests/InterfaceTexts.h"
#include "tests/editor/AdminFormFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <functional>
#include <map>
#include <memory>

namespace
{

// What a control of a form shows in Bulgarian and in English. An empty control name is the
// form's own caption; %v stands for the version.
struct Shown {
    // Matched against the names in forms, not against the order of rows, so the rows of one form
    // may be scattered through the table.
    const char* form;
    const char* control;
    const char* bulgarian;
    const char* english;
};

// Rows need not be grouped: expectTexts scans the whole table for each form, so the AdminForm rows
// placed after OptionsForm rows are still checked against the same AdminForm window.
const Shown shownTexts[] = {
    {"AdminForm", "", "Lumo Vocabulary - 3 думи Поз.:1", "Lumo Vocabulary - 3 records Pos:1"},
    {"AdminForm", "File1", "&Файл", "&File"},
    {"AdminForm", "Options1", "&Инструменти", "&Tools"},
    {"AdminForm", "Help1", "&Помощ", "&Help"},
    {"AdminForm", "New", "Нова дума", "New"},
    {"AdminForm", "Redact", "Редактирай", "Redact"},
    {"AdminForm", "Delete", "Изтрий", "Delete"},
    {"AdminForm", "Import", "Внасяне...", "Import..."},
    {"AdminForm", "Options", "Настройки", "Options"},
    {"AdminForm", "Pronounce", "Произнеси", "Pronounce"},
    {"AdminForm", "Exit", "Изход", "Exit"},
    {"AdminForm", "RandomBitBtn", "Случайна", "Random"},
    {"EditForm", "EnglishGroupBox", "Английски", "English"},
    {"EditForm", "TranscriptionGroupBox", "Транскрипция", "Transcription"},
    {"EditForm", "ComplexityGroupBox", "Ниво на трудност на думата", "Word difficulty level"},
    {"EditForm", "BulgarianGroupBox", "Български", "Bulgarian"},
    {"EditForm", "CancelBitBtn", "Отказ", "Cancel"},
    {"EditForm", "TranscribeAction", "Транскрибирай", "Transcribe"},
    {"OptionsForm", "", "Настройки", "Options"},
    {"OptionsForm", "StartLearnCheckBox", "Учебни бележки", "Star Learning Notes"},
    {"OptionsForm", "HideOrCloseCheckBox", "Затваряне скрива", "Hide on close button"},
    {"OptionsForm", "ColorGroupBox", "Цветове на думата", "Word Colors"},
    {"OptionsForm", "DelayBGLabel", "Пауза БГ", "Delay BG"},
    {"AdminForm", "NewBitBtn", "Нова", "New"},
    {"AdminForm", "RedactBitBtn", "Редакция", "Redact"},
    {"OptionsForm", "PositionLabel", "Позиция", "Position"},
    {"OptionsForm", "CancelBitBtn", "Отказ", "Cancel"},
    {"AboutForm", "", "За Lumo Vocabulary", "About Lumo Vocabulary"},
    {"AboutForm", "SaverLabel", "Lumo Vocabulary, версия %v", "Lumo Vocabulary Version %v"},
    {"AboutForm", "WordsLabel", "Думи: FreeDict английско-български, CC-BY-SA-3.0",
     "Words: FreeDict English-Bulgarian, CC-BY-SA-3.0"},
    {"ProgressForm", "", "Напредък", "Progres"},
    {"ProgressForm", "StopBitBtn", "Стоп", "Stop"},
    {"LanguageChoiceForm", "QuestionLabel",
     "words.kvtml не казва кой от езиците му е английски и кой е български. Думите да се вземат "
     "от:",
     "words.kvtml does not say which of its languages is English and which is Bulgarian. Take the "
     "words from:"},
    {"LanguageChoiceForm", "EnglishLabel", "&Английски:", "&English:"},
    {"LanguageChoiceForm", "BulgarianLabel", "&Български:", "&Bulgarian:"},
};

// The order in which expectTexts builds and checks windows; a form with rows in shownTexts but
// missing here would never be checked.
const char* const forms[] = {"AdminForm", "EditForm",     "OptionsForm",
                             "AboutForm", "ProgressForm", "LanguageChoiceForm"};

// Each window of the editor made in the language installed, on a dictionary of three words.
class EditorLanguageTest : public AdminFormTest
{
protected:
    void SetUp() override
    {
        AdminFormTest::SetUp();
        // Three numbered words make the AdminForm caption read "3 records", as the first row of
        // shownTexts expects.
        m_dictionary->insertNumbered(3);
    }
    void TearDown() override
    {
        // TEditForm and TAboutForm hold the store by reference, so these windows are destroyed
        // before the base class tears the store down.
        m_windows.clear();
        AdminFormTest::TearDown();
    }

    // AdminForm comes from the fixture's open(); every other form is made anew on each call, and
    // assigning to the map slot destroys any window made earlier under that name.
    QWidget& window(const std::string& name)
    {
        if (name == "AdminForm")
            return open();
        std::unique_ptr<QWidget>& made = m_windows[name];
        // Reuses the fixture's open store if there is one, and otherwise opens it.
        TScreenSaverDataModule& store = m_store ? *m_store : openStore();
        if (name == "EditForm")
            made = std::make_unique<TEditForm>(store, nullptr);
        else if (name == "OptionsForm")
            made = std::make_unique<TOptionsForm>(m_settings, nullptr);
        else if (name == "AboutForm")
            made = std::make_unique<TAboutForm>(store, m_clock, AdminFormDialogs{}, nullptr, 24);
        else if (name == "LanguageChoiceForm") {
            // The file name given here is the one the expected QuestionLabel text begins with.
            made = std::make_unique<LanguageChoiceDialog>(
                QStringLiteral("words.kvtml"),
                QStringList{QStringLiteral("Deutsch (de)"), QStringLiteral("Français (fr)")},
                LanguageChoiceDialog::Choice{0, 1});
            // Laid out as it is when shown: its form has layouts, not fixed places.
            made->adjustSize();
            made->layout()->activate();
        } else
            made = std::make_unique<TProgressForm>();
        return *made;
    }

    // The flag picks which column of shownTexts is expected; each form's windows are freed before
    // the next form is made.
    void expectTexts(bool bulgarian)
    {
        for (const char* form : forms) {
            SCOPED_TRACE(form);
            QWidget& shown = window(form);
            for (const Shown& row : shownTexts) {
                if (std::string(row.form) != form)
                    continue;
                SCOPED_TRACE(row.control);
                // An empty control name makes *row.control false, and the window itself is
                // checked, so its caption is compared.
                QObject* control =
                    *row.control ? shown.findChild<QObject*>(QLatin1String(row.control)) : &shown;
                ASSERT_NE(control, nullptr);
                // For example, "Lumo Vocabulary Version %v" becomes that text with Maker::Version
                // in place of %v; the table's bytes are read as UTF-8.
                const QString expected =
                    QString::fromUtf8(bulgarian ? row.bulgarian : row.english)
                        .replace(QLatin1String("%v"), QLatin1String(Maker::Version));
                EXPECT_EQ(shownText(*control), expected);
            }
            // Each cut-off text is reported as a separate failure, so one window can add several.
            for (const std::string& cut : textsThatDoNotFit(shown))
                ADD_FAILURE() << cut;
            m_windows.clear();
            // Also drops the AdminForm, so the next form is checked without it.
            m_form.reset();
        }
        // The wait window, with each text it shows.
        for (const QString& text :
             {QCoreApplication::translate("AdminForm", "Please wait for a moment"),
              QCoreApplication::translate("TScreenSaverDataModule",
                                          "Indexing the words of the dictionary..."),
              QCoreApplication::translate("TScreenSaverDataModule",
                                          "Numbering the words of the dictionary 1 to %1...")
                  .arg(9999999)}) {
            // The numbering message is filled with the seven-digit 9999999, so its fit is checked
            // with a long count.
            SCOPED_TRACE(text.toStdString());
            TMessageForm wait(nullptr, text);
            // The wait window's caption is the same for every message; only the fit of the text
            // changes.
            EXPECT_EQ(shownText(wait), bulgarian ? u"Съобщение"_qs : u"Message"_qs);
            for (const std::string& cut : textsThatDoNotFit(wait))
                ADD_FAILURE() << cut;
        }
    }

    // Handed by reference to TOptionsForm, so it lives as long as the fixture.
    TAppRegInfo m_settings;
    std::map<std::string, std::unique_ptr<QWidget>> m_windows;
};

TEST_F(EditorLanguageTest, OnABulgarianDesktopEveryWindowSpeaksBulgarianAndEveryTextFits)
{
    const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    // "bg" shows that a Bulgarian translation is in place; without it every row would be compared
    // with English text and fail.
    ASSERT_EQ(bulgarian.installed(), QStringLiteral("bg"));
    expectTexts(true);
}

TEST_F(EditorLanguageTest, FileDialogsOfferTheWordListsInBulgarianWithTheirPatterns)
{
    const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
    open();
    for (const char* command : {"Import", "Export"}) {
        SCOPED_TRACE(command);
        // The dialog's filter string is recorded in m_log.fileFilters; the last entry belongs to
        // the command just triggered.
        action(command).trigger();
        ASSERT_FALSE(m_log.fileFilters.empty());
        const QString filters = m_log.fileFilters.back();
        // Qt separates filter entries with ";;", so the word-list patterns come first and the
        // catch-all comes last.
        EXPECT_TRUE(filters.startsWith(u"Списъци с думи (*.tsv *.csv *.kvtml *.apkg"_qs))
            << filters.toStdString();
        EXPECT_TRUE(filters.endsWith(u";;Всички файлове (*)"_qs)) << filters.toStdString();
    }
}

TEST_F(EditorLanguageTest, InEnglishEveryWindowShowsItsEnglishTextsAndEveryTextFits)
{
    const LanguageScope english{QLocale(QLocale::English, QLocale::UnitedKingdom)};
    // English needs no translation, so none is installed and installed() is empty.
    ASSERT_EQ(english.installed(), QString());
    expectTexts(false);
}

} // namespace
