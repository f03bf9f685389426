#pragma once

#include "editor/AdminFormDialogs.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class TProgressForm;
class TScreenSaverDataModule;
class QWidget;

// File: Import... and File: Export... of the main window. A word list in one of the exchange
// formats (tab-separated, CSV, KVTML 2.0, an Anki deck or collection) goes into the dictionary,
// or the dictionary into one, through the dictionary tool's own import and export, so that both
// programs read and write the same files the same way. The window decides when the commands may
// run; this unit asks for the file, does the work and says how it went.
class WordListExchange : public QObject
{
    Q_OBJECT

public:
    // The file dialogs' filters, as QFileDialog takes them. Export offers only what it writes:
    // an Anki collection is read, never written.
    static const QString ImportFilters;
    static const QString ExportFilters;

    WordListExchange(TScreenSaverDataModule& store, const AdminFormDialogs& dialogs,
                     QWidget& window);

    // Asks for a word list and adds its words after the dictionary's last, all or none, as the
    // tool's import does; of a KVTML file whose English and Bulgarian languages cannot be told
    // by their locales or names, asks which languages to take. A long file shows the progress
    // window, whose Stop ends the import with nothing imported. Then says how many words came in
    // and which were left out, or why nothing was imported. False when the user cancelled the
    // file or the languages, with nothing imported; true once the import was tried, and the
    // cursor has read the table afresh.
    bool importWords();
    // Asks for a file and writes every word into it, in the format its ending names; a name
    // without one gets the ending of the filter it was given under.
    void exportWords();

    // Told the progress window each time an import moves it on, while it is shown.
    void setProgressObserver(const std::function<void(TProgressForm&)>& observer)
    {
        m_progressObserver = observer;
    }

private:
    // The two languages of the word list source to take, as the import's columns: asked of the
    // user for a KVTML file that does not tell them, else none (the import tells them itself);
    // nothing when the user cancelled. Throws VocabError when source cannot be read.
    std::optional<QStringList> chooseColumns(const QString& source);

    TScreenSaverDataModule& m_store;
    AdminFormDialogs m_dialogs;
    QWidget& m_window;
    std::function<void(TProgressForm&)> m_progressObserver;
};
