#include "editor/WordListExchange.h"

#include "editor/TProgressForm.h"
#include "tests/editor/AdminFormFixture.h"
#include "tools/SourceFormat.h"

#include <QFile>
#include <QMenu>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>

namespace
{

constexpr int LongFileWords = 4000;

// A tab-separated file long enough for the progress window.
QByteArray longTsv()
{
    QByteArray tsv = "English\tTranscription\tBulgarian\tLevel\n";
    for (int i = 1; i <= LongFileWords; ++i)
        tsv += QStringLiteral("word%1\t\tдума %1\t1\n").arg(i).toUtf8();
    return tsv;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The texts the grid shows in its first column, top to bottom.
QStringList gridWords(QTableView& grid)
{
    QStringList words;
    const QAbstractItemModel& model = *grid.model();
    for (int row = 0; row < model.rowCount(); ++row)
        words.append(model.index(row, 0).data().toString());
    return words;
}

} // namespace

using WordListExchangeTest = AdminFormTest;

// A CSV file as spreadsheets write it, quotes doubled and a line break inside a field: its words
// take the IDs after the dictionary's last, the grid and the caption show them, and the message
// counts them and lists the word left out with its place. While the file dialog is open the
// window holds back, and neither command starts a second time.
TEST_F(WordListExchangeTest, ImportOfCsvAddsItsWordsWithTheNextIdsAndShowsThem)
{
    m_dictionary->insertNumbered(3);
    const QString source = path("new words.csv");
    writeFile(source, "English,Transcription,Bulgarian,Level\n"
                      "\"say \"\"hello\"\"\",seɪ,\"кажи здравей\nпоздрави\",2\n"
                      ",,без дума,0\n"
                      "apple,ˈæpl,ябълка,\n");
    TAdminForm& form = open();
    form.show();
    const QList<QAction*> fileMenu = control<QMenu>(form, "File1")->actions();
    EXPECT_TRUE(fileMenu.contains(&action("Import")));
    EXPECT_TRUE(fileMenu.contains(&action("Export")));
    m_log.file = AdminFormDialogs::FileChoice{source, QStringLiteral("CSV (*.csv)")};
    bool heldBackWhileChoosing = false;
    m_log.whileChoosingFile = [&] {
        heldBackWhileChoosing = heldBack();
        action("Import").trigger();
        action("Export").trigger();
    };

    action("Import").trigger();

    EXPECT_TRUE(heldBackWhileChoosing);
    EXPECT_FALSE(heldBack());
    ASSERT_EQ(m_log.fileFilters.size(), 1u);
    EXPECT_EQ(m_log.fileFilters[0], WordListExchange::ImportFilters);
    EXPECT_TRUE(m_log.fileFilters[0].startsWith(
        u"Word lists (*.tsv *.csv *.kvtml *.apkg *.anki2 *.anki21);;"_qs));
    EXPECT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
    ASSERT_EQ(m_log.informations.size(), 1u);
    const QString message = m_log.informations[0];
    EXPECT_TRUE(message.startsWith(u"2 words were imported from "_qs + source + u"."_qs))
        << message.toStdString();
    EXPECT_TRUE(message.contains(source + u":4: "_qs)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"skipped without an English word: 1"_qs))
        << message.toStdString();

    const std::vector<QVariantList> added = m_dictionary->select(
        u"select ID, ENAME, TRANS, BULG, LEVEL from English where ID > 3 order by ID"_qs);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0],
              (QVariantList{4, u"say \"hello\""_qs, u"seɪ"_qs, u"кажи здравей\nпоздрави"_qs, 2}));
    EXPECT_EQ(added[1], (QVariantList{5, u"apple"_qs, u"ˈæpl"_qs, u"ябълка"_qs, 0}));
    EXPECT_EQ(table().rowCount(), 5);
    EXPECT_TRUE(caption().startsWith(u"Lumo Vocabulary - 5 records"_qs)) << caption().toStdString();
    const QStringList shown = gridWords(grid());
    EXPECT_TRUE(shown.contains(u"say \"hello\""_qs)) << shown.join(u'|').toStdString();
    EXPECT_TRUE(shown.contains(u"apple"_qs)) << shown.join(u'|').toStdString();
}

