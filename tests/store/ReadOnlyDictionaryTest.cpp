// Dictionaries in places the user may only read: both programs show their words, the editor
// refuses every change with one message, and nothing in the place changes.

#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"
#include "store/StoreError.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <unistd.h>

namespace
{

// Read rights for everyone and nothing more; each file in a shelf gets exactly these.
constexpr QFile::Permissions ReadOnly =
    QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther;
// Adds search rights, so that another user can enter the folder and open its files but cannot
// create files in it.
constexpr QFile::Permissions Reachable =
    ReadOnly | QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
// Gives the last case a folder where anyone may create files beside the read-only ones; every
// shelf is also set back to this after its check.
constexpr QFile::Permissions OpenToAll =
    Reachable | QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

// Records every file in the folder by name, hidden ones included, and records "?" for a file it
// cannot read. Comparing two snapshots shows any file added, removed or changed, such as a journal
// or a -wal left behind.
std::map<QString, QByteArray> contentsOf(const QString& folder)
{
    std::map<QString, QByteArray> contents;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile file(dir.filePath(name));
        contents[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?");
    }
    return contents;
}

// What the child checks, as the user who may only read; the first problem found, else empty.
std::string readAsAnotherUser(const QString& file, int words)
{
    const auto fail = [](const QString& text) { return text.toStdString(); };
    {
        TScreenSaverDataModule editor(ProgramVariant::Editor);
        QStringList messages;
        editor.OpenDatabase(file, messages);
        if (!messages.isEmpty())
            return fail("editor: " + messages.join(' '));
        // The editor must know the file is read-only as soon as it opens it, before any change is
        // tried.
        if (!editor.ReadOnly())
            return "the editor did not see that the file can only be read";
        if (editor.table().rowCount() != words || editor.table().currentRow().ENAME.isEmpty())
            return fail(QStringLiteral("the editor lists %1 words").arg(editor.table().rowCount()));
        // false only looks up the editor's connection and does not open it again.
        QSqlDatabase db = QSqlDatabase::database(editor.connectionName(), false);
        if (!Schema::hasWordOrderIndex(db))
            return "the editor sorts the whole table for every move";
        // Each change must throw a StoreError carrying ReadOnlyMessage; a change that returns
        // normally ends the check and is reported by its name.
        const std::vector<std::pair<const char*, std::function<void()>>> changes{
            {"New",
             [&] {
                 editor.AppendRecord({"zulu", "зулу", "", 1});
             }},
            {"Redact",
             [&] {
                 editor.UpdateCurrent({"zulu", "зулу", "", 1});
             }},
            {"Delete", [&] { editor.DeleteCurrent(); }},
            {"Delete All", [&] { editor.DeleteAll(); }},
        };
        for (const auto& [name, change] : changes) {
            try {
                change();
                return std::string(name) + " went through";
            } catch (const StoreError& error) {
                if (error.message() != editor.ReadOnlyMessage())
                    return name + fail(": " + error.message());
            }
        }
        // The refused changes, Delete All included, must leave the listed count as it was.
        if (editor.table().rowCount() != words)
            return "the editor lost words";
        // Shown as it is, whatever its IDs: every random pick finds a word.
        for (int i = 0; i < 20; ++i) {
            // Both the record read and the row the cursor is put on must hold a word, also in the
            // case whose IDs are 2, 5 and 100001.
            TEnBgRecord record;
            editor.ReadRandomRecord(record);
            editor.LocateRandomRecord(editor.table());
            if (record.English.isEmpty() || editor.table().currentRow().ENAME.isEmpty())
                return "a random pick found no word";
        }
    }
    // The saver opens the file only after the editor, scoped to the block above, has been
    // destroyed.
    TScreenSaverDataModule saver(ProgramVariant::Saver);
    QStringList messages;
    saver.OpenDatabase(file, messages);
    if (!messages.isEmpty())
        return fail("saver: " + messages.join(' '));
    // The count must be the number of rows: with IDs 2, 5 and 100001 it is still 3.
    if (saver.GetRecordCount() != words)
        return fail(QStringLiteral("the saver counts %1 words").arg(saver.GetRecordCount()));
    for (int i = 0; i < 20; ++i) {
        TEnBgRecord record;
        saver.ReadRandomRecord(record);
        if (record.English.isEmpty())
            return "a random pick of the saver found no word";
    }
    // Empty means every check passed, and the child then exits with 0.
    return std::string();
}

} // namespace

