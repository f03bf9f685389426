#include "editor/TInformationForm.h"

#include "editor/ReportView.h"
#include "editor/TProgressForm.h"
#include "store/ScreenSaverDataModule.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <memory>
#include <stdexcept>

namespace
{

constexpr int StatisticsWidth = 600;
constexpr int ListingWidth = 700;
// How often the listing's building lets the progress window and Stop have their turn. Handling
// the window's events after every record, as a small dictionary could afford, would take longer
// than the building itself on a large one.
constexpr qint64 EventIntervalMs = 25;

// The statistics page has no parts to ask for.
QIODevice* openBuffer(const QByteArray& document, const QString& query)
{
    if (!query.isEmpty())
        return nullptr;
    auto* buffer = new QBuffer;
    buffer->setData(document);
    buffer->open(QIODevice::ReadOnly);
    return buffer;
}

void centreOnScreen(QWidget& window)
{
    window.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window.size(),
                                           QGuiApplication::primaryScreen()->availableGeometry()));
}

} // namespace

TInformationForm::TInformationForm(TScreenSaverDataModule& store, const QString& dataFile,
                                   const ViewFactory& makeView, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_store(store), m_dataFile(dataFile)
{
    ui.setupUi(this);
    WebBrowser = makeView ? makeView(this) : loadReportView(this);
    ui.ClientLayout->insertWidget(0, WebBrowser->widget(), 1);
    WebBrowser->setStatusTextHandler(
        [this](const QString& text) { WebBrowserStatusTextChange(text); });
    StatusPanel = new QLabel(ui.StatusBar);
    StatusPanel->setMinimumWidth(50);
    ui.StatusBar->addWidget(StatusPanel, 1);
    ui.FindBar->hide();
    ui.FindEdit->installEventFilter(this);
    createCommands();
    resize(StatisticsWidth, 520);
    centreOnScreen(*this);
    FormCreate();
}

TInformationForm::~TInformationForm() = default;

void TInformationForm::FormCreate()
{
    Table.open(m_store.connectionName());
}

void TInformationForm::createCommands()
{
    auto* find = new QAction(tr("Find..."), this);
    find->setShortcut(QKeySequence::Find);
    connect(find, &QAction::triggered, this, &TInformationForm::FindExecute);
    auto* save = new QAction(tr("Save As..."), this);
    save->setShortcut(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &TInformationForm::SaveAsExecute);
    auto* print = new QAction(tr("Print to PDF..."), this);
    print->setShortcut(QKeySequence::Print);
    connect(print, &QAction::triggered, this, &TInformationForm::PrintExecute);
    const QList<QAction*> commands = {find, save, print};
    addActions(commands);
    WebBrowser->setContextActions(commands);
    // Escape closes the find bar, else the window. The view takes the key before the window
    // would see it, so it is a shortcut.
    auto* escape = new QAction(this);
    escape->setShortcut(Qt::Key_Escape);
    connect(escape, &QAction::triggered, this, &TInformationForm::EscapeExecute);
    addAction(escape);

    connect(ui.FindEdit, &QLineEdit::textChanged, this, [this] { findNext(false); });
}

QString TInformationForm::statusText() const
{
    return StatusPanel->text();
}

void TInformationForm::WebBrowserStatusTextChange(const QString& text)
{
    StatusPanel->setText(text);
}

ReportDocuments::Statistics TInformationForm::statistics()
{
    ReportDocuments::Statistics statistics;
    m_store.GetLevelCounts(statistics.levelCounts, ReportDocuments::LevelCount - 1);
    statistics.total = Table.rowCount();
    statistics.dataFile = m_dataFile;
    statistics.lastFilledWord = m_store.GetLastFilledWord();
    return statistics;
}

void TInformationForm::ShowStatistics()
{
    m_document = ReportDocuments::statisticsDocument(statistics());
    LoadHtml([document = m_document](const QString& query) { return openBuffer(document, query); });
    exec();
}

void TInformationForm::ShowListing()
{
    resize(ListingWidth, height());
    centreOnScreen(*this);
    ReportDocuments::ListingDocument listing;
    buildListing(listing);
    m_document = listing.text();
    m_listing = std::move(listing);
    // A listing too long for the engine to take at once is shown in pages, each read when its
    // link is followed; Ctrl+S still saves the document whole.
    LoadHtml([this](const QString& query) -> QIODevice* {
        using ReportDocuments::BlockedListing;
        const int page = BlockedListing::pageOfQuery(query, BlockedListing::pageCount(*m_listing));
        return page < 0 ? nullptr : new BlockedListing(*m_listing, page);
    });
    exec();
}

void TInformationForm::buildListing(ReportDocuments::ListingDocument& listing)
{
    // Freed on every path, also when reading the table fails.
    const auto progress = std::make_unique<TProgressForm>();
    progress->setMaximum(m_store.GetMaxId());
    progress->show();
    QCoreApplication::processEvents();

    QElapsedTimer sinceEvents;
    sinceEvents.start();
    ReportDocuments::appendRecords(Table, listing, [&](int records) {
        if (sinceEvents.elapsed() < EventIntervalMs)
            return true;
        progress->setPosition(records);
        if (m_progressObserver)
            m_progressObserver(*progress);
        QCoreApplication::processEvents();
        sinceEvents.restart();
        return !progress->stopRequested();
    });
    listing.finish();
}

void TInformationForm::LoadHtml(const std::function<QIODevice*(const QString&)>& open)
{
    WebBrowser->setDocument(open);
}

void TInformationForm::saveDocument(const QString& path) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_document) != m_document.size() ||
        !file.commit())
        throw std::runtime_error(
            tr("Cannot save %1: %2").arg(path, file.errorString()).toStdString());
}

void TInformationForm::SaveAsExecute()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Save As"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            QStringLiteral("/Report.html"),
        tr("HTML documents (*.html *.htm)"));
    if (path.isEmpty())
        return;
    try {
        saveDocument(path);
    } catch (const std::exception& error) {
        QMessageBox::critical(this, tr("Error"), QString::fromStdString(error.what()));
    }
}

void TInformationForm::PrintExecute()
{
    const QString path = QFileDialog::getSaveFileName(
        this, tr("Print to PDF"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            QStringLiteral("/Report.pdf"),
        tr("PDF documents (*.pdf)"));
    if (path.isEmpty())
        return;
    ui.StatusBar->showMessage(tr("Printing to %1...").arg(path));
    WebBrowser->printToPdf(path, [this, path](bool ok) {
        ui.StatusBar->clearMessage();
        if (!ok)
            QMessageBox::critical(this, tr("Error"), tr("Cannot print to %1.").arg(path));
    });
}

void TInformationForm::FindExecute()
{
    ui.FindBar->show();
    ui.FindEdit->setFocus();
    ui.FindEdit->selectAll();
}

void TInformationForm::EscapeExecute()
{
    if (!ui.FindBar->isVisible()) {
        close();
        return;
    }
    ui.FindEdit->clear();
    ui.FindBar->hide();
    WebBrowser->widget()->setFocus();
}

void TInformationForm::findNext(bool backward)
{
    const QString text = ui.FindEdit->text();
    WebBrowser->findText(text, backward, [this, text](bool found) {
        ui.FindResultLabel->setText(found || text.isEmpty() ? QString() : tr("Not found"));
    });
}

bool TInformationForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.FindEdit && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            findNext(key->modifiers() & Qt::ShiftModifier);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
