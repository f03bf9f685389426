#pragma once

#include <QString>
#include <QStringList>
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

// One settings key of typed values, in place of a registry key.
//
// Each key is one file, ${XDG_CONFIG_HOME:-~/.config}/morvane/<key>.reg, in the Windows .reg
// text format (UTF-8 when we write it), so that a person can read it and an export of the same
// registry key can be dropped in. Values keep their type: a value stored as a string does not
// read as a number and the other way round, so that a caller falls back to that value's default,
// exactly as it would on a registry. Values of types we do not use (hex:..., hex(2):...) are kept
// as they stand when the file is rewritten.
//
// Every write replaces the file atomically. A file that cannot be parsed reads as a key without
// values and stays untouched until a write replaces it whole.
class ValueStore
{
public:
    enum class OpenMode { Existing, Create };
    enum class Type { Missing, String, Number, Other };

    // Opens the key; with OpenMode::Existing a missing key gives nullopt, with OpenMode::Create
    // the key (its folder and an empty file) is created first. Nullopt also when the file cannot
    // be read or created.
    static std::optional<ValueStore> open(const QString& keyName, OpenMode mode);
    static QString filePath(const QString& keyName);

    Type type(const QString& name) const;
    // Nullopt when the value is missing or of another type.
    std::optional<quint32> readNumber(const QString& name) const;
    std::optional<QString> readString(const QString& name) const;

    // Throw ValueStoreError when the file cannot be replaced, or when the name or the text holds a
    // line break or a NUL, which a line of a .reg file cannot; the key then keeps its old values.
    void writeNumber(const QString& name, quint32 value);
    void writeString(const QString& name, const QString& value);
    // Returns false when there was no such value.
    bool deleteValue(const QString& name);

    struct Value {
        QString name;
        Type type = Type::Missing;
        // Number: the value; String: unused.
        quint32 number = 0;
        // String: the text; Other: the raw text after '=' as it stood in the file.
        QString text;
    };

private:
    // One value of the key's own section, or one comment line of it, with the text it takes in
    // the file. A value read from the file keeps its lines as they stood, so that a rewrite only
    // changes the values that were written.
    struct Entry {
        Value value;
        // Comment lines and the unnamed default value ("@=...") are carried along unread and are
        // never found by name.
        bool named = true;
        // The entry's line; a value continued with trailing backslashes keeps its line breaks.
        QString lines;
    };

    ValueStore(QString keyName, QString path);
    // False when the file cannot be read; a damaged file reads as a key without values.
    bool load();
    void parse(const QByteArray& bytes);
    QByteArray serialize(const std::vector<Entry>& entries) const;
    void put(Value value);
    // Writes the key with these entries; they replace the ones in memory only once the file has
    // been replaced, so a failed write leaves the key as the file still holds it.
    void saveOrThrow(std::vector<Entry> entries);

    QString m_keyName;
    QString m_path;
    std::vector<Entry> m_entries;
    // Lines that belong to other keys (subkeys of an export), kept verbatim on rewrite.
    QStringList m_trailingSections;
};
