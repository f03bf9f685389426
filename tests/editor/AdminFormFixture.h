#pragma once

#include "editor/TAdminForm.h"

#include "editor/ClipboardLookUp.h"
#include "editor/NoteScheduler.h"
#include "editor/TAppRegInfo.h"
#include "editor/TDBNavigator.h"
#include "editor/TMessageForm.h"
#include "editor/TrayIcon.h"
#include "paint/TRegInfo.h"
#include "platform/TickClock.h"
#include "speech/SpeechError.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMutex>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

template <typename T> T* control(QWidget& form, const char* name)
{
    T* found = form.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::runtime_error(std::string("no control ") + name);
    return found;
}

// What the window asked the user, and what the test answers.
struct Question {
    QString title;
    QString text;
    AdminFormDialogs::DefaultButton defaultButton;
    bool noModalDialogWhileAsked;
};

struct DialogLog {
    std::vector<Question> questions;
    std::vector<QString> errors;
    std::vector<QString> informations;
    bool answer = false;
    // Runs while a question is open, as whatever happens in the background meanwhile.
    std::function<void()> whileAsked;
    // The answer of the file dialogs (nothing: cancelled), the filters each one offered, and
    // what runs while one is open.
    std::optional<AdminFormDialogs::FileChoice> file;
    std::vector<QString> fileFilters;
    std::function<void()> whileChoosingFile;
    // Each question of which languages of a word list to take, and the answer (nothing:
    // cancelled).
    struct LanguageQuestion {
        QString file;
        QStringList languages;
        AdminFormDialogs::LanguageChoice proposed;
    };
    std::vector<LanguageQuestion> languageQuestions;
    std::optional<AdminFormDialogs::LanguageChoice> languages;
};

// The note library as the window sees it: counts the questions, answers as told, and keeps what
// each note was handed, copied while the call runs.
struct NoteLog {
    struct Note {
        QString english;
        QString bulgarian;
        QString transcription;
        std::int32_t level;
        NotepopSettings settings;
    };
    int questions = 0;
    bool answer = true;
    std::vector<Note> notes;

    NoteLibrary library()
    {
        return {.canShow =
                    [this] {
                        ++questions;
                        return answer;
                    },
                .showLearnForm =
                    [this](const NotepopSettings* settings, const char16_t* english,
                           const char16_t* bulgarian, const char16_t* transcription,
                           std::int32_t level) {
                        notes.push_back({QString::fromUtf16(english), QString::fromUtf16(bulgarian),
                                         QString::fromUtf16(transcription), level, *settings});
                    }};
    }
};

// What the window had spoken, or, with a refusal, a machine without a sound device. The window
// plays on a thread of its own, hence the lock.
struct AudioLog {
    QMutex mutex;
    std::vector<SpokenAudio> played;
    QString refusal;

    std::function<std::unique_ptr<AudioOutput>()> output()
    {
        struct Output : AudioOutput {
            AudioLog& log;
            explicit Output(AudioLog& log) : log(log) {}
            void play(const SpokenAudio& audio) override
            {
                QMutexLocker lock(&log.mutex);
                if (!log.refusal.isEmpty())
                    throw SpeechError(log.refusal);
                log.played.push_back(audio);
            }
        };
        return [this] { return std::make_unique<Output>(*this); };
    }
    std::size_t count()
    {
        QMutexLocker lock(&mutex);
        return played.size();
    }
};

// Counts the times the form asks for the program to end.
struct EndCounter {
    explicit EndCounter(TAdminForm& form)
    {
        QObject::connect(&form, &TAdminForm::endRequested, [this] { ++requests; });
    }
    int count() const { return requests; }
    int requests = 0;
};

