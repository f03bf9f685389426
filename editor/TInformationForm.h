#pragma once

#include "reports/ReportDocuments.h"
#include "store/EnglishTable.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TProgressForm;
class TScreenSaverDataModule;

// "Information": builds the statistics page or the listing of the whole dictionary from the
// store, as ReportDocuments writes them, and shows the document in the information window
// (ReportWindow) until that closes. For one showing: made, shown, freed.
//
// The window runs in a process of its own (ReportViewProcess.h): the web engine it needs cannot
// be unloaded from a process once started, and the editor keeps running long after the window
// has gone.
class TInformationForm
{
public:
    // Shows a report and returns when its window has closed; throws std::runtime_error when it
    // cannot be shown.
    using ReportShower = std::function<void(const ReportDocuments::Report&)>;

    // dataFile: the dictionary file as the saver's settings name it. show shows the finished
    // document; without it the report process shows it.
    TInformationForm(TScreenSaverDataModule& store, const QString& dataFile,
                     const ReportShower& show = {});

    void ShowStatistics();
    // Builds the listing under the progress window, then shows it.
    void ShowListing();
    // Called each time the progress window has been brought up to date, before the events
    // waiting meanwhile are handled.
    void setProgressObserver(const std::function<void(TProgressForm&)>& observer)
    {
        m_progressObserver = observer;
    }

    // The document as built.
    const QByteArray& document() const { return m_document; }

private:
    void FormCreate();
    // The statistics of the open table.
    ReportDocuments::Statistics statistics();
    // Builds the listing record by record; stops early when Stop is pressed.
    void buildListing(ReportDocuments::ListingDocument& listing);

    TScreenSaverDataModule& m_store;
    const QString m_dataFile;
    const ReportShower m_show;
    EnglishTable Table;
    QByteArray m_document;
    std::function<void(TProgressForm&)> m_progressObserver;
};
