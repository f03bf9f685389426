#pragma once

#include "reports/ReportDocuments.h"
#include "store/EnglishTable.h"

#include <QString>
#include <functional>

class ReportOutlet;
class TProgressForm;
class TScreenSaverDataModule;

// "Information": builds the statistics page or the listing of the whole dictionary from the
// store, as ReportDocuments writes them, and shows the document in the information window
// (ReportWindow) until that closes. For one showing: made, shown, freed.
//
// The window runs in a process of its own (ReportViewProcess.h): the web engine it needs cannot
// be unloaded from a process once started, and the editor keeps running long after the window
// has gone. The listing goes to it part by part while it is built: its first page shows while
// the rest is still being built, and the editor never holds the whole document, which for a
// large dictionary runs to hundreds of megabytes.
class TInformationForm
{
public:
    // dataFile: the dictionary file as the saver's settings name it. outlet shows the reports
    // (ReportViewProcess for one showing).
    TInformationForm(TScreenSaverDataModule& store, const QString& dataFile, ReportOutlet& outlet);

    // Each returns when the report's window has closed; throws std::runtime_error when it cannot
    // be shown, and the store's errors.
    void ShowStatistics();
    // Starts the window, then builds the listing under the progress window, handing it over
    // part by part; Stop ends it where it stands, with its closing lines.
    void ShowListing();
    // Called each time the progress window has been brought up to date, before the events
    // waiting meanwhile are handled.
    void setProgressObserver(const std::function<void(TProgressForm&)>& observer)
    {
        m_progressObserver = observer;
    }

private:
    void FormCreate();
    // The statistics of the open table.
    ReportDocuments::Statistics statistics();
    enum class Ending { Complete, Stopped, WindowClosed };
    // Builds the listing record by record, sending it on; stops early when Stop is pressed or
    // the window has closed.
    Ending buildListing(ReportDocuments::ListingDocument& listing,
                        ReportDocuments::ListingSender& sender);

    TScreenSaverDataModule& m_store;
    const QString m_dataFile;
    ReportOutlet& m_outlet;
    EnglishTable Table;
    std::function<void(TProgressForm&)> m_progressObserver;
};
