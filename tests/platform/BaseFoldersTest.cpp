/*
 * Checks that the configuration and data base folders follow their environment variables. Each
 * variable is set in turn to an absolute, relative or empty value, or unset. The lookup must
 * return the value itself only in the absolute case; in every other case it must return the
 * matching folder below home.
 */
#include "platform/BaseFolders.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <functional>
#include <optional>

class BaseFoldersTest : public TempEnvTest
{
};

// The base directory rules: an absolute value is the folder; unset, empty or relative, the
// value is ignored and the folder below home is used.
TEST_F(BaseFoldersTest, AnAbsoluteVariableIsTheFolderAnythingElseFallsBackBelowHome)
{
    struct Folder {
        const char* variable;
        std::function<QString()> read;
        QString belowHome;
    };
    const Folder folders[] = {
        {"XDG_CONFIG_HOME", BaseFolders::configHome, QStringLiteral("/.config")},
        {"XDG_DATA_HOME", BaseFolders::dataHome, QStringLiteral("/.local/share")},
    };
    struct Case {
        const char* name;
        std::optional<QByteArray> value;
        bool used;
    };
    // This value lies under the test's temporary folder, so it is absolute; it is the only case
    // whose value is used.
    const QByteArray absolute = path("elsewhere").toLocal8Bit();
    const Case cases[] = {
        {"absolute", absolute, true},
        {"relative", QByteArray("relative/folder"), false},
        {"empty", QByteArray(""), false},
        {"unset", std::nullopt, false},
    };
    for (const Folder& folder : folders) {
        for (const Case& c : cases) {
            // An empty optional unsets the variable, unlike the empty case, which sets it to an
            // empty string; both must fall back below home.
            if (c.value)
                qputenv(folder.variable, *c.value);
            else
                qunsetenv(folder.variable);
            const QString expected =
                c.used ? QString::fromLocal8Bit(*c.value) : QDir::homePath() + folder.belowHome;
            EXPECT_EQ(folder.read(), expected) << folder.variable << " " << c.name;
        }
    }
}
