/*
 * Shows one report, either the statistics page or a listing that may still be arriving, in a
 * dialog built around a view made by the given factory, with a status bar, a find bar, and Save As
 * and Print commands. The view pulls the document through openDocument(), which notes the page it
 * is waiting for and how many pages it was shown. As bytes reach receive(), they are added to
 * m_report, and the view is reloaded once that page is whole or the page count changes. endEarly()
 * freezes the listing state for good, and saving is refused until the report is complete.
 */
#include "reports/ReportWindow.h"

#include "reports/ReportView.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <stdexcept>
#include <utility>

namespace
{

// Starting sizes in pixels; the listing gets a wider window than the statistics page.
constexpr int StatisticsWidth = 600;
constexpr int ListingWidth = 700;
constexpr int Height = 520;

// Centres the window's current size within the primary screen's available area, so it must be
// called after resize().
void centreOnScreen(QWidget& window)
{
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           QGuiApplication::primaryScreen()->availableGeometry()));
}

} // namespace

// Either message explains why saving is refused; which one depends on whether the listing can
// still complete.
QString ReportWindow::notCompleteText() const
{
    return m_endedEarly ? tr("The listing cannot be saved: it ended before it was complete.")
                        : tr("The listing is still being built. It can be saved once it is "
                             "complete.");
}

ReportWindow::ReportWindow(ReportDocuments::Report report, const ViewFactory& makeView,
                           QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_report(std::move(report))
{
    // The view goes first in ClientLayout with stretch 1, so it takes the space the find bar
    // leaves.
    ui.setupUi(this);
    WebBrowser = makeView(this);
    ui.ClientLayout->insertWidget(0, WebBrowser->widget(), 1);
    WebBrowser->setStatusTextHandler(
        [this](const QString& text) { WebBrowserStatusTextChange(text); });
    StatusPanel = new QLabel(ui.StatusBar);
    StatusPanel->setMinimumWidth(50);
    ui.StatusBar->addWidget(StatusPanel, 1);
    ListingPanel = new QLabel(ui.StatusBar);
    ui.StatusBar->addPermanentWidget(ListingPanel);
    // Must follow the creation of ListingPanel, which it writes to.
    showListingState();
    ui.FindBar->hide();
    ui.FindEdit->installEventFilter(this);
    createCommands();
    resize(m_report.isListing() ? ListingWidth : StatisticsWidth, Height);
    centreOnScreen(*this);
    // A listing too long for the engine to take at once is shown in pages, each read when its
    // link is followed; Ctrl+S still saves the document whole.
    WebBrowser->setDocument([this](const QString& query) { return openDocument(query); });
}

// Called by the view on every load, including each reloadDocument() that receive() triggers.
QIODevice* ReportWindow::openDocument(const QString& query)
{
    // Reset first so that loading a whole part clears an earlier wait; a query that is not yet
    // whole is remembered so receive() can reload it later.
    m_waitingFor.reset();
    if (!m_report.isWhole(query))
        m_waitingFor = query;
    // Remembered so receive() can tell when a finished listing has a different number of pages
    // than the bar being shown, e.g. 3 pages expected but 2 once stopped.
    m_shownPages = m_report.pageCount();
    return m_report.open(query);
}

void ReportWindow::receive(QByteArrayView bytes)
{
    // Once the listing has ended early or is complete, any further bytes are ignored.
    if (m_endedEarly || m_report.isComplete())
        return;
    try {
        m_report.receive(bytes);
    } catch (const ReportDocuments::UnreadableReport& error) {
        // The text is in the language installed when the error was thrown.
        endEarly(QString::fromStdString(error.what()));
        return;
    }
    // The page the view waits for is whole, or the bar of the page it shows counts other pages
    // now that the listing is finished (stopped early, or longer than expected).
    // Asked once: the view loads again later, and the parts coming meanwhile must not start it
    // over.
    if ((m_waitingFor && m_report.isWhole(*m_waitingFor)) ||
        (m_report.isComplete() && m_report.pageCount() != m_shownPages)) {
        m_waitingFor.reset();
        m_shownPages = m_report.pageCount();
        WebBrowser->reloadDocument();
    }
    showListingState();
}

void ReportWindow::inputEnded()
{
    // Nothing to report if the listing already finished or an error already ended it.
    if (m_endedEarly || m_report.isComplete())
        return;
    // The pipe closed before the last part arrived, e.g. the text says "after 350 words" if 350
    // records had been received.
    endEarly(tr("The listing ended early, after %1 words: the editor stopped sending it.")
                 .arg(m_report.recordCount()));
}

void ReportWindow::endEarly(const QString& message)
{
    // Set before the panel text so showListingState() never overwrites the error message
    // afterwards.
    m_endedEarly = true;
    ListingPanel->setText(message);
    tell(tr("Error"), message);
}

QString ReportWindow::listingState() const
{
    return ListingPanel->text();
}

void ReportWindow::showListingState()
{
    // Keeps the message endEarly() left in the panel.
    if (m_endedEarly)
        return;
    if (!m_report.isComplete())
        ListingPanel->setText(
            tr("Building the listing: %1 words so far...").arg(m_report.recordCount()));
    else if (m_report.wasStopped())
        ListingPanel->setText(
            tr("The listing was stopped after %1 words.").arg(m_report.recordCount()));
    else
        ListingPanel->clear();
}

void ReportWindow::tell(const QString& title, const QString& text)
{
    // Opened without blocking and deleted when closed, so receive() and the view keep running
    // while the warning is up.
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

ReportWindow::~ReportWindow() = default;

void ReportWindow::done(int result)
{
    // Told while the window is still up: whoever waits for it to go then knows before the user
    // sees it gone.
    Q_EMIT closing();
    QDialog::done(result);
}

void ReportWindow::createCommands()
{
    auto* find = new QAction(tr("Find..."), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &ReportWindow::FindExecute);
    auto* save = new QAction(tr("Save As..."), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &ReportWindow::SaveAsExecute);
    auto* print = new QAction(tr("Print to PDF..."), this);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &ReportWindow::PrintExecute);
    const QList<QAction*> commands = {find, save, print};
    addActions(commands);
    WebBrowser->setContextActions(commands);
    // Escape closes the find bar, else the window. The view takes the key before the window
    // would see it, so it is a shortcut.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &ReportWindow::EscapeExecute);
    addAction(escape);

    // Searches forward as the user types; an empty text clears the marks.
    connect(ui.FindEdit, &QLineEdit::textChanged, this, [this] { findNext(false); });
}

QString ReportWindow::statusText() const
{
    return StatusPanel->text();
}

void ReportWindow::WebBrowserStatusTextChange(const QString& text)
{
    StatusPanel->setText(text);
}

void ReportWindow::saveDocument(const QString& path) const
{
    if (!m_report.isComplete())
        throw std::runtime_error(notCompleteText().toStdString());
    QSaveFile file(path);
    // A short write counts as a failure; if commit() is not reached, QSaveFile discards its
    // temporary file, so any file already at path is left as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(document()) != document().size() ||
        !file.commit())
        throw std::runtime_error(
            tr("Cannot save %1: %2").arg(path, file.errorString()).toStdString());
}

