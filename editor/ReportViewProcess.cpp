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

void showReport(const ReportDocuments::Report& report, const QString& program, quint64 transientFor)
{
    if (!QFileInfo(program).isExecutable())
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The program that shows the information window "
                                                  "is missing: %1")
                          .arg(program));
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    if (transientFor != 0)
        process->setArguments({QString::fromLatin1(ReportDocuments::TransientForOption),
                               QString::number(transientFor)});
    // The program says why it failed on its standard output; the engine's messages go where the
    // editor's go.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto block = std::make_unique<InputBlock>();
    process->start();
    if (!process->waitForStarted(-1))
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be started: "
                                                  "%1: %2")
                          .arg(program, process->errorString()));
    report.writeTo(*process);
    QByteArray said;
    bool windowClosed = false;
    QEventLoop loop;
    const QMetaObject::Connection reading =
        QObject::connect(process.get(), &QProcess::readyReadStandardOutput, &loop, [&] {
            said += process->readAllStandardOutput();
            if (said.endsWith(ReportDocuments::WindowClosedLine)) {
                windowClosed = true;
                loop.quit();
            }
        });
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    if (process->state() != QProcess::NotRunning)
        loop.exec();
    QObject::disconnect(reading);

    if (windowClosed) {
        // The window is gone and the editor takes input again at once; the program ends by
        // itself a little later, when its engine has shut down.
        QProcess* ending = process.release();
        ending->setParent(qApp);
        QObject::connect(ending, &QProcess::finished, ending, &QObject::deleteLater);
        if (ending->state() == QProcess::NotRunning)
            ending->deleteLater();
        return;
    }
    if (process->exitStatus() == QProcess::CrashExit)
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window ended unexpectedly."));
    if (process->exitCode() != 0) {
        said += process->readAllStandardOutput();
        const QString text = QString::fromUtf8(said).trimmed();
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be shown: %1")
                          .arg(text.isEmpty()
                                   ? QCoreApplication::translate("ReportView", "exit code %1")
                                         .arg(process->exitCode())
                                   : text));
    }
}
