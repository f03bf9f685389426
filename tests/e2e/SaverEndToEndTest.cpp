#include "paint/TRegInfo.h"
#include "tests/PictureChecks.h"
#include "tests/TestEnvironment.h"
#include "tests/e2e/X11Session.h"
#include "tests/store/DictionaryFixture.h"

#include <QProcess>
#include <QWidget>
#include <memory>

using namespace X11Session;

namespace
{

const QString Title = QStringLiteral("Lumo Vocabulary Screen Saver");

// One run of the saver program; borrowedWindow, when given, goes in XSCREENSAVER_WINDOW.
class Saver : public ProgramRun
{
public:
    explicit Saver(const QStringList& arguments, const QString& borrowedWindow = QString())
        : ProgramRun(QStringLiteral(WORDGLOW_PROGRAM), arguments, environmentFor(borrowedWindow))
    {
    }

private:
    static QProcessEnvironment environmentFor(const QString& borrowedWindow)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!borrowedWindow.isEmpty())
            environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"), borrowedWindow);
        return environment;
    }
};

// A window of another program that hosts the saver, as a preview host or a daemon would.
std::unique_ptr<QWidget> hostWindow(QSize size)
{
    auto host = std::make_unique<QWidget>();
    host->setWindowTitle(QStringLiteral("host"));
    host->setAttribute(Qt::WA_NativeWindow);
    host->resize(size);
    host->show();
    waitFor([&] { return !visibleWindows(QStringLiteral("host")).isEmpty(); }, 5000);
    return host;
}

} // namespace

class SaverEndToEndTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        DictionaryFile dictionary(path("words.db"));
        dictionary.insert({{1, "glow", "светя\nблестя", "ɡləʊ", 1}});
        TRegInfo settings(ProgramVariant::Saver);
        settings.DataFile = path("words.db");
        settings.Wall = 0;
        settings.Speed = 60;
        settings.EnglishColor = 0x00FF00;       // green
        settings.TranscriptionColor = 0xFFFF00; // cyan
        settings.BulgarianColor = 0x00FFFF;     // yellow
        settings.ShowTime = false;
        settings.ShowAuthorName = false;
        settings.Save();
        xdotool({"mousemove", "500", "400"});
    }

    // Starts a full-screen run and waits until its window is on the screen.
    std::unique_ptr<Saver> fullScreen()
    {
        auto saver = std::make_unique<Saver>(QStringList{"/s"});
        EXPECT_TRUE(waitFor([] { return !visibleWindows(Title).isEmpty(); }, 10000));
        // The first word on the screen before anything else happens.
        EXPECT_TRUE(waitFor([] { return countColor(screenshot(), qRgb(0, 255, 0)) > 200; }, 10000));
        return saver;
    }
};

TEST_F(SaverEndToEndTest, FullScreenShowsTheWordInTheSettingsColours)
{
    auto saver = fullScreen();
    const QImage screen = screenshot();
    EXPECT_EQ(screen.size(), QSize(1024, 768));
    EXPECT_GT(countColor(screen, qRgb(0, 255, 0)), 200) << "the English word";
    EXPECT_GT(countColor(screen, qRgb(0, 255, 255)), 100) << "the transcription";
    EXPECT_GT(countColor(screen, qRgb(255, 255, 0)), 100) << "the translation";
    EXPECT_TRUE(saver->running());
}

