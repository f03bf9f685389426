/*
 * Makes a new database on the shared PostgreSQL test server and copies a dictionary file into it.
 * It prints the word count, the time taken and the URI. Any failure ends the program through
 * qFatal.
 */
#include "bench/ServerCopy.h"

#include "tests/store/PostgresServer.h"
#include "tools/DictionaryImport.h"
#include "tools/VocabError.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace ServerCopy
{

QString of(const QString& file)
{
    QString whyNot;
    // When no server is available, shared leaves the reason in whyNot.
    PostgresServer* server = PostgresServer::shared(whyNot);
    if (!server)
        qFatal("no PostgreSQL server for the benchmark: %s", qPrintable(whyNot));
    const QString uri = server->newDatabase();
    if (uri.isEmpty())
        qFatal("the server made no database for %s", qPrintable(file));
    QElapsedTimer timer;
    timer.start();
    try {
        // copyDictionary returns the number of words copied; failures arrive as VocabError.
        const qint64 words = copyDictionary(file, uri);
        std::printf("%s: %lld words copied to the server in %.1f s (%s)\n",
                    qPrintable(QFileInfo(file).fileName()), words, timer.elapsed() / 1000.0,
                    qPrintable(uri));
    } catch (const VocabError& error) {
        qFatal("copy to the server: %s", qPrintable(error.text()));
    }
    // The flush keeps this line in order with later output.
    std::fflush(stdout);
    return uri;
}

void stop()
{
    QString ignored;
    // Stops a server only when shared returns one.
    if (PostgresServer* server = PostgresServer::shared(ignored, false))
        server->stop();
}

} // namespace ServerCopy
