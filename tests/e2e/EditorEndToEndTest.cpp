#include "maker/MakerInfo.h"
#include "paint/TRegInfo.h"
#include "platform/ValueStore.h"
#include "reports/ReportDocuments.h"
#include "speech/SpeechEngine.h"
#include "store/Schema.h"
#include "tests/TestEnvironment.h"
#include "tests/e2e/X11Session.h"
#include "tests/reports/StreamedListing.h"
#include "tests/store/DictionaryFixture.h"
#include "tests/store/RequirePostgres.h"
#include "ui_ProgressForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <csignal>
#include <memory>
#include <utility>
#include <vector>

using namespace X11Session;

namespace
{

const QString Caption = QStringLiteral("Lumo Vocabulary - 3 records Pos:1");

// One run of the editor program.
class Editor : public ProgramRun
{
public:
    explicit Editor(const QStringList& arguments = {})
        : ProgramRun(QStringLiteral(WORDBENCH_PROGRAM), arguments)
    {
    }
};

// The editor program's visible windows.
QList<quint64> editorWindows()
{
    const QString out = run(QStringLiteral("xdotool"),
                            {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--classname"), QStringLiteral("^wordbench$")});
    QList<quint64> found;
    for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        found.append(line.toULongLong());
    return found;
}

// The editor's window that shows up within ms and was not visible before; 0 when none does.
quint64 newEditorWindow(const QList<quint64>& before, int ms)
{
    quint64 found = 0;
    waitFor(
        [&] {
            for (const quint64 window : editorWindows())
                if (!before.contains(window))
                    found = window;
            return found != 0;
        },
        ms);
    return found;
}

bool windowGone(quint64 window, int ms)
{
    return waitFor([window] { return !editorWindows().contains(window); }, ms);
}

// A notification area on the test's screen: trayer's panel at the top right corner, as wide as
// the icons it holds.
class TrayHost : public ProgramRun
{
public:
    TrayHost()
        : ProgramRun(QStringLiteral("trayer"),
                     {"--edge", "top", "--align", "right", "--widthtype", "request", "--height",
                      "24", "--SetDockType", "false", "--SetPartialStrut", "false"})
    {
        waitFor([this] { return panel() != 0; }, 5000);
    }
    // The panel's window, 0 while it is not up.
    quint64 panel() const
    {
        const QList<quint64> panels = visibleWindows(QStringLiteral("panel"));
        return panels.isEmpty() ? 0 : panels.first();
    }
    // Whether the editor's icon sits in the panel.
    bool holdsEditorIcon() const
    {
        return run(QStringLiteral("xwininfo"),
                   {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(panel())})
            .contains(QLatin1String("(\"wordbench\" \"wordbench\")"));
    }
    // Opens the icon's menu with the right button and gives the menu's window, or 0. A press
    // that comes right after a menu closed can go to the closing menu; it is tried again then.
    quint64 openMenu() const
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const QList<quint64> before = editorWindows();
            clickIcon(3);
            if (const quint64 menu = newEditorWindow(before, 1500))
                return menu;
        }
        return 0;
    }
    // Clicks the (only) icon with that button, count times in quick succession.
    void clickIcon(int button, int count = 1) const
    {
        xdotool({"mousemove", "--window", QString::number(shownWindow(QStringLiteral("panel"))),
                 "12", "12"});
        xdotool({"click", "--repeat", QString::number(count), "--delay", "80",
                 QString::number(button)});
    }
};

// The windows on the screen from the bottom of the stack to the top.
QList<quint64> stackingOrder()
{
    const QString out =
        run(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
    static const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "));
    QList<quint64> ids;
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (const auto match = child.match(line); match.hasMatch())
            ids.append(match.captured(1).toULongLong(nullptr, 16));
    // xwininfo lists the top of the stack first.
    std::reverse(ids.begin(), ids.end());
    return ids;
}

bool above(quint64 upper, quint64 lower)
{
    const QList<quint64> order = stackingOrder();
    return order.indexOf(topLevel(upper).value_or(upper)) >
           order.indexOf(topLevel(lower).value_or(lower));
}

// A window of another program in front of the editor, holding the keyboard.
class CoverWindow : public QWidget
{
public:
    CoverWindow()
    {
        setWindowTitle(QStringLiteral("cover"));
        setGeometry(0, 0, 600, 400);
        show();
        waitFor([] { return !visibleWindows(QStringLiteral("cover")).isEmpty(); }, 5000);
        const QList<quint64> shown = visibleWindows(QStringLiteral("cover"));
        if (shown.isEmpty())
            return;
        m_id = shown.first();
        xdotool({"windowraise", QString::number(m_id)});
        xdotool({"windowfocus", "--sync", QString::number(m_id)});
    }
    // 0 when it did not come up.
    quint64 id() const { return m_id; }

private:
    quint64 m_id = 0;
};

// The pointer's picture as the X server shows it now.
QImage pointerImage()
{
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    XFixesCursorImage* cursor = XFixesGetCursorImage(x11->display());
    if (!cursor)
        return {};
    QImage image(int(cursor->width), int(cursor->height), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, QRgb(cursor->pixels[y * image.width() + x]));
    XFree(cursor);
    return image;
}

// Another program, the sqlite3 shell, holding the dictionary in an exclusive transaction while it
// lives.
class LockHolder
{
public:
    explicit LockHolder(const QString& file)
    {
        m_shell.start(QStringLiteral("sqlite3"), {file});
        m_shell.write("BEGIN EXCLUSIVE;\n.print locked\n");
        m_locked = waitFor(
            [this] {
                m_shell.waitForReadyRead(50);
                m_said += m_shell.readAllStandardOutput();
                return m_said.contains("locked");
            },
            5000);
    }
    ~LockHolder()
    {
        m_shell.closeWriteChannel();
        m_shell.waitForFinished(5000);
    }
    bool locked() const { return m_locked; }

private:
    QProcess m_shell;
    QByteArray m_said;
    bool m_locked = false;
};

quint64 focusedWindow()
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")})
        .trimmed()
        .toULongLong();
}

} // namespace

class EditorEndToEndTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        DictionaryFile dictionary(path("words.db"));
        dictionary.insert({{1, "cherry", "череша", "ˈtʃeri", 1},
                           {2, "apple", "ябълка", "ˈæpl", 2},
                           {3, "pear", "круша", "peə", 3}});
        useDictionary(path("words.db"));
    }

    void useDictionary(const QString& file)
    {
        TRegInfo settings(ProgramVariant::Saver);
        settings.DataFile = file;
        settings.Save();
    }

    // Writes the editor's settings as the options dialog would leave them.
    static void editorSettings(const std::vector<std::pair<const char*, quint32>>& values)
    {
        auto key = ValueStore::open(QStringLiteral("Vocabulary"), ValueStore::OpenMode::Create);
        ASSERT_TRUE(key.has_value());
        for (const auto& [name, value] : values)
            key->writeNumber(QString::fromLatin1(name), value);
    }

    static std::optional<quint32> editorSetting(const char* name)
    {
        const auto key =
            ValueStore::open(QStringLiteral("Vocabulary"), ValueStore::OpenMode::Existing);
        return key ? key->readNumber(QString::fromLatin1(name)) : std::nullopt;
    }

    // Brings the window to the front and gives it the keyboard.
    static void focus(quint64 window)
    {
        xdotool({"windowraise", QString::number(window)});
        xdotool({"windowfocus", "--sync", QString::number(window)});
    }

    QString socketPath() const { return runtimeDir() + QStringLiteral("/wordbenchMutex.socket"); }

    // Waits until an editor listens for later starts.
    bool listening(int ms) const
    {
        return waitFor([this] { return QFileInfo::exists(socketPath()); }, ms);
    }

    bool windowShown(const QString& title, int ms)
    {
        return waitFor([&] { return !visibleWindows(title).isEmpty(); }, ms);
    }
};

TEST_F(EditorEndToEndTest, SecondStartShowsTheHiddenEditorAndEnds)
{
    // Hidden means in the tray; without one the editor would start minimised.
    TrayHost tray;
    Editor first({QStringLiteral("startup")});
    ASSERT_TRUE(listening(10000));
    EXPECT_TRUE(holdsFor([] { return visibleWindows(Caption).isEmpty(); }, 500))
        << "startup keeps the window hidden";
    ASSERT_TRUE(first.running());

    Editor second;
    EXPECT_TRUE(second.endsWithin(5000));
    ASSERT_TRUE(windowShown(Caption, 5000));
    EXPECT_EQ(visibleWindows(Caption).size(), 1) << "the second start made no window";
    EXPECT_TRUE(first.running());
}

