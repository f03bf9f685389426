/*
 * Checks a constant table that ties each field of Sample to a named value in a ValueStore key.
 * While compiling, isWellFormed must accept the real table and reject broken ones. At run time,
 * setDefaults, load and values must read and write fields by each row's rules. Every run starts
 * the fields from someValues, whose contents differ from every default, so a field left untouched
 * shows in the checks. load reads one key per case, under either rule for unreadable values and
 * with or without limits, and values lists what would be written, ordered by writeRank rather than
 * by place in the table.
 */
#include "platform/SettingsTable.h"

#include "platform/ValueStore.h"
#include "tests/TestEnvironment.h"

#include <QFile>

#include <vector>

namespace
{

// One field of each type the rows below use: four signed 32-bit numbers, a flag and a text.
struct Sample {
    qint32 limit;
    qint32 clamped;
    qint32 choice;
    qint32 limited;
    bool flag;
    QString text;
};

using Row = SettingsTable::Setting<Sample>;
using SettingsTable::Range;

// Worked from the tests below: Clamped keeps a read value inside 1..9, so 100 reads as 9. Choice
// sends anything outside 0..3 back to its default, so 4 reads as 2. Limited may not exceed the
// limit field, so 11 reads as 10 once Limit has its default. Ranks 0 to 5 are each used once, and
// Text's 4 against Flag's 5 puts Text first in values although Flag is listed first.
constexpr SettingsTable::Table<Sample, 6> table{{
    {.name = "Limit", .field = &Sample::limit, .byDefault = 10, .writeRank = 0},
    {.name = "Clamped", .field = &Sample::clamped, .byDefault = 5, .range = {1, 9}, .writeRank = 1},
    {.name = "Choice",
     .field = &Sample::choice,
     .byDefault = 2,
     .range = {0, 3, Range::Outside::Default},
     .writeRank = 2},
    {.name = "Limited",
     .field = &Sample::limited,
     .byDefault = 4,
     .atMost = &Sample::limit,
     .writeRank = 3},
    {.name = "Flag", .field = &Sample::flag, .byDefault = true, .writeRank = 5},
    {.name = "Text", .field = &Sample::text, .byDefault = "plain", .writeRank = 4},
}};

// A table that cannot be walked safely does not build: each of these would.
template <std::size_t Count>
consteval bool wellFormed(const SettingsTable::Table<Sample, Count>& rows)
{
    // Being consteval, this runs while compiling, so a table that breaks a rule becomes a failed
    // static_assert below and never a run-time failure.
    return SettingsTable::isWellFormed(rows);
}
static_assert(wellFormed(table));
// The default must have exactly its field's type: an int 1 for a bool field, or false for a text,
// is refused even though each converts.
static_assert(!wellFormed<1>({{{.name = "Flag", .field = &Sample::flag, .byDefault = 1}}}),
              "a default of another type than its field");
static_assert(!wellFormed<1>({{{.name = "Text", .field = &Sample::text, .byDefault = false}}}),
              "a default of another type than its field");
// The default 0 lies below the range's lower end, 1.
static_assert(
    !wellFormed<1>(
        {{{.name = "Clamped", .field = &Sample::clamped, .byDefault = 0, .range = {1, 9}}}}),
    "a default outside its range");
// A range whose lower end, 1, is above its upper end, 0, holds no value at all.
static_assert(
    !wellFormed<1>(
        {{{.name = "Clamped", .field = &Sample::clamped, .byDefault = 0, .range = {1, 0}}}}),
    "an empty range");
// atMost is refused on the flag; here it names a number field as the limit.
static_assert(
    !wellFormed<1>(
        {{{.name = "Flag", .field = &Sample::flag, .byDefault = true, .atMost = &Sample::limit}}}),
    "a limit on a flag");
// B gives no writeRank, and this table must fail, so a missing rank does not count as rank 0,
// which would otherwise complete the order 1, 0.
static_assert(
    !wellFormed<2>({{{.name = "A", .field = &Sample::limit, .byDefault = 0, .writeRank = 1},
                     {.name = "B", .field = &Sample::choice, .byDefault = 0}}}),
    "a row left out of the order of writing");
// Both rows at rank 0 leave rank 1 with no row.
static_assert(
    !wellFormed<2>({{{.name = "A", .field = &Sample::limit, .byDefault = 0, .writeRank = 0},
                     {.name = "B", .field = &Sample::choice, .byDefault = 0, .writeRank = 0}}}),
    "two rows in one place of the order of writing");

// Each value differs from its row's default. Clamped's -2 and Choice's -3 also lie outside their
// ranges, so under KeepCurrent the range rules on a kept value show too.
Sample someValues()
{
    return {-1, -2, -3, -4, false, QStringLiteral("held")};
}

} // namespace

class SettingsTableTest : public TempEnvTest
{
};

TEST_F(SettingsTableTest, DefaultsComeFromTheTable)
{
    Sample sample = someValues();
    // Each field starts from someValues, so each check below proves setDefaults wrote that field.
    SettingsTable::setDefaults(table, sample);
    EXPECT_EQ(sample.limit, 10);
    EXPECT_EQ(sample.clamped, 5);
    EXPECT_EQ(sample.choice, 2);
    EXPECT_EQ(sample.limited, 4);
    EXPECT_TRUE(sample.flag);
    EXPECT_EQ(sample.text, "plain");
}

