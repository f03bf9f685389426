#include "editor/TInformationForm.h"

#include "editor/ReportViewProcess.h"
#include "editor/TProgressForm.h"
#include "reports/ReportListing.h"
#include "store/ScreenSaverDataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <memory>

namespace
{

// How often the listing's building lets the progress window and Stop have their turn. Handling
// the window's events after every record, as a small dictionary could afford, would take longer
// than the building itself on a large one.
constexpr qint64 EventIntervalMs = 25;
// The size of the parts the listing is handed over in: small beside the whole, large enough that
// a part's header and write cost nothing beside its text.
constexpr qsizetype PartBytes = 1024 * 1024;

} // namespace

TInformationForm::TInformationForm(TScreenSaverDataModule& store, const QString& dataFile,
                                   ReportOutlet& outlet)
    : m_store(store), m_dataFile(dataFile), m_outlet(outlet)
{
    FormCreate();
}

void TInformationForm::FormCreate()
{
    Table.open(m_store.connectionName());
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
    const ReportDocuments::Report report(ReportDocuments::statisticsDocument(statistics()));
    report.writeTo(m_outlet.open());
    m_outlet.waitUntilClosed();
}

void TInformationForm::ShowListing()
{
    ReportDocuments::ListingDocument listing;
    listing.setExpectedRecords(Table.rowCount());
    ReportDocuments::ListingSender sender(m_outlet.open(), listing);
    const Ending ending = buildListing(listing, sender);
    // Stopped, the listing still ends with its closing lines, and the window shows the words so
    // far and says that it was stopped: the user asked to end the wait, not to lose what was
    // built, which the window can still save. A window closed meanwhile wants nothing more.
    if (ending != Ending::WindowClosed) {
        sender.finish(listing, ending == Ending::Stopped);
        m_outlet.pass();
    }
    m_outlet.waitUntilClosed();
}

TInformationForm::Ending TInformationForm::buildListing(ReportDocuments::ListingDocument& listing,
                                                        ReportDocuments::ListingSender& sender)
{
    // Freed on every path, also when reading the table fails.
    const auto progress = std::make_unique<TProgressForm>();
    progress->setMaximum(m_store.GetMaxId());
    // Above the report's window, which comes up meanwhile over the middle of the screen where
    // the progress window stands: Stop must stay within reach.
    progress->setWindowFlag(Qt::WindowStaysOnTopHint);
    progress->show();
    QCoreApplication::processEvents();

    Ending ending = Ending::Complete;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    ReportDocuments::appendRecords(Table, listing, [&](int records) {
        if (listing.text().size() >= PartBytes) {
            sender.send(listing);
            if (!m_outlet.pass()) {
                ending = Ending::WindowClosed;
                return false;
            }
        }
        if (sinceEvents.elapsed() < EventIntervalMs)
            return true;
        progress->setPosition(records);
        if (m_progressObserver)
            m_progressObserver(*progress);
        QCoreApplication::processEvents();
        sinceEvents.restart();
        if (progress->stopRequested())
            ending = Ending::Stopped;
        return ending == Ending::Complete;
    });
    return ending;
}
