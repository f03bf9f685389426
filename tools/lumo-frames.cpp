// lumo-frames: renders what the screen saver would show into PNG files, so that a person can look
// at every kind of frame without running the saver: each background, the word, message, problem
// and empty screens, and every fade step of the translation.
//
//   lumo-frames DICT OUTDIR [--picture FILE] [--size WxH] [--preview]
//
// The frames start from the user's saved saver settings; only what each frame needs to show is
// changed, in a private copy of the settings, so the user's own are never written.
#include "maker/StandardOptions.h"
#include "paint/TPaintMachine.h"
#include "paint/TRegInfo.h"
#include "platform/InterfaceLanguage.h"
#include "platform/ValueStore.h"
#include "store/Schema.h"
#include "store/ScreenSaverDataModule.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

namespace
{

// Filled in by main. The dictionary and picture paths are made absolute there, outDir is kept as
// typed, and picture stays empty without --picture.
struct Options {
    QString dictionary;
    QString outDir;
    QString picture;
    QSize size{1024, 768};
    bool preview = false;
};

// wall and position are copied into the settings' Wall and BitmapPosition, and name starts every
// file name for that background. main pairs wall 2 with positions 0 to 3.
struct Background {
    QString name;
    int wall;
    int position;
};

// Holds references to the options and the loaded settings, so both must outlive it, as main's
// locals do.
class Renderer
{
public:
    Renderer(const Options& options, const TRegInfo& base, const QString& scratch)
        : m_options(options), m_base(base), m_scratch(scratch)
    {
    }

    // When every save succeeds, one call writes 4 + LastFadeStep files: the word frame and its
    // fade steps, then the message, problem and empty frames.
    void render(const Background& background)
    {
        // A copy of the loaded settings, so nothing changed for one background reaches the next.
        TRegInfo settings = m_base;
        settings.Wall = background.wall;
        settings.BitmapPosition = background.position;
        settings.BackgroundFile = m_options.picture;

        settings.DataFile = m_options.dictionary;
        settings.AlphaColors = true;
        // Never below 1: a saved Speed of 0 gives 1, and a Speed of 5 gives 5.
        settings.BGDelay = qMax(1, settings.Speed);
        frames(settings, background.name + QStringLiteral("-word"), true, true);

        // This name is not in the fresh scratch directory. The message and problem frames differ
        // only in whether the database is connected.
        settings.DataFile = m_scratch + QStringLiteral("/no such dictionary.mdb");
        frames(settings, background.name + QStringLiteral("-message"), true, false);
        frames(settings, background.name + QStringLiteral("-problem"), false, false);

        // main created this file with the tables and no words.
        settings.DataFile = m_scratch + QStringLiteral("/empty.mdb");
        frames(settings, background.name + QStringLiteral("-empty"), true, false);
    }

    int written() const { return m_written; }

private:
    void frames(const TRegInfo& settings, const QString& name, bool connect, bool fadeSteps)
    {
        // Saved before the store and the machine are built, because neither is handed the
        // settings. main has already pointed XDG_CONFIG_HOME into the scratch directory.
        settings.Save();
        // A new store and machine for each frame set, so nothing from an earlier set carries over.
        TScreenSaverDataModule store(ProgramVariant::Saver);
        const PaintEnvironment environment{
            ProgramVariant::Saver, !m_options.preview, m_options.size, 0, nullptr, 0};
        TPaintMachine machine(m_options.size.width(), m_options.size.height(), store, environment);
        if (connect)
            machine.ConnectDatabase();
        machine.ComposeFrame();
        save(machine, name);
        if (!fadeSteps)
            return;
        // Step names are padded to two digits, so step 3 of the black word frames becomes
        // black-word-step03.png and the files sort in order.
        for (int step = 1; step <= TPaintMachine::LastFadeStep; ++step) {
            machine.DrawTranslationStep(step);
            save(machine, name + QStringLiteral("-step%1").arg(step, 2, 10, QLatin1Char('0')));
        }
    }

    // A file that cannot be written is reported on stderr and skipped. Rendering goes on, and only
    // files that were written are counted.
    void save(const TPaintMachine& machine, const QString& name)
    {
        const QString file = m_options.outDir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!machine.GetFrame().save(file, "PNG"))
            std::fprintf(
                stderr, "lumo-frames: %s\n",
                qPrintable(
                    QCoreApplication::translate("lumo-frames", "cannot write %1").arg(file)));
        else
            ++m_written;
    }

