// A dictionary made by another program without the index that orders the words: the editor,
// which may write, adds it when it opens the file, and says so while it works on a large one.

#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <memory>

class WordOrderIndexTest : public TempEnvTest
{
};

TEST_F(WordOrderIndexTest, EditorAddsTheMissingIndexAndSaysSoOnALargeDictionary)
{
    struct Case {
        const char* name;
        int words;
        int notices;
    };
    const std::vector<Case> cases{
        {"small", 3, 0},
        {"large", TScreenSaverDataModule::LongWorkRows, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("%1.db").arg(c.name));
        DictionaryFile dictionary(file);
        dictionary.insertSeries(c.words, "'w' || x");
        ASSERT_EQ(dictionary.exec("DROP INDEX EnglishEName"), "");
        const auto sorts = [&] {
            // A read first, so that this connection sees the schema as the file now holds it.
            dictionary.select("SELECT count(*) FROM sqlite_master");
            for (const QVariantList& step : dictionary.select(
                     "EXPLAIN QUERY PLAN SELECT ID FROM English ORDER BY ENAME COLLATE NOCASE, ID"))
                if (step[3].toString().contains("TEMP B-TREE"))
                    return true;
            return false;
        };
        ASSERT_TRUE(sorts());

        TScreenSaverDataModule store(ProgramVariant::Editor);
        QStringList notices;
        store.setLongWorkNotice([&](const QString& text) -> std::shared_ptr<void> {
            notices.append(text);
            return nullptr;
        });
        QStringList messages;
        store.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_EQ(notices.size(), c.notices);
        EXPECT_FALSE(sorts()) << "the file has no index for the word order";
        EXPECT_EQ(dictionary.select("PRAGMA integrity_check"), (std::vector<QVariantList>{{"ok"}}));
        EXPECT_EQ(store.table().rowCount(), c.words);
        EXPECT_EQ(store.table().currentRow().ENAME, "w1");
    }
}
