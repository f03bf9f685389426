#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real PostgreSQL server of the test run's own: its cluster in a temporary folder, made with
// initdb and run with pg_ctl by an unprivileged user when the tests run as root (the server
// refuses root), listening on a Unix socket in that folder only, with no TCP port. It starts at
// the first test that asks for it and stops when the test run ends.
//
// The cluster's own collation is ICU's Bulgarian, whose order is not the bytes': the word order
// must come from the dictionary's index, not from the server's defaults.
class PostgresServer
{
public:
    // The run's server, started if need be; nullptr, with why in whyNot, when the PostgreSQL
    // programs are not installed or the server did not start.
    static PostgresServer* shared(QString& whyNot, bool startIfNeeded = true);
    // Whether the PostgreSQL server's programs (initdb, pg_ctl) are installed.
    static bool installed();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A new, empty database of its own for a test; its URI (postgresql://user@/name?host=...).
    QString newDatabase();
    // The URI of the database name.
    QString uri(const QString& database) const;
    // Runs a statement as the server's superuser in the database name; returns the error, or empty.
    QString runAsAdmin(const QString& database, const QString& statement);

    // Stops and starts the server, for the programs' behaviour while it is away; true on success.
    bool stop();
    bool start();

private:
    PostgresServer() = default;
    // Runs a PostgreSQL program of binDir, as the unprivileged user where needed; its output on
    // failure in output.
    bool runProgram(const QString& program, const QStringList& arguments, QString& output) const;
    QString setUp();

    QString m_binDir;
    std::unique_ptr<QTemporaryDir> m_dir;
    int m_databases = 0;
    bool m_running = false;
};

// Skips the test, saying why, when the PostgreSQL programs are not installed; fails it when they
// are but the server does not start. Sets server.
#define LUMO_REQUIRE_POSTGRES(server)                                                              \
    do {                                                                                           \
        QString whyNot_;                                                                           \
        server = PostgresServer::shared(whyNot_);                                                  \
        if (!server) {                                                                             \
            if (PostgresServer::installed())                                                       \
                FAIL() << whyNot_.toStdString();                                                   \
            GTEST_SKIP() << whyNot_.toStdString();                                                 \
        }                                                                                          \
    } while (false)
