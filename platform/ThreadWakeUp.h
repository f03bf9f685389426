#pragma once

#include <QObject>

class QSocketNotifier;

// Wakes the event loop of the thread that made it, from any thread: woken() is emitted on that
// thread, once for one or several wake() calls since the last. What the waking thread has to say
// travels apart, under its owner's lock.
//
// The wake-up is an eventfd that the event loop watches, not an event or a queued call of Qt's:
// Qt hands those between threads under locks of its own, in code ThreadSanitizer cannot follow,
// whereas the write and the read of a descriptor order the two threads where it looks.
class ThreadWakeUp : public QObject
{
    Q_OBJECT
public:
    // Throws std::system_error when the system gives no descriptor.
    explicit ThreadWakeUp(QObject* parent = nullptr);
    ~ThreadWakeUp() override;
    ThreadWakeUp(const ThreadWakeUp&) = delete;
    ThreadWakeUp& operator=(const ThreadWakeUp&) = delete;

    // From any thread.
    void wake();

Q_SIGNALS:
    void woken();

private:
    const int m_descriptor;
    QSocketNotifier* m_notifier;
};
