/*
 * Notes a file by its device and inode number, together with the -wal and -shm files beside the
 * path it leads to, so later checks compare identities rather than names. at() must run after the
 * connection has read the file, and removeItsLogsFromThePath() unlinks only the log files whose
 * identity still matches what was noted.
 */
#include "store/OpenedFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

const QString LogSuffix = QStringLiteral("-wal");
const QString IndexSuffix = QStringLiteral("-shm");

} // namespace

OpenedFile OpenedFile::at(const QString& path)
{
    const QFileInfo info(path);
    OpenedFile file;
    file.m_path = info.absoluteFilePath();
    const QString target = info.canonicalFilePath();
    // A path that names no file has no canonical path, so the log files are looked for beside the
    // absolute path.
    file.m_logPath = target.isEmpty() ? file.m_path : target;
    file.m_file = identityOf(file.m_path);
    file.m_log = identityOf(file.m_logPath + LogSuffix);
    file.m_index = identityOf(file.m_logPath + IndexSuffix);
    return file;
}

OpenedFile::Identity OpenedFile::identityOf(const QString& path)
{
    struct stat status {
    };
    // A path that cannot be stat'ed gives an identity with exists false; stillAtItsPath() checks
    // exists so that two missing files do not count as the same.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true, status.st_dev, status.st_ino};
}

bool OpenedFile::stillAtItsPath() const
{
    return m_file.exists && identityOf(m_path) == m_file;
}

void OpenedFile::removeItsLogsFromThePath() const
{
    for (const auto& [suffix, noted] : {std::pair{LogSuffix, m_log}, {IndexSuffix, m_index}}) {
        const QString name = m_logPath + suffix;
        // A log that was absent when noted, or whose name another file holds now, is left alone.
        if (!noted.exists || identityOf(name) != noted)
            continue;
        if (::unlink(QFile::encodeName(name).constData()) != 0)
            qWarning("Could not remove %s: %s", qUtf8Printable(name), std::strerror(errno));
    }
}
