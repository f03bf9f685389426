#pragma once

#include "tests/TestEnvironment.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// The word-list format tests' temporary folder, with the files they write and read back.
class ExchangeTest : public TempEnvTest
{
protected:
    // Writes bytes to name in the folder; returns the file's path.
    QString write(const QString& name, const QByteArray& bytes)
    {
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(bytes), bytes.size());
        return file.fileName();
    }

    QByteArray read(const QString& file)
    {
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
        return in.readAll();
    }
};
