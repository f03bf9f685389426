/*
 * Checks how a start of the editor finds out whether another one is running and, if so, asks it to
 * come forward instead of opening a second window. A SingleInstanceLock decides who is first. The
 * holder passes that lock to Server::listen on socketPath(). Later starts reach the holder through
 * sendShowRequest or claimOrHandOver, which returns a Role. Most tests take the lock and listen on
 * this thread, then run the client side through whileServing so the server's event loop can answer
 * while the client blocks. The last test runs the built editor in two processes and reads what
 * each one prints when the socket cannot be served.
 */
#include "editor/SingleInstance.h"

#include "platform/SingleInstanceLock.h"
#include "tests/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTimer>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;
using SingleInstance::Role;

namespace
{

// Runs work on another thread while this one keeps the event loop going, as the running editor
// does while a second start waits for its answer.
template <typename Result> Result whileServing(std::function<Result()> work)
{
    // std::launch::async forces a real thread. A deferred task would run inside get() on this
    // thread, and the server would never get a turn of the event loop to answer.
    auto pending = std::async(std::launch::async, std::move(work));
    // The future is polled every 10 ms instead of blocked on, and up to 10 ms of events are
    // processed in between, so the server can accept, read and reply meanwhile.
    while (pending.wait_for(10ms) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // get() rethrows anything the work threw, so a failure on the other thread surfaces in the
    // test.
    return pending.get();
}

// A socket file as a killed editor leaves it: bound, but nobody listens on it any more.
void leaveStaleSocket(const QString& path)
{
    // A raw POSIX socket is used so that listen() is never called: the file is bound but nothing
    // ever accepts on it.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    // The address was zero-initialised, so a name shorter than sun_path keeps its terminating
    // zero; a longer one would be cut off and bind a different name.
    ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
    std::copy(name.begin(), name.end(), address.sun_path);
    // Binding is what creates the socket file on disk.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    // Closing the descriptor does not remove a bound socket file, which is what makes it stale.
    ASSERT_TRUE(QFileInfo::exists(path));
}

} // namespace

class SingleInstanceTest : public TempEnvTest
{
};

TEST_F(SingleInstanceTest, SocketLiesBesideTheLock)
{
    // A start and the running editor find each other only by this path, so both sides must build
    // it the same way from the runtime folder.
    EXPECT_EQ(SingleInstance::socketPath(),
              runtimeDir() + QStringLiteral("/wordbenchMutex.socket"));
}

TEST_F(SingleInstanceTest, RunningEditorAnswersAShowRequest)
{
    // The lock is taken before listen, as the editor does, because listen is given the lock it
    // must already hold.
    SingleInstanceLock lock(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(lock.tryLock());
    SingleInstance::Server server;
    int shows = 0;
    QObject::connect(&server, &SingleInstance::Server::showRequested, [&] { ++shows; });
    ASSERT_TRUE(server.listen(SingleInstance::socketPath(), lock))
        << server.errorString().toStdString();

    const QString socket = SingleInstance::socketPath();
    // Two requests in a row check that the server keeps accepting after the first connection has
    // ended.
    EXPECT_TRUE(whileServing<bool>([&] { return SingleInstance::sendShowRequest(socket, 3s); }));
    EXPECT_EQ(shows, 1);
    EXPECT_TRUE(whileServing<bool>([&] { return SingleInstance::sendShowRequest(socket, 3s); }));
    EXPECT_EQ(shows, 2);
}

TEST_F(SingleInstanceTest, AnythingButShowIsNotObeyed)
{
    SingleInstanceLock lock(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(lock.tryLock());
    SingleInstance::Server server;
    int shows = 0;
    QObject::connect(&server, &SingleInstance::Server::showRequested, [&] { ++shows; });
    ASSERT_TRUE(server.listen(SingleInstance::socketPath(), lock));
    const QString socket = SingleInstance::socketPath();
    // The protocol is spoken by hand here, so that a line other than the show request can be sent.
    const QByteArray answer = whileServing<QByteArray>([&] {
        QLocalSocket client;
        client.connectToServer(socket);
        if (!client.waitForConnected(3000))
            return QByteArray("no connection");
        client.write("quit\n");
        client.waitForBytesWritten(3000);
        // The editor hangs up without an answer.
        client.waitForDisconnected(3000);
        return client.readAll();
    });
    // An empty read means nothing was written back before the hang-up. A failed connection would
    // show up as the text returned above instead.
    EXPECT_EQ(answer, QByteArray());
    EXPECT_EQ(shows, 0);
}

TEST_F(SingleInstanceTest, NobodyListeningIsNoHandOver)
{
    // Three cases must fail within the short patience without counting as a hand-over: no socket
    // file, then a stale one, then an empty path.
    EXPECT_FALSE(SingleInstance::sendShowRequest(SingleInstance::socketPath(), 300ms));
    leaveStaleSocket(SingleInstance::socketPath());
    EXPECT_FALSE(SingleInstance::sendShowRequest(SingleInstance::socketPath(), 300ms));
    EXPECT_FALSE(SingleInstance::sendShowRequest(QString(), 300ms));
}

TEST_F(SingleInstanceTest, StaleSocketIsReplacedOnlyByTheLockHolder)
{
    const QString socket = SingleInstance::socketPath();
    leaveStaleSocket(socket);
    SingleInstanceLock lock(QString::fromLatin1(SingleInstance::LockName));
    SingleInstance::Server server;
    // Failing here also leaves the stale file in place, as the next check shows.
    EXPECT_FALSE(server.listen(socket, lock)) << "without the lock the file is not ours to remove";
    EXPECT_TRUE(QFileInfo::exists(socket));

    ASSERT_TRUE(lock.tryLock());
    // The same server object can listen after a refused attempt once the lock is held, and it then
    // replaces the stale file.
    ASSERT_TRUE(server.listen(socket, lock)) << server.errorString().toStdString();
    int shows = 0;
    QObject::connect(&server, &SingleInstance::Server::showRequested, [&] { ++shows; });
    EXPECT_TRUE(whileServing<bool>([&] { return SingleInstance::sendShowRequest(socket, 3s); }));
    EXPECT_EQ(shows, 1);
}

TEST_F(SingleInstanceTest, FirstStartTakesTheLock)
{
    SingleInstanceLock lock(QString::fromLatin1(SingleInstance::LockName));
    // With nobody holding the lock, the start becomes First and keeps the lock, which is what a
    // later start runs into.
    EXPECT_EQ(SingleInstance::claimOrHandOver(lock, SingleInstance::socketPath(), 1s), Role::First);
    EXPECT_TRUE(lock.isLocked());
}

TEST_F(SingleInstanceTest, SecondStartHandsOverAndDoesNotTakeTheLock)
{
    SingleInstanceLock running(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(running.tryLock());
    SingleInstance::Server server;
    int shows = 0;
    QObject::connect(&server, &SingleInstance::Server::showRequested, [&] { ++shows; });
    ASSERT_TRUE(server.listen(SingleInstance::socketPath(), running));

    SingleInstanceLock second(QString::fromLatin1(SingleInstance::LockName));
    const QString socket = SingleInstance::socketPath();
    EXPECT_EQ(
        whileServing<Role>([&] { return SingleInstance::claimOrHandOver(second, socket, 3s); }),
        Role::HandedOver);
    // Handing over leaves the lock with the running editor.
    EXPECT_FALSE(second.isLocked());
    EXPECT_EQ(shows, 1);
}

TEST_F(SingleInstanceTest, SecondStartWaitsForAnEditorThatIsStillStarting)
{
    SingleInstanceLock running(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(running.tryLock());
    SingleInstance::Server server;
    int shows = 0;
    QObject::connect(&server, &SingleInstance::Server::showRequested, [&] { ++shows; });
    // The editor holds the lock but listens only a while later.
    QTimer::singleShot(400, [&] { server.listen(SingleInstance::socketPath(), running); });

    SingleInstanceLock second(QString::fromLatin1(SingleInstance::LockName));
    const QString socket = SingleInstance::socketPath();
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(
        whileServing<Role>([&] { return SingleInstance::claimOrHandOver(second, socket, 5s); }),
        Role::HandedOver);
    // claimOrHandOver must keep retrying while the lock is held but nothing listens yet. A result
    // before 400 ms would mean it decided before the server existed.
    EXPECT_GE(timer.elapsed(), 400);
    EXPECT_EQ(shows, 1);
}

TEST_F(SingleInstanceTest, SecondStartBecomesTheEditorWhenTheHolderEnds)
{
    auto running =
        std::make_unique<SingleInstanceLock>(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(running->tryLock());
    // The holder goes away without ever listening, as an editor that could not start does.
    QTimer::singleShot(300, [&] { running.reset(); });
    SingleInstanceLock second(QString::fromLatin1(SingleInstance::LockName));
    const QString socket = SingleInstance::socketPath();
    EXPECT_EQ(
        whileServing<Role>([&] { return SingleInstance::claimOrHandOver(second, socket, 5s); }),
        Role::First);
    EXPECT_TRUE(second.isLocked());
}

TEST_F(SingleInstanceTest, SilentHolderIsGivenUpAfterThePatience)
{
    SingleInstanceLock running(QString::fromLatin1(SingleInstance::LockName));
    ASSERT_TRUE(running.tryLock());
    SingleInstanceLock second(QString::fromLatin1(SingleInstance::LockName));
    QElapsedTimer timer;
    timer.start();
    // Nothing listens and the lock stays held for the whole 600 ms, so the result is NoAnswer.
    EXPECT_EQ(SingleInstance::claimOrHandOver(second, SingleInstance::socketPath(), 600ms),
              Role::NoAnswer);
    // Given up, not before the patience was over; how soon after is the machine's business.
    EXPECT_GE(timer.elapsed(), 600);
    EXPECT_FALSE(second.isLocked());
}

// An editor that cannot listen cannot be found by a later start, which then waits in vain and
// ends; the editor says so, and why, rather than leave the user guessing.
TEST_F(SingleInstanceTest, AnEditorThatCannotListenSaysWhy)
{
    // A folder where the socket belongs: no stale socket file, so it is not removed, and nothing
    // can listen there.
    ASSERT_TRUE(QDir().mkpath(SingleInstance::socketPath()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the editor start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess editor;
    editor.setProcessEnvironment(environment);
    editor.start(QStringLiteral(LUMO_WORDBENCH), {});
    ASSERT_TRUE(editor.waitForStarted());
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    // stderr is read in 100 ms steps until the message appears, 10 s pass or the editor ends. The
    // read after the loop catches what arrived on the last step.
    while (!said.contains("cannot bring this editor forward") && waited.elapsed() < 10000 &&
           editor.state() == QProcess::Running) {
        editor.waitForReadyRead(100);
        said += editor.readAllStandardError();
    }
    said += editor.readAllStandardError();
    // The later start gives up after its patience, and says so too.
    QProcess later;
    later.setProcessEnvironment(environment);
    later.start(QStringLiteral(LUMO_WORDBENCH), {});
    // The 20 s limit leaves room for the later start's 5 s patience.
    ASSERT_TRUE(later.waitForFinished(20000));
    const QByteArray laterSaid = later.readAllStandardError();
    // The first editor is killed only after the later start has ended, so it is still running for
    // the whole wait.
    editor.kill();
    editor.waitForFinished();
    EXPECT_TRUE(said.contains("A later start cannot bring this editor forward: "))
        << said.toStdString();
    EXPECT_TRUE(said.contains(SingleInstance::socketPath().toUtf8())) << said.toStdString();
    // Giving up after the patience is not a failure: the later start ends with exit code 0.
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(laterSaid.contains("Another editor is running but did not answer within 5 s at " +
                                   SingleInstance::socketPath().toUtf8()))
        << laterSaid.toStdString();
}
