/*
 * Sets up a throwaway PostgreSQL cluster for tests and runs SQL on it. shared makes one server per
 * process on the first call that may start it: setUp creates a temporary folder, runs initdb,
 * rewrites pg_hba.conf and starts the server through pg_ctl. shared then keeps either the server
 * or the failure text for every later call. runProgram runs each server program, and under root it
 * runs them as the user nobody. newDatabase and runAsAdmin reach the server only through the Unix
 * socket in that folder, as the admin user; the destructor stops the server.
 */
#include "tests/store/PostgresServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtGlobal>
#include <unistd.h>

namespace
{

const char* const Admin = "lumo_admin";
// The one user that pg_hba.conf asks for a password; this file only names it there.
const char* const PasswordUser = "lumo_pw";
const uid_t Nobody = 65534;

// Debian's server programs live in a folder per major version; 15 is the one the package
// installs on Debian 12.
QString serverBinDir()
{
    // Prefers the version-15 folder, checking it for pg_ctl only; otherwise takes the first folder
    // under /usr/lib/postgresql, in entryList's order, that holds both pg_ctl and initdb.
    const QString preferred = QStringLiteral("/usr/lib/postgresql/15/bin");
    if (QFile::exists(preferred + QStringLiteral("/pg_ctl")))
        return preferred;
    const QStringList versions =
        QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& version : versions) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(version);
        if (QFile::exists(bin + QStringLiteral("/pg_ctl")) &&
            QFile::exists(bin + QStringLiteral("/initdb")))
            return bin;
    }
    // Empty means not installed; installed and shared rely on that.
    return QString();
}

} // namespace

bool PostgresServer::installed()
{
    return !serverBinDir().isEmpty();
}

PostgresServer* PostgresServer::shared(QString& whyNot, bool startIfNeeded)
{
    // Function statics, shared by the whole process: a server that failed to start is never tried
    // again.
    static std::unique_ptr<PostgresServer> server;
    static QString failure;
    static bool tried = false;
    // A call that must not start the server, or any call after the first attempt, only reports
    // what that attempt left. A call with startIfNeeded false before any attempt gets nullptr and
    // an empty whyNot.
    if (!startIfNeeded || tried) {
        whyNot = failure;
        return server.get();
    }
    tried = true;
    if (!installed()) {
        failure = QStringLiteral("the PostgreSQL server is not installed (Debian package "
                                 "postgresql-15, /usr/lib/postgresql/15/bin)");
        whyNot = failure;
        return nullptr;
    }
    // setUp returns empty on success, and only then is the server kept. Otherwise made is
    // destroyed on return, and its stop does nothing because start, the last step, left m_running
    // false.
    std::unique_ptr<PostgresServer> made(new PostgresServer);
    failure = made->setUp();
    if (failure.isEmpty())
        server = std::move(made);
    whyNot = failure;
    return server.get();
}

PostgresServer::~PostgresServer()
{
    stop();
}

bool PostgresServer::runProgram(const QString& program, const QStringList& arguments,
                                QString& output) const
{
    QProcess process;
    // Merging the channels lets output carry stderr as well, for the failure messages.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The server refuses to run as root: as root, it runs as the user nobody, who owns the folder.
    if (geteuid() == 0)
        process.start(QStringLiteral("runuser"),
                      QStringList{QStringLiteral("-u"), QStringLiteral("nobody"),
                                  QStringLiteral("--"), m_binDir + u'/' + program} +
                          arguments);
    else
        process.start(m_binDir + u'/' + program, arguments);
    // Counts as success only if the program finishes within two minutes, is not killed and exits
    // with 0; a timeout is a failure.
    const bool ran = process.waitForFinished(120000) &&
                     process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    output = QString::fromLocal8Bit(process.readAll());
    return ran;
}

