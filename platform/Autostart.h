#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

// Raised when a start-up entry cannot be written or removed; the message names the file and says
// why.
class AutostartError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Starting a program with the desktop session.
//
// An entry is a desktop file in ${XDG_CONFIG_HOME:-~/.config}/autostart, the folder every
// XDG-conforming session reads at login. Its Exec line runs the program by its absolute path, so
// that the entry works whatever PATH the session has.
namespace Autostart
{

// ${XDG_CONFIG_HOME:-~/.config}/autostart
QString folder();
// The entry's file in folder(); fileName is a plain name such as "wordbench.desktop".
QString entryPath(const QString& fileName);

// One argument as it has to stand in an Exec line of a desktop file: in double quotes when it
// holds a character the Exec rules reserve, with '"', '`', '$' and '\' escaped inside the quotes,
// '%' doubled so that it is not read as a field code, and the whole escaped once more as a
// string value of the file ('\' doubled; line breaks and tabs as \n, \r, \t).
QString execArgument(const QString& argument);
// The program and its arguments, each by execArgument, separated by single blanks.
QString execLine(const QString& program, const QStringList& arguments);

// Writes the entry (replacing one of the same name) so that the session runs `program` with
// `arguments` at login. The file is replaced atomically: a session never reads half an entry.
// Throws AutostartError when the program path is not absolute, the name is not a plain file name,
// or the folder or the file cannot be written.
void install(const QString& fileName, const QString& displayName, const QString& program,
             const QStringList& arguments);

// Removes the entry; nothing happens when there is none. Throws AutostartError when there is one
// that cannot be removed.
void remove(const QString& fileName);

} // namespace Autostart
