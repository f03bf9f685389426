/*
 * Turns a dictionary name into a PostgreSQL address, or into the short name a message shows. parse
 * reads the name strictly as a URI and refuses a password anywhere in it. It takes host, port and
 * user from the authority and the database from the single path segment, and then lets query items
 * replace host, port and user. Every refusal is a StoreError whose translated text names the input
 * and says why.
 */
#include "store/ServerAddress.h"

#include "platform/DataFolder.h"
#include "store/StoreError.h"

#include <QCoreApplication>
#include <QUrl>
#include <QUrlQuery>

namespace
{

QString invalid(const QString& name, const QString& why)
{
    return QCoreApplication::translate("ServerAddress", "%1 is no server address: %2")
        .arg(name, why);
}

int portOf(const QString& text, const QString& name)
{
    bool number = false;
    const int port = text.toInt(&number);
    // toInt fails on text that is not a number; "5432" gives 5432, while "0", "70000" or "abc" are
    // refused.
    if (!number || port < 1 || port > 65535)
        throw StoreError(invalid(
            name, QCoreApplication::translate("ServerAddress", "the port %1 is not a port number")
                      .arg(text)));
    return port;
}

} // namespace

bool ServerAddress::names(const QString& name)
{
    return DataFolder::namesServer(name);
}

ServerAddress ServerAddress::parse(const QString& name)
{
    const QUrl url(name, QUrl::StrictMode);
    if (!url.isValid())
        throw StoreError(invalid(name, url.errorString()));
    if (!url.password().isEmpty())
        throw StoreError(invalid(
            name, QCoreApplication::translate("ServerAddress",
                                              "it holds a password, which the settings would keep "
                                              "as plain text; put it in ~/.pgpass instead")));
    ServerAddress address;
    address.host = url.host(QUrl::FullyDecoded);
    // QUrl gives -1 when the URI has no port, which is the struct's value for the client library's
    // default.
    address.port = url.port();
    address.user = url.userName(QUrl::FullyDecoded);
    // A path of "/words" gives "words"; "" or "/" gives an empty name, and "/a/b" contains a
    // slash, so all of those are refused.
    address.database = url.path(QUrl::FullyDecoded).mid(1);
    if (address.database.isEmpty() || address.database.contains(u'/'))
        throw StoreError(invalid(
            name, QCoreApplication::translate(
                      "ServerAddress", "it names no database (postgresql://host/database)")));
    // Each value is handed to the client library as one quoted value; none becomes part of a
    // statement.
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("host"))
            address.host = value;
        else if (key == QLatin1String("port"))
            address.port = portOf(value, name);
        else if (key == QLatin1String("user"))
            address.user = value;
        else if (key == QLatin1String("password"))
            throw StoreError(invalid(name, QCoreApplication::translate(
                                               "ServerAddress",
                                               "it holds a password, which the settings would "
                                               "keep as plain text; put it in ~/.pgpass instead")));
        else
            throw StoreError(invalid(
                name, QCoreApplication::translate("ServerAddress",
                                                  "the option %1 is not known (host, port and user "
                                                  "are)")
                          .arg(key)));
    }
    return address;
}

QString ServerAddress::shownName(const QString& dataFile)
{
    // For a file, the text after the last slash; a name without a slash gives -1 + 1 = 0, so the
    // whole name.
    if (!names(dataFile))
        return dataFile.mid(dataFile.lastIndexOf(u'/') + 1);
    try {
        return parse(dataFile).database;
    } catch (const StoreError&) {
        return dataFile;
    }
}
