// The programs' own word comparisons against the dictionary's index itself: a real file made
// with the schema, whose index EnglishEName (ENAME collate nocase) orders and matches the words.

#include "store/WordOrder.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// ASCII letters of both cases, the ASCII signs between Z and a (where folding to capitals
// instead would change the order), accented Latin, Cyrillic, Greek, a letter outside the
// basic plane, and the empty word.
const std::vector<QString> words{
    QStringLiteral("apple"),  QStringLiteral("Apple"),   QStringLiteral("APPLE"),
    QStringLiteral("apples"), QStringLiteral("Apfel"),   QStringLiteral("apple pie"),
    QStringLiteral("_apple"), QStringLiteral("[apple"),  QStringLiteral("`apple"),
    QStringLiteral("{apple"), QStringLiteral("Zebra"),   QStringLiteral("zebra"),
    QStringLiteral("Ábc"),    QStringLiteral("ábc"),     QStringLiteral("Äpfel"),
    QStringLiteral("straße"), QStringLiteral("STRASSE"), QStringLiteral("къща"),
    QStringLiteral("Къща"),   QStringLiteral("КЪЩА"),    QStringLiteral("къщи"),
    QStringLiteral("Ωmega"),  QStringLiteral("ωmega"),   QStringLiteral("𝔸pple"),
    QStringLiteral("a"),      QStringLiteral("A"),       QStringLiteral(""),
};

int sign(int number)
{
    return (number > 0) - (number < 0);
}

class WordOrderTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        dictionary = std::make_unique<DictionaryFile>(path(QStringLiteral("words.db")));
        std::vector<FixtureRow> rows;
        for (size_t i = 0; i < words.size(); ++i)
            rows.push_back(
                {qint32(i + 1), words[i], QStringLiteral("дума"), QStringLiteral("wɜːd"), 0});
        dictionary->insert(rows);
    }

    QVariant single(const QString& statement, const QVariantList& values)
    {
        const std::vector<QVariantList> rows = dictionary->select(statement, values);
        return rows.size() == 1 && rows.front().size() == 1 ? rows.front().front() : QVariant();
    }

    std::unique_ptr<DictionaryFile> dictionary;
};

} // namespace

TEST_F(WordOrderTest, KeysSortTheWordsAsTheIndexDoes)
{
    std::vector<QString> byIndex;
    for (const QVariantList& row :
         dictionary->select(QStringLiteral("select ENAME from English indexed by EnglishEName "
                                           "order by ENAME collate nocase, ID")))
        byIndex.push_back(row.front().toString());

    std::vector<QString> byKey = words;
    std::stable_sort(byKey.begin(), byKey.end(), [](const QString& a, const QString& b) {
        return compareWordOrderKeys(wordOrderKey(a), wordOrderKey(b)) < 0;
    });
    EXPECT_EQ(byKey, byIndex);
}

TEST_F(WordOrderTest, EveryPairComparesAsTheIndexComparesIt)
{
    for (const QString& a : words) {
        for (const QString& b : words) {
            SCOPED_TRACE((a + QStringLiteral(" | ") + b).toStdString());
            const int byIndex =
                single(QStringLiteral("select (? > ? collate nocase) - (? < ? collate nocase)"),
                       {a, b, a, b})
                    .toInt();
            EXPECT_EQ(sign(compareWordOrderKeys(wordOrderKey(a), wordOrderKey(b))), byIndex);
            EXPECT_EQ(sameInWordOrder(a, b), byIndex == 0);
        }
    }
}

// The prefix match the cursor's search uses: the words the index finds from the prefix on that
// begin with it. Each word's beginnings serve as prefixes, the whole word and none included.
TEST_F(WordOrderTest, PrefixesMatchTheWordsTheIndexMatches)
{
    for (const QString& word : words) {
        for (qsizetype length = 0; length <= word.size(); ++length) {
            const QString prefix = word.left(length);
            if (prefix.size() && prefix.back().isHighSurrogate())
                continue;
            for (const QString& candidate : words) {
                SCOPED_TRACE((candidate + QStringLiteral(" begins with ") + prefix).toStdString());
                const bool byIndex =
                    single(QStringLiteral("select substr(?, 1, length(?)) = ? collate nocase"),
                           {candidate, prefix, prefix})
                        .toBool();
                EXPECT_EQ(startsInWordOrder(candidate, prefix), byIndex);
            }
        }
    }
}

// SQLite's own upper() and lower() change the ASCII letters only, as the word order does.
TEST_F(WordOrderTest, CapitalsAndSmallLettersChangeTheAsciiLettersOnly)
{
    for (const QString& word : words) {
        SCOPED_TRACE(word.toStdString());
        EXPECT_EQ(upperAscii(word), single(QStringLiteral("select upper(?)"), {word}).toString());
        QString lower = word;
        for (QChar& c : lower)
            c = lowerAscii(c);
        EXPECT_EQ(lower, single(QStringLiteral("select lower(?)"), {word}).toString());
        EXPECT_EQ(wordOrderKey(word), lower.toUtf8());
    }
}
