/*
 * Gives tests an event loop that runs until a condition holds, a way to drop root in a child
 * process, and a fixture that points the XDG configuration, data and runtime variables at
 * subfolders of a fresh temporary folder in SetUp and restores them in TearDown.
 */
#include "tests/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <grp.h>
#include <unistd.h>

bool serveUntil(const std::function<bool()>& condition)
{
    QElapsedTimer waited;
    waited.start();
    // Each round handles events for at most 10 ms; the condition is asked once more at the end, so
    // a success in the last round still counts.
    while (!condition() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

std::string becomeUnprivilegedUser()
{
    // Not running as root: nothing to drop, and no error.
    if (geteuid() != 0)
        return std::string();
    const uid_t nobody = 65534;
    // Groups and group ids are dropped before the user id, since once the user id is no longer
    // root they could not be changed any more.
    if (setgroups(0, nullptr) != 0 || setresgid(nobody, nobody, nobody) != 0 ||
        setresuid(nobody, nobody, nobody) != 0)
        return "cannot become the user nobody";
    return std::string();
}

void TempEnvTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    m_oldConfig = qgetenv("XDG_CONFIG_HOME");
    m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_oldData = qgetenv("XDG_DATA_HOME");
    QDir(m_dir.path()).mkpath("config");
    QDir(m_dir.path()).mkpath("runtime");
    // The runtime folder is made owner-only, as XDG_RUNTIME_DIR must be.
    QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    qputenv("XDG_DATA_HOME", dataHome().toLocal8Bit());
}

void TempEnvTest::TearDown()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QString TempEnvTest::path(const QString& name) const
{
    return m_dir.filePath(name);
}

QString TempEnvTest::configHome() const
{
    return m_dir.filePath("config");
}

QString TempEnvTest::dataHome() const
{
    return m_dir.filePath("data");
}

QString TempEnvTest::runtimeDir() const
{
    return m_dir.filePath("runtime");
}
