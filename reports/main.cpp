// lumo-reportview: the information window of the dictionary editor, in a process of its own
// (editor/ReportViewProcess.h says why). The editor writes the report to the standard input and
// keeps it open while the window shows; the program ends when the window closes or when the
// input ends, which it does when the editor has gone. A listing comes part by part while the
// editor builds it; should the input end before its last part, the window keeps what came and
// says so.

#include "maker/StandardOptions.h"
#include "platform/InterfaceLanguage.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportWindow.h"
#include "reports/WebReportView.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QWindow>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (const auto answered = Maker::answerStandardOption(
            argc, argv, "lumo-reportview",
            QT_TRANSLATE_NOOP("lumo-reportview",
                              "Usage: lumo-reportview [--transient-for WINDOW]\n"
                              "Shows a report of the Lumo Vocabulary dictionary editor, which the "
                              "editor writes to\n"
                              "the standard input, over the editor's window WINDOW (an X11 window "
                              "id). The editor\n"
                              "starts it; it is not meant to be started by hand.\n"),
            InterfaceLanguage::translateBeforeStart))
        return *answered;
    WId owner = 0;
    if (argc == 3 && std::strcmp(argv[1], ReportDocuments::TransientForOption) == 0)
        owner = WId(std::strtoull(argv[2], nullptr, 10));
    prepareWebReportViews();
    // The header read before the application starts, so that what is not a report is refused
    // even where there is no display to start on. The editor shows what the program writes
    // before it fails, in the interface language.
    std::optional<ReportDocuments::Report> report;
    {
        QFile input;
        if (!input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            std::fprintf(
                stdout, "%s\n",
                InterfaceLanguage::translateBeforeStart(
                    "lumo-reportview",
                    QT_TRANSLATE_NOOP("lumo-reportview", "The standard input cannot be read."))
                    .c_str());
            return 1;
        }
        try {
            report = ReportDocuments::Report::readStart(input);
        } catch (const ReportDocuments::UnreadableReport& error) {
            std::fprintf(stdout, "%s\n",
                         error.text(InterfaceLanguage::translateBeforeStart).c_str());
            return 1;
        }
    }

    QApplication app(argc, argv);
    InterfaceLanguage::install();
    // Moved: a copy left here would share the listing's text, which the window goes on adding to.
    ReportWindow window(std::move(*report), createWebReportView);
    report.reset();
    // The editor's modal dialog, though in another process: the window manager keeps it above
    // the editor, brings it forward with it and gives it the focus when the editor is clicked.
    std::unique_ptr<QWindow> ownerWindow(owner ? QWindow::fromWinId(owner) : nullptr);
    if (ownerWindow) {
        // Only a dialog's window names the window it belongs to.
        window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
        window.winId();
        window.windowHandle()->setTransientParent(ownerWindow.get());
        window.setWindowModality(Qt::WindowModal);
    }
    QObject::connect(&window, &ReportWindow::closing, [] {
        // Said at once: the engine takes a while to shut down, and the editor takes input again
        // from here on.
        std::fputs(ReportDocuments::WindowClosedLine, stdout);
        std::fflush(stdout);
    });
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    std::vector<char> buffer(1024 * 1024);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        const ssize_t read = ::read(STDIN_FILENO, buffer.data(), buffer.size());
        if (read < 0 && errno == EINTR)
            return;
        if (read > 0) {
            window.receive(QByteArrayView(buffer.data(), read));
            return;
        }
        // The editor has gone. Its dialog goes with it; a listing it had not finished stays,
        // with what came of it, as the user may still want what was built.
        if (window.isComplete()) {
            window.reject();
            return;
        }
        input.setEnabled(false);
        window.inputEnded();
    });
    window.show();
    return app.exec();
}