// An empty dictionary takes the words of a long file, under the progress window, and its record
// commands come on.
TEST_F(WordListExchangeTest, LongFileIsImportedUnderTheProgressWindow)
{
    constexpr int Words = LongFileWords;
    writeFile(path("long.tsv"), longTsv());
    open().show();
    ASSERT_EQ(recordCommands(), (std::vector<bool>{false, false, false, false}));
    std::vector<int> positions;
    bool progressShown = true;
    unit<WordListExchange>()->setProgressObserver([&](TProgressForm& progress) {
        positions.push_back(progress.position());
        progressShown = progressShown && progress.isVisible();
    });
    m_log.file = AdminFormDialogs::FileChoice{path("long.tsv"), u"All files (*)"_qs};

    action("Import").trigger();

    ASSERT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
    EXPECT_FALSE(positions.empty());
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_EQ(m_dictionary->select(u"select count(*), min(ID), max(ID) from English"_qs),
              (std::vector<QVariantList>{{Words, 1, Words}}));
    EXPECT_EQ(table().rowCount(), Words);
    EXPECT_EQ(recordCommands(), (std::vector<bool>{true, true, true, true}));
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TProgressForm*>(window), nullptr);
}

// Stop in the progress window ends the import with nothing imported, and says so.
TEST_F(WordListExchangeTest, StopInTheProgressWindowImportsNothing)
{
    m_dictionary->insertNumbered(3);
    writeFile(path("long.tsv"), longTsv());
    open().show();
    int reports = 0;
    unit<WordListExchange>()->setProgressObserver([&](TProgressForm& progress) {
        if (++reports == 2)
            progress.stopButton().click();
    });
    m_log.file = AdminFormDialogs::FileChoice{path("long.tsv"), u"Tab-separated (*.tsv)"_qs};

    action("Import").trigger();

    EXPECT_EQ(reports, 2);
    EXPECT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
    EXPECT_EQ(m_log.informations,
              (std::vector<QString>{u"The import of "_qs + path("long.tsv") +
                                    u" was stopped. Nothing was imported."_qs}));
    EXPECT_EQ(m_dictionary->select(u"select count(*), max(ID) from English"_qs),
              (std::vector<QVariantList>{{3, 3}}));
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_TRUE(caption().startsWith(u"Lumo Vocabulary - 3 records"_qs));
}

// A file broken on its third line adds nothing, also not the good word before it; the message
// names the file and the line.
TEST_F(WordListExchangeTest, BrokenFileImportsNothingAndTheMessageNamesFileAndLine)
{
    m_dictionary->insertNumbered(3);
    const QString source = path("broken.csv");
    writeFile(source, "English,Bulgarian\nok,добре\nbad,\"никога\nзатворени\n");
    open().show();
    m_log.file = AdminFormDialogs::FileChoice{source, u"CSV (*.csv)"_qs};

    action("Import").trigger();

    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_TRUE(m_log.errors[0].contains(source + u":3: "_qs)) << m_log.errors[0].toStdString();
    EXPECT_TRUE(m_log.errors[0].contains(u"Nothing was imported"_qs));
    EXPECT_TRUE(m_log.informations.empty());
    EXPECT_EQ(m_dictionary->select(u"select count(*), max(ID) from English"_qs),
              (std::vector<QVariantList>{{3, 3}}));
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_TRUE(caption().startsWith(u"Lumo Vocabulary - 3 records"_qs));
}

