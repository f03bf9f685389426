#pragma once

#include <QLocale>
#include <QString>
#include <string>

// The language every program speaks to its user: the desktop's (the order of
// QLocale::uiLanguages(), which follows LANGUAGE, LC_ALL, LC_MESSAGES and LANG), where we have a
// translation for it, else English, the language the texts are written in. Qt's own dialogs and
// context menus follow in the same language, from Qt's translations (qtbase_XX.qm in
// QLibraryInfo's translations folder), where those are installed.
//
// Our translations are built into the programs (":/translations/lumo_XX.qm"), so a program finds
// them wherever it runs from.
namespace InterfaceLanguage
{

// The language of ours locale asks for: the first of its interface languages that is English or
// that we have a translation for ("bg"); empty for English.
QString chosenLanguage(const QLocale& locale);

// Installs into the running application our translation and Qt's for chosenLanguage(locale),
// replacing what an earlier call installed; English (nothing installed) when it is empty.
// Returns the language installed, empty for English. Needs the application object.
QString install(const QLocale& locale = QLocale::system());

// The translation of text (in context) into the desktop's language, for what a program says
// before its application object exists (--help); text itself in English. The result is in the
// terminal's encoding.
std::string translateBeforeStart(const char* context, const char* text);

} // namespace InterfaceLanguage
