#include "paint/TRegInfo.h"
#include "tests/TestEnvironment.h"
#include "tests/e2e/X11Session.h"
#include "tests/store/DictionaryFixture.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QWidget>
#include <memory>

using namespace X11Session;

namespace
{

const QString Caption = QStringLiteral("Lumo Vocabulary - 3 records Pos:1");

// One run of the editor program.
class Editor
{
public:
    explicit Editor(const QStringList& arguments = {})
    {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(WORDBENCH_PROGRAM), arguments);
        m_process.waitForStarted();
    }
    ~Editor()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    bool running() { return m_process.state() != QProcess::NotRunning; }
    // True when the program ended by itself within ms, with exit code 0.
    bool endsWithin(int ms)
    {
        return waitFor([this] { return !running(); }, ms) &&
               m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0;
    }
    void terminate() { m_process.terminate(); }
    // Ends it the hard way, as a crash would: nothing of it is cleaned up.
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

private:
    QProcess m_process;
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
    Editor first({QStringLiteral("startup")});
    ASSERT_TRUE(listening(10000));
    waitFor([] { return false; }, 500);
    EXPECT_TRUE(visibleWindows(Caption).isEmpty()) << "startup keeps the window hidden";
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
    const quint64 editor = visibleWindows(Caption).first();

    QWidget cover;
    cover.setWindowTitle(QStringLiteral("cover"));
    cover.setGeometry(0, 0, 600, 400);
    cover.show();
    ASSERT_TRUE(windowShown(QStringLiteral("cover"), 5000));
    const quint64 coverId = visibleWindows(QStringLiteral("cover")).first();
    xdotool({"windowraise", QString::number(coverId)});
    xdotool({"windowfocus", "--sync", QString::number(coverId)});
    ASSERT_GT(stackingOrder().indexOf(coverId), stackingOrder().indexOf(editor));

    // Parameters make no difference to a second start.
    Editor second({QStringLiteral("show"), QString::number(coverId)});
    EXPECT_TRUE(second.endsWithin(5000));
    EXPECT_TRUE(waitFor(
        [&] { return stackingOrder().indexOf(editor) > stackingOrder().indexOf(coverId); }, 5000))
        << "the editor is on top";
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
        waitFor([] { return false; }, 300);
        EXPECT_EQ(visibleWindows(Caption).size(), 1);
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
    waitFor([] { return false; }, 300);
    ASSERT_TRUE(visibleWindows(Caption).isEmpty());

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
        waitFor([] { return false; }, 300);
        EXPECT_TRUE(editor.running()) << "the box waits for the user";
        const quint64 box = visibleWindows(QStringLiteral("Error")).first();
        xdotool({"windowfocus", "--sync", QString::number(box)});
        xdotool({"key", "Return"});
        EXPECT_TRUE(editor.endsWithin(5000));
        EXPECT_TRUE(visibleWindows(QStringLiteral("Dictionary")).isEmpty());
    }
}

TEST_F(EditorEndToEndTest, TypingFindsAWordAndDeleteAsksFirst)
{
    Editor editor;
    ASSERT_TRUE(windowShown(Caption, 10000));
    const quint64 window = visibleWindows(Caption).first();
    xdotool({"windowfocus", "--sync", QString::number(window)});
    xdotool({"type", "--delay", "50", "pe"});
    EXPECT_TRUE(windowShown(QStringLiteral("Lumo Vocabulary - 3 records Pos:3"), 5000));

    // Ctrl+D asks; Escape answers no.
    xdotool({"key", "ctrl+d"});
    ASSERT_TRUE(windowShown(QStringLiteral("Confirm"), 5000));
    xdotool({"windowfocus", "--sync",
             QString::number(visibleWindows(QStringLiteral("Confirm")).first())});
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