TEST_F(EditorEndToEndTest, SecondStartRaisesTheEditorAboveOtherWindows)
{
    Editor first;
    ASSERT_TRUE(windowShown(Caption, 10000));
    ASSERT_TRUE(listening(5000));
    const quint64 editor = shownWindow(Caption);

    const CoverWindow cover;
    const quint64 coverId = cover.id();
    ASSERT_NE(coverId, 0u);
    ASSERT_TRUE(above(coverId, editor));

    // Parameters make no difference to a second start.
    Editor second({QStringLiteral("show"), QString::number(coverId)});
    EXPECT_TRUE(second.endsWithin(5000));
    EXPECT_TRUE(waitFor([&] { return above(editor, coverId); }, 5000)) << "the editor is on top";
    EXPECT_TRUE(waitFor([&] { return focusedWindow() == editor; }, 5000)) << "and has the focus";
    EXPECT_TRUE(first.running());
}

TEST_F(EditorEndToEndTest, TwoStartsAtOnceLeaveOneEditor)
{
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto a = std::make_unique<Editor>();
        auto b = std::make_unique<Editor>();
        // One of them ends by itself with exit code 0; the other is the editor.
        ASSERT_TRUE(waitFor([&] { return !a->running() || !b->running(); }, 10000));
        Editor& ended = a->running() ? *b : *a;
        Editor& editor = a->running() ? *a : *b;
        EXPECT_TRUE(ended.endsWithin(1000));
        ASSERT_TRUE(windowShown(Caption, 10000));
        EXPECT_TRUE(holdsFor([] { return visibleWindows(Caption).size() == 1; }, 300));
        EXPECT_TRUE(editor.running());
        // Ended by the session: it leaves cleanly and lets the next round start afresh.
        editor.terminate();
        EXPECT_TRUE(editor.endsWithin(5000));
        EXPECT_FALSE(QFileInfo::exists(socketPath())) << "the socket goes with the editor";
    }
}

TEST_F(EditorEndToEndTest, SocketLeftByAKilledEditorDoesNotStopTheNext)
{
    {
        Editor killed;
        ASSERT_TRUE(listening(10000));
        killed.kill();
    }
    ASSERT_TRUE(QFileInfo::exists(socketPath())) << "a killed editor leaves its socket";
    ASSERT_TRUE(waitFor([] { return visibleWindows(Caption).isEmpty(); }, 5000));

    Editor next;
    ASSERT_TRUE(windowShown(Caption, 10000));
    EXPECT_TRUE(next.running());
    Editor second;
    EXPECT_TRUE(second.endsWithin(5000)) << "the next editor answers on the socket it made";
    EXPECT_TRUE(next.running());
}

TEST_F(EditorEndToEndTest, MissingDictionaryShowsTheErrorBoxAndEnds)
{
    for (const QStringList& arguments : {QStringList{}, QStringList{QStringLiteral("startup")}}) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        useDictionary(path("missing.db"));
        Editor editor(arguments);
        ASSERT_TRUE(windowShown(QStringLiteral("Error"), 10000));
        if (arguments.isEmpty()) {
            EXPECT_FALSE(visibleWindows(QStringLiteral("Dictionary")).isEmpty());
        } else {
            EXPECT_TRUE(visibleWindows(QStringLiteral("Dictionary")).isEmpty());
        }
        EXPECT_TRUE(holdsFor([&editor] { return editor.running(); }, 300))
            << "the box waits for the user";
        const quint64 box = shownWindow(QStringLiteral("Error"));
        xdotool({"windowfocus", "--sync", QString::number(box)});
        xdotool({"key", "Return"});
        // A launcher or script can tell that the editor did not start.
        EXPECT_TRUE(editor.endsWithin(5000, 1));
        EXPECT_TRUE(visibleWindows(QStringLiteral("Dictionary")).isEmpty());
    }
}

TEST_F(EditorEndToEndTest, TypingFindsAWordAndDeleteAsksFirst)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 window = shownWindow(Caption);
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"type", "--delay", "50", "pe"});
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 3 records Pos:3"), 5000));

    // Ctrl+D asks; Escape answers no.
    xdotool({"key", "ctrl+d"});
    ASSERT_TRUE(windowShown(QStringLiteral("Confirm"), 5000));
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(QStringLiteral("Confirm")))});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitFor([] { return visibleWindows(QStringLiteral("Confirm")).isEmpty(); }, 5000));
    EXPECT_FALSE(visibleWindows(QStringLiteral("Lumo Vocabulary - 3 records Pos:3")).isEmpty());

    // Exit from the File menu ends the program.
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"key", "alt+f"});
    xdotool({"key", "Up"});
    xdotool({"key", "Return"});
    EXPECT_TRUE(editor.endsWithin(5000));
}

TEST_F(EditorEndToEndTest, ANewWordGetsItsTranscriptionByItselfAndF5LeavesTheEditorWorking)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    focus(shownWindow(Caption));
    xdotool({"key", "ctrl+n"});
    ASSERT_TRUE(windowShown(QStringLiteral("New Data"), 5000));
    focus(shownWindow(QStringLiteral("New Data")));
    xdotool({"type", "--delay", "50", "house"});
    // Leaving the word fills the transcription; Enter is OK.
    xdotool({"key", "Tab", "Return"});
    ASSERT_TRUE(waitFor([] { return visibleWindows(QStringLiteral("New Data")).isEmpty(); }, 5000));
    const QString fourWords = QStringLiteral("Lumo Vocabulary - 4 records Pos:[0-9]+");
    ASSERT_TRUE(windowShown(fourWords, 5000));

    // Pronounce, on a machine that may have no sound: the editor goes on.
    focus(shownWindow(fourWords));
    xdotool({"key", "F5"});
    EXPECT_TRUE(holdsFor([&editor] { return editor.running(); }, 500));
    xdotool({"key", "alt+f", "Up", "Return"});
    ASSERT_TRUE(editor.endsWithin(5000));

    SpeechEngine engine;
    const QString expected = engine.transcription(QStringLiteral("house"));
    ASSERT_FALSE(expected.isEmpty());
    QString stored;
    {
        QSqlDatabase db = Schema::connectReadOnly(QStringLiteral("e2e-read"), path("words.db"));
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(QStringLiteral("SELECT TRANS FROM English WHERE ENAME = 'house'")));
        ASSERT_TRUE(query.next());
        stored = query.value(0).toString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("e2e-read"));
    EXPECT_EQ(stored, expected);
}

TEST_F(EditorEndToEndTest, TrayIconDocksAndItsMenuStartsTheNotesAndEndsTheProgram)
{
    TrayHost tray;
    ASSERT_NE(tray.panel(), 0u) << "trayer did not come up";
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    ASSERT_TRUE(waitFor([&] { return tray.holdsEditorIcon(); }, 5000));
    // Drawn, not only docked: the program's picture is mostly a deep blue, which the panel's
    // own grey is not.
    int blue = 0;
    waitFor(
        [&] {
            const QImage panel = screenshot(tray.panel());
            blue = 0;
            for (int y = 0; y < panel.height(); ++y)
                for (int x = 0; x < panel.width(); ++x) {
                    const QRgb pixel = panel.pixel(x, y);
                    blue += qBlue(pixel) > 110 && qRed(pixel) < 90 && qGreen(pixel) < 130;
                }
            return blue > 22 * 22 / 3;
        },
        5000);
    EXPECT_GT(blue, 22 * 22 / 3) << "the icon's picture in the panel";

    // The menu holds Open, About, Start LM and Exit; the arrow keys pass over the separators.
    const quint64 menu = tray.openMenu();
    ASSERT_NE(menu, 0u) << "the right button opened no menu";
    xdotool({"key", "Down", "Down", "Down", "Return"});
    EXPECT_TRUE(windowGone(menu, 5000));

    ASSERT_NE(tray.openMenu(), 0u);
    xdotool({"key", "Up", "Return"});
    EXPECT_TRUE(editor.endsWithin(5000)) << "Exit ends the program";
    EXPECT_EQ(editorSetting("Resident Mode"), 1u) << "Start LM was chosen and kept";
    EXPECT_FALSE(tray.holdsEditorIcon()) << "the icon went with the program";
}

