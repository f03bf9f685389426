#include "paint/TRegInfo.h"

#include "platform/SettingsTable.h"
#include "platform/ValueStore.h"

namespace
{

using SettingsTable::Range;

// The settings dialog offers font sizes from 24 to 168 points and 1 to 180 seconds; only a
// hand-edited file holds others, and those (a word every 0 seconds, a font of a million points)
// would make the saver flash, spin or never change, so they read as the nearest number the
// dialog offers.
constexpr Range FontSizes{24, 168};
constexpr Range Seconds{1, 180};
constexpr Range DelaySeconds{0, 180};

// The one declaration of the key's values, in the order Load reads them; writeRank gives the
// order Save writes them. A value that fails to read takes its default here, in both programs.
constexpr SettingsTable::Table<TRegInfo, 17> settings{{
    {.name = "EnglishColor",
     .field = &TRegInfo::EnglishColor,
     .byDefault = 0xFF0000,
     .writeRank = 1},
    {.name = "TranscriptionColor",
     .field = &TRegInfo::TranscriptionColor,
     .byDefault = 0xFFFFFF,
     .writeRank = 2},
    {.name = "BulgarianColor",
     .field = &TRegInfo::BulgarianColor,
     .byDefault = 0x0000FF,
     .writeRank = 3},
    {.name = "EnglishSize",
     .field = &TRegInfo::EnglishSize,
     .byDefault = 72,
     .range = FontSizes,
     .writeRank = 4},
    {.name = "TranscriptionSize",
     .field = &TRegInfo::TranscriptionSize,
     .byDefault = 48,
     .range = FontSizes,
     .writeRank = 5},
    {.name = "BulgarianSize",
     .field = &TRegInfo::BulgarianSize,
     .byDefault = 48,
     .range = FontSizes,
     .writeRank = 6},
    {.name = "AlphaColors", .field = &TRegInfo::AlphaColors, .byDefault = false, .writeRank = 14},
    {.name = "ShowTime", .field = &TRegInfo::ShowTime, .byDefault = true, .writeRank = 15},
    {.name = "ShowAuthorName",
     .field = &TRegInfo::ShowAuthorName,
     .byDefault = true,
     .writeRank = 16},
    {.name = "Speed", .field = &TRegInfo::Speed, .byDefault = 1, .range = Seconds, .writeRank = 7},
    // The translation cannot take longer to appear than the word stays; the editor shows the
    // stored value as it is (see Load).
    {.name = "BGDelay",
     .field = &TRegInfo::BGDelay,
     .byDefault = 0,
     .range = DelaySeconds,
     .atMost = &TRegInfo::Speed,
     .writeRank = 8},
    {.name = "Level", .field = &TRegInfo::Level, .byDefault = 0, .writeRank = 9},
    {.name = "Wall", .field = &TRegInfo::Wall, .byDefault = 1, .writeRank = 10},
    {.name = "Shadow", .field = &TRegInfo::Shadow, .byDefault = 1, .writeRank = 11},
    {.name = "BitmapPosition", .field = &TRegInfo::BitmapPosition, .byDefault = 0, .writeRank = 12},
    // An empty DataFile counts as missing, so that it still names the default dictionary.
    {.name = "DataFile", .field = &TRegInfo::DataFile, .byDefault = "english.mdb", .writeRank = 0},
    {.name = "BackgroundFile",
     .field = &TRegInfo::BackgroundFile,
     .byDefault = "",
     .writeRank = 13},
}};
static_assert(SettingsTable::isWellFormed(settings));

} // namespace

TRegInfo::TRegInfo(ProgramVariant variant) : m_variant(variant)
{
    SettingsTable::setDefaults(settings, *this);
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
    SettingsTable::load(settings, *key,
                        {.unreadable = SettingsTable::Unreadable::Default,
                         .limits = m_variant == ProgramVariant::Saver},
                        *this);
}

void TRegInfo::Save() const
{
    auto key = ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Create);
    if (!key)
        return;
    // One replacement of the file, so that a Save cut short leaves the old values whole.
    key->write(SettingsTable::values(settings, *this));
}
