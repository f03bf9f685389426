/*
 * Tests how a dictionary file name becomes a path in the per-user data folder, and how a missing
 * default dictionary is copied in from a starter file installed elsewhere. Each test calls
 * DataFolder::resolve with a name, a message list and the starter path, then checks the returned
 * path, the messages added and what is on disk. Several then open the result with the screen-saver
 * data module, to show that the store either reads it or reports it missing. The fixture builds
 * the starter under the test's temporary folder and lists the data folder, so any leftover file
 * shows up.
 */
#include "platform/DataFolder.h"
#include "platform/ProgramVariant.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

namespace
{

// Returns a marker text instead of an empty array when the file cannot be opened, so a missing
// file never compares equal to an empty one.
QByteArray contents(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// A fatal assertion inside this void helper ends only the helper on failure, not the calling test.
void write(const QString& file, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

class DataFolderTest : public TempEnvTest
{
protected:
    QString dataFolder() const { return dataHome() + QStringLiteral("/lumo-vocabulary"); }
    // A starter dictionary of two words, installed where a package would put it.
    QString installStarter(const QString& installRoot)
    {
        const QString starter = installRoot + QStringLiteral("/share/lumo-vocabulary/english.mdb");
        QDir().mkpath(QFileInfo(starter).absolutePath());
        DictionaryFile(starter).insert(
            {{1, "apple", "ябълка", "ˈæpl", 1}, {2, "pear", "круша", "peə", 2}});
        return starter;
    }
    // Everything inside the data folder, so that a test sees any temporary file left behind.
    QStringList dataFolderEntries() const
    {
        return QDir(dataFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};

TEST_F(DataFolderTest, RelativeNamesAreInTheDataFolderAndAbsoluteOnesStayAsTheyAre)
{
    const QString absolute = path("elsewhere/words.db");
    struct Case {
        const char* name;
        QString dataFile;
        QString expected;
    };
    const Case cases[] = {
        {"default", "english.mdb", dataFolder() + "/english.mdb"},
        {"other name", "german.mdb", dataFolder() + "/german.mdb"},
        {"sub-folder", "old/english.mdb", dataFolder() + "/old/english.mdb"},
        {"dot", "./english.mdb", dataFolder() + "/english.mdb"},
        {"blanks", "my words.mdb", dataFolder() + "/my words.mdb"},
        {"non-ASCII", "речник ünï.mdb", dataFolder() + "/речник ünï.mdb"},
        {"absolute", absolute, absolute},
        {"absolute default name", path("english.mdb"), path("english.mdb")},
    };
    // This starter path does not exist, so no case can be seeded and the data folder must stay
    // uncreated.
    const QString noStarter = path("nowhere/share/lumo-vocabulary/english.mdb");
    for (const Case& c : cases) {
        QStringList messages;
        // Every case leaves messages empty: resolving a name with nothing to seed never reports
        // anything.
        EXPECT_EQ(DataFolder::resolve(c.dataFile, messages, noStarter), c.expected) << c.name;
        EXPECT_TRUE(messages.isEmpty()) << c.name;
    }
    EXPECT_FALSE(QFileInfo::exists(dataFolder())) << "nothing to seed, nothing created";
}

TEST_F(DataFolderTest, MissingDefaultIsSeededFromTheStarter)
{
    const QString starter = installStarter(path("usr"));
    QStringList messages;
    const QString resolved = DataFolder::resolve(QStringLiteral("english.mdb"), messages, starter);

    EXPECT_EQ(resolved, dataFolder() + QStringLiteral("/english.mdb"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(contents(resolved), contents(starter));
    EXPECT_EQ(dataFolderEntries(), QStringList{"english.mdb"}) << "no temporary file is left";

    // Opening the copy through the store proves it is a usable dictionary holding the starter's
    // two words.
    TScreenSaverDataModule store(ProgramVariant::Saver);
    store.OpenDatabase(resolved, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(store.GetRecordCount(), 2);
}

TEST_F(DataFolderTest, OnlyTheStartersOwnNameIsSeeded)
{
    const QString starter = installStarter(path("usr"));
    // These are a different name, the same name in a sub-folder, and the same name as an absolute
    // path. None of them is the starter's own plain name, so none is copied and each result stays
    // missing.
    for (const QString& dataFile :
         {QStringLiteral("german.mdb"), QStringLiteral("old/english.mdb"), path("english.mdb")}) {
        QStringList messages;
        const QString resolved = DataFolder::resolve(dataFile, messages, starter);
        EXPECT_FALSE(QFileInfo::exists(resolved)) << dataFile.toStdString();
        EXPECT_TRUE(messages.isEmpty()) << dataFile.toStdString();
    }
}

TEST_F(DataFolderTest, MissingDefaultWithoutStarterStaysMissingAndIsReportedByTheStore)
{
    QStringList messages;
    const QString resolved = DataFolder::resolve(QStringLiteral("english.mdb"), messages,
                                                 path("usr/share/lumo-vocabulary/english.mdb"));
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dataFolder()));

    TScreenSaverDataModule store(ProgramVariant::Saver);
    store.OpenDatabase(resolved, messages);
    // The store, not resolve, reports the missing file, and its message names the resolved path.
    EXPECT_EQ(messages, QStringList{"The file " + dataFolder() + "/english.mdb does not exists !"});
}

TEST_F(DataFolderTest, ExistingEntriesOfAnyKindAreNeverReplaced)
{
    const QString starter = installStarter(path("usr"));
    const QString target = dataFolder() + QStringLiteral("/english.mdb");
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    // Each case puts a different kind of entry where the default would be copied. Resolve must
    // leave that entry as it was, judged by type, link-ness and size.
    const Case cases[] = {
        {"broken file", [&] { write(target, "not a dictionary"); }},
        {"folder", [&] { QDir().mkpath(target); }},
        {"dangling link",
         [&] {
             QDir().mkpath(dataFolder());
             QFile::link(path("gone.mdb"), target);
         }},
    };
    for (const Case& c : cases) {
        // Clears the previous case's entry so that each case starts from an absent target.
        QDir(dataFolder()).removeRecursively();
        c.make();
        const QFileInfo before(target);
        QStringList messages;
        EXPECT_EQ(DataFolder::resolve(QStringLiteral("english.mdb"), messages, starter), target);
        EXPECT_TRUE(messages.isEmpty()) << c.name;
        const QFileInfo after(target);
        EXPECT_EQ(after.isDir(), before.isDir()) << c.name;
        EXPECT_EQ(after.isSymLink(), before.isSymLink()) << c.name;
        EXPECT_EQ(after.size(), before.size()) << c.name;
    }
}

TEST_F(DataFolderTest, DataFolderThatCannotBeCreatedGivesOneClearMessageThenTheMissingFile)
{
    const QString starter = installStarter(path("usr"));
    // A plain file where the data folder's parent should be: no user, root included, can make a
    // folder under it.
    write(path("blocked"), "a file, not a folder");
    // The data folder's parent is a plain file here, so creating the data folder fails. Resolve
    // still returns the path and adds exactly one message.
    qputenv("XDG_DATA_HOME", path("blocked/share").toLocal8Bit());

    QStringList messages;
    const QString resolved = DataFolder::resolve(QStringLiteral("english.mdb"), messages, starter);
    EXPECT_EQ(resolved, path("blocked/share/lumo-vocabulary/english.mdb"));
    EXPECT_EQ(messages,
              QStringList{"Cannot create the folder " + path("blocked/share/lumo-vocabulary") +
                          " for the starter dictionary"});

    TScreenSaverDataModule store(ProgramVariant::Saver);
    store.OpenDatabase(resolved, messages);
    // There are two messages: resolve's about the folder comes first, then the store's about the
    // missing file.
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1], "The file " + resolved + " does not exists !");
    EXPECT_EQ(contents(path("blocked")), "a file, not a folder");
}

TEST_F(DataFolderTest, BlanksAndNonAsciiLettersInEveryFolderOfThePath)
{
    // Blanks and Cyrillic letters appear in both the install root and the data home, so every
    // folder of the starter and target paths contains them.
    const QString starter = installStarter(path("opt/Лумо Речник"));
    const QString home = path("домашна папка/my data");
    qputenv("XDG_DATA_HOME", home.toLocal8Bit());

    QStringList messages;
    const QString resolved = DataFolder::resolve(QStringLiteral("english.mdb"), messages, starter);
    EXPECT_EQ(resolved, home + QStringLiteral("/lumo-vocabulary/english.mdb"));
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();

    TScreenSaverDataModule store(ProgramVariant::Saver);
    store.OpenDatabase(resolved, messages);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(store.GetRecordCount(), 2);
}

TEST_F(DataFolderTest, UnsetOrRelativeDataHomeMeansTheHomeFolders)
{
    // HOME is pointed into the temporary folder so that the fallback path is predictable; it is
    // put back at the end.
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", path("home").toLocal8Bit());
    for (const QByteArray& value : {QByteArray(), QByteArray("relative/share")}) {
        // An empty value and a relative one must both give the folder below HOME.
        qputenv("XDG_DATA_HOME", value);
        EXPECT_EQ(DataFolder::folder(), path("home/.local/share/lumo-vocabulary"))
            << value.toStdString();
    }
    qputenv("HOME", oldHome);
}

} // namespace
