/*
 * Tests how the interface language is picked from a locale and how translations follow it. The
 * first tests call the chooser directly, and use a language scope from the test helpers to switch
 * translations within this process. The last two start each built program as a separate process
 * with chosen language variables, then read its --help or --version output. Bulgarian is the only
 * translated language the cases expect; English and untranslated languages keep the texts as
 * written.
 */
#include "platform/InterfaceLanguage.h"
#include "tests/InterfaceTexts.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

namespace
{

TEST(InterfaceLanguage, TheFirstInterfaceLanguageThatIsEnglishOrTranslatedIsChosen)
{
    struct Case {
        QLocale locale;
        const char* chosen;
    };
    // An empty result means no translation: English variants, German and the C locale all give it,
    // while a Bulgarian locale gives bg with or without a country.
    const Case cases[] = {
        {QLocale(QLocale::Bulgarian, QLocale::Bulgaria), "bg"},
        {QLocale(QLocale::Bulgarian), "bg"},
        {QLocale(QLocale::English, QLocale::UnitedStates), ""},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), ""},
        // No translation of ours: the texts as they are written.
        {QLocale(QLocale::German, QLocale::Germany), ""},
        {QLocale::c(), ""},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.locale.name().toStdString());
        EXPECT_EQ(InterfaceLanguage::chosenLanguage(each.locale), QString::fromUtf8(each.chosen));
    }
}

TEST(InterfaceLanguage, BulgarianBringsQtsOwnDialogsAlongAndEnglishTakesBothAway)
{
    // A text of Qt's own (the buttons of its standard dialogs), from Qt's Bulgarian translation.
    const auto qtsCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    {
        const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
        EXPECT_EQ(QCoreApplication::translate("AdminForm", "Exit"), QStringLiteral("Изход"));
        EXPECT_EQ(qtsCancel(), QStringLiteral("Отказ"));
    }
    // After the scope ends, both the program's text and Qt's are English again, so leaving the
    // scope takes both translations away.
    EXPECT_EQ(QCoreApplication::translate("AdminForm", "Exit"), QStringLiteral("Exit"));
    EXPECT_EQ(qtsCancel(), QStringLiteral("Cancel"));
}

// The language of a program's --help, as the desktop's variables ask for it: a real process,
// which reads them as any program started there does.
TEST(InterfaceLanguage, HelpFollowsTheDesktopsLanguageVariables)
{
    struct Case {
        QStringList variables;
        bool bulgarian;
    };
    // As the cases show, LANGUAGE wins over LANG even when LANG is C, and its colon-separated list
    // is taken in order. de:bg skips German, which has no translation, and reaches Bulgarian,
    // while en:bg stops at English.
    const Case cases[] = {
        {{u"LANG=bg_BG.UTF-8"_qs}, true},
        {{u"LC_MESSAGES=bg_BG.UTF-8"_qs, u"LANG=en_US.UTF-8"_qs}, true},
        {{u"LC_ALL=bg_BG.UTF-8"_qs, u"LANG=en_US.UTF-8"_qs}, true},
        {{u"LANGUAGE=bg"_qs, u"LANG=C.UTF-8"_qs}, true},
        {{u"LANGUAGE=de:bg"_qs}, true},
        {{u"LANGUAGE=en"_qs, u"LANG=bg_BG.UTF-8"_qs}, false},
        {{u"LANGUAGE=en:bg"_qs}, false},
        {{u"LANG=de_DE.UTF-8"_qs}, false},
        {{u"LANG=C.UTF-8"_qs}, false},
    };
    for (const char* program :
         {LUMO_WORDBENCH, LUMO_WORDGLOW, LUMO_VOCAB_TOOL, LUMO_REPORT_VIEW, LUMO_FRAMES_TOOL}) {
        for (const Case& each : cases) {
            SCOPED_TRACE(std::string(program) + " " + each.variables.join(u' ').toStdString());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // Every language variable is cleared first, so the runner's own settings cannot leak
            // into a case. The display variables are cleared too, so --help must print with no
            // display to connect to.
            for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "DISPLAY",
                                     "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
                environment.remove(QString::fromLatin1(name));
            for (const QString& variable : each.variables)
                environment.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(QString::fromLocal8Bit(program), {u"--help"_qs});
            // Ten seconds to finish; a hang fails the case instead of blocking the run.
            ASSERT_TRUE(process.waitForFinished(10000));
            EXPECT_EQ(process.exitCode(), 0);
            const QString out = QString::fromUtf8(process.readAllStandardOutput());
            if (each.bulgarian) {
                EXPECT_TRUE(out.startsWith(u"Употреба: "_qs)) << out.toStdString();
                EXPECT_TRUE(out.contains(u"      --help     показва тази помощ и излиза\n"_qs))
                    << out.toStdString();
                EXPECT_TRUE(out.contains(u"Начална страница: <http://"_qs)) << out.toStdString();
            } else {
                EXPECT_TRUE(out.startsWith(u"Usage: "_qs)) << out.toStdString();
                EXPECT_TRUE(out.contains(u"      --help     display this help and exit\n"_qs))
                    << out.toStdString();
                EXPECT_TRUE(out.contains(u"Home page: <http://"_qs)) << out.toStdString();
            }
        }
    }
}

// --version names where the words come from in the desktop's language; the rest of it is names
// and numbers.
TEST(InterfaceLanguage, VersionFollowsTheDesktopsLanguage)
{
    for (const char* program :
         {LUMO_WORDBENCH, LUMO_WORDGLOW, LUMO_VOCAB_TOOL, LUMO_REPORT_VIEW, LUMO_FRAMES_TOOL}) {
        for (const char* language : {"bg", "en"}) {
            SCOPED_TRACE(std::string(program) + " " + language);
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"LANGUAGE"_qs, QLatin1String(language));
            QProcess process;
            process.setProcessEnvironment(environment);
            process.start(QString::fromLocal8Bit(program), {u"--version"_qs});
            ASSERT_TRUE(process.waitForFinished(10000));
            EXPECT_EQ(process.exitCode(), 0);
            const QStringList lines =
                QString::fromUtf8(process.readAllStandardOutput()).split(u'\n');
            ASSERT_EQ(lines.size(), 4) << lines.join(u'|').toStdString();
            EXPECT_TRUE(lines[0].contains(u" (Lumo Vocabulary) "_qs)) << lines[0].toStdString();
            // Only the third line depends on the language; the first line is checked only for the
            // package name in parentheses.
            EXPECT_EQ(lines[2], std::string(language) == "bg"
                                    ? u"Думи: FreeDict английско-български, CC-BY-SA-3.0"_qs
                                    : u"Words: FreeDict English-Bulgarian, CC-BY-SA-3.0"_qs);
        }
    }
}

} // namespace
