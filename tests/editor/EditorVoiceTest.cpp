// The editor's voice (EditorVoice) as the main window wires it: Pronounce and the spoken learning
// notes, heard by a log in place of the sound device, with the real speech engine.

#include "editor/NoteScheduler.h"
#include "speech/Pronouncer.h"
#include "speech/SpeechEngine.h"
#include "tests/editor/AdminFormFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <QtCore/qtestsupport_core.h>

class EditorVoiceTest : public AdminFormTest
{
protected:
    void SetUp() override
    {
        AdminFormTest::SetUp();
        // "cat" is the current word when the window opens; "int" is a prefix that picks word 3 by
        // search.
        m_dictionary->insert(
            {{1, "cat", "котка", "", 0},
             {2, "house", "къща", "", 0},
             {3, "international cooperation", "международно сътрудничество", "", 0}});
    }

    // Waits until the window's player has nothing left to play and its reports have arrived.
    void settle()
    {
        // Only the first Pronouncer found among the window's children is waited for.
        m_form->findChild<Pronouncer*>()->waitUntilSilent();
        QCoreApplication::processEvents();
    }

    // Whether audio is the engine's speech of text. The engine varies a word's length by a few
    // samples from one time to the next; the words of the dictionary differ by more than a
    // tenth.
    static bool isSpoken(const SpokenAudio& audio, const QString& text)
    {
        SpeechEngine engine;
        // A fresh synthesis of the same text is the reference; for example, 10000 samples against
        // 10100 gives 0.990, inside the band of two percent, while another word differs by more
        // than ten percent.
        const SpokenAudio reference = engine.synthesize(text);
        const double ratio = double(audio.samples.size()) / double(reference.samples.size());
        return audio.sampleRate == reference.sampleRate && ratio > 0.98 && ratio < 1.02;
    }

    QString status() { return control<QStatusBar>(*m_form, "StatusBar")->currentMessage(); }

    void noteAfter(quint32 ms)
    {
        // Moves the test clock forward and calls the timer handler directly, so a note is due
        // without waiting in real time.
        m_clock.advance(ms);
        unit<NoteScheduler>()->LearnTimerTimer();
    }
};

TEST_F(EditorVoiceTest, PronounceSpeaksTheCurrentWordFromF5TheToolsMenuAndTheGrid)
{
    TAdminForm& form = open();
    QAction& pronounce = action("Pronounce");
    EXPECT_EQ(pronounce.text(), u"Pronounce"_qs);
    EXPECT_EQ(pronounce.shortcut().toString(), u"F5"_qs);
    EXPECT_EQ(pronounce.statusTip(), u"Speak the current English word"_qs);
    EXPECT_TRUE(control<QMenu>(form, "Options1")->actions().contains(&pronounce));
    EXPECT_TRUE(grid().actions().contains(&pronounce));
    EXPECT_EQ(grid().contextMenuPolicy(), Qt::ActionsContextMenu);

    ASSERT_EQ(currentWord(), u"cat"_qs);
    // This trigger queues "cat"; playback is waited for only once, after both words are queued.
    pronounce.trigger();
    searchEdit().setText(u"int"_qs);
    ASSERT_EQ(currentWord(), u"international cooperation"_qs);
    pronounce.trigger();
    settle();

    QMutexLocker lock(&m_audio.mutex);
    ASSERT_EQ(m_audio.played.size(), 2u);
    EXPECT_TRUE(isSpoken(m_audio.played[0], u"cat"_qs));
    EXPECT_TRUE(isSpoken(m_audio.played[1], u"international cooperation"_qs));
    EXPECT_FALSE(isSpoken(m_audio.played[0], u"house"_qs)) << "the check tells words apart";
    EXPECT_TRUE(m_log.errors.empty());
}

TEST_F(EditorVoiceTest, NoSoundDeviceIsSaidOnceInTheStatusBarAndNothingElseChanges)
{
    m_audio.refusal = u"No sound device to speak on."_qs;
    TAdminForm& form = open();
    action("Pronounce").trigger();
    settle();
    EXPECT_EQ(status(), m_audio.refusal);

    // Clearing the message first lets the second trigger show that the refusal is not repeated.
    control<QStatusBar>(form, "StatusBar")->clearMessage();
    action("Pronounce").trigger();
    settle();
    EXPECT_EQ(status(), QString()) << "said once";
    EXPECT_TRUE(m_log.errors.empty()) << "no error box";
    EXPECT_TRUE(action("New").isEnabled());
    EXPECT_EQ(currentWord(), u"cat"_qs);
}

TEST_F(EditorVoiceTest, SpeakLearningNotesSpeaksEachNotesWordAndIsKeptInTheSettings)
{
    {
        TAppRegInfo settings;
        settings.ResidentMode = true;
        settings.SequenceInterval = 0;
        // Saved before the window opens, in a block that ends before open(), so the window starts
        // with these settings.
        settings.Save();
    }
    TAdminForm& form = open();
    QAction& speakNotes = action("SpeakNotes");
    EXPECT_EQ(speakNotes.text(), u"Speak Learning Notes"_qs);
    EXPECT_TRUE(speakNotes.isCheckable());
    EXPECT_TRUE(control<QMenu>(form, "Options1")->actions().contains(&speakNotes));
    EXPECT_FALSE(speakNotes.isChecked()) << "the notes stay silent unless asked";

    // A note still comes while speaking is off, and nothing must be heard for it.
    noteAfter(1000);
    ASSERT_EQ(m_notes.notes.size(), 1u);
    settle();
    EXPECT_EQ(m_audio.count(), 0u);

    // Checking the action makes the next note heard.
    speakNotes.trigger();
    noteAfter(1000);
    ASSERT_EQ(m_notes.notes.size(), 2u);
    settle();
    {
        QMutexLocker lock(&m_audio.mutex);
        ASSERT_EQ(m_audio.played.size(), 1u);
        EXPECT_TRUE(isSpoken(m_audio.played[0], m_notes.notes.back().english));
    }

    // Destroying the window stores the checked state, and a fresh TAppRegInfo reads it back.
    m_form.reset();
    EXPECT_TRUE(TAppRegInfo(nullptr).SpeakNotes);
    open();
    EXPECT_TRUE(action("SpeakNotes").isChecked());
    // Unchecking and then closing the window again must store false.
    action("SpeakNotes").trigger();
    m_form.reset();
    EXPECT_FALSE(TAppRegInfo(nullptr).SpeakNotes);
}
