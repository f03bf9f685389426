#pragma once

#include "reports/ReportDocuments.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

class QIODevice;
class QProcess;

// The information window runs in a program of its own, lumo-reportview (reports/main.cpp).
// It needs a web engine, and an engine once started stays in its process until that ends: run
// in the editor it would keep the editor a hundred megabytes larger for the rest of the day.
//
// The editor starts the program (no shell), writes the report to its standard input (never to a
// file others could read) and keeps that pipe open: the program ends when it reads the end of it,
// which also comes when the editor dies. A listing goes part by part while it is built, so that
// its first page shows at once and the editor never holds the whole document.

// The report program of the editor in programFolder: in the private library folder beside it
// (lib/lumo-vocabulary, where the package installs it and the build tree builds it).
QString reportViewProgram(const QString& programFolder = QCoreApplication::applicationDirPath());

// Where the editor's reports go: the report program's window (ReportViewProcess), or what a
// test puts in its place.
class ReportOutlet
{
public:
    virtual ~ReportOutlet() = default;

    // Opens the way to the window, which shows what is written to the device as it comes.
    // Throws std::runtime_error saying why when it cannot.
    virtual QIODevice& open() = 0;
    // Lets what was written go on, holding the caller back while more than a few megabytes
    // wait, so that the editor never keeps much of a document. False once the window has
    // closed or its program has ended: nothing more is wanted.
    virtual bool pass() = 0;
    // Returns when the window has closed, its program perhaps still ending. Meanwhile the
    // editor's windows take no input, as under a modal dialog, while its events go on. Throws
    // std::runtime_error saying why when the program ended in failure.
    virtual void waitUntilClosed() = 0;
};

// The report program, started for one report. transientFor, when not 0, is the X11 window id of
// the editor's window over which the report's window stands as its modal dialog.
class ReportViewProcess : public ReportOutlet
{
public:
    explicit ReportViewProcess(const QString& program = reportViewProgram(),
                               quint64 transientFor = 0);
    ~ReportViewProcess() override;
    ReportViewProcess(const ReportViewProcess&) = delete;
    ReportViewProcess& operator=(const ReportViewProcess&) = delete;

    QIODevice& open() override;
    bool pass() override;
    void waitUntilClosed() override;

private:
    void failIfEnded();

    const QString m_program;
    const quint64 m_transientFor;
    std::unique_ptr<QProcess> m_process;
    // What the program said on its standard output.
    QByteArray m_said;
    bool m_windowClosed = false;
};

// Shows report in program's window and returns when the window has closed (ReportOutlet).
void showReport(const ReportDocuments::Report& report, const QString& program = reportViewProgram(),
                quint64 transientFor = 0);
