#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>

// Runs the event loop, which carries out what other threads hand over to this one, until the
// condition holds or five seconds have passed; returns the condition.
bool serveUntil(const std::function<bool()>& condition);

// For a test of a place the user may only read, in a child process of its own (a death test):
// makes the process the unprivileged user nobody when the tests run as root, as setpriv
// --reuid=65534 --regid=65534 --clear-groups would, since root may write anywhere. Returns why
// it could not, else an empty text.
std::string becomeUnprivilegedUser();

// Every test runs with its own configuration, data and runtime folders, so that nothing touches the
// user's real settings and no test sees what another one left behind.
class TempEnvTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A path inside this test's scratch folder.
    QString path(const QString& name) const;
    QString configHome() const;
    // XDG_DATA_HOME; not created, as a user's may not exist before the first start.
    QString dataHome() const;
    QString runtimeDir() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig;
    QByteArray m_oldRuntime;
    QByteArray m_oldData;
};