TEST_F(EditorEndToEndTest, TheEditorCannotStartWithoutTheNoteLibrary)
{
    // The loader refuses a program whose needed library is missing, before any of it runs.
    const QString dynamic =
        run(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral(WORDBENCH_PROGRAM)});
    EXPECT_TRUE(dynamic.contains(QLatin1String("Shared library: [libnotepop.so")))
        << dynamic.toStdString();
}

TEST_F(EditorEndToEndTest, HiddenInTheTrayAndBackWithADoubleClick)
{
    TrayHost tray;
    Editor editor({QStringLiteral("startup")});
    ASSERT_TRUE(waitFor([&] { return tray.holdsEditorIcon(); }, 10000));
    EXPECT_TRUE(visibleWindows(Caption).isEmpty()) << "started by the session, it stays hidden";

    tray.clickIcon(1, 2);
    ASSERT_TRUE(windowShown(Caption, 5000));

    // File, Hide: the last item but one.
    focus(shownWindow(Caption));
    xdotool({"key", "alt+f", "Up", "Up", "Return"});
    EXPECT_TRUE(waitFor([] { return visibleWindows(Caption).isEmpty(); }, 5000));
    EXPECT_TRUE(editor.running());
}

TEST_F(EditorEndToEndTest, TextCopiedInAnotherProgramIsLookedUpAndBringsTheEditorForward)
{
    TrayHost tray;
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    ASSERT_TRUE(waitFor([&] { return tray.holdsEditorIcon(); }, 5000));
    const quint64 window = shownWindow(Caption);

    const CoverWindow cover;
    const quint64 coverId = cover.id();
    ASSERT_NE(coverId, 0u);
    ASSERT_TRUE(above(coverId, window));

    copyToClipboard(QStringLiteral("PE"));
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 3 records Pos:3"), 5000))
        << "the grid went to pear";
    EXPECT_TRUE(waitFor([&] { return above(window, coverId); }, 5000))
        << "the editor came in front";
    EXPECT_TRUE(waitFor([&] { return focusedWindow() == window; }, 5000));

    // Hidden in the tray, it comes back for the next word.
    focus(window);
    xdotool({"key", "alt+f", "Up", "Up", "Return"});
    ASSERT_TRUE(waitFor([] { return visibleWindows(Caption).isEmpty(); }, 5000));
    copyToClipboard(QStringLiteral("che"));
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 3 records Pos:2"), 5000));
}

TEST_F(EditorEndToEndTest, NothingIsLookedUpFromBeforeTheStartUnderTheWordDialogOrWithTheSettingOff)
{
    {
        // What the clipboard held before the start is not looked up either.
        copyToClipboard(QStringLiteral("pear"));
        Editor editor;
        ASSERT_TRUE(windowShown(Caption, 10000));
        ASSERT_TRUE(holdsFor([] { return !visibleWindows(Caption).isEmpty(); }, 1000));
        focus(shownWindow(Caption));
        xdotool({"key", "ctrl+n"});
        ASSERT_TRUE(windowShown(QStringLiteral("New Data"), 5000));
        copyToClipboard(QStringLiteral("pear"));
        EXPECT_TRUE(holdsFor([] { return !visibleWindows(Caption).isEmpty(); }, 1000))
            << "the current word stayed";
        EXPECT_FALSE(visibleWindows(QStringLiteral("New Data")).isEmpty());
        focus(shownWindow(QStringLiteral("New Data")));
        xdotool({"key", "Escape"});
        ASSERT_TRUE(
            waitFor([] { return visibleWindows(QStringLiteral("New Data")).isEmpty(); }, 5000));
        EXPECT_FALSE(visibleWindows(Caption).isEmpty()) << "nothing was kept for later";
    }

    editorSettings({{"CopyFromClipboard", 0}});
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    copyToClipboard(QStringLiteral("pear"));
    EXPECT_TRUE(holdsFor([] { return !visibleWindows(Caption).isEmpty(); }, 1000));
}

TEST_F(EditorEndToEndTest, LearningNoteAppearsAtTheChosenCornerAndClosesByItself)
{
    const QRgb green = qRgb(0, 255, 0);
    editorSettings({{"Resident Mode", 1},
                    {"Sequence Interval", 0},
                    {"Duration Interval", 2},
                    {"Delay Interval", 1},
                    {"Note Position", 3},
                    {"Animate", 0},
                    {"Transparent", 0},
                    {"Note Color", 0x00FF00}});
    TrayHost tray;
    Editor editor({QStringLiteral("startup")});
    // The tray icon is a window of the editor too; the note is the one of the note's size.
    quint64 note = 0;
    waitFor(
        [&] {
            for (const quint64 window : editorWindows())
                if (const auto geometry = windowGeometry(window);
                    geometry && geometry->size() == QSize(242, 123))
                    note = window;
            return note != 0;
        },
        10000);
    ASSERT_NE(note, 0u) << "no note came";
    const auto geometry = windowGeometry(note);
    ASSERT_TRUE(geometry.has_value());
    // The lower right corner of the screen, 1024 x 768.
    EXPECT_EQ(*geometry, QRect(1024 - 242, 768 - 123, 242, 123));
    const QImage shot = screenshot();
    EXPECT_GT(countColor(shot.copy(*geometry), green), 242 * 123 / 2) << "the note's colour";

    EXPECT_TRUE(windowGone(note, 2000 + 3000)) << "it closes after Duration Interval";
    EXPECT_TRUE(editor.running());
}

// Whether a learning note, a window of the note's size, is on the screen.
bool noteShown()
{
    for (const quint64 window : editorWindows())
        if (const auto geometry = windowGeometry(window);
            geometry && geometry->size() == QSize(242, 123))
            return true;
    return false;
}

TEST_F(EditorEndToEndTest, OptionsChangedWithOkReachTheSettingsFileWhenTheEditorEnds)
{
    const auto changeHideOnClose = [&](const char* ending) {
        Editor editor;
        ASSERT_TRUE(windowShown(Caption, 10000));
        focus(shownWindow(Caption));
        // Tools opens with its first shown item, Options, current (the one before it is hidden).
        xdotool({"key", "alt+t", "Return"});
        ASSERT_TRUE(windowShown(QStringLiteral("Options"), 5000));
        focus(shownWindow(QStringLiteral("Options")));
        // The fourth box of the tab order is "Hide on close button".
        xdotool({"key", "Tab", "Tab", "Tab", "space", ending});
        ASSERT_TRUE(
            waitFor([] { return visibleWindows(QStringLiteral("Options")).isEmpty(); }, 5000));
        focus(shownWindow(Caption));
        xdotool({"key", "alt+f", "Up", "Return"});
        ASSERT_TRUE(editor.endsWithin(5000));
    };
    changeHideOnClose("Escape");
    EXPECT_EQ(editorSetting("HideOrClose"), 0u) << "Escape keeps what was there";
    changeHideOnClose("Return");
    EXPECT_EQ(editorSetting("HideOrClose"), 1u) << "OK's change is kept at the end";
}

TEST_F(EditorEndToEndTest, NoLearningNoteComesWhileTheOptionsAreOpen)
{
    editorSettings({{"Resident Mode", 1},
                    {"Sequence Interval", 1},
                    {"Duration Interval", 1},
                    {"Delay Interval", 0},
                    {"Animate", 0}});
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    ASSERT_TRUE(waitFor(noteShown, 10000)) << "the notes run before the dialog";
    focus(shownWindow(Caption));
    xdotool({"key", "alt+t", "Return"});
    ASSERT_TRUE(windowShown(QStringLiteral("Options"), 5000));
    // A note already up goes after its second; none comes after it while the dialog is open.
    ASSERT_TRUE(waitFor([] { return !noteShown(); }, 5000));
    EXPECT_FALSE(waitFor(noteShown, 4000)) << "a note came over the dialog";
    focus(shownWindow(QStringLiteral("Options")));
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitFor(noteShown, 5000)) << "the notes go on once it is closed";
}

