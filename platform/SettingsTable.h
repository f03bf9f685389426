#pragma once

#include "platform/ValueStore.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// A settings object declared once, as a table of its values: each row carries the value's name
// in the key, the field it fills (its type follows from the field), its default and the rules a
// number read from the key must meet. Reading, writing and setting the defaults all walk the same
// rows, so a value cannot be read under one name and written under another, nor have one default
// where it is made and another where it fails to read.
namespace SettingsTable
{

// The numbers a value may take when it is read; only a hand-edited key holds others.
struct Range {
    // What a number outside the range reads as.
    enum class Outside { Nearest, Default };

    qint32 minimum = std::numeric_limits<qint32>::min();
    qint32 maximum = std::numeric_limits<qint32>::max();
    Outside outside = Outside::Nearest;
};
inline constexpr Range AnyNumber{};

template <class Settings> struct Setting {
    using Field = std::variant<qint32 Settings::*, bool Settings::*, QString Settings::*>;
    // Of the field's type; a text default is Latin-1.
    using Default = std::variant<qint32, bool, const char*>;

    const char* name;
    Field field;
    Default byDefault;
    Range range = AnyNumber;
    // A number read above this field's value is lowered to it. That field comes earlier in the
    // table, so it has been read already.
    qint32 Settings::*atMost = nullptr;
    // The place in the order of writing, where that differs from the table's order of reading.
    int writeRank = -1;
};

template <class Settings, std::size_t Count> using Table = std::array<Setting<Settings>, Count>;

// What a value that is missing from the key, or stored there with another type, reads as.
enum class Unreadable { Default, KeepCurrent };

struct LoadRules {
    Unreadable unreadable = Unreadable::Default;
    // Whether the atMost limits apply.
    bool limits = true;
};

// For a static_assert on each table: every default has its field's type, a range is not empty
// and holds the default, a limit only stands on a number, and the write ranks (when any row has
// one) name every row once.
template <class Settings, std::size_t Count>
consteval bool isWellFormed(const Table<Settings, Count>& table)
{
    std::array<bool, Count> ranked{};
    bool anyRank = false;
    for (const Setting<Settings>& row : table) {
        if (row.field.index() != row.byDefault.index())
            return false;
        if (row.range.minimum > row.range.maximum)
            return false;
        if (std::holds_alternative<qint32>(row.byDefault) &&
            (std::get<qint32>(row.byDefault) < row.range.minimum ||
             std::get<qint32>(row.byDefault) > row.range.maximum))
            return false;
        if (row.atMost && row.field.index() != 0)
            return false;
        if (row.writeRank >= 0) {
            if (std::size_t(row.writeRank) >= Count || ranked[row.writeRank])
                return false;
            ranked[row.writeRank] = true;
            anyRank = true;
        }
    }
    for (const bool rank : ranked)
        if (anyRank && !rank)
            return false;
    return true;
}

// The readers and writers of one value, the same for every table. A number is a 32-bit number
// of the key; a flag is one too, any nonzero number true; an empty text counts as missing.
std::optional<qint32> readNumber(const ValueStore& key, const QString& name);
std::optional<bool> readFlag(const ValueStore& key, const QString& name);
std::optional<QString> readText(const ValueStore& key, const QString& name);
qint32 withinRange(qint32 number, const Range& range, qint32 byDefault);
// A flag is written as 1 or 0.
ValueStore::Value numberValue(const QString& name, qint32 number);
ValueStore::Value flagValue(const QString& name, bool flag);
ValueStore::Value textValue(const QString& name, const QString& text);

// The row's default as a value of its field's type.
template <class Type, class Settings> Type defaultOf(const Setting<Settings>& row)
{
    if constexpr (std::is_same_v<Type, QString>)
        return QString::fromLatin1(std::get<const char*>(row.byDefault));
    else
        return std::get<Type>(row.byDefault);
}

template <class Settings, std::size_t Count>
void setDefaults(const Table<Settings, Count>& table, Settings& target)
{
    for (const Setting<Settings>& row : table)
        std::visit(
            [&target, &row](auto member) {
                auto& field = target.*member;
                field = defaultOf<std::remove_cvref_t<decltype(field)>>(row);
            },
            row.field);
}

// Reads every value of the table, in its order, over the target's fields. A number then meets
// its range and its limit, also when it is the default or the current value.
template <class Settings, std::size_t Count>
void load(const Table<Settings, Count>& table, const ValueStore& key, LoadRules rules,
          Settings& target)
{
    for (const Setting<Settings>& row : table) {
        const QString name = QString::fromLatin1(row.name);
        std::visit(
            [&](auto member) {
                auto& field = target.*member;
                using Type = std::remove_cvref_t<decltype(field)>;
                const Type byDefault = defaultOf<Type>(row);
                const Type fallback =
                    rules.unreadable == Unreadable::KeepCurrent ? field : byDefault;
                if constexpr (std::is_same_v<Type, qint32>) {
                    qint32 number =
                        withinRange(readNumber(key, name).value_or(fallback), row.range, byDefault);
                    if (rules.limits && row.atMost)
                        number = std::min(number, target.*row.atMost);
                    field = number;
                } else if constexpr (std::is_same_v<Type, bool>) {
                    field = readFlag(key, name).value_or(fallback);
                } else {
                    field = readText(key, name).value_or(fallback);
                }
            },
            row.field);
    }
}

// Every value of the table as the key stores it, in the order of writing.
template <class Settings, std::size_t Count>
std::vector<ValueStore::Value> values(const Table<Settings, Count>& table, const Settings& source)
{
    std::array<const Setting<Settings>*, Count> inWriteOrder{};
    for (std::size_t place = 0; place < Count; ++place)
        inWriteOrder[table[place].writeRank >= 0 ? std::size_t(table[place].writeRank) : place] =
            &table[place];
    std::vector<ValueStore::Value> result;
    for (const Setting<Settings>* row : inWriteOrder) {
        const QString name = QString::fromLatin1(row->name);
        result.push_back(std::visit(
            [&source, &name](auto member) {
                const auto& field = source.*member;
                using Type = std::remove_cvref_t<decltype(field)>;
                if constexpr (std::is_same_v<Type, QString>)
                    return textValue(name, field);
                else if constexpr (std::is_same_v<Type, bool>)
                    return flagValue(name, field);
                else
                    return numberValue(name, field);
            },
            row->field));
    }
    return result;
}

} // namespace SettingsTable
