/*
 * Holds the window-free rules of the saver's properties dialog: paths split at their last "/", a
 * picture filter index from the extension, open-dialog requests for the background picture and the
 * database, and "|"-separated filters turned into file-dialog name filters.
 */
#include "saver/PropertyFormRules.h"

int pictureFilterIndex(const QString& path)
{
    const QString lower = path.toLower();
    const QString extensions[] = {QStringLiteral(".bmp"), QStringLiteral(".jpg"),
                                  QStringLiteral(".jpeg")};
    // Substring match, first in list order wins: "a.jpg.bmp" gives 1, "photo.jpeg" gives 3.
    for (int i = 0; i < 3; ++i)
        if (lower.contains(extensions[i]))
            return i + 1;
    return 1;
}

QString directoryPart(const QString& path)
{
    // With no "/" lastIndexOf gives -1, so "x.bmp" yields an empty folder here and the whole path
    // as the name.
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString fileNamePart(const QString& path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

OpenFileRequest backgroundFileRequest(const QString& editText)
{
    return {directoryPart(editText), fileNamePart(editText), QStringLiteral("bmp"), PictureFilter,
            pictureFilterIndex(editText)};
}

OpenFileRequest dataFileRequest(const QString& editText)
{
    return {directoryPart(editText), fileNamePart(editText), QStringLiteral("mdb"), DatabaseFilter,
            1};
}

QStringList nameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList result;
    // The bound skips an unpaired last part: "A|*.a|B" yields only "A (*.a)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        result.append(parts[i] + QStringLiteral(" (") + patterns + QLatin1Char(')'));
    }
    return result;
}