TEST_F(EditorEndToEndTest, AboutFromTheTrayShowsAWordOnTheMonitorAndClosesWithReturn)
{
    const QRgb green = qRgb(0, 255, 0);
    TRegInfo saver(ProgramVariant::Saver);
    saver.Load();
    saver.Wall = 0;
    saver.EnglishColor = 0x00FF00;
    saver.Save();
    TrayHost tray;
    ASSERT_NE(tray.panel(), 0u) << "trayer did not come up";
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    ASSERT_TRUE(waitFor([&] { return tray.holdsEditorIcon(); }, 5000));

    // Open, About, Start LM, Exit.
    ASSERT_NE(tray.openMenu(), 0u);
    xdotool({"key", "Down", "Down", "Return"});
    const QString title = QStringLiteral("About Lumo Vocabulary");
    ASSERT_TRUE(windowShown(title, 5000));
    const quint64 about = shownWindow(title);
    // The monitor's screen: 168 x 132 at (16, 12) of the picture, which stands centred 8 pixels
    // from the top of the box.
    const QRect screen((341 - 200) / 2 + 16, 8 + 12, 168, 132);
    int drawn = 0;
    waitFor(
        [&] {
            drawn = countColor(screenshot(about).copy(screen), green);
            return drawn > 5;
        },
        5000);
    EXPECT_GT(drawn, 5) << "the English word in its colour on the monitor";

    focus(about);
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitFor([&] { return visibleWindows(title).isEmpty(); }, 5000));
    EXPECT_TRUE(editor.running());
}

TEST_F(EditorEndToEndTest, TheWaitWindowIsDrawnWithoutButtonsWhileALongDeleteRuns)
{
    // Enough words that renumbering after the first one takes a while.
    DictionaryFile dictionary(path("big.db"));
    dictionary.insertSeries(600000, QStringLiteral("printf('w%07d', x)"));
    useDictionary(path("big.db"));
    const QString caption = QStringLiteral("Lumo Vocabulary - 600000 records Pos:1");
    Editor editor;
    ASSERT_TRUE(windowShown(caption, 20000));
    focus(shownWindow(caption));
    xdotool({"key", "ctrl+d"});
    ASSERT_TRUE(windowShown(QStringLiteral("Confirm"), 5000));
    focus(shownWindow(QStringLiteral("Confirm")));
    xdotool({"key", "Return"});

    const QString title = QStringLiteral("Message");
    ASSERT_TRUE(windowShown(title, 5000)) << "no wait window came";
    const quint64 wait = shownWindow(title);
    // Its text is on the screen while the work runs: dark letters on the window's light face.
    const QImage shot = screenshot(wait);
    int dark = 0;
    for (int y = 35; y < 62 && y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 100;
    EXPECT_GT(dark, 30) << "the window is drawn, its text readable";
    EXPECT_FALSE(visibleWindows(caption).isEmpty()) << "the caption waits for the delete's end";
    // No minimise, maximise or close: the window manager is told that only moving it is allowed.
    const QString hints =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(wait), QStringLiteral("_MOTIF_WM_HINTS")});
    const QStringList words = hints.section(QLatin1Char('='), 1).split(QLatin1Char(','));
    ASSERT_GE(words.size(), 2) << hints.toStdString();
    const uint flags = words[0].trimmed().toUInt(nullptr, 0);
    const uint functions = words[1].trimmed().toUInt(nullptr, 0);
    EXPECT_TRUE(flags & 1u) << "the functions are given";
    // MWM_FUNC_ALL 1, MINIMIZE 8, MAXIMIZE 16, CLOSE 32.
    EXPECT_EQ(functions & (1u | 8u | 16u | 32u), 0u) << hints.toStdString();

    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 599999 records Pos:1"), 60000));
    EXPECT_TRUE(visibleWindows(title).isEmpty());
}

namespace
{

// Help: Information (item 0) or HTML Preview (item 1), from the keyboard.
void openHelpItem(quint64 editorWindow, int item)
{
    xdotool({"windowraise", QString::number(editorWindow)});
    xdotool({"windowfocus", "--sync", QString::number(editorWindow)});
    xdotool({"key", "alt+h"});
    for (int down = 0; down < item; ++down)
        xdotool({"key", "Down"});
    xdotool({"key", "Return"});
}

// The middle of the progress window's Stop button, in the window: the form the program builds
// the window from, laid out as the program lays it out.
QPoint stopButtonCentre()
{
    QWidget form;
    Ui::ProgressForm ui;
    ui.setupUi(&form);
    return ui.StopBitBtn->geometry().center();
}

// The information window's page as text, as a user copies it, once it holds the footer.
QString pageText(quint64 window, int ms, const QString& until = QLatin1String(Maker::CopyrightLine))
{
    QString text;
    waitFor(
        [&] {
            xdotool({"windowfocus", "--sync", QString::number(window)});
            xdotool({"key", "ctrl+a", "ctrl+c"});
            text = run(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                                 QStringLiteral("clipboard")});
            return text.contains(until);
        },
        ms);
    return text;
}

// Whether the information window shows a heading of the listing (red on grey), which a page still
// being built does not have.
bool showsListingHeading(quint64 window)
{
    const QImage picture = screenshot(window);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (picture.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

// Answers the file dialog of that title with path; true when the file then comes.
bool answerSaveDialog(const QString& dialogTitle, const QString& path)
{
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(dialogTitle))});
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "10", path});
    xdotool({"key", "Return"});
    return waitFor([&] { return QFileInfo::exists(path); }, 10000);
}

// Answers the file dialog that key opens in the information window with path; true when the
// file then comes.
bool saveThrough(quint64 window, const char* key, const QString& dialogTitle, const QString& path)
{
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"key", key});
    if (!waitFor([&] { return !visibleWindows(dialogTitle).isEmpty(); }, 5000))
        return false;
    return answerSaveDialog(dialogTitle, path);
}

bool saveWithCtrlS(quint64 window, const QString& path)
{
    return saveThrough(window, "ctrl+s", QStringLiteral("Save As"), path);
}

// The title of the message Ctrl+S gives while the listing is not complete.
const QString NotCompleteTitle = QStringLiteral("Listing not complete");

// Closes the message that the listing is not complete; true when it was there and went.
bool closeNotComplete()
{
    if (visibleWindows(NotCompleteTitle).isEmpty())
        return false;
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(NotCompleteTitle))});
    xdotool({"key", "Return"});
    return waitFor([] { return visibleWindows(NotCompleteTitle).isEmpty(); }, 5000);
}

// What Ctrl+S in the information window brings up: the save dialog or the message that the
// listing is not complete; nothing within 5 s gives false.
bool pressCtrlS(quint64 window)
{
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"key", "ctrl+s"});
    return waitFor(
        [] {
            return !visibleWindows(QStringLiteral("Save As")).isEmpty() ||
                   !visibleWindows(NotCompleteTitle).isEmpty();
        },
        5000);
}

// Saves with Ctrl+S once the listing, which comes while the editor builds it, is complete: until
// then Ctrl+S says that it is not, and is pressed again.
bool saveWhenComplete(quint64 window, const QString& path)
{
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (!pressCtrlS(window))
            return false;
        if (!visibleWindows(QStringLiteral("Save As")).isEmpty())
            return answerSaveDialog(QStringLiteral("Save As"), path);
        if (!closeNotComplete())
            return false;
        waitFor([] { return false; }, 500);
    }
    return false;
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The listing of the dictionary's first count words in word order, as the editor builds it.
QByteArray expectedListing(DictionaryFile& dictionary, int count)
{
    ReportDocuments::ListingDocument listing;
    for (const QVariantList& row :
         dictionary.select(QStringLiteral("select ENAME, TRANS, BULG from English "
                                          "order by lower(ENAME), ID limit ?"),
                           {count}))
        listing.addRecord(row[0].toString(), row[1].toString(), row[2].toString());
    listing.finish();
    return listing.text();
}

const QString InformationTitle = QStringLiteral("Information");

// The process that shows a window, as the window names it.
qint64 windowProcess(quint64 window)
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), QString::number(window)})
        .trimmed()
        .toLongLong();
}

// Ended: no longer there, or a zombie its new parent has not reaped yet.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

// Whether the process has a library of that name mapped.
bool mapsLibrary(qint64 pid, const QByteArray& name)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}

} // namespace

// The reports, shown by the web engine. A suite of their own, so that the sanitizer round can
// leave them out (scripts/test says why).
class ReportEndToEndTest : public EditorEndToEndTest
{
};