// Export writes the format the file's ending names, or, for a name typed without one, the format
// of the filter it was given under; the tool's reader takes every word back with its English,
// transcription, translation and level.
TEST_F(WordListExchangeTest, ExportWritesTheFormatOfTheEndingWhichImportsBack)
{
    m_dictionary->insert({{1, u"tree"_qs, u"дърво\nдръвче"_qs, u"triː"_qs, 3},
                          {2, u"say \"hi\", then go"_qs, u"кажи"_qs, u""_qs, 0},
                          {3, u"apple"_qs, u"ябълка"_qs, u"ˈæpl"_qs, 7}});
    open().show();
    const QList<std::tuple<QString, QString, QString, SourceFormat>> cases = {
        {u"out.csv"_qs, u"Word lists (*.tsv *.csv *.kvtml *.apkg)"_qs, u"out.csv"_qs,
         SourceFormat::Csv},
        {u"out.kvtml"_qs, u"All files (*)"_qs, u"out.kvtml"_qs, SourceFormat::Kvtml},
        {u"deck"_qs, u"Anki (*.apkg)"_qs, u"deck.apkg"_qs, SourceFormat::Anki},
        {u"typed"_qs, u"KVTML 2.0 (*.kvtml)"_qs, u"typed.kvtml"_qs, SourceFormat::Kvtml},
    };
    for (const auto& [typed, filter, written, format] : cases) {
        SCOPED_TRACE(typed.toStdString());
        m_log.informations.clear();
        m_log.file = AdminFormDialogs::FileChoice{path(typed), filter};

        action("Export").trigger();

        ASSERT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
        EXPECT_EQ(m_log.fileFilters.back(), WordListExchange::ExportFilters);
        ASSERT_EQ(m_log.informations.size(), 1u);
        EXPECT_EQ(m_log.informations[0], u"3 words were exported to "_qs + path(written) + u"."_qs);
        ASSERT_EQ(detectSourceFormat(path(written)), format);
        const ImportPlan plan = planSource(path(written), {}, {});
        ASSERT_EQ(plan.records.size(), 3u);
        const auto fields = [](const TEnBgRecord& record) {
            return QStringList{record.English, record.Transcription, record.Bulgarian,
                               QString::number(record.Level)};
        };
        EXPECT_EQ(fields(plan.records[0]),
                  (QStringList{u"tree"_qs, u"triː"_qs, u"дърво\nдръвче"_qs, u"3"_qs}));
        EXPECT_EQ(fields(plan.records[1]),
                  (QStringList{u"say \"hi\", then go"_qs, u""_qs, u"кажи"_qs, u"0"_qs}));
        EXPECT_EQ(fields(plan.records[2]),
                  (QStringList{u"apple"_qs, u"ˈæpl"_qs, u"ябълка"_qs, u"7"_qs}));
    }
}

// An export that cannot write says why and leaves no file.
TEST_F(WordListExchangeTest, ExportThatCannotWriteSaysWhy)
{
    m_dictionary->insertNumbered(2);
    open().show();
    m_log.file = AdminFormDialogs::FileChoice{path("missing folder/out.csv"), u"CSV (*.csv)"_qs};

    action("Export").trigger();

    ASSERT_EQ(m_log.errors.size(), 1u);
    EXPECT_TRUE(m_log.errors[0].startsWith(u"Nothing was exported.\n"_qs +
                                           path("missing folder/out.csv") + u": cannot write"_qs))
        << m_log.errors[0].toStdString();
    EXPECT_TRUE(m_log.informations.empty());
    EXPECT_FALSE(QFile::exists(path("missing folder/out.csv")));
}

namespace
{

// A KVTML file of three languages, with the names and locales given, and one entry that has the
// text "text N" in each language N.
QByteArray threeLanguages(const std::array<QByteArray, 3>& identifiers)
{
    QByteArray kvtml = "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\"><identifiers>";
    for (int i = 0; i < 3; ++i) {
        kvtml += "<identifier id=\"" + QByteArray::number(i) + "\">" + identifiers[size_t(i)] +
                 "</identifier>";
    }
    kvtml += "</identifiers><entries><entry id=\"0\">";
    for (int i = 0; i < 3; ++i) {
        kvtml += "<translation id=\"" + QByteArray::number(i) + "\"><text>text " +
                 QByteArray::number(i) + "</text></translation>";
    }
    return kvtml + "</entry></entries></kvtml>\n";
}

} // namespace

