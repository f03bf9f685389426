#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <unistd.h>

namespace
{

const char* const DictionaryVariable = "LUMO_DELETE_LOOP_DICTIONARY";

// Started with DictionaryVariable naming a dictionary, this test program is no test run but the
// editor the test below kills: it opens the dictionary, goes to the middle row and deletes the
// current row over and over, saying "begin" before each delete and "done <ms>" after it. It does
// so before any test starts, and ends the process itself.
int runDeleteLoopWhenAsked()
{
    const QByteArray dictionary = qgetenv(DictionaryVariable);
    if (dictionary.isEmpty())
        return 0;
    int argc = 1;
    char name[] = "delete-loop";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    try {
        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList messages;
        store.OpenDatabase(QString::fromLocal8Bit(dictionary), messages);
        if (!messages.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(messages.join('\n')));
            _exit(2);
        }
        store.table().locateId(store.GetRecordCount() / 2);
        while (!store.IsEmpty()) {
            std::printf("begin\n");
            std::fflush(stdout);
            QElapsedTimer timer;
            timer.start();
            store.DeleteCurrent();
            std::printf("done %lld\n", timer.elapsed());
            std::fflush(stdout);
        }
    } catch (...) {
        _exit(3);
    }
    _exit(0);
}

[[maybe_unused]] const int deleteLoop = runDeleteLoopWhenAsked();

} // namespace

class DeleteKillTest : public TempEnvTest
{
};

// A delete and its renumbering are one change: a process killed at any moment of it leaves the
// file with IDs exactly 1..N, and with either all or none of the delete.
TEST_F(DeleteKillTest, IdsStayOneToNWhenTheEditorIsKilledInTheMiddleOfADelete)
{
    const int rows = 60000;
    DictionaryFile dictionary(path("big.db"));
    dictionary.insertSeries(rows, "printf('w%06d', (x * 7919) % 60000)");
    int expectedRows = rows;

    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(DictionaryVariable, dictionary.path());
        editor.setProcessEnvironment(environment);
        editor.start(QCoreApplication::applicationFilePath(), {});
        ASSERT_TRUE(editor.waitForStarted(10000));

        // Let two deletes finish to learn how long one takes, then kill the editor a random part
        // of that time into the next one.
        int done = 0;
        qint64 longest = 0;
        bool killed = false;
        QElapsedTimer patience;
        patience.start();
        while (!killed && patience.elapsed() < 60000) {
            if (!editor.canReadLine() && !editor.waitForReadyRead(10000))
                break;
            while (editor.canReadLine()) {
                const QByteArray line = editor.readLine().trimmed();
                if (line.startsWith("done ")) {
                    ++done;
                    longest = std::max(longest, line.mid(5).toLongLong());
                } else if (line == "begin" && done >= 2) {
                    QThread::msleep(
                        QRandomGenerator::global()->bounded(quint32(std::max<qint64>(longest, 1))));
                    editor.kill();
                    killed = true;
                    break;
                }
            }
        }
        ASSERT_TRUE(killed) << "the editor ended before it could be killed: "
                            << editor.readAllStandardError().toStdString();
        ASSERT_TRUE(editor.waitForFinished(10000));
        EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);
        // The deletes it finished while the test slept are in what it printed before the kill;
        // what it committed may include the delete under way.
        for (const QByteArray& line : editor.readAll().split('\n'))
            if (line.trimmed().startsWith("done "))
                ++done;

        const auto facts = dictionary.select("select Count(*), Count(distinct ID), Min(ID), "
                                             "Max(ID) from English");
        ASSERT_EQ(facts.size(), 1u);
        const int count = facts[0][0].toInt();
        EXPECT_EQ(facts[0][1].toInt(), count) << "IDs repeat";
        EXPECT_EQ(facts[0][2].toInt(), 1);
        EXPECT_EQ(facts[0][3].toInt(), count) << "a gap in the IDs";
        EXPECT_TRUE(count == expectedRows - done || count == expectedRows - done - 1)
            << count << " rows after " << done << " deletes from " << expectedRows;
        expectedRows = count;
    }
}