// Uses TempEnvTest's scratch folder and path() unchanged.
class ReadOnlyDictionaryTest : public TempEnvTest
{
};

TEST_F(ReadOnlyDictionaryTest, BothProgramsShowItsWordsAndTheEditorRefusesEveryChange)
{
    struct Case {
        const char* name;
        // Makes the dictionary at the path, with three words.
        std::function<void(const QString&)> make;
        // True only for the last case, where the file is read-only but anyone may create files
        // beside it.
        bool folderWritable;
    };
    const std::vector<Case> cases{
        {"rollback journal, folder read-only",
         [](const QString& file) {
             DictionaryFile dictionary(file);
             dictionary.insertNumbered(3);
             ASSERT_EQ(dictionary.exec("PRAGMA journal_mode=DELETE"), "");
         },
         false},
        {"WAL, folder read-only, no log beside it",
         [](const QString& file) {
             DictionaryFile dictionary(file);
             dictionary.insertNumbered(3);
         },
         false},
        {"WAL, folder read-only, the words still in the log",
         [this](const QString& file) {
             // Copied while the writer is open, so that the words are only in the log.
             ASSERT_TRUE(QDir().mkpath(path("maker")));
             DictionaryFile dictionary(path("maker/words.db"));
             dictionary.insertNumbered(3);
             for (const QString suffix : {"", "-wal", "-shm"})
                 ASSERT_TRUE(QFile::copy(path("maker/words.db") + suffix, file + suffix));
             // A non-empty -wal shows that the words have not yet been checkpointed into the main
             // file.
             ASSERT_GT(QFile(file + "-wal").size(), 0);
         },
         false},
        {"made by another program without the word-order index, folder read-only",
         [](const QString& file) {
             DictionaryFile dictionary(file);
             dictionary.insertNumbered(3);
             // The child still requires Schema::hasWordOrderIndex on the editor's connection,
             // though this file lacks the index and cannot be written.
             ASSERT_EQ(dictionary.exec("DROP INDEX EnglishEName"), "");
         },
         false},
        {"IDs with gaps, as another program left them, folder read-only",
         [](const QString& file) {
             DictionaryFile dictionary(file);
             // Three words whose IDs are far from 1 to 3, for example 100001.
             dictionary.insert({{2, "two", "две", "", 1},
                                {5, "five", "пет", "", 1},
                                {100001, "many", "много", "", 1}});
         },
         false},
        {"WAL, file read-only in a folder open to all",
         [](const QString& file) {
             DictionaryFile dictionary(file);
             dictionary.insertNumbered(3);
         },
         true},
    };
    // The scratch folder is its owner's alone; the other user must reach the shelf inside it.
    ASSERT_TRUE(QFile::setPermissions(path(""), Reachable | QFile::WriteOwner));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own shelf, named by its index in cases: shelf-0 to shelf-5.
        const QString shelf = path(QStringLiteral("shelf-%1").arg(&c - cases.data()));
        const QString file = shelf + "/words.db";
        ASSERT_TRUE(QDir().mkpath(shelf));
        c.make(file);
        // Covers -wal and -shm too, so no file of the dictionary stays writable.
        for (const QString& name : QDir(shelf).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::setPermissions(shelf + "/" + name, ReadOnly));
        ASSERT_TRUE(QFile::setPermissions(shelf, c.folderWritable ? OpenToAll : Reachable));
        // Opening for read and write tests whether these rights bind the current user at all.
        if (geteuid() != 0 && QFile(file).open(QIODevice::ReadWrite))
            GTEST_SKIP() << "this user may write the file despite its rights, and is not root, "
                            "so no other user can be taken";
        // Taken before the child runs, to show afterwards that it left every file in the shelf as
        // it was.
        const auto before = contentsOf(shelf);

        // EXPECT_EXIT runs the block in a child process, so dropping privileges does not touch the
        // test process. The empty pattern accepts any stderr, and a non-zero exit fails the case
        // with the problem printed; std::_Exit skips destructors and atexit handlers.
        EXPECT_EXIT(
            {
                std::string problem = becomeUnprivilegedUser();
                if (problem.empty())
                    problem = readAsAnotherUser(file, 3);
                std::fputs(problem.c_str(), stderr);
                std::_Exit(problem.empty() ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");

        EXPECT_EQ(contentsOf(shelf), before);
        // Lets the owner write in the shelf again once the case is checked.
        QFile::setPermissions(shelf, OpenToAll);
    }
}
