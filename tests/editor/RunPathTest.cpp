#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

// Where the loader looks for the shared libraries of each built program. An empty entry, or one
// that does not start at the root or at the program's own folder ($ORIGIN), means the folder the
// program was started from: a libX11.so.6 placed there would run inside the editor.
TEST(RunPath, EveryEntryOfEveryBuiltProgramIsAbsoluteOrBesideTheProgram)
{
    const QStringList programs = QString::fromUtf8(LUMO_BUILT_PROGRAMS).split(u'|');
    ASSERT_EQ(programs.size(), 4);
    const QRegularExpression pathLine(QStringLiteral("\\((RUNPATH|RPATH)\\).*\\[(.*)\\]"));
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        QProcess readelf;
        readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), program});
        ASSERT_TRUE(readelf.waitForFinished(30000)) << readelf.errorString().toStdString();
        ASSERT_EQ(readelf.exitCode(), 0) << readelf.readAllStandardError().toStdString();
        const QString dynamic = QString::fromUtf8(readelf.readAllStandardOutput());
        ASSERT_TRUE(dynamic.contains(QStringLiteral("(NEEDED)"))) << dynamic.toStdString();
        for (const QString& line : dynamic.split(u'\n')) {
            const QRegularExpressionMatch match = pathLine.match(line);
            if (!match.hasMatch())
                continue;
            // Split keeping empty parts: "a:" and ":a" and "a::b" hold an empty entry.
            for (const QString& entry : match.captured(2).split(u':')) {
                EXPECT_TRUE(entry.startsWith(u'/') || entry.startsWith(QStringLiteral("$ORIGIN")))
                    << "entry \"" << entry.toStdString() << "\" in " << line.toStdString();
            }
        }
    }
}
