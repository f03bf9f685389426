#pragma once

#include "reports/ReportDocuments.h"
#include "ui_InformationForm.h"

#include <QDialog>
#include <functional>
#include <optional>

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
//
// A listing comes while the editor builds it (receive()): its first page shows as soon as it is
// there, a page still being built says so until it is whole, and the status bar counts the
// words so far. Ctrl+S saves only the complete document; before that it says so.
class ReportWindow : public QDialog
{
    Q_OBJECT

public:
    using ViewFactory = std::function<ReportView*(QWidget* parent)>;

    // makeView makes the HTML view the window shows the report in. A listing that is not
    // complete yet comes on through receive().
    ReportWindow(ReportDocuments::Report report, const ViewFactory& makeView,
                 QWidget* parent = nullptr);
    ~ReportWindow() override;

    // The document as built, the one Ctrl+S saves; of a listing still coming, what has come.
    const QByteArray& document() const { return m_report.text(); }
    bool isComplete() const { return m_report.isComplete(); }
    QString statusText() const;
    // What the status bar says of the listing: the words so far while it comes, that it was
    // stopped or ended early; empty once it is complete.
    QString listingState() const;
    ReportView& view() const { return *WebBrowser; }

    // The next bytes of a listing still coming, as they arrive. What is not part of a listing
    // ends it there, with a message.
    void receive(QByteArrayView bytes);
    // The report's input has ended: before the listing was complete, the window keeps what has
    // come and says so.
    void inputEnded();

    // Writes the document to path, replacing the file whole; throws std::runtime_error with the
    // reason when it cannot, also while the listing is not complete.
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
    // The view's document for the query of its address, noting a page still being built.
    QIODevice* openDocument(const QString& query);
    void showListingState();
    // Why Ctrl+S does not save a listing that is not complete.
    QString notCompleteText() const;
    // The listing came no further: says so in the status bar and in a message.
    void endEarly(const QString& message);
    // A message that does not hold up the window's input, which still comes meanwhile.
    void tell(const QString& title, const QString& text);

    Ui::InformationForm ui;
    QLabel* StatusPanel = nullptr;
    QLabel* ListingPanel = nullptr;
    ReportView* WebBrowser = nullptr;
    ReportDocuments::Report m_report;
    // The query of a page the view shows as still being built, to be loaded again once whole.
    std::optional<QString> m_waitingFor;
    // The page count of the bar of the page the view shows.
    int m_shownPages = 0;
    // Set when the listing came no further than it is; nothing is taken from then on.
    bool m_endedEarly = false;
};