// A KVTML file that does not say which of its languages are English and Bulgarian asks which to
// take, listing them by name and locale and proposing what the tool would take; its words come
// from the two chosen. A file whose locales or names tell both is imported without a question.
TEST_F(WordListExchangeTest, KvtmlFileThatDoesNotTellItsLanguagesAsksWhichToTake)
{
    using Choice = AdminFormDialogs::LanguageChoice;
    struct Case {
        const char* name;
        std::array<QByteArray, 3> identifiers;
        QStringList shown; // what the question lists; empty when there is none
        Choice proposed;
        Choice answer;
        QString english;
        QString bulgarian;
    };
    const QList<Case> cases = {
        {"neither told",
         {"<name>A</name><locale>x1</locale>", "<name>German</name><locale>de</locale>", ""},
         {u"A (x1)"_qs, u"German (de)"_qs, u"language 2"_qs},
         {0, 1},
         {2, 0},
         u"text 2"_qs,
         u"text 0"_qs},
        {"only English told",
         {"<locale>de</locale>", "<name>English</name>",
          "<name>Français</name><locale>fr</locale>"},
         {u"(de)"_qs, u"English"_qs, u"Français (fr)"_qs},
         {1, 0},
         {1, 0},
         u"text 1"_qs,
         u"text 0"_qs},
        {"both told",
         {"<name>Български</name>", "<locale>de</locale>", "<locale>en_GB</locale>"},
         {},
         {},
         {},
         u"text 2"_qs,
         u"text 0"_qs},
    };
    m_dictionary->insertNumbered(3);
    open().show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString source = path(u"words.kvtml"_qs);
        writeFile(source, threeLanguages(c.identifiers));
        m_log.file = AdminFormDialogs::FileChoice{source, u"KVTML 2.0 (*.kvtml)"_qs};
        m_log.languageQuestions.clear();
        m_log.informations.clear();
        m_log.languages = c.answer;

        action("Import").trigger();

        if (c.shown.isEmpty()) {
            EXPECT_TRUE(m_log.languageQuestions.empty());
        } else {
            ASSERT_EQ(m_log.languageQuestions.size(), 1u);
            EXPECT_EQ(m_log.languageQuestions[0].file, source);
            EXPECT_EQ(m_log.languageQuestions[0].languages, c.shown);
            EXPECT_EQ(m_log.languageQuestions[0].proposed, c.proposed);
        }
        EXPECT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
        ASSERT_EQ(m_log.informations.size(), 1u);
        EXPECT_TRUE(m_log.informations[0].startsWith(u"1 words were imported"_qs))
            << m_log.informations[0].toStdString();
        EXPECT_EQ(
            m_dictionary->select(
                u"select ENAME, BULG from English where ID = (select max(ID) from English)"_qs),
            (std::vector<QVariantList>{{c.english, c.bulgarian}}));
    }
    EXPECT_EQ(table().rowCount(), 3 + cases.size());
}

// Cancel in the question of the languages imports nothing and says nothing more.
TEST_F(WordListExchangeTest, CancelOfTheLanguagesImportsNothing)
{
    m_dictionary->insertNumbered(3);
    const QString source = path(u"words.kvtml"_qs);
    writeFile(source, threeLanguages({"<locale>x1</locale>", "<locale>x2</locale>", ""}));
    open().show();
    m_log.file = AdminFormDialogs::FileChoice{source, u"All files (*)"_qs};
    m_log.languages = std::nullopt;

    action("Import").trigger();

    EXPECT_EQ(m_log.languageQuestions.size(), 1u);
    EXPECT_TRUE(m_log.errors.empty()) << m_log.errors[0].toStdString();
    EXPECT_TRUE(m_log.informations.empty()) << m_log.informations[0].toStdString();
    EXPECT_EQ(m_dictionary->select(u"select count(*), max(ID) from English"_qs),
              (std::vector<QVariantList>{{3, 3}}));
    EXPECT_EQ(table().rowCount(), 3);
    EXPECT_FALSE(heldBack());
}
