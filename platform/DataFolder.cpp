#include "platform/DataFolder.h"

#include "platform/BaseFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace
{

// Copies source to target through a temporary file renamed into place at the end. Returns what
// went wrong, or an empty text.
QString copyAtomically(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QCoreApplication::translate("DataFolder",
                                           "Cannot read the starter dictionary %1: %2")
            .arg(source, in.errorString());
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return QCoreApplication::translate("DataFolder", "Cannot create %1: %2")
            .arg(target, out.errorString());
    constexpr qint64 Chunk = 1 << 16;
    while (!in.atEnd()) {
        const QByteArray bytes = in.read(Chunk);
        if (bytes.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            return QCoreApplication::translate("DataFolder",
                                               "Cannot read the starter dictionary %1: %2")
                .arg(source, in.errorString());
        }
        if (out.write(bytes) != bytes.size()) {
            const QString error = out.errorString();
            out.cancelWriting();
            return QCoreApplication::translate("DataFolder", "Cannot write %1: %2")
                .arg(target, error);
        }
    }
    if (!out.commit())
        return QCoreApplication::translate("DataFolder", "Cannot write %1: %2")
            .arg(target, out.errorString());
    return {};
}

// Puts the starter at path unless something is there already. Returns what went wrong, or an
// empty text.
QString seed(const QString& path, const QString& starter)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return QCoreApplication::translate("DataFolder",
                                           "Cannot create the folder %1 for the starter dictionary")
            .arg(folder);
    return copyAtomically(starter, path);
}

} // namespace

namespace DataFolder
{

QString folder()
{
    return BaseFolders::dataHome() + QStringLiteral("/lumo-vocabulary");
}

QString starterDictionary()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() +
                           QStringLiteral("/../share/lumo-vocabulary/english.mdb"));
}

bool namesServer(const QString& dataFile)
{
    return dataFile.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           dataFile.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

QString resolve(const QString& dataFile, QStringList& messages, const QString& starter)
{
    if (namesServer(dataFile) || QDir::isAbsolutePath(dataFile))
        return dataFile;
    const QString path = QDir::cleanPath(folder() + u'/' + dataFile);
    // A dictionary of any kind under that name is the user's, even a broken one: never replace it.
    const QFileInfo existing(path);
    if (existing.exists() || existing.isSymLink())
        return path;
    if (dataFile != QFileInfo(starter).fileName() || !QFileInfo(starter).isFile())
        return path;
    const QString problem = seed(path, starter);
    if (!problem.isEmpty())
        messages.append(problem);
    return path;
}

} // namespace DataFolder
