/*
 * Chooses the interface language from a locale's interface languages by checking which of them has
 * a translation built into the program, and installs that translation together with Qt's own. The
 * translators that install() puts in place are kept in one function-static pair, so a later call
 * can unregister and free them before it installs new ones. translateBeforeStart() reads the same
 * translation files with a translator of its own that it never installs in the application.
 */
#include "platform/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QTranslator>
#include <memory>

namespace
{

// The %1 is filled with a language such as "bg", which gives ":/translations/lumo_bg.qm".
const QString OurTranslations = QStringLiteral(":/translations/lumo_%1.qm");

// The language part of an interface language name ("bg-BG", "bg_BG.UTF-8", "bg" give "bg").
QString languageOf(const QString& name)
{
    // The encoding and the modifier are cut off first, then the region after either separator, so
    // "sr@latin" gives "sr".
    QString language = name.section(u'.', 0, 0).section(u'@', 0, 0);
    language = language.section(u'-', 0, 0).section(u'_', 0, 0);
    return language.toLower();
}

// The translators now installed in the application, each null when none is installed.
struct Installed {
    std::unique_ptr<QTranslator> ours;
    std::unique_ptr<QTranslator> qts;
};

Installed& installed()
{
    // Built on first use and kept until the program ends, so these translators outlive each
    // install() call.
    static Installed translators;
    return translators;
}

// The translator is unregistered before it is freed, so the application never keeps a pointer to a
// deleted translator; a null one is skipped.
void remove(std::unique_ptr<QTranslator>& translator)
{
    if (translator)
        QCoreApplication::removeTranslator(translator.get());
    translator.reset();
}

} // namespace

namespace InterfaceLanguage
{

QString chosenLanguage(const QLocale& locale)
{
    // The first entry that settles the matter wins, so with ["en-US", "bg-BG"] the English entry
    // ends the search and the result is empty.
    for (const QString& name : locale.uiLanguages()) {
        const QString language = languageOf(name);
        // The texts are written in English; "C" and "POSIX" ask for them as they are.
        if (language == u"en" || language == u"c" || language == u"posix")
            return {};
        // A language without a built-in file is passed over, and the next entry is tried.
        if (!language.isEmpty() && QFile::exists(OurTranslations.arg(language)))
            return language;
    }
    return {};
}

QString install(const QLocale& locale)
{
    Installed& translators = installed();
    // Both are removed before the choice is made, so a choice of English also clears a language
    // installed earlier.
    remove(translators.ours);
    remove(translators.qts);
    const QString language = chosenLanguage(locale);
    if (language.isEmpty())
        return {};
    translators.ours = std::make_unique<QTranslator>();
    // When our file fails to load, nothing is installed and the result is empty, which means
    // English.
    if (!translators.ours->load(OurTranslations.arg(language))) {
        translators.ours.reset();
        return {};
    }
    QCoreApplication::installTranslator(translators.ours.get());
    // Without Qt's own translation (its package missing) Qt's dialogs stay in English.
    translators.qts = std::make_unique<QTranslator>();
    // Qt's file is optional: when it fails to load, our translation stays installed all the same.
    if (translators.qts->load(QStringLiteral("qtbase_") + language,
                              QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translators.qts.get());
    else
        translators.qts.reset();
    return language;
}

std::string translateBeforeStart(const char* context, const char* text)
{
    // This translator lives only for this call and is never installed in the application.
    QTranslator translator;
    const QString language = chosenLanguage(QLocale::system());
    QString translated;
    if (!language.isEmpty() && translator.load(OurTranslations.arg(language)))
        translated = translator.translate(context, text);
    // With no translation chosen, or no entry for this text, the English text is used.
    if (translated.isEmpty())
        translated = QString::fromUtf8(text);
    return translated.toLocal8Bit().toStdString();
}

} // namespace InterfaceLanguage
