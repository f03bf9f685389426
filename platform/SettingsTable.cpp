/*
 * Holds the per-value helpers that the table templates call. Each reader gives nothing for a
 * missing value, so load() can fall back to the default or to the current value. Each writer
 * builds a ValueStore value of the type the key stores.
 */
#include "platform/SettingsTable.h"

#include <algorithm>

namespace SettingsTable
{

std::optional<qint32> readNumber(const ValueStore& key, const QString& name)
{
    const auto number = key.readNumber(name);
    // numberValue() stores -1 as the quint32 4294967295, and this cast turns it back into -1.
    return number ? std::optional(qint32(*number)) : std::nullopt;
}

std::optional<bool> readFlag(const ValueStore& key, const QString& name)
{
    const auto number = key.readNumber(name);
    return number ? std::optional(*number != 0) : std::nullopt;
}

std::optional<QString> readText(const ValueStore& key, const QString& name)
{
    auto text = key.readString(name);
    return text && !text->isEmpty() ? text : std::nullopt;
}

qint32 withinRange(qint32 number, const Range& range, qint32 byDefault)
{
    // Outside the range, Default gives byDefault, and Nearest clamps the number: with a range of 1
    // to 10, 15 reads as 10.
    if (number >= range.minimum && number <= range.maximum)
        return number;
    if (range.outside == Range::Outside::Default)
        return byDefault;
    return std::clamp(number, range.minimum, range.maximum);
}

ValueStore::Value numberValue(const QString& name, qint32 number)
{
    return {name, ValueStore::Type::Number, quint32(number), {}};
}

ValueStore::Value flagValue(const QString& name, bool flag)
{
    return {name, ValueStore::Type::Number, flag ? 1u : 0u, {}};
}

ValueStore::Value textValue(const QString& name, const QString& text)
{
    return {name, ValueStore::Type::String, 0, text};
}

} // namespace SettingsTable
