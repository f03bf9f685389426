#pragma once

#include <QObject>

class QSocketNotifier;

// Turns SIGTERM into a Qt signal on the main thread, so that a program ended by its host (a
// screen saver daemon) leaves through its normal path: the event loop returns, objects are
// released and locks dropped. Only one may exist at a time.
class TerminationSignal : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignal(QObject* parent = nullptr);
    ~TerminationSignal() override;

Q_SIGNALS:
    void terminationRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
};
