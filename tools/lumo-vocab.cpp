// lumo-vocab: creates, fills and exports Lumo Vocabulary dictionaries from the command line.

#include "maker/StandardOptions.h"
#include "platform/InterfaceLanguage.h"
#include "platform/ProgramVariant.h"
#include "speech/SpeechEngine.h"
#include "speech/SpeechError.h"
#include "store/ScreenSaverDataModule.h"
#include "tools/DictionaryImport.h"
#include "tools/DictionaryTranscribe.h"
#include "tools/VocabError.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

namespace
{

// Success is returned as a literal 0. ExitFailure is for a failed command, ExitUsage for a wrong
// command line.
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

// In the interface language when printed (usageText()).
const char* const UsageText = QT_TRANSLATE_NOOP(
    "lumo-vocab",
    "Usage: lumo-vocab create DICT\n"
    "       lumo-vocab import DICT SOURCE [--with-proper-nouns] [--with-affixes]\n"
    "                                     [--columns ENGLISH,BULGARIAN]\n"
    "                                     [--fields ENGLISH,BULGARIAN[,TRANSCRIPTION]]\n"
    "       lumo-vocab export DICT FILE.tsv|FILE.csv|FILE.kvtml|FILE.apkg\n"
    "       lumo-vocab show DICT [N]\n"
    "       lumo-vocab transcribe DICT [--all]\n"
    "       lumo-vocab copy SOURCE TARGET\n"
    "\n"
    "DICT, SOURCE and TARGET are dictionary files, or dictionaries on a PostgreSQL server named\n"
    "by a URI: postgresql://[user@]host[:port]/database, or\n"
    "postgresql:///database?host=/run/postgresql for the server's Unix socket. A password is\n"
    "never part of it: the server's own ways serve (~/.pgpass, PGPASSWORD, peer).\n"
    "\n"
    "create   makes a new, empty dictionary DICT (on a server: the table and its index).\n"
    "import   adds the words of SOURCE to DICT (created when missing), after its last word.\n"
    "         SOURCE is told by its content, whatever its name:\n"
    "         - the FreeDict English-Bulgarian dictionary (its .index or .dict.dz, e.g.\n"
    "           /usr/share/dictd/freedict-eng-bul.index). Names (proper nouns) and word parts\n"
    "           (prefixes, suffixes) are left out unless --with-proper-nouns or\n"
    "           --with-affixes asks for them.\n"
    "         - a tab-separated file (below).\n"
    "         - a CSV file, UTF-8, separated by commas, semicolons or tabs, fields in quotes\n"
    "           as spreadsheets write them (with line breaks inside). A first row naming the\n"
    "           columns English, Transcription, Bulgarian, Level (or Английски, Транскрипция,\n"
    "           Български, Ниво), in any order, says where each is; without it the columns\n"
    "           are in that order. An empty level is 0.\n"
    "         - a KVTML 2.0 file (KWordQuiz, Parley): the English text comes from the language\n"
    "           whose locale or name is English, the Bulgarian from the Bulgarian one (or the\n"
    "           next ones in the file); --columns ENGLISH,BULGARIAN names them by id or name.\n"
    "           The English pronunciation is the transcription, the English grade the level;\n"
    "           lessons are left out, their words are all imported.\n"
    "         - an Anki deck (.apkg, or a bare collection.anki2): the first field of each\n"
    "           note is English, the second Bulgarian, or those --fields names (a third name\n"
    "           gives the transcription); notes whose fields are named English and\n"
    "           Bulgarian (and Transcription), as ours are, are read by those names.\n"
    "           HTML becomes plain text with its line breaks; sounds and pictures are left\n"
    "           out and counted.\n"
    "         Words without an English word, repeated or with an English word longer than 30\n"
    "         characters are left out and listed with their place. All or nothing.\n"
    "export   writes every word of DICT in the format FILE's ending names: .csv (UTF-8 with\n"
    "         a byte order mark, commas, a header row), .kvtml (KVTML 2.0, languages English\n"
    "         and Bulgarian, the transcription as the English pronunciation, the level as\n"
    "         the English grade, at most 7), .apkg (an Anki deck \"Lumo Vocabulary\" with the\n"
    "         fields English, Transcription, Bulgarian), otherwise tab-separated.\n"
    "show     prints the number of words in DICT and N random words (3 when not given),\n"
    "         read the way the screen saver reads them.\n"
    "copy     copies every word of SOURCE into TARGET, a new file or a server's new or empty\n"
    "         dictionary, numbered 1 to N in their order; all or nothing.\n"
    "transcribe  gives the words of DICT without a transcription (every word with --all) the\n"
    "         IPA of the espeak-ng speech engine, British voice; all or nothing.\n"
    "\n"
    "A tab-separated file has the header line English<TAB>Transcription<TAB>Bulgarian<TAB>Level\n"
    "and one word a line; inside a field \\n is a line break, \\t a tab, \\r a carriage return\n"
    "and \\\\ a backslash. The level is a whole number from 0 to 65535.\n");

// Goes through the same translateBeforeStart that main hands to answerStandardOption.
void printUsage(FILE* stream)
{
    std::fputs(InterfaceLanguage::translateBeforeStart("lumo-vocab", UsageText).c_str(), stream);
}

// Converts to the local 8-bit encoding and flushes at once, so progress lines on stderr and
// results on stdout come out in the order they were printed, even when both reach one terminal.
void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

// One prefixed line on stderr and exit status 1, without the usage text.
int failure(const QString& problem)
{
    print(stderr, QStringLiteral("lumo-vocab: %1\n").arg(problem));
    return ExitFailure;
}

// The problem line and then the whole usage text, both on stderr, for exit status 2.
int usage(const QString& problem)
{
    print(stderr, QStringLiteral("lumo-vocab: %1\n").arg(problem));
    printUsage(stderr);
    return ExitUsage;
}

// An option naming two things, given as "--option A,B" or "--option=A,B".
bool isPairOption(const QString& argument, const char* option)
{
    // "--columns" and "--columns=A,B" match, but "--columnsX" does not.
    return argument == QLatin1String(option) ||
           argument.startsWith(QLatin1String(option) + QLatin1Char('='));
}

// The names of the option at arguments[i] (two, or up to most), which moves past its value;
// empty when they are not that many.
QStringList pairOption(const QStringList& arguments, qsizetype& i, qsizetype most = 2)
{
    // The text after the first '=' in the same argument. Without an '=', the next argument is
    // taken and i moves onto it; if there is none, the value is empty, splits into one empty name
    // and gives {}.
    QString value = arguments[i].section(QLatin1Char('='), 1);
    if (!arguments[i].contains(QLatin1Char('=')))
        value = ++i < arguments.size() ? arguments[i] : QString();
    // For example, "English, Bulgarian" gives English and Bulgarian; "a,,b" gives {} because of
    // its empty name, and "a" alone gives {} for being one name.
    const QStringList names = value.split(QLatin1Char(','));
    QStringList trimmed;
    for (const QString& name : names) {
        if (name.trimmed().isEmpty())
            return {};
        trimmed.append(name.trimmed());
    }
    if (trimmed.size() < 2 || trimmed.size() > most)
        return {};
    return trimmed;
}

// Opens the dictionary through the saver's store, as the screen saver would, so that what it
// prints is what the saver would show.
int showDictionary(const QString& path, int words)
{
    // A store of its own for each call, built the way the screen saver builds it.
    TScreenSaverDataModule store(ProgramVariant::Saver);
    QStringList messages;
    // Problems come back as messages rather than exceptions, and any message at all makes the
    // command fail.
    store.OpenDatabase(path, messages);
    if (!messages.isEmpty()) {
        // Each message names the file, as every other failure of the tool does.
        for (const QString& message : std::as_const(messages))
            print(stderr,
                  (message.contains(path) ? message : path + QStringLiteral(": ") + message) +
                      QLatin1Char('\n'));
        return ExitFailure;
    }
    print(stdout, QCoreApplication::translate("lumo-vocab", "%1: %2 words\n")
                      .arg(path)
                      .arg(store.GetRecordCount()));
    // The count check stops the loop at once on an empty dictionary, so "show DICT 5" then prints
    // only the count line.
    for (int i = 0; i < words && store.GetRecordCount() > 0; ++i) {
        TEnBgRecord record;
        store.ReadRandomRecord(record);
        // Bulgarian meanings are kept one per line. Empty lines are dropped and the rest joined by
        // "; ", so "котка\n\nкотарак" prints as "котка; котарак".
        print(stdout, QStringLiteral("%1 [%2] %3\n")
                          .arg(record.English, record.Transcription,
                               record.Bulgarian.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .join(QStringLiteral("; "))));
    }
    return 0;
}

// options is taken by value, so setting progress here changes only this copy.
int transcribe(const QString& path, TranscribeOptions options)
{
    // Lives until the function returns, so the callback that captures it by reference stays valid
    // for all of transcribeDictionary.
    SpeechEngine engine;
    options.progress = [](int percent) {
        print(stderr,
              QCoreApplication::translate("lumo-vocab", "transcribing: %1%\n").arg(percent));
    };
    // Only SpeechError is caught here; a VocabError from transcribeDictionary goes on to the catch
    // in main.
    try {
        const TranscribeCounts counts = transcribeDictionary(
            path, [&engine](const QString& word) { return engine.transcription(word); }, options);
        print(stdout, QCoreApplication::translate("lumo-vocab", "transcribed: %1\n"
                                                                "without a transcription: %2\n"
                                                                "cut transcriptions: %3\n")
                          .arg(counts.transcribed)
                          .arg(counts.withoutOne)
                          .arg(counts.cut));
        return 0;
    } catch (const SpeechError& error) {
        print(stderr, QCoreApplication::translate("lumo-vocab", "%1: %2 Nothing was changed.\n")
                          .arg(path, error.text()));
        return ExitFailure;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (const auto answered = Maker::answerStandardOption(argc, argv, "lumo-vocab", UsageText,
                                                          InterfaceLanguage::translateBeforeStart))
        return *answered;
    // A file-size limit (ulimit -f) would end the program in the middle of a write, leaving its
    // part files behind; ignored, the write fails with EFBIG, which is reported like a full disk
    // and cleaned up after.
    std::signal(SIGXFSZ, SIG_IGN);
    // The database driver is a plugin; finding it needs the application object.
    QCoreApplication app(argc, argv);
    InterfaceLanguage::install();
    QStringList arguments = QCoreApplication::arguments().mid(1);

    // Only a lone "-h" prints the usage text to stdout with status 0. "-h" followed by anything
    // else becomes the command name and ends as an unknown command.
    if (arguments.size() == 1 && arguments[0] == QLatin1String("-h")) {
        printUsage(stdout);
        return 0;
    }
    if (arguments.isEmpty())
        return usage(QCoreApplication::translate("lumo-vocab", "no command given"));

    // The first argument is always the command. Options are checked against it, so "--all" after
    // import is an unknown option.
    const QString command = arguments.takeFirst();
    ImportOptions options;
    TranscribeOptions transcribeOptions;
    QStringList paths;
    // After "--", every argument is a path, even one starting with '-'. A lone "-" is a path in
    // any case.
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) ||
            argument == QLatin1String("-"))
            paths.append(argument);
        else if (argument == QLatin1String("--"))
            optionsEnded = true;
        else if (command == QLatin1String("import") && isPairOption(argument, "--columns")) {
            // pairOption moves i past a separate value, so the loop's ++i lands on the next unread
            // argument.
            options.columns = pairOption(arguments, i);
            if (options.columns.isEmpty())
                return usage(QCoreApplication::translate(
                    "lumo-vocab", "--columns takes two names: ENGLISH,BULGARIAN"));
        } else if (command == QLatin1String("import") && isPairOption(argument, "--fields")) {
            // Three names at most, the third being the transcription field.
            options.fields = pairOption(arguments, i, 3);
            if (options.fields.isEmpty())
                return usage(QCoreApplication::translate(
                    "lumo-vocab",
                    "--fields takes two or three names: ENGLISH,BULGARIAN[,TRANSCRIPTION]"));
        } else if (command == QLatin1String("import") &&
                   argument == QLatin1String("--with-proper-nouns"))
            options.withProperNouns = true;
        else if (command == QLatin1String("import") && argument == QLatin1String("--with-affixes"))
            options.withAffixes = true;
        else if (command == QLatin1String("transcribe") && argument == QLatin1String("--all"))
            transcribeOptions.all = true;
        else
            return usage(
                QCoreApplication::translate("lumo-vocab", "unknown option %1").arg(argument));
    }

    // An empty name would reach Qt, which warns about it on its own lines and names no file.
    if (paths.contains(QString()))
        return failure(QCoreApplication::translate(
            "lumo-vocab", "a file name is empty; name the dictionary or file to use"));

    // Options and empty names are checked before this point. So an unknown option is reported
    // before an unknown command, and "create" with an empty name fails with status 1 rather than
    // 2.
    try {
        if (command == QLatin1String("create")) {
            if (paths.size() != 1)
                return usage(
                    QCoreApplication::translate("lumo-vocab", "create takes one dictionary"));
            createDictionary(paths[0]);
            print(stdout, QCoreApplication::translate("lumo-vocab", "created %1\n").arg(paths[0]));
            return 0;
        }
        if (command == QLatin1String("import")) {
            if (paths.size() != 2)
                return usage(QCoreApplication::translate("lumo-vocab",
                                                         "import takes a dictionary and a source"));
            // Progress goes to stderr and the summary to stdout, so stdout can be redirected to
            // hold only the summary.
            options.progress = [](int percent) {
                print(stderr,
                      QCoreApplication::translate("lumo-vocab", "importing: %1%\n").arg(percent));
            };
            print(stdout, importSummary(importDictionary(paths[0], paths[1], options)));
            return 0;
        }
        if (command == QLatin1String("show")) {
            // isNumber matters only with two paths, where toInt sets it. "show D" gives 3 words,
            // "show D 5" gives 5, "show D 0" only the count, and "show D x" or "show D -1" the
            // usage text.
            bool isNumber = paths.size() == 2;
            const int words = isNumber ? paths[1].toInt(&isNumber) : 3;
            if (paths.isEmpty() || paths.size() > 2 || (paths.size() == 2 && !isNumber) ||
                words < 0)
                return usage(QCoreApplication::translate(
                    "lumo-vocab", "show takes a dictionary and a number of words"));
            return showDictionary(paths[0], words);
        }
        if (command == QLatin1String("export")) {
            if (paths.size() != 2)
                return usage(QCoreApplication::translate(
                    "lumo-vocab", "export takes a dictionary and a file to write"));
            // The exported count, printed on its own line; failures leave through the catch below.
            const qint64 count = exportDictionary(paths[0], paths[1]);
            print(stdout, QCoreApplication::translate("lumo-vocab", "exported: %1\n").arg(count));
            return 0;
        }
        if (command == QLatin1String("copy")) {
            if (paths.size() != 2)
                return usage(QCoreApplication::translate(
                    "lumo-vocab", "copy takes a source and a target dictionary"));
            // The count of copied words is reported with both names, in the order they were given.
            const qint64 count = copyDictionary(paths[0], paths[1]);
            print(stdout,
                  QCoreApplication::translate("lumo-vocab", "copied: %1 words from %2 to %3\n")
                      .arg(count)
                      .arg(paths[0], paths[1]));
            return 0;
        }
        if (command == QLatin1String("transcribe")) {
            if (paths.size() != 1)
                return usage(
                    QCoreApplication::translate("lumo-vocab", "transcribe takes one dictionary"));
            return transcribe(paths[0], transcribeOptions);
        }
    } catch (const VocabError& error) {
        // Printed as the error gives it, without the "lumo-vocab:" prefix that failure() adds.
        print(stderr, error.text() + QLatin1Char('\n'));
        return ExitFailure;
    }
    // Reached only when the command matched none of the branches above, after every option was
    // accepted.
    return usage(QCoreApplication::translate("lumo-vocab", "unknown command %1").arg(command));
}