TEST_F(SaverEndToEndTest, FullScreenStaysUnderAStillCursorAndClosesOnAnyInput)
{
    struct Case {
        const char* name;
        QStringList input;
    };
    const std::vector<Case> cases{
        {"key", {"key", "a"}},
        {"click", {"click", "1"}},
        {"wheel", {"click", "5"}},
        {"one-pixel move", {"mousemove_relative", "--", "1", "0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xdotool({"mousemove", "500", "400"});
        auto saver = fullScreen();
        ASSERT_TRUE(holdsFor([&saver] { return saver->running(); }, 800))
            << "a still cursor must not close the saver";
        xdotool(c.input);
        EXPECT_TRUE(saver->endsWithin(5000));
    }
}

TEST_F(SaverEndToEndTest, AKeyPressedBeforeTheWindowShowsEndsTheRun)
{
    // A large picture to decode keeps the window off the screen for a while after the start.
    QImage picture(6000, 4000, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            line[x] = qRgb((x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (y * 3) & 0xFF);
    }
    ASSERT_TRUE(picture.save(path("large.jpg"), "JPG", 95));
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.Wall = 2;
    settings.BackgroundFile = path("large.jpg");
    settings.BitmapPosition = 2;
    settings.Save();

    Saver saver({"/s"});
    ASSERT_TRUE(waitFor(keyboardGrabbed, 10000));
    EXPECT_TRUE(visibleWindows(Title).isEmpty()) << "the keyboard is taken before the window shows";
    xdotool({"key", "a"});
    EXPECT_TRUE(saver.endsWithin(10000)) << "the key ends the run";
}

TEST_F(SaverEndToEndTest, OnlyOneCopyRunsFullScreenButThePreviewStillRuns)
{
    auto first = fullScreen();
    Saver second({"/s"});
    EXPECT_TRUE(second.endsWithin(5000));
    Saver configuration({"/c"});
    EXPECT_TRUE(configuration.endsWithin(5000));

    auto host = hostWindow({200, 150});
    Saver preview({"/p", QString::number(host->winId())});
    EXPECT_TRUE(waitFor([&] { return !children(host->winId()).isEmpty(); }, 10000));
    EXPECT_TRUE(preview.running());
    EXPECT_TRUE(first->running());
}

TEST_F(SaverEndToEndTest, PreviewFillsItsHostIgnoresInputAndEndsWithIt)
{
    auto host = hostWindow({300, 200});
    Saver preview({"/p", QString::number(host->winId())});
    ASSERT_TRUE(waitFor([&] { return !children(host->winId()).isEmpty(); }, 10000));
    const quint64 child = children(host->winId()).first();
    ASSERT_TRUE(windowGeometry(child).has_value());
    EXPECT_EQ(windowGeometry(child)->size(), QSize(300, 200));

    const QPoint centre = host->mapToGlobal(QPoint(150, 100));
    xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
    xdotool({"click", "1"});
    xdotool({"key", "a"});
    xdotool({"mousemove_relative", "--", "5", "5"});
    EXPECT_TRUE(holdsFor([&preview] { return preview.running(); }, 800))
        << "input does not close a preview";

    host->resize(360, 240);
    EXPECT_TRUE(waitFor(
        [&] {
            const auto geometry = windowGeometry(child);
            return geometry && geometry->size() == QSize(360, 240);
        },
        5000));

    host.reset();
    EXPECT_TRUE(preview.endsWithin(5000)) << "the preview ends with its host";
}

TEST_F(SaverEndToEndTest, BorrowedWindowGetsTheFullScreenLayoutAndEndsOnSigterm)
{
    auto host = hostWindow({640, 480});
    Saver saver({}, QStringLiteral("0x%1").arg(host->winId(), 0, 16));
    ASSERT_TRUE(waitFor([&] { return !children(host->winId()).isEmpty(); }, 10000));
    ASSERT_TRUE(
        waitFor([&] { return countColor(screenshot(host->winId()), qRgb(0, 255, 0)) > 0; }, 5000));
    // The full-screen layout: a 72-point word, far larger than the preview's 12 points.
    EXPECT_GT(countColor(screenshot(host->winId()), qRgb(0, 255, 0)), 1000);
    xdotool({"key", "a"});
    EXPECT_TRUE(holdsFor([&saver] { return saver.running(); }, 500))
        << "input in a borrowed window is the daemon's business";
    saver.terminate();
    EXPECT_TRUE(saver.endsWithin(5000));
}

TEST_F(SaverEndToEndTest, BorrowedWindowShowsTheDesktopTheDaemonKeptScaledToTheWindow)
{
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.Wall = 1;
    settings.Save();
    // The desktop as the daemon kept it: orange on the left three quarters, purple on the right.
    const QRgb orange = qRgb(255, 128, 0);
    const QRgb purple = qRgb(128, 0, 255);
    QImage desktop(1024, 768, QImage::Format_RGB32);
    desktop.fill(orange);
    for (int y = 0; y < 768; ++y)
        for (int x = 768; x < 1024; ++x)
            desktop.setPixel(x, y, purple);
    auto host = hostWindow({640, 480});
    setDaemonScreenshot(host->winId(), desktop);

    Saver saver({}, QStringLiteral("0x%1").arg(host->winId(), 0, 16));
    ASSERT_TRUE(waitFor([&] { return !children(host->winId()).isEmpty(); }, 10000));
    QImage shot;
    waitFor(
        [&] {
            shot = screenshot(host->winId());
            return countColor(shot, qRgb(0, 255, 0)) > 0;
        },
        5000);
    ASSERT_EQ(shot.size(), QSize(640, 480));
    // The whole desktop fills the window: the purple quarter starts three quarters across it,
    // where a desktop cut to the window would still be orange.
    EXPECT_EQ(shot.pixel(100, 460) & 0xFFFFFF, orange & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(600, 460) & 0xFFFFFF, purple & 0xFFFFFF);
    EXPECT_EQ(shot.pixel(600, 20) & 0xFFFFFF, purple & 0xFFFFFF);
    saver.terminate();
    EXPECT_TRUE(saver.endsWithin(5000));
}

TEST_F(SaverEndToEndTest, FullScreenShowsTheDesktopItCovers)
{
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.Wall = 1;
    settings.Save();
    const QRgb orange = qRgb(255, 128, 0);
    auto desktop = hostWindow({300, 200});
    desktop->setStyleSheet(QStringLiteral("background: #ff8000"));
    desktop->move(600, 500);
    ASSERT_TRUE(waitFor(
        [&] {
            const auto geometry = windowGeometry(desktop->winId());
            return geometry && geometry->topLeft() == QPoint(600, 500) &&
                   (screenshot().pixel(750, 650) & 0xFFFFFF) == (orange & 0xFFFFFF);
        },
        5000));

    auto saver = fullScreen();
    desktop->hide();
    // Gone from the screen, so that what shows in its place is the saver's snapshot of it.
    ASSERT_TRUE(waitFor([] { return visibleWindows(QStringLiteral("host")).isEmpty(); }, 5000));
    const QImage screen = screenshot();
    EXPECT_EQ(screen.pixel(750, 650) & 0xFFFFFF, orange & 0xFFFFFF) << "the snapshot of the window";
    EXPECT_EQ(screen.pixel(100, 650) & 0xFFFFFF, 0u) << "the empty desktop around it";
    EXPECT_GT(countColor(screen, qRgb(0, 255, 0)), 200) << "the word over it";
    EXPECT_TRUE(saver->running());
}

TEST_F(SaverEndToEndTest, AResizedHostGetsAFrameMadeForItsNewSize)
{
    // A picture stretched over the background shows whether the frame covers the whole window:
    // a frame left at the old size leaves the grown part black.
    const QRgb sand = qRgb(200, 160, 90);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(sand);
    ASSERT_TRUE(picture.save(path("sand.bmp"), "BMP"));
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.Wall = 2;
    settings.BackgroundFile = path("sand.bmp");
    settings.BitmapPosition = 0;
    settings.Shadow = 0;
    settings.Save();

    struct Case {
        const char* name;
        QSize from;
        QSize to;
        bool borrowed;
    };
    const std::vector<Case> cases{
        {"preview grown", {300, 200}, {420, 300}, false},
        {"borrowed window grown", {480, 360}, {720, 540}, true},
        {"borrowed window turned", {640, 400}, {400, 640}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto host = hostWindow(c.from);
        const QString id = QString::number(host->winId());
        Saver saver(c.borrowed ? QStringList{"-window-id", id} : QStringList{"/p", id});
        ASSERT_TRUE(waitFor(
            [&] { return countColor(screenshot(host->winId()), qRgb(0, 255, 0)) > 0; }, 10000));

        host->resize(c.to);
        QImage shot;
        const QPoint farCorner(c.to.width() - 3, c.to.height() - 3);
        // The word's horizontal extent in the last screenshot; right is -1 where none shows.
        int left = 0;
        int right = -1;
        const auto measureWord = [&] {
            left = shot.width();
            right = -1;
            for (int y = 0; y < shot.height(); ++y)
                for (int x = 0; x < shot.width(); ++x)
                    if ((shot.pixel(x, y) & 0xFFFFFF) == 0x00FF00) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
        };
        // The frame of the new size may come a tick before the word laid out for it: the word is
        // awaited centred in the new width, not taken from the first frame that covers it.
        EXPECT_TRUE(waitFor(
            [&] {
                shot = screenshot(host->winId());
                if (shot.size() != c.to || (shot.pixel(farCorner) & 0xFFFFFF) != (sand & 0xFFFFFF))
                    return false;
                measureWord();
                return right >= 0 && std::abs((left + right) / 2 - c.to.width() / 2) <= 6;
            },
            5000))
            << "the frame covers the whole grown window";
        ASSERT_GE(right, 0) << "the word is still shown";
        EXPECT_NEAR((left + right) / 2, c.to.width() / 2, 6) << "the word is laid out again";
        EXPECT_TRUE(saver.running());
        saver.terminate();
        EXPECT_TRUE(saver.endsWithin(5000));
    }
}

namespace
{

// Runs of rows with no row left out between them: one for each line of text.
int bandsOf(const std::vector<int>& rows)
{
    int bands = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        bands += i == 0 || rows[i] != rows[i - 1] + 1;
    return bands;
}

} // namespace

// A daemon's window of any size shows the whole word, its transcription and all three lines of
// its translation, one below the other, above the clock and the author line.
TEST_F(SaverEndToEndTest, EveryWindowShowsEveryLineWithTheClockAndTheAuthorLine)
{
    // Three lines of letters that keep to the height of an x, with room between the lines.
    run(QStringLiteral("sqlite3"),
        {path("words.db"), QStringLiteral("update English set BULG = 'сом' || char(10) || 'ван' "
                                          "|| char(10) || 'кон' where ID = 1;")});
    ASSERT_EQ(run(QStringLiteral("sqlite3"),
                  {path("words.db"), QStringLiteral("select BULG from English where ID = 1;")}),
              QStringLiteral("сом\nван\nкон\n"));
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.EnglishColor = 0xFFFFFF;       // white
    settings.TranscriptionColor = 0xFFFF00; // cyan
    settings.BulgarianColor = 0xFF00FF;     // magenta
    settings.Shadow = 0;
    settings.AlphaColors = false;
    settings.BGDelay = 0;
    settings.ShowTime = true;       // yellow
    settings.ShowAuthorName = true; // lime
    settings.Save();

    for (const QSize size : {QSize(565, 317), QSize(300, 200), QSize(714, 401)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        auto host = hostWindow(size);
        Saver saver({"--root", "-window-id", QString::number(host->winId())});
        QImage shot;
        std::vector<int> word, transcription, translation, clock, author;
        const bool shown = waitFor(
            [&] {
                shot = screenshot(host->winId());
                word = rowsOfHue(shot, true, true, true);
                transcription = rowsOfHue(shot, false, true, true);
                translation = rowsOfHue(shot, true, false, true);
                clock = rowsOfHue(shot, true, true, false);
                author = rowsOfHue(shot, false, true, false);
                return !word.empty() && !transcription.empty() && bandsOf(translation) == 3 &&
                       !clock.empty() && !author.empty();
            },
            10000);
        EXPECT_TRUE(shown) << "word rows " << word.size() << ", transcription rows "
                           << transcription.size() << ", translation lines " << bandsOf(translation)
                           << ", clock rows " << clock.size() << ", author rows " << author.size();
        if (shown) {
            EXPECT_LT(word.back(), transcription.front());
            EXPECT_LT(transcription.back(), translation.front());
            EXPECT_LT(translation.back(), clock.front());
            EXPECT_LT(translation.back(), author.front());
        }
        saver.terminate();
        EXPECT_TRUE(saver.endsWithin(5000));
    }
}

TEST_F(SaverEndToEndTest, EveryModeEndsCleanlyWhenAskedToEnd)
{
    struct Case {
        QStringList arguments;
        QString title;
    };
    const std::vector<Case> cases{
        {{"/s"}, Title},
        {{"/c"}, QStringLiteral("Properties - ") + Title},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        Saver saver(c.arguments);
        ASSERT_TRUE(waitFor([&] { return !visibleWindows(c.title).isEmpty(); }, 10000));
        saver.terminate();
        EXPECT_TRUE(saver.endsWithin(5000, 0)) << "SIGTERM ends the run with exit code 0";
        // The one-copy lock has been let go with it.
        Saver next(c.arguments);
        EXPECT_TRUE(waitFor([&] { return !visibleWindows(c.title).isEmpty(); }, 10000));
        next.terminate();
        EXPECT_TRUE(next.endsWithin(5000, 0));
    }
}

// Another program holds the dictionary, kept in a rollback journal as the starter dictionary is,
// under an exclusive lock while the saver tries a new word every second: the word shown stays,
// the clock goes on, and input and SIGTERM still end the run.
TEST_F(SaverEndToEndTest, ADictionaryHeldLockedLeavesTheWordShownAndTheSaverAnswering)
{
    ASSERT_TRUE(run(QStringLiteral("sqlite3"),
                    {path("words.db"), QStringLiteral("PRAGMA journal_mode=DELETE;")})
                    .contains(QStringLiteral("delete")));
    TRegInfo settings(ProgramVariant::Saver);
    settings.Load();
    settings.Speed = 1;
    settings.BGDelay = 0;
    settings.ShowTime = true;
    settings.Save();
    const QRect wordArea(0, 0, 1024, 400);
    const QRect clockArea(0, 668, 512, 100);

    for (const bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "a key" : "SIGTERM");
        xdotool({"mousemove", "500", "400"});
        auto saver = fullScreen();
        DictionaryLock lock(path("words.db"));
        ASSERT_TRUE(lock.hold()) << "the sqlite3 shell is needed";
        const QImage word = screenshot().copy(wordArea);
        QImage clock = screenshot().copy(clockArea);
        int ticks = 0;
        // Three new seconds on the clock: two or three words have been tried meanwhile.
        EXPECT_TRUE(waitFor(
            [&] {
                const QImage now = screenshot().copy(clockArea);
                ticks += now != clock;
                clock = now;
                return ticks >= 3;
            },
            30000))
            << "the clock goes on";
        EXPECT_EQ(screenshot().copy(wordArea), word) << "the word shown stays, without a message";
        if (byKey)
            xdotool({"key", "a"});
        else
            saver->terminate();
        EXPECT_TRUE(saver->endsWithin(10000));
        EXPECT_TRUE(lock.release());
    }
}

// A preview host or a daemon's window that does not exist gets no saver at all: no second
// full-screen run beside the one that holds the screen, and a word of why.
TEST_F(SaverEndToEndTest, AWindowThatIsGoneGetsNoSaverButAMessage)
{
    auto first = fullScreen();
    quint64 gone = 0;
    {
        auto host = hostWindow({200, 150});
        gone = host->winId();
    }
    ASSERT_TRUE(waitFor([&] { return !windowGeometry(gone).has_value(); }, 5000));
    const QString id = QString::number(gone);
    struct Case {
        QStringList arguments;
        QString environmentWindow;
    };
    const std::vector<Case> cases{
        {{"/p", id}, {}},
        {{"-window-id", id}, {}},
        {{"--root"}, QStringLiteral("0x%1").arg(gone, 0, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.arguments.join(' ') + ' ' + c.environmentWindow).toStdString());
        QProcess saver;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (!c.environmentWindow.isEmpty())
            environment.insert(QStringLiteral("XSCREENSAVER_WINDOW"), c.environmentWindow);
        saver.setProcessEnvironment(environment);
        saver.start(QStringLiteral(WORDGLOW_PROGRAM), c.arguments);
        ASSERT_TRUE(saver.waitForStarted());
        const bool ended = saver.waitForFinished(10000);
        if (!ended)
            saver.kill();
        EXPECT_TRUE(ended) << "the run ends by itself";
        EXPECT_NE(saver.exitCode(), 0);
        EXPECT_TRUE(QString::fromLocal8Bit(saver.readAllStandardError()).contains(id));
        EXPECT_EQ(visibleWindows(Title).size(), 1) << "only the first saver's window";
    }
    EXPECT_TRUE(first->running());
}

// Run on an X server of their own (see tests/CMakeLists.txt).
class SaverUnderAWindowManagerTest : public SaverEndToEndTest
{
};

TEST_F(SaverUnderAWindowManagerTest, SettingsDialogIsCentredOnTheScreenWithItsFrame)
{
    WindowManager manager;
    ASSERT_TRUE(manager.running());
    const QString dialogTitle = QStringLiteral("Properties - ") + Title;
    Saver dialog({"/c"});
    ASSERT_TRUE(waitFor([&] { return !visibleWindows(dialogTitle).isEmpty(); }, 10000));
    const quint64 window = shownWindow(dialogTitle);
    std::optional<QRect> outer;
    // Framed, the outer rectangle is larger than the inside.
    ASSERT_TRUE(waitFor(
        [&] {
            outer = outerGeometry(window);
            return outer && windowGeometry(window) &&
                   outer->size() != windowGeometry(window)->size();
        },
        5000));
    EXPECT_NEAR(outer->center().x(), 1024 / 2, 1);
    EXPECT_NEAR(outer->center().y(), 768 / 2, 1);
    dialog.terminate();
    EXPECT_TRUE(dialog.endsWithin(5000));
}

// With no daemon's window, "--root" draws on the desktop itself: no window of its own for the
// window manager to frame and put over the others.
TEST_F(SaverUnderAWindowManagerTest, RootRunDrawsIntoTheRootWindowItself)
{
    WindowManager manager;
    ASSERT_TRUE(manager.running());
    auto other = hostWindow({300, 200});
    other->setStyleSheet(QStringLiteral("background: #ff8000"));
    const QRgb orange = qRgb(255, 128, 0);
    // The window manager places the window and Qt paints it a little after it shows.
    const auto otherShows = [&] {
        const auto geometry = windowGeometry(other->winId());
        return geometry &&
               (screenshot().pixel(geometry->center()) & 0xFFFFFF) == (orange & 0xFFFFFF);
    };
    ASSERT_TRUE(waitFor(otherShows, 5000));

    Saver saver({"--root"});
    EXPECT_TRUE(waitFor([] { return countColor(screenshot(), qRgb(0, 255, 0)) > 200; }, 10000))
        << "the word on the desktop";
    EXPECT_TRUE(visibleWindows(Title).isEmpty()) << "no window of the saver's own";
    EXPECT_TRUE(otherShows()) << "the other window is not covered";
    EXPECT_TRUE(saver.running());
    saver.terminate();
    EXPECT_TRUE(saver.endsWithin(5000));
}

TEST_F(SaverEndToEndTest, UnknownCommandLinesStartNothing)
{
    for (const QStringList& arguments : {QStringList{"xS"}, QStringList{"/a"}}) {
        Saver saver(arguments);
        EXPECT_TRUE(saver.endsWithin(5000)) << arguments.join(' ').toStdString();
        EXPECT_TRUE(visibleWindows(Title).isEmpty());
    }
}

TEST_F(SaverEndToEndTest, SettingsDialogHoldsTheOneCopyLockAndEndsOnEscape)
{
    const QString dialogTitle = QStringLiteral("Properties - ") + Title;
    Saver dialog({"/c"});
    ASSERT_TRUE(waitFor([&] { return !visibleWindows(dialogTitle).isEmpty(); }, 10000));
    Saver second({"/s"});
    EXPECT_TRUE(second.endsWithin(5000));
    EXPECT_TRUE(dialog.running());
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(dialogTitle))});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(dialog.endsWithin(5000));
}
