#pragma once

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>

// How many times `action` puts a new file in the place of `folder`/`name`: an atomic save
// renames a finished file over the old one, so each save shows as one rename into the folder.
inline int countReplacements(const QString& folder, const QString& name,
                             const std::function<void()>& action)
{
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, QFile::encodeName(folder).constData(),
                                         IN_MOVED_TO | IN_CLOSE_WRITE) < 0)
        throw std::runtime_error("cannot watch " + folder.toStdString());
    action();
    int count = 0;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t size = ::read(watch, buffer, sizeof buffer);
        if (size <= 0)
            break;
        for (ssize_t at = 0; at < size;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // A file written in place counts as well, so that a save that skips the rename is
            // not missed.
            if (event->len > 0 && QFile::decodeName(event->name) == name)
                ++count;
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    }
    ::close(watch);
    return count;
}
