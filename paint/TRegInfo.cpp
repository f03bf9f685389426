#include "paint/TRegInfo.h"

#include "platform/ValueStore.h"

#include <algorithm>
#include <array>
#include <limits>
#include <variant>
#include <vector>

namespace
{

using Field = std::variant<qint32 TRegInfo::*, bool TRegInfo::*, QString TRegInfo::*>;

// The numbers a value may take when it is read. The settings dialog offers font sizes from 24 to
// 168 points and 1 to 180 seconds; only a hand-edited file holds others, and those (a word every
// 0 seconds, a font of a million points) would make the saver flash, spin or never change, so
// they read as the nearest number the dialog offers.
struct Range {
    qint32 minimum = std::numeric_limits<qint32>::min();
    qint32 maximum = std::numeric_limits<qint32>::max();
};
constexpr Range AnyNumber;
constexpr Range FontSizes{24, 168};
constexpr Range Seconds{1, 180};
constexpr Range DelaySeconds{0, 180};

struct Setting {
    const char* name;
    Field field;
    // Place in the order Save writes; the table itself is in the order Load reads.
    int saveRank;
    Range range = AnyNumber;
};

// The one declaration of the key's values: Load and Save both walk it.
constexpr std::array<Setting, 17> settings{{
    {"EnglishColor", &TRegInfo::EnglishColor, 1},
    {"TranscriptionColor", &TRegInfo::TranscriptionColor, 2},
    {"BulgarianColor", &TRegInfo::BulgarianColor, 3},
    {"EnglishSize", &TRegInfo::EnglishSize, 4, FontSizes},
    {"TranscriptionSize", &TRegInfo::TranscriptionSize, 5, FontSizes},
    {"BulgarianSize", &TRegInfo::BulgarianSize, 6, FontSizes},
    {"AlphaColors", &TRegInfo::AlphaColors, 14},
    {"ShowTime", &TRegInfo::ShowTime, 15},
    {"ShowAuthorName", &TRegInfo::ShowAuthorName, 16},
    {"Speed", &TRegInfo::Speed, 7, Seconds},
    {"BGDelay", &TRegInfo::BGDelay, 8, DelaySeconds},
    {"Level", &TRegInfo::Level, 9},
    {"Wall", &TRegInfo::Wall, 10},
    {"Shadow", &TRegInfo::Shadow, 11},
    {"BitmapPosition", &TRegInfo::BitmapPosition, 12},
    {"DataFile", &TRegInfo::DataFile, 0},
    {"BackgroundFile", &TRegInfo::BackgroundFile, 13},
}};

// Reads one value, or its default when it is missing or stored with another type. An empty
// string counts as missing, so an empty DataFile still names the default dictionary.
struct ReadValue {
    const ValueStore& key;
    const QString name;
    const Range range;
    TRegInfo& target;
    const TRegInfo& defaults;

    void operator()(qint32 TRegInfo::*member) const
    {
        const auto number = key.readNumber(name);
        target.*member =
            number ? std::clamp(qint32(*number), range.minimum, range.maximum) : defaults.*member;
    }
    void operator()(bool TRegInfo::*member) const
    {
        const auto number = key.readNumber(name);
        target.*member = number ? *number != 0 : defaults.*member;
    }
    void operator()(QString TRegInfo::*member) const
    {
        const auto text = key.readString(name);
        target.*member = text && !text->isEmpty() ? *text : defaults.*member;
    }
};

struct ToValue {
    const QString name;
    const TRegInfo& source;

    ValueStore::Value operator()(qint32 TRegInfo::*member) const
    {
        return {name, ValueStore::Type::Number, quint32(source.*member), {}};
    }
    ValueStore::Value operator()(bool TRegInfo::*member) const
    {
        return {name, ValueStore::Type::Number, source.*member ? 1u : 0u, {}};
    }
    ValueStore::Value operator()(QString TRegInfo::*member) const
    {
        return {name, ValueStore::Type::String, 0, source.*member};
    }
};

} // namespace

TRegInfo::TRegInfo(ProgramVariant variant) : m_variant(variant)
{
    if (variant == ProgramVariant::Editor) {
        ShowTime = false;
        ShowAuthorName = false;
    }
}

void TRegInfo::Load()
{
    const auto key = ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Existing);
    if (!key)
        return;
    // A value that fails to read takes the saver's default, in both programs.
    const TRegInfo defaults(ProgramVariant::Saver);
    for (const Setting& setting : settings)
        std::visit(
            ReadValue{*key, QString::fromLatin1(setting.name), setting.range, *this, defaults},
            setting.field);
    // The translation cannot take longer to appear than the word stays; the editor shows the
    // stored value as it is.
    if (m_variant == ProgramVariant::Saver && BGDelay > Speed)
        BGDelay = Speed;
}

void TRegInfo::Save() const
{
    auto key = ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Create);
    if (!key)
        return;
    std::array<const Setting*, settings.size()> inSaveOrder{};
    for (const Setting& setting : settings)
        inSaveOrder[setting.saveRank] = &setting;
    std::vector<ValueStore::Value> values;
    for (const Setting* setting : inSaveOrder)
        values.push_back(
            std::visit(ToValue{QString::fromLatin1(setting->name), *this}, setting->field));
    // One replacement of the file, so that a Save cut short leaves the old values whole.
    key->write(values);
}
