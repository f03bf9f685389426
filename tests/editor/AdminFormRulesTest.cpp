/*
 * Checks the window's rules as plain functions of AdminFormRules, with no window built: texts the
 * user reads, which record commands are on, how the close button and the start parameter decide,
 * and when a file is no dictionary. Most tests run a table of cases through one function and
 * stream the inputs into the failure message, so a failing row names itself.
 */
#include "editor/AdminFormRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace AdminFormRules;

// recNo -1 means no position, and the caption then drops the Pos part. Counts and positions are
// printed in full without grouping, 1000000 included. The word records is never made singular, so
// a count of 1 reads 1 records.
TEST(AdminFormRulesTest, CaptionCountsTheWordsAndGivesThePositionWhenThereIsOne)
{
    struct Case {
        int count;
        int recNo;
        const char* caption;
    };
    const std::vector<Case> cases{
        {0, -1, "Lumo Vocabulary - 0 records"},
        {1250, 17, "Lumo Vocabulary - 1250 records Pos:17"},
        {1, 1, "Lumo Vocabulary - 1 records Pos:1"},
        {1000000, 1000000, "Lumo Vocabulary - 1000000 records Pos:1000000"},
        // A table that lost its position still says how many words it holds.
        {5, -1, "Lumo Vocabulary - 5 records"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captionText(c.count, c.recNo), QString::fromUtf8(c.caption))
            << c.count << " " << c.recNo;
}

// Only a to z change case. '{' and '`' are the ASCII neighbours of 'z' and 'a' and stay, and é,
// Cyrillic letters and ß stay exactly as typed.
TEST(AdminFormRulesTest, OnlyTheLettersAToZBecomeCapitals)
{
    EXPECT_EQ(upperAscii(QStringLiteral("house")), QStringLiteral("HOUSE"));
    EXPECT_EQ(upperAscii(QStringLiteral("a-z AZ 09 {}`")), QStringLiteral("A-Z AZ 09 {}`"));
    // Letters of other alphabets, accented ones included, stay as they were typed.
    EXPECT_EQ(upperAscii(QStringLiteral("café къща straße")), QStringLiteral("CAFé къща STRAßE"));
    EXPECT_EQ(upperAscii(QString()), QString());
}

// The word appears in capitals by upperAscii's rule, with inner spaces kept and a space before the
// question mark. An empty word still gives the whole sentence with nothing after it, and the open
// messages join with one newline and none at the end.
TEST(AdminFormRulesTest, QuestionsAndAnswersReadAsTheUserSeesThem)
{
    EXPECT_EQ(deleteQuestion(QStringLiteral("house")), QStringLiteral("Delete the word HOUSE ?"));
    EXPECT_EQ(deleteQuestion(QStringLiteral("a lot")), QStringLiteral("Delete the word A LOT ?"));
    EXPECT_EQ(deleteAllQuestion(), QStringLiteral("Delete all words from DataBase ?"));
    EXPECT_EQ(deleteAllTitle(), QStringLiteral("Attention"));
    EXPECT_EQ(lastFilledMessage(QStringLiteral("zebra")),
              QStringLiteral("The last word that was filled is ZEBRA"));
    EXPECT_EQ(lastFilledMessage(QString()), QStringLiteral("The last word that was filled is "));
    EXPECT_EQ(waitText(), QStringLiteral("Please wait for a moment"));
    EXPECT_EQ(openMessagesText({QStringLiteral("first"), QStringLiteral("second")}),
              QStringLiteral("first\nsecond"));
}

// Only the first parameter is compared, and it must match exactly: other case or a trailing space
// fails, while extra parameters after it do no harm. An empty list starts visible.
TEST(AdminFormRulesTest, OnlyTheExactWordStartupStartsHidden)
{
    struct Case {
        QStringList parameters;
        bool hidden;
    };
    const std::vector<Case> cases{
        {{}, false},
        {{QStringLiteral("startup")}, true},
        {{QStringLiteral("Startup")}, false},
        {{QStringLiteral("STARTUP")}, false},
        {{QStringLiteral("startup ")}, false},
        {{QStringLiteral("startup"), QStringLiteral("more")}, true},
        // Only the first parameter counts.
        {{QStringLiteral("show"), QStringLiteral("startup")}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(startsHidden(c.parameters), c.hidden) << c.parameters.join(' ').toStdString();
}

// Without hideOrClose the window closes whatever closeAllowed says. With hideOrClose it hides, and
// closeAllowed then decides whether the close is accepted as well.
TEST(AdminFormRulesTest, CloseButtonHidesOnlyWithHideOrCloseAndClosesOnlyWhenAllowed)
{
    struct Case {
        bool hideOrClose;
        bool closeAllowed;
        CloseDecision decision;
    };
    const std::vector<Case> cases{
        {false, false, {.hide = false, .accept = true}},
        {false, true, {.hide = false, .accept = true}},
        {true, false, {.hide = true, .accept = false}},
        {true, true, {.hide = true, .accept = true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(closeQuery(c.hideOrClose, c.closeAllowed), c.decision)
            << c.hideOrClose << c.closeAllowed;
}

TEST(AdminFormRulesTest, RecordCommandsFollowTheTableAndRandomOnlyAtStart)
{
    // The designated initialisers give all four commands on, and none leaves all four at their
    // default false.
    const RecordCommands all{.redact = true, .remove = true, .removeAll = true, .random = true};
    const RecordCommands none{};
    // commandsAtStart's argument tells whether the table is empty: false gives all four commands
    // and true gives none.
    EXPECT_EQ(commandsAtStart(false), all);
    EXPECT_EQ(commandsAtStart(true), none);

    // Storing the first word offers Redact, Delete and Delete All, not Random.
    const RecordCommands afterFirstWord = commandsAfterPost(none, false);
    EXPECT_TRUE(afterFirstWord.redact);
    EXPECT_TRUE(afterFirstWord.remove);
    EXPECT_TRUE(afterFirstWord.removeAll);
    EXPECT_FALSE(afterFirstWord.random);
    EXPECT_TRUE(commandsAfterPost(all, false).random) << "a post leaves Random as it was";
    // With true as its second argument a post turns Redact, Delete and Delete All off and still
    // keeps Random on.
    EXPECT_EQ(
        commandsAfterPost(all, true),
        (RecordCommands{.redact = false, .remove = false, .removeAll = false, .random = true}));

    // commandsAfterCheckEmpty clears all four commands on an empty table and otherwise returns its
    // input unchanged.
    EXPECT_EQ(commandsAfterCheckEmpty(all, true), none);
    EXPECT_EQ(commandsAfterCheckEmpty(all, false), all);
    // A table that still holds words changes nothing, whatever the commands were.
    const RecordCommands partial{.redact = true, .remove = false, .removeAll = true};
    EXPECT_EQ(commandsAfterCheckEmpty(partial, false), partial);
}

// Every case goes through notADictionaryMessage with the same path. An empty file, plain text and
// the first 6 header bytes alone each get a reason. A full SQLite header without the table English
// is another program's database, and with that table the result is std::nullopt: no message, so
// the file counts as a dictionary.
TEST(AdminFormRulesTest, AFileIsNoDictionaryByItsSizeItsFirstBytesAndItsTables)
{
    // The 16 bytes an SQLite database file begins with, including the trailing NUL, which is why
    // the length is passed explicitly.
    const QByteArray sqlite("SQLite format 3\0", 16);
    const QString file = QStringLiteral("/home/u/words.db");
    const QString start = QStringLiteral("The file /home/u/words.db is not a dictionary: ");
    struct Case {
        const char* name;
        qint64 size;
        QByteArray header;
        bool holdsTableEnglish;
        std::optional<QString> message;
    };
    const std::vector<Case> cases{
        {"empty", 0, {}, false, start + QStringLiteral("it is empty.")},
        {"text", 15, "apple - ябълка\n", false, start + QStringLiteral("it is not a database.")},
        {"the header's beginning only", 6, "SQLite", false,
         start + QStringLiteral("it is not a database.")},
        {"another program's database", 8192, sqlite, false,
         start + QStringLiteral("it is a database of another program, without the table "
                                "English that holds the words.")},
        {"a dictionary kept from opening otherwise", 8192, sqlite, true, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(notADictionaryMessage(file, c.size, c.header, c.holdsTableEnglish), c.message)
            << c.name;
}
