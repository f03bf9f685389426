#include "platform/SingleInstanceLock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A folder in /tmp could have been made by someone else to catch our lock files; use it only
// when it is a real directory of ours that nobody else can write to.
bool isPrivateDirectory(const QByteArray& path)
{
    struct stat st {
    };
    if (lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

SingleInstanceLock::SingleInstanceLock(const QString& name) : m_name(name) {}

SingleInstanceLock::~SingleInstanceLock()
{
    unlock();
}

QString SingleInstanceLock::runtimeDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    const QByteArray fallback = QStringLiteral("/tmp/lumo-%1").arg(getuid()).toLocal8Bit();
    mkdir(fallback.constData(), 0700);
    return isPrivateDirectory(fallback) ? QString::fromLocal8Bit(fallback) : QString();
}

QString SingleInstanceLock::filePath() const
{
    const QString dir = runtimeDirectory();
    return dir.isEmpty() ? QString() : dir + QLatin1Char('/') + m_name;
}

bool SingleInstanceLock::tryLock()
{
    if (m_fd >= 0)
        return true;
    const QString path = filePath();
    if (path.isEmpty())
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void SingleInstanceLock::unlock()
{
    if (m_fd < 0)
        return;
    // Closing the descriptor releases the lock. The file stays: removing it would let a third
    // process lock a new file of the same name while a second one still waits on the old one.
    ::close(m_fd);
    m_fd = -1;
}
