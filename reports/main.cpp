// lumo-reportview: the information window of the dictionary editor, in a process of its own
// (editor/ReportViewProcess.h says why). The editor writes the report to the standard input and
// keeps it open while the window shows; the program ends when the window closes or when the
// input ends, which it does when the editor has gone.

#include "maker/StandardOptions.h"
#include "reports/ReportDocuments.h"
#include "reports/ReportWindow.h"
#include "reports/WebReportView.h"

#include <QApplication>
#include <QFile>
#include <QSocketNotifier>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (const auto answered = Maker::answerStandardOption(
            argc, argv, "lumo-reportview",
            "Usage: lumo-reportview\n"
            "Shows a report of the Lumo Vocabulary dictionary editor, which the editor writes to\n"
            "the standard input. The editor starts it; it is not meant to be started by hand.\n"))
        return *answered;
    prepareWebReportViews();
    // Read before the application starts, so that what is not a report is refused even where
    // there is no display to start on.
    std::optional<ReportDocuments::Report> report;
    try {
        QFile input;
        if (!input.open(STDIN_FILENO, QIODevice::ReadOnly | QIODevice::Unbuffered))
            throw std::runtime_error("The standard input cannot be read.");
        report = ReportDocuments::Report::readFrom(input);
    } catch (const std::exception& error) {
        // The editor shows what the program writes before it fails.
        std::fprintf(stdout, "%s\n", error.what());
        return 1;
    }

    QApplication app(argc, argv);
    ReportWindow window(*report, createWebReportView);
    QObject::connect(&window, &QDialog::finished, &app, &QCoreApplication::quit);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        if (::read(STDIN_FILENO, &byte, 1) <= 0)
            window.reject();
    });
    window.show();
    return app.exec();
}
