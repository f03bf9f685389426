#pragma once

#include <QString>

// A per-user lock that only one process can hold at a time, under the program's fixed name
// ("LumoOneCopyMutex", "wordbenchMutex"). It is an exclusive flock on a file of that name in
// $XDG_RUNTIME_DIR (or a private per-user folder under /tmp), so the kernel drops it when the
// holder dies, however it dies.
class SingleInstanceLock
{
public:
    explicit SingleInstanceLock(const QString& name);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

    // True when this object now holds the lock (or held it already).
    bool tryLock();
    void unlock();
    bool isLocked() const { return m_fd >= 0; }

    // The folder that holds the lock files; empty when no safe folder could be had.
    static QString runtimeDirectory();
    QString filePath() const;

private:
    QString m_name;
    int m_fd = -1;
};
