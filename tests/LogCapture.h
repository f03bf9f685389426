#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

// Collects the warnings the code under test writes to the log while the object lives, instead of
// letting them through to the test's output.
class LogCapture
{
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    QStringList warnings() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type != QtWarningMsg && type != QtCriticalMsg)
            return;
        const QMutexLocker lock(&s_current->m_mutex);
        s_current->m_warnings.append(message);
    }

    inline static LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
};
