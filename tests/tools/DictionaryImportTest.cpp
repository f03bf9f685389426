#include "tools/DictionaryImport.h"
#include "store/Schema.h"
#include "tests/tools/FreeDictSamples.h"
#include "tools/ColumnFit.h"

#include <gtest/gtest.h>

namespace
{

std::vector<FreeDict::Entry> recordedParsed()
{
    std::vector<FreeDict::Entry> entries;
    for (const RecordedEntry& entry : recordedEntries())
        entries.push_back(FreeDict::parseEntry(QString::fromUtf8(entry.text)));
    return entries;
}

const TEnBgRecord* find(const ImportPlan& plan, const QString& english)
{
    const TEnBgRecord* found = nullptr;
    for (const TEnBgRecord& record : plan.records) {
        if (record.English == english) {
            EXPECT_EQ(found, nullptr) << "two rows for " << english.toStdString();
            found = &record;
        }
    }
    return found;
}

FreeDict::Entry entry(const QString& headword, const QString& partOfSpeech, QStringList senses,
                      const QString& transcription = QString())
{
    return FreeDict::Entry{headword, transcription, partOfSpeech, std::move(senses)};
}

} // namespace

TEST(VocabImportPlan, MergesTheEntriesOfOneSpelling)
{
    const ImportPlan plan = planFreeDict(recordedParsed(), ImportOptions());

    const TEnBgRecord* run = find(plan, u"run"_qs);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->Bulgarian, u"про́бег\nбя́гане, ти́чане\nтека́\nбя́гам, ти́чам"_qs);
    EXPECT_EQ(run->Transcription, u"ɹʊn"_qs);
    EXPECT_EQ(run->Level, 0);

    // Two pronunciations, one row: the first entry's transcription stays.
    const TEnBgRecord* lead = find(plan, u"lead"_qs);
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(lead->Transcription, u"lid"_qs);
    EXPECT_EQ(lead->Bulgarian, u"водачество\nатакувам\nолово\nоло́во, олово"_qs);

    // The noun repeats a sense of the adjective; it is listed once. The proper noun entry of
    // the same spelling stays out, the others are kept.
    const TEnBgRecord* english = find(plan, u"English"_qs);
    ASSERT_NE(english, nullptr);
    const QStringList adjective = recordedParsed()[9].senses; // English <adj>
    ASSERT_EQ(adjective.size(), 2);
    EXPECT_EQ(english->Bulgarian, adjective.join(QLatin1Char('\n')));
}

TEST(VocabImportPlan, LeavesOutNamesAndWordPartsUnlessAsked)
{
    const ImportPlan plan = planFreeDict(recordedParsed(), ImportOptions());
    EXPECT_EQ(find(plan, u"Aachen"_qs), nullptr);
    EXPECT_EQ(find(plan, u"Ålesund"_qs), nullptr);
    EXPECT_EQ(find(plan, u"arch-"_qs), nullptr);
    // "ship" is a suffix too, but its noun entry makes it a word; its transcription is then the
    // noun's, not the suffix's.
    const TEnBgRecord* ship = find(plan, u"ship"_qs);
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->Bulgarian, u"ко́раб, парахо́д, кораб"_qs);
    EXPECT_EQ(ship->Transcription, u"ʃɪp"_qs);
    // Aachen, Ålesund and the too long NASA name are proper nouns; arch- is a prefix.
    EXPECT_EQ(plan.counts.skippedProperNouns, 3);
    EXPECT_EQ(plan.counts.skippedAffixes, 1);

    ImportOptions everything;
    everything.withProperNouns = true;
    everything.withAffixes = true;
    const ImportPlan all = planFreeDict(recordedParsed(), everything);
    ASSERT_NE(find(all, u"Aachen"_qs), nullptr);
    EXPECT_EQ(find(all, u"Aachen"_qs)->Bulgarian, u"Ахен, Аахен"_qs);
    ASSERT_NE(find(all, u"arch-"_qs), nullptr);
    ASSERT_NE(find(all, u"ship"_qs), nullptr);
    EXPECT_EQ(find(all, u"ship"_qs)->Bulgarian, u"ство\nко́раб, парахо́д, кораб"_qs);
    EXPECT_EQ(find(all, u"ship"_qs)->Transcription, u"ʃˈɪp"_qs);
    EXPECT_EQ(find(all, u"English"_qs)->Bulgarian.count(QLatin1Char('\n')), 2);
    EXPECT_EQ(all.counts.skippedProperNouns, 0);
    EXPECT_EQ(all.counts.skippedAffixes, 0);
    // Now NASA's name is a candidate, and it is too long for the English column.
    EXPECT_EQ(all.counts.skippedTooLong, plan.counts.skippedTooLong + 1);
}

