#include "editor/ReportViewProcess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <memory>
#include <stdexcept>

namespace
{

// Keeps the application's windows from taking input for its lifetime, as a modal window of its
// own would: the report's window belongs to another process, out of reach of Qt's modality.
// The input is filtered rather than the windows disabled, which would grey every one of them.
class InputBlock : public QObject
{
public:
    InputBlock() { qApp->installEventFilter(this); }
    ~InputBlock() override { qApp->removeEventFilter(this); }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A close is not held back: the editor's own close() reaches a window as the window
        // system's would, and the end of the session must still end the editor.
        switch (event->type()) {
        // What the user does; what the editor sends itself goes through.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return event->spontaneous();
        // Made by Qt from a key the user pressed, so not marked as the user's own.
        case QEvent::Shortcut:
            return true;
        default:
            return false;
        }
    }
};

std::runtime_error failure(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

} // namespace

QString reportViewProgram(const QString& programFolder)
{
    // Only ever relative to the program itself: a path compiled in would name a folder of the
    // machine it was built on, which anybody may create on another.
    return QDir::cleanPath(programFolder +
                           QStringLiteral("/../lib/lumo-vocabulary/" LUMO_REPORT_VIEW_NAME));
}

ReportViewProcess::ReportViewProcess(const QString& program, quint64 transientFor)
    : m_program(program), m_transientFor(transientFor)
{
}

ReportViewProcess::~ReportViewProcess()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    // Left while its window still shows only when the editor failed on the way, which it then
    // reports: half a report left standing beside that would only confuse.
    if (!m_windowClosed)
        m_process->terminate();
    // The editor goes on at once; the program ends by itself a little later, when its engine
    // has shut down.
    QProcess* ending = m_process.release();
    ending->setParent(qApp);
    QObject::connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
}

QIODevice& ReportViewProcess::open()
{
    if (!QFileInfo(m_program).isExecutable())
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The program that shows the information window "
                                                  "is missing: %1")
                          .arg(m_program));
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(m_program);
    if (m_transientFor != 0)
        m_process->setArguments({QString::fromLatin1(ReportDocuments::TransientForOption),
                                 QString::number(m_transientFor)});
    // The program says why it failed on its standard output; the engine's messages go where the
    // editor's go.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, m_process.get(), [this] {
        m_said += m_process->readAllStandardOutput();
        if (m_said.endsWith(ReportDocuments::WindowClosedLine))
            m_windowClosed = true;
    });
    m_process->start();
    if (!m_process->waitForStarted(-1))
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be started: "
                                                  "%1: %2")
                          .arg(m_program, m_process->errorString()));
    return *m_process;
}

bool ReportViewProcess::pass()
{
    // Enough for the program to read on while the next part is built.
    constexpr qint64 MostWaiting = 4 * 1024 * 1024;
    while (!m_windowClosed && m_process->state() == QProcess::Running &&
           m_process->bytesToWrite() > MostWaiting)
        m_process->waitForBytesWritten(25);
    return !m_windowClosed && m_process->state() == QProcess::Running;
}

void ReportViewProcess::waitUntilClosed()
{
    const auto block = std::make_unique<InputBlock>();
    QEventLoop loop;
    const QMetaObject::Connection reading =
        QObject::connect(m_process.get(), &QProcess::readyReadStandardOutput, &loop, [&] {
            if (m_windowClosed)
                loop.quit();
        });
    QObject::connect(m_process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    if (!m_windowClosed && m_process->state() != QProcess::NotRunning)
        loop.exec();
    QObject::disconnect(reading);
    if (!m_windowClosed)
        failIfEnded();
}

void ReportViewProcess::failIfEnded()
{
    if (m_process->exitStatus() == QProcess::CrashExit)
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window ended unexpectedly."));
    if (m_process->exitCode() != 0) {
        m_said += m_process->readAllStandardOutput();
        const QString text = QString::fromUtf8(m_said).trimmed();
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be shown: %1")
                          .arg(text.isEmpty()
                                   ? QCoreApplication::translate("ReportView", "exit code %1")
                                         .arg(m_process->exitCode())
                                   : text));
    }
}

void showReport(const ReportDocuments::Report& report, const QString& program, quint64 transientFor)
{
    ReportViewProcess viewer(program, transientFor);
    report.writeTo(viewer.open());
    viewer.waitUntilClosed();
}
