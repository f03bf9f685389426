#include "editor/EditorEntry.h"

#include "editor/SingleInstance.h"
#include "editor/TAdminForm.h"
#include "editor/TAppRegInfo.h"
#include "platform/SingleInstanceLock.h"
#include "platform/TerminationSignal.h"
#include "store/ScreenSaverDataModule.h"
#include "support/FontFaces.h"

#include <QApplication>
#include <QMessageBox>
#include <chrono>
#include <exception>

namespace
{

// How long a second start keeps trying to reach an editor that holds the lock but does not
// answer yet, because it is still starting.
constexpr std::chrono::milliseconds HandOverPatience{5000};

int runFirstInstance(const QStringList& parameters, const SingleInstanceLock& lock,
                     const QString& socketPath)
{
    // Listening comes first, before the dictionary opens: a second start waits for the socket,
    // and its request is answered as soon as the event loop runs.
    SingleInstance::Server server;
    if (lock.isLocked() && !server.listen(socketPath, lock)) {
        // The editor still works; only a later start will wait in vain and end.
        qWarning("%s", qUtf8Printable(
                           QCoreApplication::translate(
                               "EditorEntry",
                               "A later start cannot bring this editor forward: cannot listen at "
                               "%1: %2")
                               .arg(socketPath, server.errorString())));
    }

    // The window hides rather than closes, and message boxes come and go while it is hidden;
    // the program ends when the window says so, not when no window is left on the screen.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    TScreenSaverDataModule store(ProgramVariant::Editor);
    TAdminForm form(store, parameters);
    QObject::connect(&form, &TAdminForm::endRequested, &QCoreApplication::exit);
    QObject::connect(&server, &SingleInstance::Server::showRequested, &form,
                     &TAdminForm::bringForward);
    // Ended by the session rather than by the user: leave as through Exit, so that the
    // settings are kept.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &form, [&form] {
        form.WMQueryEndSession();
        if (!form.close())
            QCoreApplication::exit(0);
    });
    form.showAtStart();
    return QApplication::exec();
}

} // namespace

int runEditor(const QStringList& parameters)
{
    installFaceSubstitutes();
    SingleInstanceLock lock(QString::fromLatin1(SingleInstance::LockName));
    const QString socketPath = SingleInstance::socketPath();
    // Without a private folder for the lock and the socket there is no telling whether another
    // editor runs; one more editor is better than none.
    if (!socketPath.isEmpty()) {
        switch (SingleInstance::claimOrHandOver(lock, socketPath, HandOverPatience)) {
        case SingleInstance::Role::First:
            break;
        case SingleInstance::Role::HandedOver:
            return 0;
        case SingleInstance::Role::NoAnswer:
            // Two editors on one dictionary would overwrite each other's settings; ending is
            // right, but not without a word.
            qWarning("%s",
                     qUtf8Printable(
                         QCoreApplication::translate(
                             "EditorEntry",
                             "Another editor is running but did not answer within %1 s at "
                             "%2; it was not brought forward.")
                             .arg(std::chrono::duration_cast<std::chrono::seconds>(HandOverPatience)
                                      .count())
                             .arg(socketPath)));
            return 0;
        }
    }
    try {
        return runFirstInstance(parameters, lock, socketPath);
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QString::fromLatin1(TAppRegInfo::ApplicationTitle),
                              QString::fromUtf8(error.what()));
        return 1;
    }
}
