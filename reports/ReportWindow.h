#pragma once

#include "reports/ReportDocuments.h"
#include "ui_InformationForm.h"

#include <QDialog>
#include <functional>

class QLabel;
class ReportView;

// The information window: a report in an HTML view, 600 x 520 (700 wide for the listing),
// centred, with the close box only and a status bar that shows the address of the link under
// the mouse. It runs in the report process (reports/main.cpp), so that the web engine never
// loads into the editor.
//
// Ctrl+F finds text in the page, Ctrl+S saves the document exactly as built, Ctrl+P prints it
// to a PDF file; the view's context menu offers the same. Escape closes the find bar, then the
// window.
class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    using ViewFactory = std::function<ReportView*(QWidget* parent)>;

    // makeView makes the HTML view the window shows the report in.
    ReportWindow(const ReportDocuments::Report& report, const ViewFactory& makeView,
                 QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The document as built, the one Ctrl+S saves.
    const QByteArray& document() const { return m_report.text(); }
    QString statusText() const;
    ReportView& view() const { return *WebBrowser; }

    // Writes the document to path, replacing the file whole; throws std::runtime_error with the
    // reason when it cannot.
    void saveDocument(const QString& path) const;

    void WebBrowserStatusTextChange(const QString& text);

    void done(int result) override;

Q_SIGNALS:
    // The window is about to close: it is still on the screen.
    void closing();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createCommands();
    // The file a command writes to, asked in the save dialog starting at fileName in the user's
    // documents; empty when the user cancelled.
    QString askFileName(const QString& title, const QString& fileName, const QString& filter);
    void SaveAsExecute();
    void PrintExecute();
    void FindExecute();
    void EscapeExecute();
    void findNext(bool backward);

    Ui::InformationForm ui;
    QLabel* StatusPanel = nullptr;
    ReportView* WebBrowser = nullptr;
    const ReportDocuments::Report m_report;
};
