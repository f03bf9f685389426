#pragma once

#include "editor/ReportDocuments.h"
#include "store/EnglishTable.h"
#include "ui_InformationForm.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class ReportView;
class TProgressForm;
class TScreenSaverDataModule;

// "Information": shows the statistics page or the listing of the whole dictionary in an HTML
// view, for one showing: made, shown modally, freed. The documents are built here from the
// store, as ReportDocuments writes them; the view only shows them.
//
// Ctrl+F finds text in the page, Ctrl+S saves the document exactly as built, Ctrl+P prints it
// to a PDF file; the view's context menu offers the same. Escape closes the find bar, then the
// window.
class TInformationForm : public QDialog
{
    Q_OBJECT

public:
    using ViewFactory = std::function<ReportView*(QWidget* parent)>;

    // dataFile: the dictionary file as the saver's settings name it. makeView makes the HTML
    // view; without it the web engine module is loaded.
    TInformationForm(TScreenSaverDataModule& store, const QString& dataFile,
                     const ViewFactory& makeView = {}, QWidget* parent = nullptr);
    ~TInformationForm() override;

    void ShowStatistics();
    // Builds the listing under the progress window, then shows it.
    void ShowListing();
    // Called each time the progress window has been brought up to date, before the events
    // waiting meanwhile are handled.
    void setProgressObserver(const std::function<void(TProgressForm&)>& observer)
    {
        m_progressObserver = observer;
    }

    // The document as built, the one Ctrl+S saves.
    const QByteArray& document() const { return m_document; }
    QString statusText() const;
    ReportView& view() const { return *WebBrowser; }

    // Writes the document to path, replacing the file whole; throws std::runtime_error with the
    // reason when it cannot.
    void saveDocument(const QString& path) const;

    void WebBrowserStatusTextChange(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void createCommands();
    void SaveAsExecute();
    void PrintExecute();
    void FindExecute();
    void EscapeExecute();
    void findNext(bool backward);
    // Puts a document text into the view; open gives the device it is read from.
    void LoadHtml(const std::function<QIODevice*(const QString& query)>& open);
    // The statistics of the open table.
    ReportDocuments::Statistics statistics();
    // Builds the listing record by record; stops early when Stop is pressed.
    void buildListing(ReportDocuments::ListingDocument& listing);

    Ui::InformationForm ui;
    QLabel* StatusPanel = nullptr;
    ReportView* WebBrowser = nullptr;
    TScreenSaverDataModule& m_store;
    const QString m_dataFile;
    EnglishTable Table;
    QByteArray m_document;
    std::optional<ReportDocuments::ListingDocument> m_listing;
    std::function<void(TProgressForm&)> m_progressObserver;
};
