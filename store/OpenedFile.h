#pragma once

#include <QString>
#include <sys/types.h>

// A dictionary file as a connection opened it, told apart from any file that later takes its
// name, and the write-ahead log and its shared-memory index that SQLite keeps beside it
// (path-wal, path-shm) while the file is in WAL mode.
//
// SQLite finds the log by the file's name alone. Once another program deletes, moves away or
// replaces the file, the log of the old file stays under that name when its last connection
// closes (SQLite neither copies it into nor removes it for a file that has moved), and the next
// program to open whatever file then has the name reads the old pages from it: words of the old
// dictionary in the new one, or a file SQLite calls malformed.
class OpenedFile
{
public:
    OpenedFile() = default;
    // Notes the file at path and the log files beside it as they are now; to be called once the
    // connection has read the file, so that the log files noted are the ones it uses.
    static OpenedFile at(const QString& path);

    // The path as noted, absolute.
    const QString& path() const { return m_path; }
    // Whether the path still names the file noted: false once it was deleted, moved away or
    // replaced, and for a file never noted.
    bool stillAtItsPath() const;
    // Removes the log files beside the path that are the ones noted; another file's, made since,
    // stay. Only for a file no longer at its path, after its connection copied its log into it.
    void removeItsLogsFromThePath() const;

private:
    struct Identity {
        bool exists = false;
        dev_t device = 0;
        ino_t inode = 0;

        bool operator==(const Identity&) const = default;
    };
    static Identity identityOf(const QString& path);

    QString m_path;
    // Where SQLite puts the log files: beside the file the path led to, links followed.
    QString m_logPath;
    Identity m_file;
    Identity m_log;
    Identity m_index;
};