// The report program is looked for only beside the editor: a copy of the editor that has its note
// library beside it but not the report program says so in a box, and shows no information window.
TEST_F(ReportEndToEndTest, AnEditorWithoutItsReportProgramSaysSo)
{
    const QString built = QFileInfo(QStringLiteral(WORDBENCH_PROGRAM)).absolutePath();
    ASSERT_TRUE(QDir().mkpath(path("bin")));
    ASSERT_TRUE(QDir().mkpath(path("lib/lumo-vocabulary")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WORDBENCH_PROGRAM), path("bin/wordbench")));
    ASSERT_TRUE(QFile::copy(built + QStringLiteral("/../lib/lumo-vocabulary/libnotepop.so.1"),
                            path("lib/lumo-vocabulary/libnotepop.so.1")));
    ProgramRun editor(path("bin/wordbench"), {});
    ASSERT_TRUE(windowShown(Caption, 10000));
    openHelpItem(shownWindow(Caption), 0);
    const QString boxTitle = QStringLiteral("Lumo Vocabulary 2007");
    ASSERT_TRUE(windowShown(boxTitle, 10000)) << "no error box";
    EXPECT_TRUE(visibleWindows(InformationTitle).isEmpty());
    // The box's text, naming the missing program and where it was looked for, is checked with
    // the program's own tests (the box's label cannot be read from outside).
    focus(shownWindow(boxTitle));
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitFor([&] { return visibleWindows(boxTitle).isEmpty(); }, 5000));
    EXPECT_TRUE(editor.running());
}

TEST_F(ReportEndToEndTest, InformationShowsTheCountsAndHoldsTheNotesBack)
{
    editorSettings({{"Resident Mode", 1},
                    {"Sequence Interval", 0},
                    {"Duration Interval", 1},
                    {"Delay Interval", 1}});
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const auto notes = [] {
        int count = 0;
        for (const quint64 window : editorWindows())
            if (const auto geometry = windowGeometry(window);
                geometry && geometry->size() == QSize(242, 123))
                ++count;
        return count;
    };
    openHelpItem(shownWindow(Caption), 0);
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 window = shownWindow(InformationTitle);

    const QString text = pageText(window, 15000);
    // Read from the page: the levels 1, 2 and 3 hold a word each, the others none.
    for (const char* line : {"0 - 9 \t 3", "0 \t 0", "1 \t 1", "2 \t 1", "3 \t 1", "4 \t 0",
                             "9 \t 0", "Last filled word pear"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("DataBase File ") + path("words.db")));

    // A note shown before the window came closes by itself; no other comes while it is open.
    ASSERT_TRUE(waitFor([&] { return notes() == 0; }, 5000));
    EXPECT_TRUE(holdsFor([&] { return notes() == 0; }, 3000))
        << "a note came while the window was open";

    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitFor([] { return visibleWindows(InformationTitle).isEmpty(); }, 5000));
    EXPECT_TRUE(waitFor([&] { return notes() > 0; }, 10000)) << "the notes come again";
    EXPECT_TRUE(editor.running());
}

TEST_F(ReportEndToEndTest, HtmlPreviewShowsEveryWordAndSavesTheDocumentAsBuilt)
{
    DictionaryFile dictionary(path("many.db"));
    dictionary.insertNumbered(300);
    dictionary.insert({{301, QStringLiteral("café"), QStringLiteral("кафене"), "", 1}});
    useDictionary(dictionary.path());
    Editor editor;
    const QString caption = QStringLiteral("Lumo Vocabulary - 301 records Pos:1");
    ASSERT_TRUE(windowShown(caption, 10000));
    openHelpItem(shownWindow(caption), 1);
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 window = shownWindow(InformationTitle);
    EXPECT_EQ(windowGeometry(window)->width(), 700);

    // The words as the view shows them: UTF-8, whatever the document's meta line says.
    const QString text = pageText(window, 15000);
    for (const QString& shown :
         {QStringLiteral("café"), QStringLiteral("кафене"), QStringLiteral("word1\t[wɜːd]\tдума 1"),
          QStringLiteral("word99\t[wɜːd]\tдума 99"), QStringLiteral("\nW\n")})
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
    // The first word and the last, in word order, each under its heading.
    EXPECT_TRUE(text.startsWith(QLatin1String("C\n"))) << text.left(100).toStdString();
    EXPECT_LT(text.indexOf(QLatin1String("café")), text.indexOf(QLatin1String("word1\t")));
    EXPECT_GT(text.indexOf(QLatin1String("word99\t")), text.indexOf(QLatin1String("word300\t")));

    ASSERT_TRUE(saveWithCtrlS(window, path("listing.html")));
    EXPECT_EQ(fileContents(path("listing.html")).toStdString(),
              expectedListing(dictionary, 301).toStdString());

    ASSERT_TRUE(saveThrough(window, "ctrl+p", QStringLiteral("Print to PDF"), path("listing.pdf")));
    EXPECT_TRUE(waitFor(
        [&] { return fileContents(path("listing.pdf")).trimmed().endsWith("%%EOF"); }, 10000))
        << "a whole PDF file";
    EXPECT_TRUE(fileContents(path("listing.pdf")).startsWith("%PDF-"));
}

TEST_F(ReportEndToEndTest, StopGivesTheListingSoFarWithItsClosingLines)
{
    constexpr int Words = 500000;
    DictionaryFile dictionary(path("many.db"));
    dictionary.insertSeries(Words, QStringLiteral("printf('w%07d', x)"));
    useDictionary(dictionary.path());
    Editor editor;
    const QString caption = QStringLiteral("Lumo Vocabulary - %1 records Pos:1").arg(Words);
    ASSERT_TRUE(windowShown(caption, 20000));
    const quint64 editorWindow = shownWindow(caption);
    const QPoint stopButton = stopButtonCentre();
    openHelpItem(editorWindow, 1);
    ASSERT_TRUE(windowShown(QStringLiteral("Progres"), 10000));
    // Stop, at the middle of the button as the progress window's form lays it out.
    xdotool({"mousemove", "--window", QString::number(shownWindow(QStringLiteral("Progres"))),
             QString::number(stopButton.x()), QString::number(stopButton.y()), "click", "1"});

    // The window comes up while the listing is built; the progress window goes with the Stop.
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    EXPECT_TRUE(waitFor([] { return visibleWindows(QStringLiteral("Progres")).isEmpty(); }, 10000))
        << "the progress window stayed after Stop";
    const quint64 window = shownWindow(InformationTitle);
    ASSERT_TRUE(saveWhenComplete(window, path("listing.html")));
    const QByteArray saved = fileContents(path("listing.html"));
    const int records = int(saved.count("<table width="));
    EXPECT_GT(records, 0);
    EXPECT_LT(records, Words) << "Stop ended the listing early";
    EXPECT_EQ(saved.toStdString(), expectedListing(dictionary, records).toStdString());
}

TEST_F(ReportEndToEndTest, ALongListingShowsItsFirstPageAndSavesTheWholeDocument)
{
    constexpr int Words = ReportDocuments::BlockedListing::pagedAbove + 1;
    constexpr int PerPage = ReportDocuments::BlockedListing::recordsPerPage;
    const QString pages = QString::number((Words + PerPage - 1) / PerPage);
    DictionaryFile dictionary(path("many.db"));
    dictionary.insertSeries(Words, QStringLiteral("printf('w%06d', x)"));
    useDictionary(dictionary.path());
    Editor editor;
    const QString caption = QStringLiteral("Lumo Vocabulary - %1 records Pos:1").arg(Words);
    ASSERT_TRUE(windowShown(caption, 20000));
    openHelpItem(shownWindow(caption), 1);
    ASSERT_TRUE(windowShown(InformationTitle, 30000));
    const quint64 window = shownWindow(InformationTitle);

    // The whole first page, down to its last word, and no more.
    const QString first =
        pageText(window, 15000, QStringLiteral("\nw%1\t").arg(PerPage, 6, 10, QLatin1Char('0')));
    EXPECT_TRUE(first.startsWith(QLatin1String("First | Previous | Page 1 of ")))
        << first.left(100).toStdString();
    EXPECT_TRUE(first.contains(QStringLiteral("\nw000001\t[wɜːd]\tдума 1\n")));
    EXPECT_FALSE(first.contains(QLatin1String(Maker::CopyrightLine)));
    EXPECT_FALSE(
        first.contains(QStringLiteral("\nw%1\t").arg(PerPage + 1, 6, 10, QLatin1Char('0'))));
    EXPECT_TRUE(
        first.contains(QStringLiteral("Page 1 of ") + pages + QStringLiteral(" | Next | Last")));

    ASSERT_TRUE(saveWhenComplete(window, path("listing.html")));
    // Compared whole, without printing 50 MB should they differ.
    EXPECT_TRUE(fileContents(path("listing.html")) == expectedListing(dictionary, Words))
        << "the whole document is saved";
}