QString ReportWindow::askFileName(const QString& title, const QString& fileName,
                                  const QString& filter)
{
    // Suggests the file name in the user's documents folder; the result is empty when the dialog
    // is cancelled.
    return QFileDialog::getSaveFileName(
        this, title,
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + fileName,
        filter);
}

void ReportWindow::SaveAsExecute()
{
    // Half a listing saved would pass for the whole dictionary.
    if (!m_report.isComplete()) {
        tell(tr("Listing not complete"), notCompleteText());
        return;
    }
    const QString path = askFileName(tr("Save As"), QStringLiteral("Report.html"),
                                     tr("HTML documents (*.html *.htm)"));
    if (path.isEmpty())
        return;
    try {
        saveDocument(path);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, tr("Error"), QString::fromStdString(error.what()));
    }
}

void ReportWindow::PrintExecute()
{
    const QString path =
        askFileName(tr("Print to PDF"), QStringLiteral("Report.pdf"), tr("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    // Stays up until the view's callback clears it, whether printing succeeded or not.
    ui.StatusBar->showMessage(tr("Printing to %1...").arg(path));
    WebBrowser->printToPdf(path, [this, path](bool ok) {
        ui.StatusBar->clearMessage();
        if (!ok)
            QMessageBox::critical(this, tr("Error"), tr("Cannot print to %1.").arg(path));
    });
}

void ReportWindow::FindExecute()
{
    ui.FindBar->show();
    ui.FindEdit->setFocus();
    ui.FindEdit->selectAll();
}

void ReportWindow::EscapeExecute()
{
    // With the find bar hidden, Escape closes the window, which goes through done() and emits
    // closing().
    if (!ui.FindBar->isVisible()) {
        close();
        return;
    }
    ui.FindEdit->clear();
    ui.FindBar->hide();
    // Returns keyboard focus to the view so keys act on the document again.
    WebBrowser->widget()->setFocus();
}

void ReportWindow::findNext(bool backward)
{
    const QString text = ui.FindEdit->text();
    WebBrowser->findText(text, backward, [this, text](bool found) {
        // "Not found" appears only for a non-empty text; clearing the field also clears the label.
        ui.FindResultLabel->setText(found || text.isEmpty() ? QString() : tr("Not found"));
    });
}

// Return or Enter in the find field searches again, backward when Shift is held.
bool ReportWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.FindEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            findNext(key->modifiers() & Qt::ShiftModifier);
            // Consumed here, so the key reaches neither the line edit nor the dialog.
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
