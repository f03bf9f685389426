#pragma once

#include <QString>
#include <optional>

#include <sys/stat.h>

// The identity of the file at path (links followed), or nullopt when nothing is there. Every
// file the tool reads or writes in place must be a regular one: SQLite and a source read would
// wait for ever on a FIFO, a device such as /dev/zero never ends, and a save would put a file in
// the place of a device node. Throws VocabError naming path when something else is there or it
// cannot be looked at.
std::optional<struct stat> existingRegularFile(const QString& path);