TEST_F(ReportEndToEndTest, TheWindowIsAnotherProcessWhoseCrashTheEditorReports)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 mainWindow = shownWindow(Caption);
    const qint64 editorProcess = windowProcess(mainWindow);
    ASSERT_GT(editorProcess, 0);
    openHelpItem(mainWindow, 0);
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 window = shownWindow(InformationTitle);
    EXPECT_TRUE(pageText(window, 15000).contains(QLatin1String("Last filled word pear")));

    // The engine runs in the window's process; the editor never loads it.
    const qint64 viewProcess = windowProcess(window);
    ASSERT_GT(viewProcess, 0);
    EXPECT_NE(viewProcess, editorProcess);
    EXPECT_TRUE(mapsLibrary(viewProcess, "libQt6WebEngineCore"));
    EXPECT_FALSE(mapsLibrary(editorProcess, "libQt6WebEngineCore"));

    // Modal: the editor's menu opens no second window meanwhile.
    openHelpItem(mainWindow, 0);
    waitFor([] { return false; }, 1500);
    EXPECT_EQ(visibleWindows(InformationTitle).size(), 1);

    // The window's process dies: the editor says so and takes input again.
    ::kill(pid_t(viewProcess), SIGKILL);
    const QString boxTitle = QStringLiteral("Lumo Vocabulary 2007");
    ASSERT_TRUE(windowShown(boxTitle, 10000)) << "no error box";
    // Its text, which names the failure, is checked with the program's own tests (the box's
    // label cannot be read from outside).
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(boxTitle))});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return visibleWindows(boxTitle).isEmpty(); }, 5000));
    openHelpItem(mainWindow, 0);
    ASSERT_TRUE(windowShown(InformationTitle, 15000)) << "the editor's menu works again";
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(InformationTitle))});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(waitFor([] { return visibleWindows(InformationTitle).isEmpty(); }, 5000));
    EXPECT_TRUE(editor.running());
}

TEST_F(ReportEndToEndTest, TheWindowGoesWithTheEditor)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    openHelpItem(shownWindow(Caption), 0);
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const qint64 viewProcess = windowProcess(shownWindow(InformationTitle));
    ASSERT_GT(viewProcess, 0);

    editor.kill();
    EXPECT_TRUE(waitFor([] { return visibleWindows(InformationTitle).isEmpty(); }, 10000));
    EXPECT_TRUE(waitFor([&] { return processGone(viewProcess); }, 10000));
}

namespace
{

// The report program, its input written by the test as the editor writes it while it builds a
// listing.
class FedReportView
{
public:
    FedReportView()
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QFileInfo(QStringLiteral(WORDBENCH_PROGRAM)).absolutePath() +
                            QStringLiteral("/../lib/lumo-vocabulary/lumo-reportview"),
                        {});
        m_process.waitForStarted();
    }
    ~FedReportView()
    {
        if (running()) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    FedReportView(const FedReportView&) = delete;
    FedReportView& operator=(const FedReportView&) = delete;

    // Writes bytes and waits until the pipe has taken them.
    void write(QByteArrayView bytes)
    {
        m_process.write(bytes.data(), bytes.size());
        while (m_process.bytesToWrite() > 0 && running())
            m_process.waitForBytesWritten(1000);
    }
    // Ends the input, as it ends when the editor dies.
    void endInput() { m_process.closeWriteChannel(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    bool endsWithin(int ms)
    {
        return waitFor([this] { return !running(); }, ms) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }

private:
    QProcess m_process;
};

constexpr int FedWords = ReportDocuments::BlockedListing::pagedAbove + 1;
constexpr int FedPerPage = ReportDocuments::BlockedListing::recordsPerPage;

} // namespace

// The listing comes while the editor builds it, here held back after its first page: the window
// shows that page meanwhile, and Ctrl+S says that the listing is not complete rather than save
// half of it. Once the rest has come, Ctrl+S saves the whole document, exactly.
TEST_F(ReportEndToEndTest, TheFirstPageShowsWhileTheRestIsBuiltAndTheWholeIsSavedOnceComplete)
{
    const StreamedListing stream(FedWords, FedWords, 1000);
    FedReportView view;
    const qsizetype firstPage = stream.endOfRecord(FedPerPage);
    view.write(QByteArrayView(stream.bytes).first(firstPage));
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 window = shownWindow(InformationTitle);

    // Seen rather than copied: copying the whole of a page while it still loads holds its
    // loading up.
    EXPECT_TRUE(waitFor([&] { return showsListingHeading(window); }, 60000))
        << "the first page is not shown";

    ASSERT_TRUE(pressCtrlS(window));
    EXPECT_TRUE(visibleWindows(QStringLiteral("Save As")).isEmpty()) << "a save dialog came";
    EXPECT_TRUE(closeNotComplete()) << "no message that the listing is not complete";
    EXPECT_FALSE(QFileInfo::exists(path("listing.html")));

    view.write(QByteArrayView(stream.bytes).sliced(firstPage));
    ASSERT_TRUE(saveWhenComplete(window, path("listing.html")));
    // Compared whole, without printing 50 MB should they differ.
    EXPECT_TRUE(fileContents(path("listing.html")) == StreamedListing::whole(FedWords).text())
        << "the whole document is saved";
    EXPECT_TRUE(view.running());
}

// The input ends in the middle of the listing, as it does when the editor is killed: the window
// stays with what came, says so, and saves nothing; the program ends when the window is closed.
TEST_F(ReportEndToEndTest, AListingCutOffInTheMiddleKeepsWhatCameAndSaysSo)
{
    const StreamedListing stream(FedWords, FedWords, 1000);
    FedReportView view;
    view.write(QByteArrayView(stream.bytes).first(stream.endOfRecord(FedPerPage) + 5000));
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 window = shownWindow(InformationTitle);
    ASSERT_TRUE(waitFor([&] { return showsListingHeading(window); }, 60000))
        << "the first page is not shown";

    view.endInput();
    const QString boxTitle = QStringLiteral("Error");
    ASSERT_TRUE(windowShown(boxTitle, 10000)) << "nothing said that the listing ended early";
    // Its text is checked with the window's own tests (the box's label cannot be read from
    // outside).
    EXPECT_TRUE(view.running()) << "the program ended";
    xdotool({"windowfocus", "--sync", QString::number(shownWindow(boxTitle))});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return visibleWindows(boxTitle).isEmpty(); }, 5000));
    EXPECT_TRUE(holdsFor([&] { return view.running(); }, 1000));
    EXPECT_TRUE(showsListingHeading(window)) << "what came is no longer shown";

    ASSERT_TRUE(pressCtrlS(window));
    EXPECT_TRUE(closeNotComplete()) << "half the listing could be saved";
    EXPECT_FALSE(QFileInfo::exists(path("listing.html")));
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"key", "Escape"});
    EXPECT_TRUE(view.endsWithin(15000)) << "the program did not end with its window";
}

// The symbol row beside the transcription, clicked with the mouse while the field's whole text is
// selected, puts the symbol in front of the selection, as the keyboard does; the window is a real
// active one, where a click moves the focus.
TEST_F(EditorEndToEndTest, ASymbolClickedWithTheTranscriptionSelectedGoesInFrontOfIt)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    focus(shownWindow(Caption));
    xdotool({"key", "ctrl+n"});
    const QString title = QStringLiteral("New Data");
    ASSERT_TRUE(windowShown(title, 5000));
    const QString dialog = QString::number(shownWindow(title));
    focus(shownWindow(title));
    xdotool({"type", "--delay", "30", "zed"});
    // The transcription field, then the first symbol cell (ʌ) of the row beside it: the row
    // stands at (236, 69) of the dialog, its cells 17 pixels square inside a 2-pixel border.
    xdotool({"mousemove", "--window", dialog, "60", "80", "click", "1"});
    // Whatever the word's own transcription filled in goes.
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "30", "ab"});
    xdotool({"key", "ctrl+a"});
    // The editor takes the click and the key from its one connection to the X server, in the
    // order they were made.
    xdotool({"mousemove", "--window", dialog, "246", "79", "click", "1"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return visibleWindows(title).isEmpty(); }, 5000));
    ASSERT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 4 records Pos:4"), 5000));
    const QString stored = run(QStringLiteral("sqlite3"),
                               {QStringLiteral("-readonly"), path("words.db"),
                                QStringLiteral("SELECT TRANS FROM English WHERE ENAME = 'zed'")});
    EXPECT_EQ(stored.trimmed(), QStringLiteral("ʌab"));
}