// A window on a dictionary of its own, with a settable clock and the note library and message
// boxes answered by the test.
class AdminFormTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        m_dictionary = std::make_unique<DictionaryFile>(path("words.db"));
        useDictionary(path("words.db"));
    }
    void TearDown() override
    {
        m_form.reset();
        m_store.reset();
        m_dictionary.reset();
        TempEnvTest::TearDown();
    }

    void useDictionary(const QString& file)
    {
        TRegInfo saver(ProgramVariant::Saver);
        saver.DataFile = file;
        saver.Save();
    }

    TAdminForm& open(const QStringList& parameters = {})
    {
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        AdminFormDialogs dialogs;
        dialogs.confirm = [this](QWidget*, const QString& title, const QString& text,
                                 AdminFormDialogs::DefaultButton defaultButton) {
            m_log.questions.push_back({title, text, defaultButton, !heldBack()});
            if (m_log.whileAsked)
                m_log.whileAsked();
            return m_log.answer;
        };
        dialogs.showError = [this](QWidget*, const QString&, const QString& text) {
            m_log.errors.push_back(text);
        };
        dialogs.showInformation = [this](QWidget*, const QString&, const QString& text) {
            m_log.informations.push_back(text);
        };
        dialogs.chooseOpenFile =
            dialogs.chooseSaveFile = [this](QWidget*, const QString&, const QString& filters) {
                m_log.fileFilters.push_back(filters);
                if (m_log.whileChoosingFile)
                    m_log.whileChoosingFile();
                return m_log.file;
            };
        dialogs.chooseLanguages = [this](QWidget*, const QString& file,
                                         const QStringList& languages,
                                         AdminFormDialogs::LanguageChoice proposed) {
            m_log.languageQuestions.push_back({file, languages, proposed});
            return m_log.languages;
        };
        const AdminFormEnvironment environment{.dialogs = dialogs,
                                               .notes = m_notes.library(),
                                               .clock = &m_clock,
                                               .audioOutput = m_audio.output()};
        m_form = std::make_unique<TAdminForm>(*m_store, parameters, environment);
        return *m_form;
    }

    // The dictionary opened without a window, for the units the window owns.
    TScreenSaverDataModule& openStore()
    {
        m_store = std::make_unique<TScreenSaverDataModule>(ProgramVariant::Editor);
        QStringList messages;
        m_store->OpenDatabase(path("words.db"), messages);
        if (!m_store->table().isOpen())
            throw std::runtime_error(messages.join(QLatin1Char(' ')).toStdString());
        return *m_store;
    }

    // A unit the window owns (NoteScheduler, TrayIcon, ClipboardLookUp, EditorVoice), as one of
    // its children; null when the window made none.
    template <typename Unit> Unit* unit() const
    {
        return m_form->findChild<Unit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    // Whether the window holds back what it does in the background (notes, look-ups, the tray's
    // menu), as while one of its dialogs is open.
    bool heldBack() const
    {
        const NoteScheduler* notes = unit<NoteScheduler>();
        return notes && notes->heldBack();
    }
    // The window is activated, as the window system does when the user comes to it.
    void activate()
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(m_form.get(), &activation);
        // The window answers once the activation is through.
        QCoreApplication::processEvents();
    }

    EnglishTable& table() { return m_store->table(); }
    QString caption() const { return m_form->windowTitle(); }
    QLineEdit& searchEdit() { return *control<QLineEdit>(*m_form, "SearchEdit"); }
    QTableView& grid() { return *control<QTableView>(*m_form, "EnglishDBGrid"); }
    QAction& action(const char* name) { return *control<QAction>(*m_form, name); }
    QToolButton& randomButton() { return *control<QToolButton>(*m_form, "RandomBitBtn"); }
    QString currentWord() { return table().currentRow().ENAME; }

    // Redact, Delete, Delete All and Random, in that order.
    std::vector<bool> recordCommands()
    {
        return {action("Redact").isEnabled(), action("Delete").isEnabled(),
                action("DeleteAll").isEnabled(), randomButton().isEnabled()};
    }

    std::unique_ptr<DictionaryFile> m_dictionary;
    std::unique_ptr<TScreenSaverDataModule> m_store;
    std::unique_ptr<TAdminForm> m_form;
    DialogLog m_log;
    NoteLog m_notes;
    AudioLog m_audio;
    // Close below the wrap of the tick count, so that every test's periods may cross it.
    ManualTickClock m_clock{0xFFFFF000u};
};
