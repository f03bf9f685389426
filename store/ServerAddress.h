#pragma once

#include <QString>

// A dictionary on a PostgreSQL server, named by a connection URI in place of a file:
// postgresql://[user@]host[:port]/database, or postgresql:///database?host=/run/postgresql for
// the server's Unix socket in that folder.
//
// No password is ever part of it: the address is kept in the settings as plain text. The
// server's client library finds one by its own ways (~/.pgpass, PGPASSWORD), or the server
// needs none (peer or certificate authentication).
struct ServerAddress {
    QString host;  // a name, an address, or the folder of a Unix socket; empty for libpq's default
    int port = -1; // -1 for libpq's default
    QString user;  // empty for libpq's default, the system user's name
    QString database;

    // Whether name is a server's URI rather than the path of a file.
    static bool names(const QString& name);
    // The address name gives; throws StoreError saying what is wrong with it (a password in it,
    // a part this program does not know, no database).
    static ServerAddress parse(const QString& name);
    // What a message calls the dictionary dataFile: the database a server's URI names (the URI
    // itself when it cannot be read), or a file's name without its folders.
    static QString shownName(const QString& dataFile);
};
