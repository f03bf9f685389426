// A dictionary made elsewhere whose IDs are not 1..N: the editor, whose deletes and "last filled"
// word rest on IDs 1..N, numbers a file it may write 1..N when it opens it, in the order of the
// old IDs, and says so.

#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QFile>
#include <memory>

// Fixture with no members of its own; path() gives each test its file names.
class IdNumberingTest : public TempEnvTest
{
};

// Each case writes IDs other than 1..N, opens the file in the editor and checks the new numbering,
// the notice, the last filled word and a delete.
TEST_F(IdNumberingTest, EditorNumbersAFileItMayWriteOneToNInTheOrderOfItsIds)
{
    struct Case {
        const char* name;
        // The rows in the order they are inserted: ID and word.
        std::vector<std::pair<qint32, QString>> rows;
        // Set when an ID appears twice, which needs a table without a primary key.
        bool repeatable;
        // The words in the order of the new IDs 1..N.
        QStringList numbered;
    };
    const std::vector<Case> cases{
        {"rows deleted elsewhere",
         {{10, "j"}, {1, "a"}, {5, "e"}, {2, "b"}, {9, "i"}},
         false,
         {"a", "b", "e", "i", "j"}},
        {"IDs from 100001", {{100002, "b"}, {100001, "a"}}, false, {"a", "b"}},
        {"one row, ID 42", {{42, "only"}}, false, {"only"}},
        {"IDs at both ends of the range",
         {{2147483647, "top"}, {-2147483647 - 1, "bottom"}, {0, "zero"}},
         false,
         {"bottom", "zero", "top"}},
        {"IDs repeated, without a primary key",
         {{3, "c"}, {1, "a1"}, {2, "b"}, {1, "a2"}},
         true,
         {"a1", "a2", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case's index names its file, so every case starts from a fresh dictionary.
        const QString file = path(QStringLiteral("ids-%1.db").arg(&c - cases.data()));
        DictionaryFile dictionary(file);
        // The table is recreated without a primary key so that the repeated ID 1 can be inserted.
        if (c.repeatable) {
            ASSERT_EQ(dictionary.exec("DROP TABLE English"), "");
            ASSERT_EQ(dictionary.exec("CREATE TABLE English (ID INTEGER, ENAME TEXT, BULG TEXT, "
                                      "TRANS TEXT, LEVEL INTEGER)"),
                      "");
        }
        for (const auto& [id, word] : c.rows)
            ASSERT_EQ(
                dictionary.exec("INSERT INTO English VALUES (?, ?, 'дума', '', 1)", {id, word}),
                "");

        TScreenSaverDataModule editor(ProgramVariant::Editor);
        QStringList messages;
        editor.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        EXPECT_EQ(editor.OpeningNotice(),
                  QStringLiteral("The words were numbered 1 to %1 anew, in their order: the "
                                 "dictionary's numbers had gaps, repeats or other values.")
                      .arg(c.numbered.size()));
        QStringList words;
        qint32 expected = 0;
        for (const QVariantList& row :
             dictionary.select("SELECT ID, ENAME FROM English ORDER BY ID, rowid")) {
            // The new IDs must run 1, 2, 3 and so on with no gap.
            EXPECT_EQ(row[0].toInt(), ++expected);
            words << row[1].toString();
        }
        EXPECT_EQ(words, c.numbered);
        // The renumbered file must still pass SQLite's own integrity check.
        EXPECT_EQ(dictionary.select("PRAGMA integrity_check"), (std::vector<QVariantList>{{"ok"}}));
        EXPECT_EQ(editor.table().rowCount(), c.numbered.size());
        // The last filled word is expected to be the one with the highest new ID.
        EXPECT_EQ(editor.GetLastFilledWord(), c.numbered.last());
        // Its maintenance works on the numbered file: a delete closes the gap.
        ASSERT_TRUE(editor.table().locateId(1));
        editor.DeleteCurrent();
        // Deleting ID 1 must leave N - 1 rows whose highest ID is N - 1. In the one-row case the
        // table empties and coalesce turns the Null maximum into 0, giving {0, 0}.
        EXPECT_EQ(dictionary.select("SELECT Count(*), coalesce(Max(ID), 0) FROM English"),
                  (std::vector<QVariantList>{{c.numbered.size() - 1, c.numbered.size() - 1}}));
    }
}

// A file already numbered 1..N must stay the same byte for byte; the editor is destroyed before
// the file is read again.
TEST_F(IdNumberingTest, AFileNumberedOneToNIsLeftAsItIs)
{
    const QString file = path("words.db");
    {
        DictionaryFile dictionary(file);
        dictionary.insertNumbered(5);
    }
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray before = in.readAll();
    in.close();
    {
        TScreenSaverDataModule editor(ProgramVariant::Editor);
        QStringList messages;
        editor.OpenDatabase(file, messages);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        EXPECT_EQ(editor.OpeningNotice(), QString());
    }
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), before);
}

// On a large dictionary the numbering takes a while: the wait window says so meanwhile.
TEST_F(IdNumberingTest, NumberingALargeDictionaryIsSaidWhileItRuns)
{
    const QString file = path("large.db");
    DictionaryFile dictionary(file);
    // The file gets LongWorkRows rows, then every ID is shifted by 1000000, so it must be
    // renumbered and is large enough to be announced.
    dictionary.insertSeries(TScreenSaverDataModule::LongWorkRows, "'w' || x");
    ASSERT_EQ(dictionary.exec("UPDATE English SET ID = ID + 1000000"), "");

    TScreenSaverDataModule editor(ProgramVariant::Editor);
    QStringList notices;
    // The callback records each notice text; the handle it returns is null here.
    editor.setLongWorkNotice([&](const QString& text) -> std::shared_ptr<void> {
        notices.append(text);
        return nullptr;
    });
    QStringList messages;
    editor.OpenDatabase(file, messages);
    ASSERT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    // Exactly one notice is expected, with the row count in it.
    EXPECT_EQ(notices, QStringList{"Numbering the words of the dictionary 1 to 100000..."});
    EXPECT_EQ(dictionary.select("SELECT Min(ID), Max(ID), Count(*) FROM English"),
              (std::vector<QVariantList>{{1, TScreenSaverDataModule::LongWorkRows,
                                          TScreenSaverDataModule::LongWorkRows}}));
    // Shifting every ID by the same amount keeps their order, so the renumbering must give ID 77
    // back its word w77.
    EXPECT_EQ(dictionary.select("SELECT ENAME FROM English WHERE ID = 77"),
              (std::vector<QVariantList>{{"w77"}}));
}
