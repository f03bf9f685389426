#pragma once

#include "reports/ReportDocuments.h"

#include <QCoreApplication>
#include <QString>

// The information window runs in a program of its own, lumo-reportview (reports/main.cpp).
// It needs a web engine, and an engine once started stays in its process until that ends: run
// in the editor it would keep the editor a hundred megabytes larger for the rest of the day.
//
// The editor starts the program (no shell), writes the report to its standard input (never to a
// file others could read) and keeps that pipe open: the program ends when it reads the end of it,
// which also comes when the editor dies.

// The report program of the editor in programFolder: in the private library folder beside it
// (lib/lumo-vocabulary, where the package installs it and the build tree builds it).
QString reportViewProgram(const QString& programFolder = QCoreApplication::applicationDirPath());

// Shows report in program's window and returns when the window has closed; the program may
// still be ending then. Meanwhile the editor's windows take no input, as under a modal dialog,
// while its events go on. transientFor, when not 0, is the X11 window id of the editor's window
// over which the report's window stands as its modal dialog. Throws std::runtime_error saying
// why when the program is missing, cannot be started or ends in failure.
void showReport(const ReportDocuments::Report& report, const QString& program = reportViewProgram(),
                quint64 transientFor = 0);
