#pragma once

#include "tests/TestEnvironment.h"
#include "tools/DictionaryImport.h"

#include <QByteArray>
#include <QFile>
#include <QList>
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
    // A dictionary of one word at each of levels, with a transcription and a two-line
    // translation, exported to file (the format its ending names) and imported back into a
    // second dictionary: the two dictionaries' tab-separated exports are the same.
    void expectEveryLevelBackThrough(const QString& file, const QList<int>& levels)
    {
        QByteArray tsv = "English\tTranscription\tBulgarian\tLevel\n";
        for (int level : levels)
            tsv += QStringLiteral("word %1\twɜːd\tдума %1\\nред\t%1\n").arg(level).toUtf8();
        const QString ours = path(QStringLiteral("ours.db"));
        importDictionary(ours, write(QStringLiteral("w.tsv"), tsv));
        ASSERT_EQ(exportDictionary(ours, file), levels.size());

        const QString back = path(QStringLiteral("back.db"));
        EXPECT_EQ(importDictionary(back, file).imported, levels.size());
        const QString before = path(QStringLiteral("before.tsv"));
        const QString after = path(QStringLiteral("after.tsv"));
        exportDictionary(ours, before);
        exportDictionary(back, after);
        EXPECT_EQ(read(after), read(before));
    }
};
