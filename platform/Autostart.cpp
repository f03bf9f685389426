#include "platform/Autostart.h"

#include "platform/BaseFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace
{

// Characters after which an argument must be quoted, so that the launcher reads it as one
// argument and runs nothing of it as shell syntax.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F;
}

// The escapes of a string value of a desktop file, applied to the value as a whole. A value that
// starts with a blank keeps it only as \s.
QString escapedStringValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

// Exec arguments before the string escapes: quoted where needed, field-code percent signs
// doubled.
QString quotedArgument(const QString& argument)
{
    const bool needsQuotes =
        argument.isEmpty() || std::any_of(argument.begin(), argument.end(), isReserved);
    QString quoted;
    if (needsQuotes)
        quoted += u'"';
    for (const QChar c : argument) {
        if (needsQuotes && (c == u'"' || c == u'`' || c == u'$' || c == u'\\'))
            quoted += u'\\';
        if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    if (needsQuotes)
        quoted += u'"';
    return quoted;
}

// A name that stays inside the autostart folder and is what sessions look for there.
bool isPlainEntryName(const QString& fileName)
{
    return fileName.endsWith(QStringLiteral(".desktop")) &&
           fileName != QStringLiteral(".desktop") && !fileName.contains(u'/') &&
           !fileName.contains(QChar(0));
}

AutostartError cannotWrite(const QString& path, const QString& why)
{
    return AutostartError(QCoreApplication::translate("Autostart", "Cannot write %1: %2")
                              .arg(path, why)
                              .toStdString());
}

void checkEntryName(const QString& fileName)
{
    if (!isPlainEntryName(fileName))
        throw AutostartError(
            QCoreApplication::translate("Autostart", "Not a start-up entry name: %1")
                .arg(fileName)
                .toStdString());
}

} // namespace

namespace Autostart
{

QString folder()
{
    return BaseFolders::configHome() + QStringLiteral("/autostart");
}

QString entryPath(const QString& fileName)
{
    return folder() + u'/' + fileName;
}

QString execArgument(const QString& argument)
{
    return escapedStringValue(quotedArgument(argument));
}

QString execLine(const QString& program, const QStringList& arguments)
{
    // The string escapes apply to the whole value, but a blank between arguments needs none, so
    // escaping argument by argument gives the same line.
    QString line = execArgument(program);
    for (const QString& argument : arguments)
        line += u' ' + execArgument(argument);
    return line;
}

void install(const QString& fileName, const QString& displayName, const QString& program,
             const QStringList& arguments)
{
    checkEntryName(fileName);
    // The session starts us from its own working folder: a relative path would run whatever
    // happens to lie there, if anything.
    if (program.isEmpty() || QDir::isRelativePath(program))
        throw AutostartError(
            QCoreApplication::translate("Autostart", "The program path is not absolute: %1")
                .arg(program)
                .toStdString());

    const QString path = entryPath(fileName);
    if (!QDir().mkpath(folder()))
        throw AutostartError(QCoreApplication::translate("Autostart", "Cannot create the folder %1")
                                 .arg(folder())
                                 .toStdString());

    // TryExec lets the session pass over an entry whose program has been removed, instead of
    // failing to start it at every login.
    const QString text = QStringLiteral("[Desktop Entry]\n"
                                        "Type=Application\n"
                                        "Name=%1\n"
                                        "Exec=%2\n"
                                        "TryExec=%3\n")
                             .arg(escapedStringValue(displayName), execLine(program, arguments),
                                  escapedStringValue(program));
    const QByteArray bytes = text.toUtf8();

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(path, file.errorString());
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        throw cannotWrite(path, error);
    }
    if (!file.commit())
        throw cannotWrite(path, file.errorString());
}

void remove(const QString& fileName)
{
    checkEntryName(fileName);
    const QString path = entryPath(fileName);
    const QFileInfo info(path);
    // A dangling link is an entry too, and exists() does not see it.
    if (!info.exists() && !info.isSymLink())
        return;
    QFile file(path);
    if (!file.remove())
        throw AutostartError(QCoreApplication::translate("Autostart", "Cannot remove %1: %2")
                                 .arg(path, file.errorString())
                                 .toStdString());
}

} // namespace Autostart
