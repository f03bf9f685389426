#include "editor/WordListExchange.h"

#include "editor/TProgressForm.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tools/DictionaryImport.h"
#include "tools/KvtmlFormat.h"
#include "tools/SourceFormat.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace
{

// A message box taller than the screen hides its OK button: a long list of words left out is
// shown up to this many, with the number of the others.
constexpr qsizetype ShownSkippedWords = 20;

// The Stop button of the progress window was pressed.
struct ImportStopped {
};

QString shownPath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The tool's summary, with the list of words left out shortened for a message box.
QString shownSummary(ImportCounts counts)
{
    const qsizetype others = counts.skipped.size() - ShownSkippedWords;
    if (others > 0) {
        counts.skipped.resize(ShownSkippedWords);
        counts.skipped.append(
            QCoreApplication::translate("WordListExchange", "... and %1 more left out")
                .arg(others));
    }
    return importSummary(counts).trimmed();
}

// The ending of the first pattern of filter ("CSV (*.csv)" gives "csv"); empty for "*".
QString filterEnding(const QString& filter)
{
    static const QRegularExpression firstPattern(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const QRegularExpressionMatch match = firstPattern.match(filter);
    return match.hasMatch() ? match.captured(1) : QString();
}

// A language of a KVTML file as the question lists it: its name and locale, or its id when it has
// neither.
QString shownLanguage(const Kvtml::Language& language)
{
    QStringList parts;
    if (!language.name.isEmpty())
        parts.append(language.name);
    if (!language.locale.isEmpty())
        parts.append(u'(' + language.locale + u')');
    return parts.isEmpty() ? WordListExchange::tr("language %1").arg(language.id)
                           : parts.join(u' ');
}

} // namespace

// Shown in the interface language (tr() where the file dialogs open).
const QString WordListExchange::ImportFilters = QStringLiteral(QT_TRANSLATE_NOOP(
    "WordListExchange",
    "Word lists (*.tsv *.csv *.kvtml *.apkg *.anki2 *.anki21);;Tab-separated (*.tsv);;"
    "CSV (*.csv);;KVTML 2.0 (*.kvtml);;Anki (*.apkg *.anki2 *.anki21);;All files (*)"));
const QString WordListExchange::ExportFilters = QStringLiteral(QT_TRANSLATE_NOOP(
    "WordListExchange",
    "Word lists (*.tsv *.csv *.kvtml *.apkg);;Tab-separated (*.tsv);;CSV (*.csv);;"
    "KVTML 2.0 (*.kvtml);;Anki (*.apkg);;All files (*)"));

WordListExchange::WordListExchange(TScreenSaverDataModule& store, const AdminFormDialogs& dialogs,
                                   QWidget& window)
    : QObject(&window), m_store(store), m_dialogs(dialogs), m_window(window)
{
}

bool WordListExchange::importWords()
{
    const auto choice =
        m_dialogs.chooseOpenFile(&m_window, tr("Import"), tr(qPrintable(ImportFilters)));
    if (!choice)
        return false;
    const QString source = choice->path;

    // Made on the first report, which comes only for a file long enough to take a while; freed
    // on every path.
    std::unique_ptr<TProgressForm> progress;
    ImportOptions options;
    options.progress = [&](int percent) {
        if (!progress) {
            progress = std::make_unique<TProgressForm>();
            progress->setMaximum(100);
            progress->show();
        }
        progress->setPosition(percent);
        if (m_progressObserver)
            m_progressObserver(*progress);
        QCoreApplication::processEvents();
        // Thrown through the import, which rolls its one transaction back.
        if (progress->stopRequested())
            throw ImportStopped();
    };

    ImportCounts counts;
    try {
        // Asked before the dictionary is touched, so that no change waits on the user.
        const std::optional<QStringList> columns = chooseColumns(source);
        if (!columns)
            return false;
        options.columns = *columns;
        m_store.ChangeThroughPath([&](const QString& dictionary) {
            counts = importDictionary(dictionary, source, options);
        });
    } catch (const ImportStopped&) {
        progress.reset();
        m_dialogs.showInformation(
            &m_window, tr("Import"),
            tr("The import of %1 was stopped. Nothing was imported.").arg(shownPath(source)));
        return true;
    } catch (const VocabError& error) {
        progress.reset();
        m_dialogs.showError(&m_window, tr("Import"),
                            tr("Nothing was imported.\n%1").arg(error.text()));
        return true;
    } catch (const StoreError& error) {
        progress.reset();
        m_dialogs.showError(&m_window, tr("Import"),
                            tr("Nothing was imported.\n%1").arg(error.message()));
        return true;
    }
    progress.reset();
    m_dialogs.showInformation(&m_window, tr("Import"),
                              tr("%1 words were imported from %2.\n\n%3")
                                  .arg(counts.imported)
                                  .arg(shownPath(source), shownSummary(counts)));
    return true;
}

std::optional<QStringList> WordListExchange::chooseColumns(const QString& source)
{
    if (detectSourceFormat(source) != SourceFormat::Kvtml)
        return QStringList();
    // The tool's own choice, which the question proposes.
    const std::vector<Kvtml::Language> languages = Kvtml::languages(source);
    const Kvtml::Columns proposed = Kvtml::chooseColumns(languages, {}, source);
    if (proposed.told || languages.size() < 2)
        return QStringList();
    QStringList shown;
    AdminFormDialogs::LanguageChoice choice;
    for (int i = 0; i < int(languages.size()); ++i) {
        shown.append(shownLanguage(languages[size_t(i)]));
        if (languages[size_t(i)].id == proposed.english)
            choice.english = i;
        else if (languages[size_t(i)].id == proposed.bulgarian)
            choice.bulgarian = i;
    }
    const auto chosen = m_dialogs.chooseLanguages(&m_window, shownPath(source), shown, choice);
    if (!chosen)
        return std::nullopt;
    return QStringList{languages[size_t(chosen->english)].id,
                       languages[size_t(chosen->bulgarian)].id};
}

void WordListExchange::exportWords()
{
    const auto choice =
        m_dialogs.chooseSaveFile(&m_window, tr("Export"), tr(qPrintable(ExportFilters)));
    if (!choice)
        return;
    QString target = choice->path;
    if (QFileInfo(target).suffix().isEmpty()) {
        if (const QString ending = filterEnding(choice->filter); !ending.isEmpty())
            target += u'.' + ending;
    }
    try {
        const qint64 count = exportDictionary(m_store.filePath(), target);
        m_dialogs.showInformation(
            &m_window, tr("Export"),
            tr("%1 words were exported to %2.").arg(count).arg(shownPath(target)));
    } catch (const VocabError& error) {
        m_dialogs.showError(&m_window, tr("Export"),
                            tr("Nothing was exported.\n%1").arg(error.text()));
    }
}
