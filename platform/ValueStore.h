#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <stdexcept>
#include <vector>

// Raised when a value cannot be written: the key's file could not be replaced, or the value
// cannot be put into a line of it.
class ValueStoreError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One settings key of typed values.
//
// Each key is one file, ${XDG_CONFIG_HOME:-~/.config}/morvane/<key>.reg, in the Windows .reg
// text format (UTF-8 when we write it), so that a person can read it and an export of the same
// registry key can be dropped in. Values keep their type: a value stored as a string does not
// read as a number and the other way round, so that a caller falls back to that value's default
// as for a value that is missing. Values of types we do not use (hex:..., hex(2):...) are kept
// as they stand when the file is rewritten.
//
// A line that cannot be read costs only itself: every other value still reads, and the line is
// written back as it stood until its value is written. Before the first replacement of a file
// that held such lines (or was cut short at the size limit) its old content is kept beside it as
// <key>.reg.bak; a backup that holds lines the file no longer holds is never overwritten, the
// content goes to <key>.reg.bak.1, .bak.2, ... instead. Every write
// replaces the file atomically, through a symbolic link to where the link points; a key whose
// place holds something other than a regular file (a folder, a FIFO, a device) is never read
// nor replaced.
class ValueStore
{
public:
    // Existing: read the key as it is. Create: the same, and the key's folder is made; the
    // file itself appears with the first write.
    enum class OpenMode { Existing, Create };
    enum class Type { Missing, String, Number, Other };

    struct Value {
        QString name;
        Type type = Type::Missing;
        // Number: the value; String: unused.
        quint32 number = 0;
        // String: the text; Other: the raw text after '=' as it stood in the file.
        QString text;
    };

    // With OpenMode::Existing, nullopt when the key is missing, cannot be read or is not a
    // regular file. With OpenMode::Create, ValueStoreError with the reason when the key's folder
    // cannot be made or the file cannot be read or is not a regular file, since the caller means
    // to write and a write would fail or lose what could not be read.
    // Nullopt in either mode for a key name that is not a plain file name.
    static std::optional<ValueStore> open(const QString& keyName, OpenMode mode);
    static QString filePath(const QString& keyName);

    Type type(const QString& name) const;
    // Nullopt when the value is missing or of another type.
    std::optional<quint32> readNumber(const QString& name) const;
    std::optional<QString> readString(const QString& name) const;

    // Stores every value (Number or String) with one replacement of the file: all of them or,
    // when the file cannot be replaced or its bytes be flushed to the disk, or a name or text
    // holds a line break or a NUL (which a line of a .reg file cannot), none, and
    // ValueStoreError is thrown. An unreadable line kept under a name written here leaves the
    // file: each name is written once, and the line is in the backup.
    void write(const std::vector<Value>& values);
    void writeNumber(const QString& name, quint32 value);
    void writeString(const QString& name, const QString& value);
    // Returns false when there was no such value.
    bool deleteValue(const QString& name);

    // Where the old content of a damaged file is kept.
    static QString backupPath(const QString& keyFile);

private:
    // One value of the key's own section, or one comment or unreadable line of it, with the
    // bytes it takes in the file. A value read from the file keeps its lines as they stood, so
    // that a rewrite only changes the values that were written.
    struct Entry {
        Value value;
        // Comment lines, unreadable lines and the unnamed default value ("@=...") are carried
        // along unread and are never found by name.
        bool named = true;
        // The entry's lines, UTF-8; a value continued with trailing backslashes keeps its line
        // breaks, an unreadable line keeps its bytes.
        QByteArray lines;
        // An unreadable line that starts with a quoted name: the value it was meant to be, which
        // a write of that name replaces (its bytes are then in the backup).
        QString damagedName;
    };

    ValueStore(QString keyName, QString path);
    // Empty when the file was read (or is missing); otherwise why it could not be.
    QString load();
    void parse(QByteArray bytes, bool cutShort);
    QByteArray serialize(const std::vector<Entry>& entries) const;
    // Writes the key with these entries; they replace the ones in memory only once the file has
    // been replaced, so a failed write leaves the key as the file still holds it.
    void saveOrThrow(std::vector<Entry> entries);

    QString m_keyName;
    QString m_path;
    std::vector<Entry> m_entries;
    // Lines before the key's own section that could not be read, kept verbatim on rewrite.
    QList<QByteArray> m_leadingLines;
    // Lines that belong to other keys (subkeys of an export), kept verbatim on rewrite.
    QList<QByteArray> m_trailingSections;
    // The file held lines that could not be read, or more than was read: its old content goes to
    // the backup before the file is first replaced.
    bool m_backUpFirst = false;
};