    const Options& m_options;
    const TRegInfo& m_base;
    QString m_scratch;
    int m_written = 0;
};

// In the interface language when printed.
const char* const UsageText = QT_TRANSLATE_NOOP(
    "lumo-frames",
    "Usage: lumo-frames DICT OUTDIR [--picture FILE] [--size WxH] [--preview]\n"
    "Renders every kind of screen saver frame, with words from DICT, to PNG files in OUTDIR,\n"
    "starting from the saved saver settings (which it never changes).\n"
    "\n"
    "      --picture FILE  the background picture (.bmp, .jpg, .jpeg)\n"
    "      --size WxH      the frame size (1024x768 when not given)\n"
    "      --preview       the small preview layout\n");

int usage()
{
    std::fputs(qPrintable(QCoreApplication::translate("lumo-frames", UsageText)), stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // When this gives a value, the program ends with it before the application object is made.
    if (const auto answered = Maker::answerStandardOption(argc, argv, "lumo-frames", UsageText,
                                                          InterfaceLanguage::translateBeforeStart))
        return *answered;
    QApplication app(argc, argv);
    // The frames' messages and the program's own in the desktop's language.
    InterfaceLanguage::install();
    QStringList arguments = QCoreApplication::arguments().mid(1);
    Options options;
    QStringList paths;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        if (argument == QLatin1String("--preview")) {
            options.preview = true;
        } else if (argument == QLatin1String("--picture") && !arguments.isEmpty()) {
            options.picture = QDir().absoluteFilePath(arguments.takeFirst());
        } else if (argument == QLatin1String("--size") && !arguments.isEmpty()) {
            // "800x600" gives 800 and 600. "800", "800x600x2" or a non-number leaves a 0, which
            // gives the usage text, as does either side above 8192.
            const QStringList parts = arguments.takeFirst().split(QLatin1Char('x'));
            const int width = parts.value(0).toInt();
            const int height = parts.size() == 2 ? parts[1].toInt() : 0;
            if (width < 1 || height < 1 || width > 8192 || height > 8192)
                return usage();
            options.size = QSize(width, height);
        } else if (argument.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            paths.append(argument);
        }
    }
    if (paths.size() != 2)
        return usage();
    options.dictionary = QDir().absoluteFilePath(paths[0]);
    options.outDir = paths[1];
    // mkpath also succeeds when the directory already exists.
    if (!QDir().mkpath(options.outDir)) {
        std::fprintf(
            stderr, "lumo-frames: %s\n",
            qPrintable(
                QCoreApplication::translate("lumo-frames", "cannot make %1").arg(options.outDir)));
        return 1;
    }

    TRegInfo base(ProgramVariant::Saver);
    // Loaded before XDG_CONFIG_HOME is changed below, so these are the user's saved settings.
    base.Load();
    // The directory and its files are removed when main returns, after every frame is written. If
    // it cannot be made, the program ends with 1 and prints no message.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", scratch.path().toLocal8Bit());
    {
        // The handle lives only in this block, so it is gone before removeDatabase runs, as Qt
        // requires for a connection to be removed while not in use.
        QSqlDatabase db = Schema::connect(QStringLiteral("empty"), scratch.filePath("empty.mdb"));
        Schema::createTables(db);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("empty"));

    // Black and desktop are always drawn; the four picture layouts are added only with --picture.
    std::vector<Background> backgrounds{{QStringLiteral("black"), 0, 0},
                                        {QStringLiteral("desktop"), 1, 0}};
    if (!options.picture.isEmpty()) {
        backgrounds.push_back({QStringLiteral("stretch"), 2, 0});
        backgrounds.push_back({QStringLiteral("tile"), 2, 1});
        backgrounds.push_back({QStringLiteral("center"), 2, 2});
        backgrounds.push_back({QStringLiteral("fitcenter"), 2, 3});
    }
    Renderer renderer(options, base, scratch.path());
    for (const Background& background : backgrounds)
        renderer.render(background);
    // The count is lower when saves failed, yet the exit status is still 0.
    std::printf("%s\n",
                qPrintable(QCoreApplication::translate("lumo-frames", "wrote %1 frames to %2")
                               .arg(renderer.written())
                               .arg(options.outDir)));
    return 0;
}
