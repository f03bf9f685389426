#include "saver/SaverEntry.h"

#include "platform/HostWindow.h"
#include "platform/SingleInstanceLock.h"
#include "platform/TerminationSignal.h"
#include "saver/RunMode.h"
#include "saver/TLumoPropertyForm.h"
#include "saver/TScreenSaverForm.h"
#include "store/ScreenSaverDataModule.h"
#include "support/FontFaces.h"

#include <QApplication>
#include <cstdio>

namespace
{

// Ends the event loop, and with it the run, whatever windows are open. Once our window lives
// inside a foreign one, QApplication::quit() no longer ends the loop (it first asks every window
// to close, and an embedded one does not count); exit() ends it unconditionally.
void endRun()
{
    QCoreApplication::exit(0);
}

// Runs the saver window until it closes, its host goes, or the program is asked to end.
void runWindow(const SaverPlacement& placement, const TickClock& clock)
{
    TScreenSaverDataModule store(ProgramVariant::Saver);
    TScreenSaverForm window(store, placement, clock);
    QObject::connect(&window, &TScreenSaverForm::hostLost, endRun);
    QObject::connect(qApp, &QGuiApplication::lastWindowClosed, endRun);
    window.present();
    QApplication::exec();
}

void StartConfiguration(const TickClock& clock)
{
    TScreenSaverDataModule store(ProgramVariant::Saver);
    PaintEnvironment environment;
    environment.variant = ProgramVariant::Saver;
    environment.fullScreen = false;
    TLumoPropertyForm dialog(store, environment, clock);
    dialog.show();
    QApplication::exec();
}

// A window named on the command line or by a daemon that does not exist (any more) is not
// turned into a run of our own: the program that named it no longer wants a picture.
bool hostExists(quint64 host)
{
    if (HostWindow::size(host))
        return true;
    const QString text = QCoreApplication::translate(
                             "SaverEntry", "there is no window %1 (0x%2) to show the saver in")
                             .arg(host)
                             .arg(host, 0, 16);
    std::fprintf(stderr, "wordglow: %s\n", text.toLocal8Bit().constData());
    return false;
}

} // namespace

int runScreenSaver(const QStringList& arguments, const QString& environmentWindow,
                   const TickClock& clock)
{
    QGuiApplication::setApplicationDisplayName(
        QCoreApplication::translate("SaverEntry", "Lumo Vocabulary Screen Saver"));
    installFaceSubstitutes();
    // Asked to end (by a screen saver daemon, by the session), every mode leaves through its
    // normal path: windows and the dictionary are closed, the one-copy lock is let go, and the
    // exit code is 0 as after any other end of the run.
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, endRun);

    // A window a screen saver daemon hands over is drawn into whatever else runs: the daemon
    // decides how many of us it starts.
    if (const auto borrowed = borrowedWindow(arguments, environmentWindow)) {
        const quint64 host = borrowed->root ? HostWindow::rootWindow() : borrowed->id;
        if (!hostExists(host))
            return 1;
        runWindow({SaverPlacement::Borrowed, host}, clock);
        return 0;
    }

    SingleInstanceLock lock(QStringLiteral("LumoOneCopyMutex"));
    const bool canRun = lock.tryLock();
    switch (chooseRunMode(arguments, canRun)) {
    case RunMode::FullScreen:
        runWindow({SaverPlacement::FullScreen, 0}, clock);
        break;
    case RunMode::Preview:
        // Without a window id the preview runs full screen, as the saver's command line has it.
        if (const quint64 host = previewHost(arguments); host != 0 && !hostExists(host))
            return 1;
        runWindow({SaverPlacement::Preview, previewHost(arguments)}, clock);
        break;
    case RunMode::Configuration:
        StartConfiguration(clock);
        break;
    case RunMode::Nothing:
        break;
    }
    return 0;
}