TEST(VocabImportPlan, KeepsTheOrderOfFirstAppearance)
{
    const ImportPlan plan =
        planFreeDict({entry(u"b"_qs, u"n"_qs, {u"бе"_qs}), entry(u"a"_qs, u"n"_qs, {u"а"_qs}),
                      entry(u"b"_qs, u"v"_qs, {u"бъ"_qs}), entry(u"B"_qs, u"n"_qs, {u"Бе"_qs})},
                     ImportOptions());
    ASSERT_EQ(plan.records.size(), 3u);
    EXPECT_EQ(plan.records[0].English, u"b"_qs);
    EXPECT_EQ(plan.records[0].Bulgarian, u"бе\nбъ"_qs);
    EXPECT_EQ(plan.records[1].English, u"a"_qs);
    // Spellings that differ in case are different words.
    EXPECT_EQ(plan.records[2].English, u"B"_qs);
}

TEST(VocabImportPlan, FitsTextsToTheColumns)
{
    const QString longWord = QString(Schema::EnglishWidth + 1, u'w');
    const QString widest = QString(Schema::EnglishWidth, u'w');
    const QString longIpa = QString(Schema::TranscriptionWidth + 5, u'ə');
    QStringList senses;
    for (int i = 0; i < 40; ++i)
        senses.append(QStringLiteral("значение %1").arg(i));
    const ImportPlan plan = planFreeDict(
        {entry(longWord, u"n"_qs, {u"дълга"_qs}), entry(widest, u"n"_qs, senses, longIpa)},
        ImportOptions());
    ASSERT_EQ(plan.records.size(), 1u);
    const TEnBgRecord& record = plan.records[0];
    EXPECT_EQ(record.English, widest);
    EXPECT_EQ(record.Transcription, QString(Schema::TranscriptionWidth, u'ə'));
    EXPECT_LE(ColumnFit::characterCount(record.Bulgarian), Schema::BulgarianWidth);
    // Whole senses, from the first, and as many as fit.
    const QStringList kept = record.Bulgarian.split(QLatin1Char('\n'));
    EXPECT_EQ(kept, senses.mid(0, kept.size()));
    EXPECT_GT(ColumnFit::characterCount(record.Bulgarian + u'\n' + senses[kept.size()]),
              Schema::BulgarianWidth);
    EXPECT_EQ(plan.counts.skippedTooLong, 1);
    EXPECT_EQ(plan.counts.cutTranscriptions, 1);
    EXPECT_EQ(plan.counts.cutTranslations, 1);
}

TEST(VocabImportPlan, CutsASingleSenseWiderThanTheColumn)
{
    TEnBgRecord record;
    record.English = u"word"_qs;
    record.Bulgarian = QString(Schema::BulgarianWidth - 1, u'а') + u"е́"_qs + u"\nвтори"_qs;
    ImportCounts counts;
    ASSERT_TRUE(fitRecord(record, counts));
    // The stressed letter at the limit goes as a whole.
    EXPECT_EQ(record.Bulgarian, QString(Schema::BulgarianWidth - 1, u'а'));
    EXPECT_EQ(counts.cutTranslations, 1);
    EXPECT_EQ(counts.cutTranscriptions, 0);
}

TEST(VocabImportPlan, KeepsTabSeparatedRowsAsTheyAre)
{
    TEnBgRecord same;
    same.English = u"same"_qs;
    same.Bulgarian = u" с интервали \n\nи празен ред "_qs;
    same.Level = 9;
    const ImportPlan plan = planRecords({same, same});
    ASSERT_EQ(plan.records.size(), 2u);
    EXPECT_EQ(plan.records[1].Bulgarian, same.Bulgarian);
    EXPECT_EQ(plan.records[1].Level, 9);
}
