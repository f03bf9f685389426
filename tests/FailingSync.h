#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QString>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// A test of what a failed flush does runs its checks in a child process of the test program, into
// which the library tests/inject/FailingSync.cpp is loaded with LD_PRELOAD; from
// failSyncsOf(pathPart) on, fsync and fdatasync of every file whose path holds pathPart fail
// there with EIO. In the test:
//
//     if (!inFailingSyncChild())
//         return runInFailingSyncChild();
//     ... what goes before ...
//     failSyncsOf(u"/morvane/"_qs);
//     ... the checks ...
inline bool inFailingSyncChild()
{
    return qEnvironmentVariableIsSet("LUMO_FAILING_SYNC_CHILD");
}

inline void failSyncsOf(const QString& pathPart)
{
    qputenv("LUMO_FAILING_SYNC", pathPart.toLocal8Bit());
}

inline void runInFailingSyncChild()
{
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUMO_FAILING_SYNC_CHILD"), QStringLiteral("1"));
    environment.remove(QStringLiteral("LUMO_FAILING_SYNC"));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LUMO_FAILING_SYNC_LIBRARY));
    // The sanitizers' runtime wants to be the first library; this one only replaces two calls.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) +
                           QStringLiteral(":verify_asan_link_order=0"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(test->test_suite_name()), QLatin1String(test->name()))});
    ASSERT_TRUE(child.waitForFinished(120000)) << child.errorString().toStdString();
    const QString output = QString::fromLocal8Bit(child.readAll());
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Whether a flush of a file at path fails in this process, as it must in the child.
inline bool syncFailsAt(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool failed = ::fdatasync(fd) != 0 && errno == EIO;
    ::close(fd);
    QFile::remove(path);
    return failed;
}
