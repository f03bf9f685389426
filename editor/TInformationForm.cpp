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

} // namespace

TInformationForm::TInformationForm(TScreenSaverDataModule& store, const QString& dataFile,
                                   const ReportShower& show)
    : m_store(store), m_dataFile(dataFile),
      m_show(show ? show : [](const ReportDocuments::Report& report) { showReport(report); })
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
    m_document = ReportDocuments::statisticsDocument(statistics());
    m_show(ReportDocuments::Report(m_document));
}

void TInformationForm::ShowListing()
{
    ReportDocuments::ListingDocument listing;
    buildListing(listing);
    m_document = listing.text();
    m_show(ReportDocuments::Report(listing));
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
