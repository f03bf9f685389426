#pragma once

#include <QObject>
#include <QString>
#include <chrono>

class QLocalServer;
class QLocalSocket;
class SingleInstanceLock;

// One editor per user. The first start holds the lock "wordbenchMutex" and listens on a local
// socket beside it; a later start that cannot take the lock asks the running editor, through the
// socket, to show itself, and ends.
namespace SingleInstance
{

// The lock's name; the socket is named after it.
inline constexpr const char* LockName = "wordbenchMutex";
// What a second start sends, one line.
inline constexpr const char* ShowRequest = "show";

// The socket's path in the lock's folder; empty when there is no safe folder.
QString socketPath();

enum class Role {
    // This process holds the lock: it is the editor.
    First,
    // The running editor took the request to show itself.
    HandedOver,
    // The lock stayed taken and nobody answered within the patience given.
    NoAnswer,
};

// Takes the lock, or hands the start over to the process holding it. Two programs started at
// the same moment find each other: the one that lost the lock retries the socket until the
// winner listens, and takes the lock itself should the winner end in the meantime.
Role claimOrHandOver(SingleInstanceLock& lock, const QString& socketPath,
                     std::chrono::milliseconds patience);

// One attempt to deliver the request; true when the running editor acknowledged it.
bool sendShowRequest(const QString& socketPath, std::chrono::milliseconds timeout);

// The running editor's end of the socket.
class Server : public QObject
{
    Q_OBJECT

public:
    explicit Server(QObject* parent = nullptr);
    ~Server() override;

    // Listens at path. A socket file left there by an editor that died is removed first, which
    // is safe only because the caller holds the lock: no live editor can be listening on it.
    bool listen(const QString& path, const SingleInstanceLock& heldLock);
    QString errorString() const;

Q_SIGNALS:
    void showRequested();

private:
    void answer(QLocalSocket* socket);

    QLocalServer* m_server;
};

} // namespace SingleInstance
