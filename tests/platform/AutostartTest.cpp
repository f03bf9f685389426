#include "platform/Autostart.h"
#include "tests/InterfaceTexts.h"
#include "tests/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <optional>

namespace
{

const QString entryName = QStringLiteral("wordbench.desktop");

// Reads an Exec value back the way a launcher does, by the desktop entry rules and independent of
// the code that wrote it: first the escapes of a string value, then the field codes (only %% may
// appear, since we pass none), then the quoting. Nullopt for anything a launcher would refuse or
// read differently: an unknown escape, a field code, an unquoted reserved character, an escape
// inside quotes that the rules do not allow, a '`' or '$' left unescaped inside quotes, an
// unterminated quote.
std::optional<QStringList> launcherArguments(const QString& value)
{
    QString unescaped;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\\') {
            unescaped += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i].unicode()) {
        case 's':
            unescaped += u' ';
            break;
        case 'n':
            unescaped += u'\n';
            break;
        case 't':
            unescaped += u'\t';
            break;
        case 'r':
            unescaped += u'\r';
            break;
        case '\\':
            unescaped += u'\\';
            break;
        default:
            return std::nullopt;
        }
    }

    QString expanded;
    for (qsizetype i = 0; i < unescaped.size(); ++i) {
        if (unescaped[i] == u'%') {
            if (++i == unescaped.size() || unescaped[i] != u'%')
                return std::nullopt;
        }
        expanded += unescaped[i];
    }

    const QString reserved = QStringLiteral("\t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < expanded.size(); ++i) {
        const QChar c = expanded[i];
        if (c == u' ') {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            inArgument = true;
            for (++i;; ++i) {
                if (i == expanded.size())
                    return std::nullopt;
                if (expanded[i] == u'"')
                    break;
                if (expanded[i] == u'\\') {
                    if (++i == expanded.size() || !QStringLiteral("\"`$\\").contains(expanded[i]))
                        return std::nullopt;
                } else if (expanded[i] == u'`' || expanded[i] == u'$') {
                    return std::nullopt;
                }
                current += expanded[i];
            }
        } else if (reserved.contains(c)) {
            return std::nullopt;
        } else {
            current += c;
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

QStringList readLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// The value of one key of the entry's file; nullopt when the key is not there exactly once.
std::optional<QString> entryValue(const QStringList& lines, const QString& key)
{
    const QStringList found = lines.filter(QRegularExpression(u'^' + key + u'='));
    if (found.size() != 1)
        return std::nullopt;
    return found.first().mid(key.size() + 1);
}

std::optional<QStringList> installedArguments()
{
    const auto exec =
        entryValue(readLines(Autostart::entryPath(entryName)), QStringLiteral("Exec"));
    if (!exec)
        return std::nullopt;
    return launcherArguments(*exec);
}

} // namespace

class AutostartTest : public TempEnvTest
{
protected:
    QString autostartFolder() const { return configHome() + QStringLiteral("/autostart"); }
};

TEST_F(AutostartTest, EntryLivesInTheAutostartFolderOfTheConfigurationHome)
{
    EXPECT_EQ(Autostart::folder(), autostartFolder());
    EXPECT_EQ(Autostart::entryPath(entryName), autostartFolder() + u'/' + entryName);

    // The base directory rules: a relative or empty XDG_CONFIG_HOME counts as unset.
    const QString fallback = QDir::homePath() + QStringLiteral("/.config/autostart");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    EXPECT_EQ(Autostart::folder(), fallback);
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(Autostart::folder(), fallback);
}

// Lines worked out by hand from the desktop entry rules, among them the two the rules spell out:
// a backslash inside quotes takes four backslashes in the file, a dollar sign two and the sign.
TEST_F(AutostartTest, ExecArgumentsAreQuotedAndEscapedByTheDesktopEntryRules)
{
    struct Case {
        const char* argument;
        const char* inFile;
    };
    const Case cases[] = {
        {"/usr/bin/wordbench", "/usr/bin/wordbench"},
        {"startup", "startup"},
        {"/opt/Lumo Vocabulary/wordbench", R"("/opt/Lumo Vocabulary/wordbench")"},
        {R"(/opt/a "b"/wordbench)", R"("/opt/a \\"b\\"/wordbench")"},
        {R"(/opt/a\b/wordbench)", R"("/opt/a\\\\b/wordbench")"},
        {"/opt/$HOME/wordbench", R"("/opt/\\$HOME/wordbench")"},
        {"/opt/`id`/wordbench", R"("/opt/\\`id\\`/wordbench")"},
        {"/opt/it's/wordbench", R"("/opt/it's/wordbench")"},
        {"/opt/100%/wordbench", "/opt/100%%/wordbench"},
        {"/opt/%f dir/wordbench", R"("/opt/%%f dir/wordbench")"},
        {"/opt/a\tb/wordbench", R"("/opt/a\tb/wordbench")"},
        {"/opt/a\nb/wordbench", R"("/opt/a\nb/wordbench")"},
        {"/opt/~user/wordbench", R"("/opt/~user/wordbench")"},
        {"", R"("")"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Autostart::execArgument(QString::fromUtf8(c.argument)),
                  QString::fromUtf8(c.inFile))
            << c.argument;
}

TEST_F(AutostartTest, EveryExecLineReadsBackAsTheSameArguments)
{
    const QStringList programs{
        QStringLiteral("/usr/bin/wordbench"),
        QStringLiteral("/home/ива/Лумо речник/wordbench"),
        QStringLiteral("/opt/\"quoted\" and 'single'/word bench"),
        QStringLiteral("/opt/back\\slash\\/trailing\\"),
        QStringLiteral("/opt/$HOME $(id) `id` ${x}/wordbench"),
        QStringLiteral("/opt/50% %u %%/wordbench"),
        QStringLiteral("/opt/ leading and trailing /wordbench "),
        QStringLiteral("/opt/;&|<>*?#()~=/wordbench"),
        QStringLiteral("/opt/tab\there/new\nline/cr\rx/wordbench"),
        QStringLiteral("/opt/\\s\\n\\\\\"\\$/wordbench"),
    };
    for (const QString& program : programs) {
        const QString line = Autostart::execLine(program, {QStringLiteral("startup")});
        EXPECT_EQ(launcherArguments(line), (QStringList{program, QStringLiteral("startup")}))
            << line.toStdString();
        EXPECT_FALSE(line.contains(u'\n') || line.contains(u'\r')) << "one line of the file";
    }
}

TEST_F(AutostartTest, InstallWritesAnEntryThatRunsTheProgramWithItsArguments)
{
    const QString program = path(QStringLiteral("Lumo \"2007\" $dir\\bin/wordbench"));
    Autostart::install(entryName, QStringLiteral("Lumo Vocabulary 2007"), program,
                       {QStringLiteral("startup")});

    const QStringList lines = readLines(autostartFolder() + u'/' + entryName);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("[Desktop Entry]"));
    EXPECT_EQ(entryValue(lines, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entryValue(lines, QStringLiteral("Name")), QStringLiteral("Lumo Vocabulary 2007"));
    EXPECT_EQ(installedArguments(), (QStringList{program, QStringLiteral("startup")}));
    // TryExec is a plain string value: only the string escapes apply.
    const auto tryExec = entryValue(lines, QStringLiteral("TryExec"));
    ASSERT_TRUE(tryExec);
    EXPECT_EQ(QString(*tryExec).replace(QStringLiteral("\\\\"), QStringLiteral("\\")), program);

    // Written through a temporary file that is renamed into place: nothing else is left behind.
    EXPECT_EQ(
        QDir(autostartFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{entryName});
}

TEST_F(AutostartTest, InstallReplacesAnEarlierEntry)
{
    const QString first = path(QStringLiteral("old place/wordbench"));
    const QString second = path(QStringLiteral("new place/wordbench"));
    Autostart::install(entryName, QStringLiteral("Lumo"), first, {QStringLiteral("startup")});
    Autostart::install(entryName, QStringLiteral("Lumo"), second, {QStringLiteral("startup")});
    EXPECT_EQ(installedArguments(), (QStringList{second, QStringLiteral("startup")}));
    EXPECT_EQ(readLines(Autostart::entryPath(entryName)).filter(QStringLiteral("old place")),
              QStringList{});
}

TEST_F(AutostartTest, RemoveTakesTheEntryAwayAndIsQuietWithoutOne)
{
    Autostart::install(entryName, QStringLiteral("Lumo"), path(QStringLiteral("wordbench")), {});
    ASSERT_TRUE(QFile::exists(Autostart::entryPath(entryName)));
    Autostart::remove(entryName);
    EXPECT_FALSE(QFile::exists(Autostart::entryPath(entryName)));
    EXPECT_NO_THROW(Autostart::remove(entryName));
    EXPECT_FALSE(QFileInfo::exists(autostartFolder() + u'/' + entryName));

    // A link whose target is gone is still an entry of ours.
    ASSERT_TRUE(QDir().mkpath(autostartFolder()));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("nowhere")), Autostart::entryPath(entryName)));
    Autostart::remove(entryName);
    EXPECT_FALSE(QFileInfo(Autostart::entryPath(entryName)).isSymLink());
}

TEST_F(AutostartTest, FolderThatIsAFileMakesInstallFail)
{
    QFile blocker(autostartFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    try {
        Autostart::install(entryName, QStringLiteral("Lumo"), path(QStringLiteral("wordbench")),
                           {QStringLiteral("startup")});
        ADD_FAILURE() << "writing into a file as a folder must throw";
    } catch (const AutostartError& error) {
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(autostartFolder()), -1) << error.what();
    }
    EXPECT_TRUE(QFileInfo(autostartFolder()).isFile());
    EXPECT_EQ(readLines(autostartFolder()), QStringList{QStringLiteral("not a folder")});
    // Nothing to remove behind a file either.
    EXPECT_NO_THROW(Autostart::remove(entryName));
}

TEST_F(AutostartTest, EntryThatIsAFolderCannotBeWrittenOrRemoved)
{
    const QString entry = Autostart::entryPath(entryName);
    ASSERT_TRUE(QDir().mkpath(entry + QStringLiteral("/inside")));
    EXPECT_THROW(Autostart::install(entryName, QStringLiteral("Lumo"),
                                    path(QStringLiteral("wordbench")), {}),
                 AutostartError);
    EXPECT_THROW(Autostart::remove(entryName), AutostartError);
    EXPECT_TRUE(QFileInfo(entry).isDir());
}

TEST_F(AutostartTest, RelativeProgramOrStrayNameIsRefusedAndWritesNothing)
{
    EXPECT_THROW(Autostart::install(entryName, QStringLiteral("Lumo"), QStringLiteral("wordbench"),
                                    {QStringLiteral("startup")}),
                 AutostartError);
    EXPECT_THROW(Autostart::install(entryName, QStringLiteral("Lumo"), QString(), {}),
                 AutostartError);
    for (const QString& name : {QStringLiteral("../wordbench.desktop"), QStringLiteral("wordbench"),
                                QStringLiteral(".desktop"), QString()}) {
        EXPECT_THROW(
            Autostart::install(name, QStringLiteral("Lumo"), path(QStringLiteral("wordbench")), {}),
            AutostartError)
            << name.toStdString();
        EXPECT_THROW(Autostart::remove(name), AutostartError) << name.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(autostartFolder()));
    EXPECT_FALSE(QFileInfo::exists(configHome() + QStringLiteral("/wordbench.desktop")));
}

// The entry as a real launcher reads it: GLib's, where it is installed, runs the Exec line of the
// entry, and a script at an awkward path writes down how it was called.
TEST_F(AutostartTest, RealLauncherRunsTheProgramWithItsArgument)
{
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        GTEST_SKIP() << "no gio to launch the entry with";

    // GLib looks for the program before it expands %%, so a path with a percent sign is left out
    // here; the read-back test above covers it.
    const QString folder = path(QStringLiteral("my \"programs\" $HOME `x` \\ 'q' ümlaut"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString program = folder + QStringLiteral("/word bench");
    const QString record = path(QStringLiteral("arguments"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(
            "#!/bin/sh\nfor a in \"$0\" \"$@\"; do printf '%s\\n' \"$a\"; done > \"$1.tmp\"\n"
            "mv \"$1.tmp\" \"$1\"\n");
        script.close();
        ASSERT_TRUE(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }

    Autostart::install(entryName, QStringLiteral("Lumo"), program,
                       {record, QStringLiteral("startup")});
    QProcess launcher;
    launcher.start(gio, {QStringLiteral("launch"), Autostart::entryPath(entryName)});
    ASSERT_TRUE(launcher.waitForFinished(10000));
    ASSERT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();

    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(record) && waited.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(readLines(record), (QStringList{program, record, QStringLiteral("startup")}));
}

// The reason an entry is refused is told to the user (when the editor ends), in the interface
// language.
TEST_F(AutostartTest, RefusalsSayWhyInTheInterfaceLanguage)
{
    const auto refusal = [&] {
        try {
            Autostart::install(entryName, u"Lumo"_qs, u"bin/wordbench"_qs, {});
        } catch (const AutostartError& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    {
        const LanguageScope bulgarian{QLocale(QLocale::Bulgarian, QLocale::Bulgaria)};
        EXPECT_EQ(refusal(), u"Пътят до програмата не е абсолютен: bin/wordbench"_qs);
    }
    EXPECT_EQ(refusal(), u"The program path is not absolute: bin/wordbench"_qs);
}
