#pragma once

#include "paint/TRegInfo.h"
#include "paint/WordLayout.h"
#include "platform/ProgramVariant.h"
#include "platform/TickClock.h"
#include "store/TEnBgRecord.h"
#include "support/LumoGraphics.h"

#include <QFont>
#include <QImage>
#include <QLocale>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QStringList>
#include <array>
#include <functional>
#include <limits>

class TScreenSaverDataModule;

// A font of the display with the colour it draws in ($00BBGGRR), as the settings give them.
struct TextFont {
    QFont font;
    quint32 color = 0;
};

// What an engine needs from the program that owns it. The program makes these choices once.
struct PaintEnvironment {
    ProgramVariant variant = ProgramVariant::Saver;
    // The full-screen layout (large fonts, wide margins) or the small preview layout. Always
    // false in the editor.
    bool fullScreen = false;
    // Backgrounds are made at this size; empty means the primary screen's.
    QSize screenSize;
    // Bits per pixel of the display; 0 means the primary screen's. Below 16 no effect is drawn.
    int colorDepth = 0;
    // The clock that stamps WordTick and ClockTick; the system's when null.
    const TickClock* clock = nullptr;
    // The window a screen saver daemon handed over, whose kept picture of the desktop the
    // snapshot background shows; 0 in every other run.
    quint64 daemonWindow = 0;
};

// The word display engine: it composes what the screen saver shows (a background, a random word
// with its transcription and translation, the clock and an author line, or a message) into an
// off-screen frame, and changes parts of it over time. It has no timer and no thread of its own:
// its owner calls it and copies the frame, or the rectangle a call returns, to the screen. All
// its state is in the object, so several engines in one process do not disturb each other.
class TPaintMachine
{
public:
    // The blend of the translation at each fade step 0..14: background weight and text weight.
    static constexpr std::array<quint16, 15> BackgroundWeights{21, 20, 19, 18, 17, 16, 15, 13,
                                                               11, 9,  7,  5,  3,  1,  1};
    static constexpr std::array<quint16, 15> TextWeights{1, 1, 1, 1, 1, 1, 1, 1,
                                                         1, 1, 1, 1, 1, 1, 2};
    static constexpr int LastFadeStep = 14;
    // The line stamped into the corner (Maker::AuthorLine), in the interface language.
    const QString AuthorLine;

    // Builds the engine at the frame's size: loads the settings, makes the fonts and the
    // background with the author line, and (in the saver) draws the background and the clock.
    TPaintMachine(int width, int height, TScreenSaverDataModule& store,
                  const PaintEnvironment& environment);
    TPaintMachine(const TPaintMachine&) = delete;
    TPaintMachine& operator=(const TPaintMachine&) = delete;

    const QImage& GetFrame() const { return Frame; }
    const QImage& background() const { return Background; }

    // Opens the dictionary named by DataFile (a name without a folder is in the user's data
    // folder, DataFolder::resolve); failures go to Messages. Saver only. A lock held by another
    // program is passing: the next ComposeFrame opens the file again in place of its message.
    void ConnectDatabase();
    void DisconnectDatabase();

    // Composes a whole frame for a new random word, or the message, problem or empty screen.
    void ComposeFrame();
    // Where the last ComposeFrame made the frame differ from the one before: the old and the
    // new word with their shadows, and the clock. Only that needs to reach the screen.
    const QRegion& changedArea() const { return m_changedArea; }
    // Where the lines of the current word, shadows included, lie on the frame.
    QRect wordArea() const { return m_wordArea; }

    // Where an engine stands: the word it shows, its messages and its timing. An engine made
    // again for a window that changed size goes on from there instead of starting over.
    struct Progress {
        TEnBgRecord Current;
        QStringList Messages;
        QString LockMessage;
        quint32 WordTick = 0;
        quint32 ClockTick = 0;
        int FadeStep = -1;
        // Whether a frame has been composed yet; before that there is no word to go on with.
        bool Composed = false;
    };
    Progress progress() const;
    // Takes over the progress of the engine this one replaces and composes its word again, at
    // the fade step it had reached.
    void ContinueFrom(const Progress& progress);
    // Redraws the translation of the current word at a fade step; returns what it drew.
    QRect DrawTranslationStep(int step);
    // Erases the old clock and draws the current one; returns the clock's rectangle.
    QRect DrawClock();
    QString GetClockText() const;
    bool ClockChanged() const { return GetClockText() != ClockText; }

    TRegInfo Settings;
    QStringList Messages;
    // Tick counts of the last word change and the last clock check, and the fade step drawn:
    // an owner that keeps time on the main thread reads and writes them between drawing calls.
    // The saver's worker keeps its timing to itself (SaverTiming) and touches no field of the
    // engine; only the fade step drawn is set here, by the job that draws it.
    quint32 WordTick = 0;
    quint32 ClockTick = 0;
    int FadeStep = -1;
    int AuthorFontSize = 20;
    int ShadowOffset = 5;
    QString ClockText;
    TEnBgRecord Current;
    TextFont EnglishFont;
    TextFont BulgarianFont;
    TextFont TranscriptionFont;

private:
    void CreateFonts();
    void CreateBackground();
    void LoadBackgroundPicture();
    void StampAuthorLine();
    void PaintAuthorLine(QImage& target, const QImage& source);

    void composeMessages(LumoCanvas& canvas);
    std::vector<QStringList> messageLines(QFont& font, int rowHeight) const;
    // The message of a lock that made the last open or read fail, to try again; empty if none.
    QString m_lockMessage;
    void composeNotice(LumoCanvas& canvas, const QStringList& lines, int fullScreenSize,
                       int previewSize);
    enum class WordChoice { NewRandomWord, CurrentWord };
    void composeFrame(WordChoice choice);
    void composeWord(LumoCanvas& canvas, WordChoice choice);
    using TranslationLineVisitor =
        std::function<void(const LumoCanvas& canvas, int x, int y, const QString& line)>;
    void forEachTranslationLine(const TranslationLineVisitor& visit);

    void markDrawn(const QFont& font, int x, int y, const QString& text);
    void DrawWideText(const LumoCanvas& canvas, int x, int y, const QString& text);
    void DrawMessageShadow(const LumoCanvas& canvas, int x, int y, const QString& text);
    void DrawBlendedText(const LumoCanvas& canvas, int x, int y, const QString& text,
                         quint16 backgroundWeight, quint16 textWeight);

    LumoCanvas frameCanvas(const TextFont& font);
    int centerX(LumoCanvas& canvas, const QString& text) const;
    // The font the clock and the author line start from.
    const TextFont& clockFont() const;
    int margin() const { return m_environment.fullScreen ? 10 : 1; }
    bool hasRecords();
    int textBottom() const;

    TScreenSaverDataModule& m_store;
    PaintEnvironment m_environment;
    SystemTickClock m_systemClock;
    const TickClock& m_clock;
    QImage Frame;
    QImage Background;
    // The current word's lines as composed: the translation lines of every fade step stand
    // there, so that each step replaces the one before at the same place.
    WordLayout m_layout;
    QStringList m_translationLines;
    // The height of the author line at the size it was fitted to.
    int m_authorLineHeight = 0;
    bool m_composed = false;
    QRect m_wordArea;
    QRect m_clockArea;
    QRegion m_changedArea;
    QLocale m_locale;
    QString m_dateFormat;
    QString m_timeFormat;
    // The clock's text and the second since the epoch it was made in.
    mutable QString m_clockTextOfSecond;
    mutable qint64 m_clockTextSecond = std::numeric_limits<qint64>::min();
};