QString PostgresServer::setUp()
{
    m_binDir = serverBinDir();
    // A short folder: the socket's path must fit in 107 bytes.
    m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/lumo-pg-XXXXXX"));
    if (!m_dir->isValid())
        return QStringLiteral("cannot make a folder for the server");
    // Under root the programs run as nobody (see runProgram), so the folder must belong to that
    // user for initdb to write data into it.
    if (geteuid() == 0 &&
        ::chown(QFile::encodeName(m_dir->path()).constData(), Nobody, Nobody) != 0)
        return QStringLiteral("cannot give the server's folder to the user nobody");
    QString output;
    // The ICU bg-BG locale gives the cluster a collation that is not byte order; --no-sync skips
    // flushing the new cluster to disk.
    if (!runProgram(QStringLiteral("initdb"),
                    {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
                     QStringLiteral("-U"), QLatin1String(Admin), QStringLiteral("--auth=trust"),
                     QStringLiteral("-E"), QStringLiteral("UTF8"),
                     QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--locale-provider=icu"),
                     QStringLiteral("--icu-locale=bg-BG"), QStringLiteral("--no-sync")},
                    output))
        return QStringLiteral("initdb failed: ") + output;
    // Every user of the socket is trusted but one, who must give a password, as on a server
    // that asks for one.
    QFile access(m_dir->filePath(QStringLiteral("data/pg_hba.conf")));
    // Truncate replaces initdb's file. Lines match in order, so the password user must use
    // scram-sha-256, and every other local user, the admin included, is trusted.
    if (!access.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        access.write(QByteArray("local all ") + PasswordUser +
                     " scram-sha-256\n"
                     "local all all trust\n") < 0 ||
        !access.flush())
        return QStringLiteral("cannot write the server's pg_hba.conf");
    access.close();
    // The failure message carries the server log that start asks pg_ctl to write with -l.
    if (!start())
        return QStringLiteral("the server did not start: ") + QString::fromLocal8Bit([&] {
                   QFile log(m_dir->filePath(QStringLiteral("log")));
                   return log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
               }());
    return QString();
}

bool PostgresServer::start()
{
    // A running server is not started twice.
    if (m_running)
        return true;
    QString output;
    // -w waits up to 60 seconds for the server to be ready. The empty listen_addresses turns TCP
    // off, -k puts the socket in the temporary folder, and fsync and full_page_writes off trade
    // crash safety for speed.
    m_running = runProgram(
        QStringLiteral("pg_ctl"),
        {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")), QStringLiteral("-l"),
         m_dir->filePath(QStringLiteral("log")), QStringLiteral("-w"), QStringLiteral("-t"),
         QStringLiteral("60"), QStringLiteral("-o"),
         QStringLiteral("-c listen_addresses='' -k %1 -c fsync=off -c full_page_writes=off")
             .arg(m_dir->path()),
         QStringLiteral("start")},
        output);
    if (!m_running)
        qWarning("pg_ctl start failed: %s", qPrintable(output));
    return m_running;
}

bool PostgresServer::stop()
{
    // Does nothing when the server is not running, as after a failed start.
    if (!m_running)
        return true;
    QString output;
    // Fast mode rolls back open sessions instead of waiting for them to end; -w waits until the
    // server is down.
    const bool stopped = runProgram(QStringLiteral("pg_ctl"),
                                    {QStringLiteral("-D"), m_dir->filePath(QStringLiteral("data")),
                                     QStringLiteral("-m"), QStringLiteral("fast"),
                                     QStringLiteral("-w"), QStringLiteral("stop")},
                                    output);
    // A failed stop leaves m_running true, so a later stop or the destructor tries again.
    m_running = !stopped;
    return stopped;
}

QString PostgresServer::uri(const QString& database) const
{
    return QStringLiteral("postgresql://%1@/%2?host=%3")
        .arg(QLatin1String(Admin), database, m_dir->path());
}

QString PostgresServer::runAsAdmin(const QString& database, const QString& statement)
{
    // The handle lives in the inner block so that no copy of it is alive when removeDatabase runs
    // below.
    const QString name = QStringLiteral("postgres-admin");
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        // A host name that is a folder path makes the driver connect through the Unix socket in
        // it.
        db.setHostName(m_dir->path());
        db.setUserName(QLatin1String(Admin));
        db.setDatabaseName(database);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(statement))
                error = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString PostgresServer::newDatabase()
{
    // Names run words_1, words_2 and on, per server; the statement runs in the postgres database
    // that initdb creates.
    const QString name = QStringLiteral("words_%1").arg(++m_databases);
    const QString error =
        runAsAdmin(QStringLiteral("postgres"), QStringLiteral("create database %1").arg(name));
    if (!error.isEmpty()) {
        qWarning("create database %s failed: %s", qPrintable(name), qPrintable(error));
        // Callers only see an empty URI; the reason goes to the log.
        return QString();
    }
    return uri(name);
}