// Each row: what the key holds for one value (nothing: missing; a text where a number belongs:
// another type), and what the field then reads as under each rule for unreadable values.
TEST_F(SettingsTableTest, EachValueReadsByItsRowsRules)
{
    struct Case {
        const char* name;
        // Nothing: missing; a QString: a text; else a number.
        QVariant stored;
        // What the field must hold after load under Unreadable::Default and under
        // Unreadable::KeepCurrent, starting from someValues.
        QVariant byDefault;
        QVariant keepingCurrent;
    };
    // Wraps the field named by the case in a QVariant so one comparison serves every type; a name
    // not listed falls through to text.
    const auto field = [](const Sample& sample, const char* name) -> QVariant {
        const QString which = QString::fromLatin1(name);
        if (which == "Limit")
            return sample.limit;
        if (which == "Clamped")
            return sample.clamped;
        if (which == "Choice")
            return sample.choice;
        if (which == "Limited")
            return sample.limited;
        if (which == "Flag")
            return sample.flag;
        return sample.text;
    };
    // Traced: 0xFFFFFFFF stored for Clamped reads as 1, not 9, so its 32 bits count as the signed
    // -1 before clamping. A missing Clamped under KeepCurrent gives 1 because the kept -2 is
    // clamped too. A text "7" where a number belongs is unreadable and is not parsed. Choice's
    // kept -3 falls outside 0..3 and becomes 2. Flag 2 reads as true. An empty Text, like a number
    // stored for Text, counts as unreadable.
    const std::vector<Case> cases{
        {"Clamped", quint32(7), 7, 7},
        {"Clamped", quint32(0), 1, 1},
        {"Clamped", quint32(0xFFFFFFFFu), 1, 1},
        {"Clamped", quint32(100), 9, 9},
        {"Clamped", {}, 5, 1},
        {"Clamped", QStringLiteral("7"), 5, 1},
        {"Choice", quint32(3), 3, 3},
        {"Choice", quint32(4), 2, 2},
        {"Choice", quint32(0xFFFFFFFFu), 2, 2},
        {"Choice", {}, 2, 2},
        {"Limited", quint32(8), 8, -1},
        {"Limited", quint32(11), 10, -1},
        {"Limited", {}, 4, -4},
        {"Flag", quint32(2), true, true},
        {"Flag", quint32(0), false, false},
        {"Flag", {}, true, false},
        {"Text", QStringLiteral("other"), "other", "other"},
        {"Text", QStringLiteral(""), "plain", "held"},
        {"Text", quint32(5), "plain", "held"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first leaves the key holding only this case's value, with nothing left
        // from the case before.
        QFile::remove(ValueStore::filePath(QStringLiteral("Sample")));
        auto key = ValueStore::open(QStringLiteral("Sample"), ValueStore::OpenMode::Create);
        ASSERT_TRUE(key);
        // A text goes in with writeString and any valid number with writeNumber; an invalid
        // QVariant writes nothing, so that name is missing.
        if (c.stored.typeId() == QMetaType::QString)
            key->writeString(QString::fromLatin1(c.name), c.stored.toString());
        else if (c.stored.isValid())
            key->writeNumber(QString::fromLatin1(c.name), c.stored.toUInt());
        for (const auto unreadable :
             {SettingsTable::Unreadable::Default, SettingsTable::Unreadable::KeepCurrent}) {
            Sample sample = someValues();
            // Limit is never stored. Under Default, limit becomes 10, so Limited 8 stays 8 while
            // 11 becomes 10. Under KeepCurrent, limit stays -1, so both 8 and 11 are capped to -1,
            // while a missing Limited keeps -4, already under -1.
            SettingsTable::load(table, *key, {.unreadable = unreadable}, sample);
            EXPECT_EQ(field(sample, c.name), unreadable == SettingsTable::Unreadable::Default
                                                 ? c.byDefault
                                                 : c.keepingCurrent);
        }
    }
}

TEST_F(SettingsTableTest, LimitsApplyOnlyWhenAsked)
{
    auto key = ValueStore::open(QStringLiteral("Sample"), ValueStore::OpenMode::Create);
    ASSERT_TRUE(key);
    // The key holds no Limit, and the test expects the cap to be 10, Limit's default, so 50 lies
    // above it.
    key->writeNumber(QStringLiteral("Limited"), 50);
    Sample sample = someValues();
    // With limits off, the read value stands even above the limit.
    SettingsTable::load(table, *key, {.limits = false}, sample);
    EXPECT_EQ(sample.limited, 50);
    SettingsTable::load(table, *key, {.limits = true}, sample);
    EXPECT_EQ(sample.limited, 10);
}

// Flags are written as 1 or 0, numbers as their 32 bits; the ranks put Text before Flag.
TEST_F(SettingsTableTest, ValuesAreWrittenInTheOrderOfTheRanksAsTheKeyStoresThem)
{
    Sample sample = someValues();
    sample.flag = true;
    // values works from the fields alone; no key is involved.
    const std::vector<ValueStore::Value> values = SettingsTable::values(table, sample);
    QStringList names;
    for (const ValueStore::Value& value : values)
        names.append(value.name);
    EXPECT_EQ(names, QStringList({"Limit", "Clamped", "Choice", "Limited", "Text", "Flag"}));
    ASSERT_EQ(values.size(), 6u);
    EXPECT_EQ(values[0].type, ValueStore::Type::Number);
    // someValues gives limit -1, whose 32 bits read back as 0xFFFFFFFF.
    EXPECT_EQ(values[0].number, 0xFFFFFFFFu);
    EXPECT_EQ(values[4].type, ValueStore::Type::String);
    EXPECT_EQ(values[4].text, "held");
    EXPECT_EQ(values[5].type, ValueStore::Type::Number);
    EXPECT_EQ(values[5].number, 1u);
}
