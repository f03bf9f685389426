/*
 * Settles which process is the editor and lets a later start reach it. claimOrHandOver runs in
 * rounds: it tries the lock, and failing that makes one sendShowRequest attempt of at most 500 ms,
 * until the patience is spent. The process that holds the lock runs a Server, which listens at
 * socketPath only while the lock is held. Both ends share a one-line exchange: the client sends
 * ShowRequest and a newline, and the server answers with the acknowledgement line, emits
 * showRequested and then disconnects.
 */
#include "editor/SingleInstance.h"

#include "platform/SingleInstanceLock.h"

#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>

namespace SingleInstance
{

namespace
{

// sendShowRequest compares the whole line it reads against this, newline included.
constexpr QByteArrayView Acknowledgement = "ok\n";
// The longest a client may take to send its line before the editor drops it.
constexpr int ClientPatienceMs = 2000;

} // namespace

QString socketPath()
{
    const QString folder = SingleInstanceLock::runtimeDirectory();
    if (folder.isEmpty())
        return QString();
    // The result is the lock's folder followed by "/wordbenchMutex.socket".
    return folder + QLatin1Char('/') + QLatin1String(LockName) + QStringLiteral(".socket");
}

bool sendShowRequest(const QString& socketPath, std::chrono::milliseconds timeout)
{
    if (socketPath.isEmpty())
        return false;
    QElapsedTimer timer;
    timer.start();
    // Connecting, writing and reading share one budget. The result is clamped at 0 because -1
    // would make Qt's waitFor calls wait without limit.
    const auto left = [&] { return std::max<int>(0, int(timeout.count() - timer.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(left()))
        return false;
    socket.write(ShowRequest);
    socket.write("\n");
    if (!socket.waitForBytesWritten(left()))
        return false;
    // The reply may come in pieces, so each wait uses what is left of the budget until a whole
    // line has arrived.
    while (!socket.canReadLine())
        if (!socket.waitForReadyRead(left()))
            return false;
    return socket.readLine() == Acknowledgement.toByteArray();
}

Role claimOrHandOver(SingleInstanceLock& lock, const QString& socketPath,
                     std::chrono::milliseconds patience)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // The lock is tried first in every round, so if the holder ends between rounds this
        // process becomes the editor.
        if (lock.tryLock())
            return Role::First;
        if (sendShowRequest(socketPath, std::chrono::milliseconds(500)))
            return Role::HandedOver;
        // The holder may still be starting, before it listens, or be on its way out.
        if (timer.elapsed() >= patience.count())
            return Role::NoAnswer;
        // Sleeping briefly keeps a holder that is not yet listening from being polled in a tight
        // loop.
        QThread::msleep(25);
    }
}

Server::Server(QObject* parent) : QObject(parent), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        // One signal can stand for several connections, so every pending one is taken.
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            answer(socket);
    });
}

Server::~Server() = default;

bool Server::listen(const QString& path, const SingleInstanceLock& heldLock)
{
    if (path.isEmpty() || !heldLock.isLocked())
        return false;
    // The old socket file is removed before listening, because listening on a path that is still
    // taken would fail.
    QLocalServer::removeServer(path);
    return m_server->listen(path);
}

QString Server::errorString() const
{
    return m_server->errorString();
}

void Server::answer(QLocalSocket* socket)
{
    // When the socket is deleted, its patience timer goes with it as a child.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto readRequest = [this, socket] {
        // Until a full line has arrived, the lambda waits for the next readyRead.
        if (!socket->canReadLine()) {
            // Nothing we send is this long; whoever does is not one of us.
            if (socket->bytesAvailable() > 64)
                socket->abort();
            return;
        }
        // Trimming drops the newline, so "show\n" compares equal to ShowRequest.
        const QByteArray line = socket->readLine().trimmed();
        if (line == ShowRequest) {
            socket->write(Acknowledgement.data(), Acknowledgement.size());
            socket->flush();
            Q_EMIT showRequested();
        }
        // Any line, known or not, ends the connection: each connection carries one request.
        socket->disconnectFromServer();
    };
    connect(socket, &QLocalSocket::readyRead, this, readRequest);
    // A client that connects and then says nothing is not kept for ever.
    auto* patience = new QTimer(socket);
    patience->setSingleShot(true);
    connect(patience, &QTimer::timeout, socket, &QLocalSocket::abort);
    patience->start(ClientPatienceMs);
    // Bytes already buffered before the readyRead connection was made are read now instead of
    // waiting for another signal.
    if (socket->bytesAvailable() > 0)
        readRequest();
}

} // namespace SingleInstance
