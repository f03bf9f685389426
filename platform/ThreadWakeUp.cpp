/*
 * Gives each ThreadWakeUp an eventfd watched by a QSocketNotifier on the creating thread; wake()
 * adds one to its counter from any thread, and the notifier's handler drains it and emits woken().
 */
#include "platform/ThreadWakeUp.h"

#include <QSocketNotifier>
#include <cerrno>
#include <system_error>

#include <sys/eventfd.h>
#include <unistd.h>

namespace
{

int newDescriptor()
{
    const int descriptor = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(),
                                "No event descriptor to wake a thread with");
    return descriptor;
}

} // namespace

ThreadWakeUp::ThreadWakeUp(QObject* parent)
    : QObject(parent), m_descriptor(newDescriptor()),
      m_notifier(new QSocketNotifier(m_descriptor, QSocketNotifier::Read, this))
{
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        // Reading resets the eventfd counter to zero, so several wake() calls before this read
        // produce a single woken().
        eventfd_t count = 0;
        ::eventfd_read(m_descriptor, &count);
        Q_EMIT woken();
    });
}

ThreadWakeUp::~ThreadWakeUp()
{
    // The notifier stops watching before the descriptor closes.
    delete m_notifier;
    ::close(m_descriptor);
}

void ThreadWakeUp::wake()
{
    ::eventfd_write(m_descriptor, 1);
}
