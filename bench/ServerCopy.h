#pragma once

#include <QString>

// The benchmarks' own PostgreSQL server, started as the tests start theirs (a cluster in a
// temporary folder, on a Unix socket only), and dictionaries copied onto it.
namespace ServerCopy
{

// The URI of a new database on the server, started if need be, holding every word of the
// dictionary file, copied as `lumo-vocab copy FILE URI` copies it. Ends the program, saying why,
// when the server cannot start or the copy fails.
QString of(const QString& file);

// Stops the server, if one was started; its folder goes when the program ends.
void stop();

} // namespace ServerCopy
