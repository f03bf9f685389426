/*
 * Checks with stat, which follows links, what is at path: nothing gives nullopt, any other stat
 * failure throws the system's message, and anything but a regular file throws.
 */
#include "tools/RegularFile.h"

#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstring>

std::optional<struct stat> existingRegularFile(const QString& path)
{
    struct stat info {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return std::nullopt;
        throw VocabError(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (!S_ISREG(info.st_mode))
        throw VocabError(path, QCoreApplication::translate("RegularFile", "not a regular file"));
    return info;
}
