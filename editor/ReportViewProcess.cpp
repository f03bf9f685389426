#include "editor/ReportViewProcess.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QWidget>
#include <stdexcept>
#include <vector>

namespace
{

// Disables the application's windows for its lifetime: the report's window belongs to another
// process, so Qt's own modality cannot keep the editor's windows from taking input meanwhile.
class InputBlock
{
public:
    InputBlock()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isEnabled()) {
                window->setEnabled(false);
                m_disabled.emplace_back(window);
            }
    }
    ~InputBlock()
    {
        for (const QPointer<QWidget>& window : m_disabled)
            if (window)
                window->setEnabled(true);
    }
    InputBlock(const InputBlock&) = delete;
    InputBlock& operator=(const InputBlock&) = delete;

private:
    std::vector<QPointer<QWidget>> m_disabled;
};

std::runtime_error failure(const QString& message)
{
    return std::runtime_error(message.toStdString());
}

} // namespace

QString reportViewProgram()
{
    const QString installed = QCoreApplication::applicationDirPath() +
                              QStringLiteral("/../lib/lumo-vocabulary/" LUMO_REPORT_VIEW_NAME);
    if (QFileInfo::exists(installed))
        return installed;
    return QStringLiteral(LUMO_REPORT_VIEW_BUILD_PATH);
}

void showReport(const ReportDocuments::Report& report, const QString& program)
{
    QProcess process;
    process.setProgram(program);
    // The program says why it failed on its standard output; the engine's messages go where the
    // editor's go.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const InputBlock block;
    process.start();
    if (!process.waitForStarted(-1))
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be started: "
                                                  "%1: %2")
                          .arg(program, process.errorString()));
    report.writeTo(process);
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec();

    if (process.exitStatus() == QProcess::CrashExit)
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window ended unexpectedly."));
    if (process.exitCode() != 0) {
        const QString said = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
        throw failure(QCoreApplication::translate("ReportView",
                                                  "The information window could not be shown: %1")
                          .arg(said.isEmpty()
                                   ? QCoreApplication::translate("ReportView", "exit code %1")
                                         .arg(process.exitCode())
                                   : said));
    }
}
