#pragma once

class QWidget;
class ReportView;

// The web engine's view of the reports, in the report program only (reports/main.cpp).

// Sets up what the engine needs before the application object exists and the engine starts.
void prepareWebReportViews();
// A view that belongs to parent.
ReportView* createWebReportView(QWidget* parent);
