#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
