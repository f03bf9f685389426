// The clipboard look-up on its own, on the application's real clipboard.

#include "editor/ClipboardLookUp.h"
#include "tests/editor/AdminFormFixture.h"

#include <QClipboard>

namespace
{

class ClipboardLookUpTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        QGuiApplication::clipboard()->clear();
        m_lookUp = std::make_unique<ClipboardLookUp>(
            m_settings, [this] { return m_busy; }, [this] { return m_noModalDialog; });
        QObject::connect(m_lookUp.get(), &ClipboardLookUp::lookUpRequested,
                         [this](const QString& text) { m_requests << text; });
        QObject::connect(m_lookUp.get(), &ClipboardLookUp::forwardRequested,
                         [this] { m_requests << QStringLiteral("<forward>"); });
    }
    void TearDown() override
    {
        m_lookUp.reset();
        TempEnvTest::TearDown();
    }

    static void copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }

    TAppRegInfo m_settings;
    bool m_busy = false;
    bool m_noModalDialog = true;
    std::unique_ptr<ClipboardLookUp> m_lookUp;
    // What the look-up asked of the window, in order.
    QStringList m_requests;
};

TEST_F(ClipboardLookUpTest, CopiedTextIsLookedUpWholeAndTheWindowComesForward)
{
    ASSERT_TRUE(m_settings.CopyFromClipboard) << "on by default";
    copy(QStringLiteral("hou"));
    EXPECT_EQ(m_requests, (QStringList{QStringLiteral("hou"), QStringLiteral("<forward>")}));

    // The same text again is looked up again; line breaks and all go to the search.
    copy(QStringLiteral("hou"));
    copy(QStringLiteral("two\nlines"));
    EXPECT_EQ(m_requests, (QStringList{QStringLiteral("hou"), QStringLiteral("<forward>"),
                                       QStringLiteral("hou"), QStringLiteral("<forward>"),
                                       QStringLiteral("two\nlines"), QStringLiteral("<forward>")}));
}

// Copies from terminals, web pages and editors bring white space and line ends along at either
// end; every one is looked up as the word it holds.
TEST_F(ClipboardLookUpTest, WhiteSpaceAndLineEndsAtEitherEndAreTrimmedAlike)
{
    const struct {
        QString copied;
        QString lookedUp;
    } cases[] = {
        {QStringLiteral("banana"), QStringLiteral("banana")},
        {QStringLiteral("banana\n"), QStringLiteral("banana")},
        {QStringLiteral("  banana"), QStringLiteral("banana")},
        {QStringLiteral("  banana\n"), QStringLiteral("banana")},
        {QStringLiteral("banana\n\n"), QStringLiteral("banana")},
        {QStringLiteral("lemon\r\n"), QStringLiteral("lemon")},
        {QStringLiteral("\tbanana"), QStringLiteral("banana")},
        {QStringLiteral("\r\n\t banana split \t\r\n"), QStringLiteral("banana split")},
        {QStringLiteral("\u00A0banana\u2003"), QStringLiteral("banana")},
        {QStringLiteral("two\nlines"), QStringLiteral("two\nlines")},
        {QStringLiteral(" \r\n\t"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.copied.toStdString());
        EXPECT_EQ(ClipboardLookUp::lookUpText(c.copied), c.lookedUp);
        m_requests.clear();
        copy(c.copied);
        const QStringList expected = c.lookedUp.isEmpty()
                                         ? QStringList()
                                         : QStringList{c.lookedUp, QStringLiteral("<forward>")};
        EXPECT_EQ(m_requests, expected);
    }
}

TEST_F(ClipboardLookUpTest, CopiesThatAreNotLookedUp)
{
    struct Case {
        const char* name;
        bool copyFromClipboard;
        bool busy;
        bool noModalDialog;
        QString text;
    };
    const Case cases[] = {
        {"with CopyFromClipboard off", false, false, true, QStringLiteral("zeb")},
        {"while the window is busy", true, true, true, QStringLiteral("zeb")},
        {"while a dialog is open", true, false, false, QStringLiteral("zeb")},
        {"when the clipboard is emptied", true, false, true, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_settings.CopyFromClipboard = c.copyFromClipboard;
        m_busy = c.busy;
        m_noModalDialog = c.noModalDialog;
        if (c.text.isEmpty())
            QGuiApplication::clipboard()->clear();
        else
            copy(c.text);
        EXPECT_EQ(m_requests, QStringList());
    }
}

TEST_F(ClipboardLookUpTest, ComeForwardHoldsBackWhileADialogIsOpen)
{
    m_noModalDialog = false;
    m_lookUp->ComeForward();
    EXPECT_EQ(m_requests, QStringList());
    m_noModalDialog = true;
    m_lookUp->ComeForward();
    EXPECT_EQ(m_requests, QStringList{QStringLiteral("<forward>")});
}

} // namespace