// Another program holds the dictionary locked: storing a word waits for it with the busy
// pointer and a word in the dialog's status bar, then says why nothing was stored and keeps the
// dialog and its typing.
TEST_F(EditorEndToEndTest, AChangeWaitingForALockedDictionaryShowsItAndStoresNothing)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    focus(visibleWindows(Caption).first());
    xdotool({"key", "ctrl+n"});
    const QString title = QStringLiteral("New Data");
    ASSERT_TRUE(windowShown(title, 5000));
    const quint64 dialog = visibleWindows(title).first();
    focus(dialog);
    xdotool({"type", "--delay", "30", "zed"});
    const auto inside = windowGeometry(dialog);
    ASSERT_TRUE(inside.has_value());
    // The pointer over the translation, the status bar's panel below it.
    xdotool({"mousemove", "--window", QString::number(dialog), "200", "180"});
    const QRect panel(4, inside->height() - 18, 190, 14);
    // The editor gives the field its own pointer only once it has handled the pointer's entry:
    // taken before that, the idle picture would be the window's arrow.
    QImage idlePointer;
    ASSERT_TRUE(waitFor(
        [&] {
            const QImage before = pointerImage();
            QThread::msleep(300);
            idlePointer = pointerImage();
            return !idlePointer.isNull() && idlePointer == before;
        },
        5000));
    const QImage idlePanel = screenshot(dialog).copy(panel);

    LockHolder other(path("words.db"));
    ASSERT_TRUE(other.locked());
    xdotool({"key", "Return"});
    EXPECT_TRUE(waitFor([&] { return screenshot(dialog).copy(panel) != idlePanel; }, 3000))
        << "the status bar said nothing while the change waited";
    // The busy pointer is set before the status bar is painted, on the same connection.
    const QImage busyPointer = pointerImage();
    EXPECT_NE(busyPointer, idlePointer) << "the pointer did not change while the change waited";

    const QString boxTitle = QStringLiteral("Lumo Vocabulary 2007");
    ASSERT_TRUE(windowShown(boxTitle, 15000)) << "no message after the wait";
    // Its text, which names the lock and the file, is checked with the program's own tests.
    focus(visibleWindows(boxTitle).first());
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return visibleWindows(boxTitle).isEmpty(); }, 5000));
    EXPECT_FALSE(visibleWindows(title).isEmpty()) << "the dialog stays with the typing";
    EXPECT_TRUE(waitFor([&] { return pointerImage() != busyPointer; }, 3000))
        << "the busy pointer stayed";
    const QString stored =
        run(QStringLiteral("sqlite3"),
            {QStringLiteral("-readonly"), path("words.db"),
             QStringLiteral("SELECT count(*) FROM English WHERE ENAME = 'zed'")});
    EXPECT_EQ(stored.trimmed(), QStringLiteral("0"));
    EXPECT_TRUE(editor.running());
}

// The editor on a dictionary on the test run's own PostgreSQL server.
class ServerEditorEndToEndTest : public EditorEndToEndTest
{
protected:
    void SetUp() override
    {
        EditorEndToEndTest::SetUp();
        LUMO_REQUIRE_POSTGRES(server);
        uri = server->newDatabase();
        DictionaryFile(uri).insert({{1, "cherry", "череша", "ˈtʃeri", 1},
                                    {2, "apple", "ябълка", "ˈæpl", 2},
                                    {3, "pear", "круша", "peə", 3}});
        useDictionary(uri);
    }

    // Another user's new word, committed on the server.
    void addElsewhere(int id, const char* english)
    {
        DictionaryFile(uri).insert({{id, english, "друга", "", 0}});
    }

    // How many words of that English the server holds.
    int storedOnServer(const QString& english)
    {
        return DictionaryFile(uri)
            .select(QStringLiteral("select Count(*) from English where ENAME = ?"), {english})
            .at(0)
            .at(0)
            .toInt();
    }

    // New in the editor's window, the word typed into the word dialog, and OK; the dialog is
    // left open for what follows.
    static quint64 typeNewWord(quint64 window, const QString& english)
    {
        focus(window);
        xdotool({"key", "ctrl+n"});
        const QString title = QStringLiteral("New Data");
        if (!waitFor([&] { return !visibleWindows(title).isEmpty(); }, 5000))
            throw InputFailed("the word dialog did not open");
        const quint64 dialog = shownWindow(title);
        focus(dialog);
        xdotool({"type", "--delay", "30", english});
        xdotool({"key", "Return"});
        return dialog;
    }

    PostgresServer* server = nullptr;
    QString uri;
};

// The server goes away under the editor: a word added then is refused with a message and stored
// nowhere. Once the server is back, the editor connects anew by itself: the words other users
// add meanwhile and afterwards show up in its caption, and a word added through it is on the
// server.
TEST_F(ServerEditorEndToEndTest, AServerThatGoesAwayIsSaidAndTheEditorWorksAgainOnceItIsBack)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 window = shownWindow(Caption);

    ASSERT_TRUE(server->stop());
    const quint64 dialog = typeNewWord(window, QStringLiteral("lost"));
    const QString boxTitle = QStringLiteral("Lumo Vocabulary 2007");
    ASSERT_TRUE(windowShown(boxTitle, 15000)) << "no message while the server is away";
    // Its text, which names the dictionary and says that nothing was stored, is checked with the
    // store's own tests.
    focus(shownWindow(boxTitle));
    xdotool({"key", "Return"});
    ASSERT_TRUE(waitFor([&] { return visibleWindows(boxTitle).isEmpty(); }, 5000));
    ASSERT_TRUE(visibleWindows(QStringLiteral("New Data")).contains(dialog))
        << "the dialog stays with the typing";
    focus(dialog);
    xdotool({"key", "Escape"});
    ASSERT_TRUE(
        waitFor([&] { return visibleWindows(QStringLiteral("New Data")).isEmpty(); }, 5000));
    EXPECT_TRUE(editor.running());

    ASSERT_TRUE(server->start());
    EXPECT_EQ(storedOnServer(QStringLiteral("lost")), 0);
    // Once connected again the editor shows the dictionary afresh, on the word it showed, and
    // hears of the next change as it is committed.
    addElsewhere(4, "plum");
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 4 records Pos:1"), 20000))
        << "the editor did not show the dictionary again";
    addElsewhere(5, "banana");
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 5 records Pos:1"), 10000))
        << "the editor no longer hears of other users' changes";

    typeNewWord(window, QStringLiteral("found"));
    ASSERT_TRUE(
        waitFor([&] { return visibleWindows(QStringLiteral("New Data")).isEmpty(); }, 10000))
        << "the word was not stored";
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 6 records Pos:4"), 5000));
    EXPECT_EQ(storedOnServer(QStringLiteral("found")), 1);
    EXPECT_EQ(storedOnServer(QStringLiteral("lost")), 0);
    EXPECT_TRUE(editor.running());
}

