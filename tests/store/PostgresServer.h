#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

// A real PostgreSQL server of the program's own (a test run's, or a benchmark's): its cluster in a
// temporary folder, made with initdb and run with pg_ctl by an unprivileged user when the program
// runs as root (the server refuses root), listening on a Unix socket in that folder only, with no
// TCP port. It starts at the first call that asks for it; a test run stops it when it ends
// (tests/store/RequirePostgres.h), a benchmark when it is done with it.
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

    // A new, empty database of its own for a test; its URI (postgresql://user@/name?host=...), or
    // empty, with the server's reason logged, when it could not be made.
    QString newDatabase();
    // The URI of the database name.
    QString uri(const QString& database) const;
    // Runs a statement as the server's superuser in the database name; returns the error, or empty.
    QString runAsAdmin(const QString& database, const QString& statement);

    // Stops and starts the server, for the programs' behaviour while it is away; true on success,
    // pg_ctl's output logged otherwise.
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