// Two editors and the screen saver at once on one dictionary on a server: a word added through
// one editor shows in the other's caption and is found by its search, and the saver, run in a
// window handed over as XScreenSaver hands it, draws the server's words.
TEST_F(ServerEditorEndToEndTest, TwoEditorsAndTheSaverWorkOnOneServerDictionaryAtOnce)
{
    Editor first;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 firstWindow = shownWindow(Caption);
    // One editor per user and session: the second runs as another user's would, with a runtime
    // folder of its own.
    const QString otherRuntime = path(QStringLiteral("other-runtime"));
    ASSERT_TRUE(QDir().mkpath(otherRuntime));
    ASSERT_TRUE(QFile::setPermissions(otherRuntime,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime);
    const QList<quint64> before = editorWindows();
    ProgramRun second(QStringLiteral(WORDBENCH_PROGRAM), {}, environment);
    const quint64 secondWindow = newEditorWindow(before, 10000);
    ASSERT_NE(secondWindow, 0u) << "the second editor did not come up";
    const auto titleOf = [](quint64 window) {
        return run(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowname"), QString::number(window)})
            .trimmed();
    };
    ASSERT_TRUE(waitFor([&] { return titleOf(secondWindow) == Caption; }, 5000))
        << titleOf(secondWindow).toStdString();

    typeNewWord(firstWindow, QStringLiteral("kiwi"));
    ASSERT_TRUE(
        waitFor([&] { return visibleWindows(QStringLiteral("New Data")).isEmpty(); }, 10000))
        << "the word was not stored";
    EXPECT_TRUE(waitFor(
        [&] { return titleOf(firstWindow) == QStringLiteral("Lumo Vocabulary - 4 records Pos:3"); },
        5000))
        << titleOf(firstWindow).toStdString();
    ASSERT_EQ(storedOnServer(QStringLiteral("kiwi")), 1);
    EXPECT_TRUE(waitFor(
        [&] {
            return titleOf(secondWindow) == QStringLiteral("Lumo Vocabulary - 4 records Pos:1");
        },
        10000))
        << "the second editor does not count the new word: " << titleOf(secondWindow).toStdString();
    // Typed into the second editor's search field, over the word it shows: it finds the new word,
    // third in word order.
    focus(secondWindow);
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "50", "ki"});
    EXPECT_TRUE(waitFor(
        [&] {
            return titleOf(secondWindow) == QStringLiteral("Lumo Vocabulary - 4 records Pos:3");
        },
        5000))
        << "the second editor did not find the new word: " << titleOf(secondWindow).toStdString();

    QWidget host;
    host.setWindowTitle(QStringLiteral("host"));
    host.setAttribute(Qt::WA_NativeWindow);
    host.resize(640, 480);
    host.show();
    ASSERT_TRUE(windowShown(QStringLiteral("host"), 5000));
    QProcessEnvironment daemon = QProcessEnvironment::systemEnvironment();
    daemon.insert(QStringLiteral("XSCREENSAVER_WINDOW"),
                  QStringLiteral("0x%1").arg(host.winId(), 0, 16));
    ProgramRun saver(QStringLiteral(WORDGLOW_PROGRAM), {QStringLiteral("--root")}, daemon);
    // A word in the default English colour, blue; the screens of a dictionary that failed have
    // only red text.
    EXPECT_TRUE(
        waitFor([&] { return countColor(screenshot(host.winId()), qRgb(0, 0, 255)) > 500; }, 20000))
        << "the saver drew no word";
    EXPECT_TRUE(saver.running());
    EXPECT_TRUE(first.running());
    EXPECT_TRUE(second.running());
}

// Under a window manager, a main window maximised by the user and left that way is stored with
// the bounds it had before, so that the next start opens it at its normal size.
// Run on an X server of their own (see tests/CMakeLists.txt).
class EditorUnderAWindowManagerTest : public EditorEndToEndTest
{
};

TEST_F(EditorUnderAWindowManagerTest, AMaximisedWindowIsStoredWithItsNormalBounds)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    editorSettings({{"Left", 100}, {"Top", 120}, {"Width", 500}, {"Height", 300}});
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    run(QStringLiteral("wmctrl"), {"-r", Caption, "-b", "add,maximized_vert,maximized_horz"});
    const quint64 window = shownWindow(Caption);
    ASSERT_TRUE(waitFor(
        [&] {
            const auto geometry = windowGeometry(window);
            return geometry && geometry->width() > 900;
        },
        5000))
        << "the window manager did not maximise the window";
    focus(window);
    xdotool({"key", "alt+f", "Up", "Return"});
    ASSERT_TRUE(editor.endsWithin(5000));
    EXPECT_EQ(editorSetting("Width"), 500u);
    EXPECT_EQ(editorSetting("Height"), 300u);
    EXPECT_EQ(editorSetting("Left"), 100u);
    EXPECT_EQ(editorSetting("Top"), 120u);
}

// Stored bounds whose frame would run off the screen (the inside fits, the title bar and borders
// do not) bring the whole window onto the screen.
TEST_F(EditorUnderAWindowManagerTest, TheWholeFrameOfTheMainWindowStaysOnTheScreen)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    editorSettings({{"Left", 1024 - 500}, {"Top", 768 - 300}, {"Width", 500}, {"Height", 300}});
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 window = shownWindow(Caption);
    // The inside is what xdotool measures; the frame lies around it.
    EXPECT_TRUE(waitFor(
        [&] {
            const auto inside = windowGeometry(window);
            return inside && inside->bottom() < 768 - 1 && inside->right() < 1024 - 1 &&
                   inside->height() >= 250;
        },
        5000))
        << "the window's bottom edge is off the screen";
}

// The word dialog of a fresh editor at the top of the screen (no stored bounds put the main
// window at 0,0) opens where every later opening does: centred, its frame pulled onto the
// screen, title bar included.
TEST_F(EditorUnderAWindowManagerTest, TheFirstWordDialogIsPlacedLikeTheLaterOnes)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    const QString title = QStringLiteral("New Data");
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        Editor editor;
        ASSERT_TRUE(windowShown(Caption, 10000));
        const quint64 window = visibleWindows(Caption).first();
        std::vector<QRect> frames;
        for (int opening = 0; opening < 2; ++opening) {
            focus(window);
            xdotool({"key", "ctrl+n"});
            ASSERT_TRUE(windowShown(title, 5000));
            const quint64 dialog = visibleWindows(title).first();
            std::optional<QRect> frame;
            // Framed and placed once the window manager is through with it.
            waitFor(
                [&] {
                    frame = outerGeometry(dialog);
                    const auto inside = windowGeometry(dialog);
                    return frame && inside && *frame != *inside &&
                           QRect(0, 0, 1024, 768).contains(*frame);
                },
                5000);
            ASSERT_TRUE(frame.has_value());
            EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(*frame))
                << "opening " << opening << ": the frame at " << frame->x() << "," << frame->y()
                << " runs off the screen";
            frames.push_back(*frame);
            focus(dialog);
            xdotool({"key", "Escape"});
            ASSERT_TRUE(waitFor([&] { return visibleWindows(title).isEmpty(); }, 5000));
        }
        EXPECT_EQ(frames[0], frames[1]) << "the first opening stands elsewhere";
        focus(window);
        xdotool({"key", "alt+f", "Up", "Return"});
        ASSERT_TRUE(editor.endsWithin(5000));
    }
}

// The information window under a window manager; a suite of its own, which the sanitizer round
// leaves out as it does the other reports' (tests/CMakeLists.txt says why).
class ReportUnderAWindowManagerTest : public EditorEndToEndTest
{
};

// The information window is the editor's dialog for the window manager: it stays above the
// editor, a click on the editor gives it the focus instead of the editor, which takes no input
// while it is open, and keys typed right after it has closed reach the editor.
TEST_F(ReportUnderAWindowManagerTest, TheInformationWindowStaysOverTheEditorAndGivesTheKeysBack)
{
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.running());
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 window = visibleWindows(Caption).first();
    focus(window);
    xdotool({"key", "alt+h", "Return"});
    ASSERT_TRUE(windowShown(InformationTitle, 15000));
    const quint64 report = visibleWindows(InformationTitle).first();
    EXPECT_TRUE(pageText(report, 15000).contains(QLatin1String("Last filled word pear")));

    const QString transientFor =
        run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(report), QStringLiteral("WM_TRANSIENT_FOR")});
    EXPECT_TRUE(transientFor.contains(QStringLiteral("0x%1").arg(window, 0, 16)))
        << transientFor.toStdString();

    // A click on the editor's grid.
    const auto inside = windowGeometry(window);
    ASSERT_TRUE(inside.has_value());
    xdotool({"mousemove", QString::number(inside->x() + 60), QString::number(inside->y() + 120),
             "click", "1"});
    EXPECT_TRUE(holdsFor([&] { return above(report, window); }, 1000))
        << "the editor came over the information window";
    EXPECT_TRUE(waitFor([&] { return focusedWindow() == report; }, 5000))
        << "the information window did not get the focus back";

    // Escape closes it; what is typed as soon as it has gone goes to the editor's search field.
    xdotool({"key", "Escape"});
    ASSERT_TRUE(waitFor([] { return visibleWindows(InformationTitle).isEmpty(); }, 5000));
    xdotool({"type", "pe"});
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 3 records Pos:3"), 5000))
        << "the keys typed after the window closed were lost";
    EXPECT_TRUE(editor.running());
}
