/*
 * Drives TPaintMachine on real dictionary files and a manual tick clock, then reads its frame back
 * pixel by pixel. The fixture saves the TRegInfo settings every time it builds an engine, which is
 * handed the shared data module and a PaintEnvironment pointing at the manual clock. Tests call
 * ConnectDatabase, ComposeFrame and DrawTranslationStep, then inspect GetFrame, Messages, Current,
 * the tick and fade fields, and the reported areas. Layout is checked by finding the rows that
 * hold a colour, with the settings' colours chosen so each part of the frame has its own exact or
 * tinted colour. Lock and server tests use the sqlite3 shell or a PostgreSQL server to take the
 * dictionary away and give it back.
 */
#include "paint/TPaintMachine.h"
#include "platform/ValueStore.h"
#include "store/ScreenSaverDataModule.h"
#include "tests/PictureChecks.h"
#include "tests/TestEnvironment.h"
#include "tests/store/DictionaryFixture.h"
#include "tests/store/RequirePostgres.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <functional>
#include <memory>

namespace
{

// Rows [first, last] of the frame that hold at least one pixel matching, or an empty range.
struct RowRange {
    // first at -1 means no row matched; last is always set together with first, so empty() checks
    // first alone.
    int first = -1;
    int last = -1;
    bool empty() const { return first < 0; }
};

// Scans each row of the area from left to right and stops that row at its first match, keeping the
// topmost and bottommost matching rows.
RowRange rowsWhere(const QImage& frame, const std::function<bool(QRgb)>& match,
                   QRect area = QRect())
{
    // A default QRect is null, which this helper takes to mean the whole frame.
    if (area.isNull())
        area = frame.rect();
    RowRange rows;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(frame.pixel(x, y))) {
                if (rows.first < 0)
                    rows.first = y;
                rows.last = y;
                break;
            }
    return rows;
}

// Exact match on red, green and blue; alpha is ignored.
std::function<bool(QRgb)> is(int r, int g, int b)
{
    return [=](QRgb p) { return qRed(p) == r && qGreen(p) == g && qBlue(p) == b; };
}

// Plain text is antialiased: over black its pixels are the colour at any strength. Small text
// may have no pixel at full strength.
std::function<bool(QRgb)> tintOf(int r, int g, int b)
{
    // A pixel matches when its channels are the target's scaled to the pixel's brightest channel,
    // within 2 units each. For tintOf(0, 255, 0), pixel (0, 128, 0) gives k = 255, max = 128 and a
    // green difference of 128 * 255 - 255 * 128 = 0, so it matches; (10, 128, 0) gives a red
    // difference of 2550, over 510, so it does not.
    return [=](QRgb p) {
        // With every channel at or near 0 the products are all near 0 and any colour would pass,
        // so black and pixels whose grey rounds to 0 are left out.
        if (qGray(p) == 0)
            return false;
        const int k = std::max({r, g, b});
        return std::abs(qRed(p) * k - r * std::max({qRed(p), qGreen(p), qBlue(p)})) <= 2 * k &&
               std::abs(qGreen(p) * k - g * std::max({qRed(p), qGreen(p), qBlue(p)})) <= 2 * k &&
               std::abs(qBlue(p) * k - b * std::max({qRed(p), qGreen(p), qBlue(p)})) <= 2 * k;
    };
}

int countPixels(const QImage& frame, const std::function<bool(QRgb)>& match)
{
    int n = 0;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            n += match(frame.pixel(x, y));
    return n;
}

// Runs of rows with no row left out between them.
std::vector<RowRange> bandsOf(const std::vector<int>& rows)
{
    // Expects ascending rows without repeats; a row that is not the previous one plus 1 starts a
    // new band, so rows {3, 4, 5, 9} give [3, 5] and [9, 9].
    std::vector<RowRange> bands;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows[i] != rows[i - 1] + 1)
            bands.push_back({rows[i], rows[i]});
        // back() always exists here because the first row always pushes a band.
        bands.back().last = rows[i];
    }
    return bands;
}

// The height of "|" in the font serves as the line height L in the layout checks; a pointSize of 0
// or below keeps the font's own size.
int textHeightOf(const TextFont& font, int pointSize = 0)
{
    QFont f = font.font;
    if (pointSize > 0)
        f.setPointSize(pointSize);
    return textExtent(f, "|").height();
}

} // namespace

class TPaintMachineTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        // A quiet, fully known starting point: black background, no clock or author line.
        settings.Wall = 0;
        settings.ShowTime = false;
        settings.ShowAuthorName = false;
        // addWords writes this same words.db, so words added before engine() is called are the
        // ones the engine reads.
        settings.DataFile = path("words.db");
    }

    void addWords(const std::vector<FixtureRow>& rows)
    {
        DictionaryFile dictionary(path("words.db"));
        dictionary.insert(rows);
    }

    // Saves the settings first so the new engine starts from what the test set. The environment's
    // screen stays 1024 x 768 whatever the frame size, so a small frame with fullScreen false is a
    // preview of a full screen; colorDepth is lowered only by the 8-bit test.
    std::unique_ptr<TPaintMachine> engine(QSize size = {1024, 768}, bool fullScreen = true,
                                          ProgramVariant variant = ProgramVariant::Saver,
                                          int colorDepth = 24)
    {
        settings.Save();
        environment =
            PaintEnvironment{variant, fullScreen, QSize(1024, 768), colorDepth, &clock, 0};
        auto machine =
            std::make_unique<TPaintMachine>(size.width(), size.height(), store, environment);
        return machine;
    }

    // A 64 x 64 mid-grey BMP; tests that use it as background expect (128, 128, 128) wherever no
    // text is drawn.
    void writeGreyBitmap(const QString& file)
    {
        QImage grey(64, 64, QImage::Format_RGB32);
        grey.fill(qRgb(128, 128, 128));
        ASSERT_TRUE(grey.save(file, "BMP"));
    }

    TRegInfo settings{ProgramVariant::Saver};
    // The manual clock starts at 1000, the WordTick the editor test expects a new engine to take.
    ManualTickClock clock{1000};
    PaintEnvironment environment;
    // One data module serves every engine a test builds, which is why loops close the database
    // before their next case.
    TScreenSaverDataModule store{ProgramVariant::Saver};
};

TEST_F(TPaintMachineTest, TwoMessagesStandOnRowsAtAThirdAndTwoThirds)
{
    // Wall 2 takes the background from BackgroundFile, as the grey bitmap tests show; an
    // unreadable picture and a missing dictionary give one message each.
    settings.Wall = 2;
    settings.BackgroundFile = path("broken.jpg");
    QFile broken(settings.BackgroundFile);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\xff\xd8\xff\xe0 not really a picture");
    broken.close();
    settings.DataFile = path("missing.db");
    auto machine = engine();
    machine->ConnectDatabase();
    ASSERT_EQ(machine->Messages.size(), 2) << machine->Messages.join('\n').toStdString();
    machine->ComposeFrame();

    // Alpha-drawn red over black: (0 + 2 * 255) div 3 in the red channel.
    const auto red = is(170, 0, 0);
    const QImage& frame = machine->GetFrame();
    const int height = textHeightOf(machine->EnglishFont);
    // 256 is a third of 768, so the bands are split at the two message rows, 256 and 512.
    EXPECT_TRUE(rowsWhere(frame, red, QRect(0, 0, 1024, 256)).empty());
    const RowRange first = rowsWhere(frame, red, QRect(0, 256, 1024, 256));
    const RowRange second = rowsWhere(frame, red, QRect(0, 512, 1024, 256));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // Each message begins on its row; one too wide for a line goes on below it, short of the next
    // message's row.
    EXPECT_LT(first.first, 256 + height);
    EXPECT_LT(second.first, 512 + height);
    EXPECT_LT(first.last, 512);
    // Any red channel other than 170 would mean a message in another red, or red drawn elsewhere.
    EXPECT_EQ(countPixels(frame, [](QRgb p) { return qRed(p) && qRed(p) != 170; }), 0)
        << "messages are drawn only in the alpha red";
}

// A bare file name is looked up under dataHome()/lumo-vocabulary, and Settings keeps the bare name
// rather than the resolved path; the Cyrillic name also covers a non-ASCII path.
TEST_F(TPaintMachineTest, DictionaryNamedWithoutFolderIsTheOneInTheDataFolder)
{
    ASSERT_TRUE(QDir().mkpath(dataHome() + QStringLiteral("/lumo-vocabulary")));
    DictionaryFile(dataHome() + QStringLiteral("/lumo-vocabulary/слова.db"))
        .insert({{1, "owl", "сова", "aʊl", 1}});
    settings.DataFile = QStringLiteral("слова.db");
    auto machine = engine();
    machine->ConnectDatabase();
    EXPECT_TRUE(machine->Messages.isEmpty()) << machine->Messages.join('\n').toStdString();
    EXPECT_TRUE(store.Connected());
    EXPECT_EQ(store.GetRecordCount(), 1);
    EXPECT_EQ(machine->Settings.DataFile, QStringLiteral("слова.db"));
}

TEST_F(TPaintMachineTest, WordTranscriptionAndTranslationLinesStandWhereTheyBelong)
{
    addWords({{1, "cat", "котка\n\nмачка", "kæt", 1}});
    // These colour values hold red in the low byte: 0xFF0000 is drawn as (0, 0, 255).
    settings.EnglishColor = 0xFF0000;       // blue
    settings.TranscriptionColor = 0x00FF00; // green
    settings.BulgarianColor = 0x0000FF;     // red
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    const QImage& frame = machine->GetFrame();

    // The English word begins at row 10 and the transcription right below it at yT; the
    // translation is laid out in lines of height L counted from yT.
    const int yT = 10 + textHeightOf(machine->EnglishFont);
    const int L = textHeightOf(machine->BulgarianFont);
    const RowRange english = rowsWhere(frame, is(0, 0, 255));
    const RowRange transcription = rowsWhere(frame, is(0, 255, 0));
    ASSERT_FALSE(english.empty());
    ASSERT_FALSE(transcription.empty());
    EXPECT_GE(english.first, 10);
    EXPECT_LT(english.last, yT);
    EXPECT_GE(transcription.first, yT);
    EXPECT_LT(transcription.last, yT + textHeightOf(machine->TranscriptionFont));

    // The first line two line heights below the transcription's top, the blank entry's row free,
    // the second line at four.
    const auto red = is(255, 0, 0);
    // The translation "котка\n\nмачка" has an empty middle entry, so its lines fall at yT + 2L and
    // yT + 4L and the row at yT + 3L stays free.
    const RowRange first = rowsWhere(frame, red, QRect(0, yT + 2 * L, 1024, L));
    const RowRange gap = rowsWhere(frame, red, QRect(0, yT + 3 * L, 1024, L));
    const RowRange second = rowsWhere(frame, red, QRect(0, yT + 4 * L, 1024, L));
    EXPECT_FALSE(first.empty());
    EXPECT_TRUE(gap.empty());
    EXPECT_FALSE(second.empty());
    EXPECT_TRUE(rowsWhere(frame, red, QRect(0, 0, 1024, yT + 2 * L)).empty());
    EXPECT_EQ(machine->FadeStep, 0);
    EXPECT_EQ(machine->Current.English, "cat");
}

TEST_F(TPaintMachineTest, BlackShadowIsTheTextDisplacedByFivePixels)
{
    // Shadow 1 is a black copy of the text, moved by five pixels on the full screen; the preview
    // uses 1, as the preview test checks.
    addWords({{1, "shadow", "", "", 0}});
    settings.Wall = 2;
    settings.BackgroundFile = path("grey.bmp");
    writeGreyBitmap(settings.BackgroundFile);
    settings.Shadow = 1;
    settings.EnglishColor = 0xFFFFFF;
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    const QImage& frame = machine->GetFrame();
    // Every fully black pixel is the shadow of a fully covered text pixel five pixels up-left.
    int checked = 0;
    // Starting at 5 keeps x - 5 and y - 5 inside the frame; only the top 200 rows are searched,
    // where the one word stands.
    for (int y = 5; y < 200; ++y)
        for (int x = 5; x < 1024; ++x)
            if (frame.pixel(x, y) == qRgb(0, 0, 0)) {
                EXPECT_EQ(frame.pixel(x - 5, y - 5), qRgb(255, 255, 255)) << x << "," << y;
                ++checked;
            }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(frame.pixel(2, 2), qRgb(128, 128, 128)) << "the picture is the background";
}

TEST_F(TPaintMachineTest, AWordTooWideIsShrunkAndTheTranscriptionMovesUp)
{
    // Thirty W at 168 points would run past 1024 pixels; the blue must stay strictly inside, and
    // the transcription must end above where a 168-point word's line would end.
    addWords({{1, QString(30, 'W'), "", "wide", 0}});
    settings.EnglishSize = 168;
    settings.EnglishColor = 0xFF0000;
    settings.TranscriptionColor = 0x00FF00;
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    const QImage& frame = machine->GetFrame();
    int left = 1024, right = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 1024; ++x)
            if (frame.pixel(x, y) == qRgb(0, 0, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    EXPECT_GT(left, 0);
    EXPECT_LT(right, 1023);
    const RowRange transcription = rowsWhere(frame, is(0, 255, 0));
    ASSERT_FALSE(transcription.empty());
    EXPECT_LT(transcription.last, 10 + textHeightOf(machine->EnglishFont, 168))
        << "the transcription follows the shrunk word up";
}

TEST_F(TPaintMachineTest, TranslationFadesInOverTheWeightedSteps)
{
    addWords({{1, "fade", "избледняване", "feɪd", 0}});
    settings.AlphaColors = true;
    settings.Speed = 10;
    settings.BGDelay = 3;
    settings.Shadow = 0;
    settings.BulgarianColor = 0x0000FF;
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    // Red text over black: (bw * 0 + tw * 255) div (bw + tw) at each step.
    const struct {
        int step;
        int red;
    } steps[] = {{0, 255 / 22}, {7, 255 / 14}, {13, 255 / 2}, {14, 510 / 3}};
    const int yT = 10 + textHeightOf(machine->EnglishFont);
    const int L = textHeightOf(machine->BulgarianFont);
    // The band is the first translation line, yT + 2L down, one line height tall.
    const QRect band(0, yT + 2 * L, 1024, L);
    auto glyphs = [&](int red) {
        std::vector<QPoint> points;
        const QImage& frame = machine->GetFrame();
        for (int y = band.top(); y <= band.bottom(); ++y)
            for (int x = 0; x < 1024; ++x)
                if (frame.pixel(x, y) == qRgb(red, 0, 0))
                    points.emplace_back(x, y);
        return points;
    };
    const std::vector<QPoint> atStepZero = glyphs(steps[0].red);
    ASSERT_FALSE(atStepZero.empty());
    for (const auto& s : steps) {
        if (s.step > 0) {
            // The returned rectangle must reach the middle column of the band at its top row,
            // where the translation line is drawn.
            const QRect drawn = machine->DrawTranslationStep(s.step);
            EXPECT_TRUE(drawn.contains(band.left() + 512, band.top())) << s.step;
        }
        // Each step replaces the one before, glyph for glyph, at the same place.
        EXPECT_EQ(glyphs(s.red), atStepZero) << "step " << s.step;
    }
}

// Without AlphaColors nothing of the translation is drawn before step 14: step 5 returns an empty
// rectangle and leaves no red, step 14 draws it in full red.
TEST_F(TPaintMachineTest, WithoutAlphaTheTranslationWaitsForTheLastStep)
{
    addWords({{1, "wait", "чакам", "weɪt", 0}});
    settings.Speed = 10;
    settings.BGDelay = 3;
    settings.BulgarianColor = 0x0000FF;
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    const auto red = is(255, 0, 0);
    EXPECT_TRUE(rowsWhere(machine->GetFrame(), red).empty());
    EXPECT_EQ(machine->FadeStep, 0);
    EXPECT_TRUE(machine->DrawTranslationStep(5).isEmpty());
    EXPECT_TRUE(rowsWhere(machine->GetFrame(), red).empty());
    EXPECT_FALSE(machine->DrawTranslationStep(14).isEmpty());
    EXPECT_FALSE(rowsWhere(machine->GetFrame(), red).empty());
}

TEST_F(TPaintMachineTest, BelowSixteenBitsTheFadeShowsFullStrengthAtOnce)
{
    addWords({{1, "plain", "обикновен", "pleɪn", 0}});
    settings.AlphaColors = true;
    settings.Speed = 10;
    settings.BGDelay = 3;
    settings.BulgarianColor = 0x0000FF;
    // Depth 8 with AlphaColors on: full red (255, 0, 0) is already present right after
    // ComposeFrame.
    auto machine = engine({1024, 768}, true, ProgramVariant::Saver, 8);
    machine->ConnectDatabase();
    machine->ComposeFrame();
    EXPECT_FALSE(rowsWhere(machine->GetFrame(), is(255, 0, 0)).empty());
}

TEST_F(TPaintMachineTest, NoticeScreens)
{
    struct Case {
        const char* name;
        bool connect;
        bool rows;
        int fullScreenSize;
    };
    // "not connected" has a dictionary with rows but never calls ConnectDatabase; "empty" connects
    // to one without rows. Their full-screen bold sizes are 24 and 72.
    for (const Case& c : {Case{"not connected", false, true, 24}, Case{"empty", true, false, 72}}) {
        SCOPED_TRACE(c.name);
        {
            // The inner block closes the dictionary file before the engine opens it.
            DictionaryFile dictionary(path(QString(c.name) + ".db"));
            if (c.rows)
                dictionary.insertNumbered(3);
        }
        settings.DataFile = path(QString(c.name) + ".db");
        auto machine = engine();
        if (c.connect)
            machine->ConnectDatabase();
        machine->ComposeFrame();
        // The notice screen is drawn without putting anything into Messages.
        EXPECT_TRUE(machine->Messages.isEmpty());
        QFont bold = machine->EnglishFont.font;
        bold.setBold(true);
        bold.setPointSize(c.fullScreenSize);
        const int h = textExtent(bold, "Have").height();
        // The first line starts at (height - 2 h) div 2, in plain red.
        const RowRange red = rowsWhere(machine->GetFrame(), is(255, 0, 0));
        ASSERT_FALSE(red.empty());
        EXPECT_GE(red.first, (768 - 2 * h) / 2);
        EXPECT_LT(red.first, (768 - 2 * h) / 2 + h);
        // Closing the shared data module lets the next case start unconnected.
        store.CloseDatabase();
    }
}

// The clock's text is made once a second, and made again in the next one.
TEST_F(TPaintMachineTest, ClockTextFollowsTheSeconds)
{
    // GetClockText follows wall-clock seconds, not the manual clock, so the test waits up to a
    // second for the real second to change.
    auto machine = engine();
    const QString first = machine->GetClockText();
    const qint64 second = QDateTime::currentSecsSinceEpoch();
    while (QDateTime::currentSecsSinceEpoch() == second)
        QThread::msleep(10);
    EXPECT_NE(machine->GetClockText(), first);
}

TEST_F(TPaintMachineTest, ClockAndAuthorLineSitInTheBottomCorners)
{
    settings.ShowTime = true;
    settings.ShowAuthorName = true;
    auto machine = engine();
    // The clock sits 10 pixels from the left and bottom edges; its text ends in a space, and the
    // author font is held to 20 points or less.
    const QRect clock = machine->DrawClock();
    EXPECT_EQ(clock.left(), 10);
    EXPECT_EQ(clock.bottom() + 1, 768 - 10);
    EXPECT_EQ(machine->ClockText, machine->GetClockText());
    EXPECT_TRUE(machine->ClockText.endsWith(' '));
    EXPECT_LE(machine->AuthorFontSize, 20);

    // The author line: lime alpha-drawn over black, right of the clock, inside the margins.
    const QImage& frame = machine->GetFrame();
    int left = 1024, right = -1, bottom = -1;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            if (frame.pixel(x, y) == qRgb(0, 170, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    ASSERT_GE(right, 0);
    EXPECT_GE(left, clock.right());
    EXPECT_LE(right, 1024 - 10);
    EXPECT_GT(right, 1024 - 30);
    EXPECT_LE(bottom, 768 - 10);
    // The yellow clock: not alpha-drawn, so pure yellow.
    EXPECT_FALSE(rowsWhere(frame, is(255, 255, 0), clock).empty());
}

TEST_F(TPaintMachineTest, PreviewLayoutUsesSmallFontsAndFixedTranscriptionTop)
{
    addWords({{1, "preview", "преглед", "ˈpriːvjuː", 0}});
    settings.EnglishSize = 168;
    settings.TranscriptionColor = 0x00FF00;
    // A 168 x 132 frame that is not full screen takes the preview layout: 12- and 8-point fonts, a
    // shadow offset of 1 and a background scaled to the frame.
    auto machine = engine({168, 132}, false);
    EXPECT_EQ(machine->EnglishFont.font.pointSize(), 12);
    EXPECT_EQ(machine->BulgarianFont.font.pointSize(), 8);
    EXPECT_EQ(machine->TranscriptionFont.font.pointSize(), 8);
    EXPECT_EQ(machine->ShadowOffset, 1);
    EXPECT_EQ(machine->background().size(), QSize(168, 132));
    machine->ConnectDatabase();
    machine->ComposeFrame();
    // Small text may have no pixel at full strength, so any tint of green counts.
    const RowRange transcription = rowsWhere(machine->GetFrame(), tintOf(0, 255, 0));
    ASSERT_FALSE(transcription.empty());
    EXPECT_GE(transcription.first, 20);
    EXPECT_LT(transcription.first, 20 + textHeightOf(machine->TranscriptionFont));
}

TEST_F(TPaintMachineTest, BrokenAndHostilePicturesGiveAMessageFrame)
{
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
        bool message;
    };
    const std::vector<Case> cases{
        {"truncated.jpg",
         [](const QString& f) {
             QImage image(200, 200, QImage::Format_RGB32);
             image.fill(Qt::darkCyan);
             image.save(f, "JPG");
             // Cutting the saved JPEG to half its size leaves a file that starts right but ends
             // early.
             QFile::resize(f, QFileInfo(f).size() / 2);
         },
         true},
        {"empty.bmp", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }, true},
        {"folder.jpg", [](const QString& f) { QDir().mkpath(f); }, true},
        {"missing.bmp", [](const QString&) {}, true},
        {"notes.txt", [](const QString& f) { QFile(f).open(QIODevice::WriteOnly); }, false},
    };
    addWords({{1, "word", "дума", "wɜːd", 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Wall = 2;
        settings.BackgroundFile = path(c.name);
        c.make(settings.BackgroundFile);
        auto machine = engine();
        ASSERT_EQ(machine->Messages.size(), c.message ? 1 : 0);
        if (c.message) {
            EXPECT_TRUE(machine->Messages[0].contains(c.name))
                << machine->Messages[0].toStdString();
        }
        // Every case, the .txt one too, leaves a black background.
        EXPECT_EQ(machine->background().pixel(500, 500), qRgb(0, 0, 0));
        machine->ConnectDatabase();
        machine->ComposeFrame();
        // A message frame shows no word: the English word's blue stays away.
        const bool word = !rowsWhere(machine->GetFrame(), is(0, 0, 255)).empty();
        EXPECT_EQ(word, !c.message);
        store.CloseDatabase();
    }
}

TEST_F(TPaintMachineTest, TheEditorsEngineLeavesTheFirstFrameToItsOwner)
{
    settings.Wall = 2;
    settings.BackgroundFile = path("grey.bmp");
    writeGreyBitmap(settings.BackgroundFile);
    const auto saver = engine({168, 132}, false, ProgramVariant::Saver);
    EXPECT_EQ(saver->GetFrame().pixel(84, 66), qRgb(128, 128, 128)) << "background drawn";
    const auto editor = engine({168, 132}, false, ProgramVariant::Editor);
    EXPECT_EQ(editor->GetFrame().pixel(84, 66), qRgb(0, 0, 0));
    EXPECT_EQ(editor->background().pixel(84, 66), qRgb(128, 128, 128));
    // The editor's engine keeps the background apart from the frame, leaves the frame black, takes
    // the clock's 1000 as WordTick and has drawn no fade step yet.
    EXPECT_EQ(editor->BulgarianFont.font.family(), "Arial");
    EXPECT_EQ(editor->WordTick, 1000u);
    EXPECT_EQ(editor->FadeStep, -1);
}

TEST_F(TPaintMachineTest, AnEngineMadeAgainAtAnotherSizeGoesOnWithTheWordAndItsFadeStep)
{
    addWords({{1, "fade", "избледняване", "feɪd", 0}, {2, "glow", "светя", "ɡləʊ", 0}});
    settings.AlphaColors = true;
    settings.Speed = 10;
    settings.BGDelay = 3;
    settings.Shadow = 0;
    settings.EnglishColor = 0x00FF00;
    settings.BulgarianColor = 0x0000FF;
    auto first = engine();
    first->ConnectDatabase();
    first->ComposeFrame();
    // These values are set by hand after composing, so the second engine can only have them from
    // progress().
    first->FadeStep = 7;
    first->DrawTranslationStep(7);
    first->WordTick = 4321;
    first->ClockTick = 4567;

    auto second = engine({600, 800});
    second->ContinueFrom(first->progress());
    EXPECT_EQ(second->Current.English, first->Current.English);
    EXPECT_EQ(second->Current.Bulgarian, first->Current.Bulgarian);
    EXPECT_EQ(second->FadeStep, 7);
    EXPECT_EQ(second->WordTick, 4321u);
    EXPECT_EQ(second->ClockTick, 4567u);
    const QImage& frame = second->GetFrame();
    ASSERT_EQ(frame.size(), QSize(600, 800));
    // The translation stands at step 7, not at step 0 as a newly composed word would.
    EXPECT_GT(countPixels(frame, is(255 / 14, 0, 0)), 0);
    EXPECT_EQ(countPixels(frame, is(255 / 22, 0, 0)), 0);
    // The word is centred in the new width.
    int left = frame.width();
    int right = -1;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (tintOf(0, 255, 0)(frame.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, 0);
    // The word's centre must be within 6 pixels of 300, half the new width.
    EXPECT_NEAR((left + right) / 2, 300, 6);
}

// No line of a word is drawn over another or into the clock's row, and none is left out: a
// translation that does not fit shrinks.
TEST_F(TPaintMachineTest, EveryLineOfAWordShowsApartFromTheOthersAndAboveTheClock)
{
    struct Case {
        const char* name;
        QSize frame;
        int transcriptionSize;
        int bulgarianSize;
        int lines;
    };
    // Each part gets a colour with its own set of lit channels, and rowsOfHue is asked for that
    // set, so word, transcription, translation and clock rows are told apart.
    const std::vector<Case> cases{
        {"a transcription far taller than the translation", {1024, 768}, 168, 24, 2},
        {"twelve lines", {1024, 768}, 48, 48, 12},
        {"nine lines at 1920 x 1080", {1920, 1080}, 48, 48, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList lines;
        for (int k = 0; k < c.lines; ++k)
            lines << QStringLiteral("сом");
        // Each case has its own file, named by its line count.
        settings.DataFile = path(QStringLiteral("%1.db").arg(c.lines));
        {
            DictionaryFile dictionary(settings.DataFile);
            dictionary.insert({{1, "glow", lines.join('\n'), "ɡləʊ", 1}});
        }
        settings.EnglishColor = 0xFFFFFF;       // white
        settings.TranscriptionColor = 0xFFFF00; // cyan
        settings.BulgarianColor = 0xFF00FF;     // magenta
        settings.TranscriptionSize = c.transcriptionSize;
        settings.BulgarianSize = c.bulgarianSize;
        settings.ShowTime = true; // yellow
        settings.Save();
        // Here the environment's screen is the frame's own size, unlike in engine().
        environment = PaintEnvironment{ProgramVariant::Saver, true, c.frame, 24, &clock, 0};
        TPaintMachine machine(c.frame.width(), c.frame.height(), store, environment);
        machine.ConnectDatabase();
        machine.ComposeFrame();
        const QImage& frame = machine.GetFrame();
        const auto word = rowsOfHue(frame, true, true, true);
        const auto transcription = rowsOfHue(frame, false, true, true);
        const auto translation = rowsOfHue(frame, true, false, true);
        const auto clockRows = rowsOfHue(frame, true, true, false);
        ASSERT_FALSE(word.empty());
        ASSERT_FALSE(transcription.empty());
        ASSERT_FALSE(translation.empty());
        ASSERT_FALSE(clockRows.empty());
        // Each translation line must form its own band of rows, and the four parts must stand in
        // order from top to bottom.
        EXPECT_EQ(bandsOf(translation).size(), size_t(c.lines)) << "every line";
        EXPECT_LT(word.back(), transcription.front());
        EXPECT_LT(transcription.back(), translation.front());
        EXPECT_LT(translation.back(), clockRows.front());
        store.CloseDatabase();
    }
}

// A message too long for one line goes on over several at a size that can be read, instead of
// shrinking to one tiny line.
TEST_F(TPaintMachineTest, ALongMessageWrapsOntoSeveralLines)
{
    // The long folder name makes the missing-dictionary message long.
    settings.DataFile = path("a/rather/long/folder/name/that/goes/on/and/on/words.db");
    auto machine = engine();
    machine->ConnectDatabase();
    ASSERT_EQ(machine->Messages.size(), 1);
    machine->ComposeFrame();
    // Alpha-drawn red over black.
    const auto bands = bandsOf(rowsOfHue(machine->GetFrame(), true, false, false));
    ASSERT_FALSE(bands.empty());
    EXPECT_GE(bands.front().first, 768 / 2) << "starting on the message's row";
    // An underscore stands apart below its line: only lines of text count.
    const auto lines = std::count_if(bands.begin(), bands.end(), [](const RowRange& band) {
        // Bands 30 rows or taller count as lines of text; an underscore's short band is left out.
        return band.last - band.first >= 30;
    });
    EXPECT_GE(lines, 2) << "several lines of a size that can be read";
}

// However long, a message ends above the clock and the author line, in the preview a screen
// saver daemon gives as on the full screen.
TEST_F(TPaintMachineTest, ALongMessageEndsAboveTheClock)
{
    const struct {
        QSize frame;
        bool fullScreen;
    } cases[] = {{{565, 317}, false}, {{565, 317}, true}, {{1024, 768}, true}};
    settings.DataFile =
        path(QStringLiteral("a/rather/long/folder/name/that/goes/on/and/on/").repeated(8) +
             QStringLiteral("words.db"));
    settings.ShowTime = true; // yellow
    for (const auto& c : cases) {
        // The trace shows width times 10 plus the flag, so 5651 is the 565-wide frame in full
        // screen.
        SCOPED_TRACE(c.frame.width() * 10 + int(c.fullScreen));
        auto machine = engine(c.frame, c.fullScreen);
        machine->ConnectDatabase();
        ASSERT_EQ(machine->Messages.size(), 1);
        machine->ComposeFrame();
        const auto message = rowsOfHue(machine->GetFrame(), true, false, false);
        const auto clockRows = rowsOfHue(machine->GetFrame(), true, true, false);
        ASSERT_FALSE(message.empty());
        ASSERT_FALSE(clockRows.empty());
        EXPECT_LT(message.back(), clockRows.front());
    }
}

// The dictionary was held locked when the window changed size: the new engine tries it again at
// the next word, as the old one would have.
TEST_F(TPaintMachineTest, AnEngineMadeAgainTriesALockedDictionaryAgainAtTheNextWord)
{
    addWords({{1, "cat", "котка", "kæt", 1}});
    // The lock is held through the sqlite3 shell; without it the test stops here.
    DictionaryLock holder(settings.DataFile);
    ASSERT_TRUE(holder.hold()) << "the sqlite3 shell is needed";
    auto first = engine();
    first->ConnectDatabase();
    first->ComposeFrame();
    ASSERT_EQ(first->Messages, QStringList{"database is locked"});

    auto second = engine({640, 480});
    // The locked state carries over: the second engine shows the same message and retries at its
    // next ComposeFrame.
    second->ContinueFrom(first->progress());
    EXPECT_EQ(second->Messages, QStringList{"database is locked"});
    ASSERT_TRUE(holder.release());
    second->ComposeFrame();
    EXPECT_TRUE(second->Messages.isEmpty()) << second->Messages.join('\n').toStdString();
    EXPECT_FALSE(second->Current.English.isEmpty());
}

TEST_F(TPaintMachineTest, AnEngineMadeAgainBeforeTheFirstWordKeepsOnlyMessagesAndTicks)
{
    settings.DataFile = path("missing/words.db");
    auto first = engine();
    first->ConnectDatabase();
    ASSERT_FALSE(first->Messages.isEmpty());
    auto second = engine({320, 240});
    second->ContinueFrom(first->progress());
    EXPECT_EQ(second->Messages, first->Messages);
    // No word was composed before the copy, so Composed stays false and FadeStep stays -1.
    EXPECT_FALSE(second->progress().Composed);
    EXPECT_EQ(second->FadeStep, -1);
}

// The owner copies only the changed area to the screen, so nothing may change outside it.
TEST_F(TPaintMachineTest, EverythingANewWordOrAFadeStepChangesLiesInTheAreaItReports)
{
    // Four words of very different shapes, some with empty translation entries, and twelve frames
    // per case vary the layout between one word and the next.
    addWords({{1, "fade", "избледняване\nизбледнявам", "feɪd", 0},
              {2, "Jiffy", "миг", "ˈdʒɪfi", 0},
              {3, "a", "", "", 0},
              {4, "extraordinarily", "необикновено\n\nизвънредно\nкрайно", "ɪkˈstrɔːdnrəli", 0}});
    struct Case {
        const char* name;
        qint32 shadow;
        bool alpha;
        qint32 bgDelay;
        bool fullScreen;
    };
    const std::vector<Case> cases{
        {"black shadow", 1, false, 0, true},
        {"real shadow, alpha, fading", 2, true, 3, true},
        {"no shadow, waiting for the last step", 0, false, 3, true},
        {"preview", 1, true, 3, false},
    };
    // Counts pixels that changed outside the given region.
    const auto outside = [](const QImage& before, const QImage& after, const QRegion& area) {
        int count = 0;
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x)
                count += !area.contains(QPoint(x, y)) && before.pixel(x, y) != after.pixel(x, y);
        return count;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.Wall = 2;
        settings.BackgroundFile = path("grey.bmp");
        writeGreyBitmap(path("grey.bmp"));
        settings.ShowTime = true;
        settings.Shadow = c.shadow;
        settings.AlphaColors = c.alpha;
        settings.Speed = 10;
        settings.BGDelay = c.bgDelay;
        auto machine = engine(c.fullScreen ? QSize(1024, 768) : QSize(168, 132), c.fullScreen);
        machine->ConnectDatabase();
        for (int word = 0; word < 12; ++word) {
            const QImage before = machine->GetFrame().copy();
            machine->ComposeFrame();
            EXPECT_EQ(outside(before, machine->GetFrame(), machine->changedArea()), 0)
                << "word " << word << " " << machine->Current.English.toStdString();
            // Nothing of an earlier word is left: outside the new word and clock the frame is
            // the background.
            EXPECT_EQ(outside(machine->background(), machine->GetFrame(), machine->changedArea()),
                      0)
                << "word " << word;
            for (int step : {5, 14}) {
                const QImage unfaded = machine->GetFrame().copy();
                machine->DrawTranslationStep(step);
                // A fade step may change pixels only inside wordArea.
                EXPECT_EQ(outside(unfaded, machine->GetFrame(), machine->wordArea()), 0)
                    << "step " << step;
            }
        }
    }
}

// Another program, here the sqlite3 shell, holds the dictionary locked when the saver starts:
// the saver shows the engine's message until the next word, then tries again and shows a word.
TEST_F(TPaintMachineTest, LockedDictionaryIsTriedAgainAtTheNextWord)
{
    addWords({{1, "cat", "котка", "kæt", 1}});
    DictionaryLock holder(settings.DataFile);
    ASSERT_TRUE(holder.hold()) << "the sqlite3 shell is needed";

    auto machine = engine();
    machine->ConnectDatabase();
    ASSERT_EQ(machine->Messages, QStringList{"database is locked"});
    machine->ComposeFrame();
    EXPECT_EQ(machine->Messages, QStringList{"database is locked"}) << "still held: one message";

    ASSERT_TRUE(holder.release());
    machine->ComposeFrame();
    EXPECT_TRUE(machine->Messages.isEmpty()) << machine->Messages.join('\n').toStdString();
    EXPECT_TRUE(machine->Current.English == "cat" || machine->Current.English == "dog")
        << machine->Current.English.toStdString();
}

// A lock taken while the saver runs: the next word cannot be read, and the word shown stays,
// with no message, until a later try reads one.
TEST_F(TPaintMachineTest, ALockWhileRunningLeavesTheWordShownUntilTheNextTry)
{
    addWords({{1, "cat", "котка", "kæt", 1}});
    // In a rollback journal, as the starter dictionary is; a log beside the file would let the
    // saver read while the other program writes.
    ASSERT_EQ(QProcess::execute(QStringLiteral("sqlite3"),
                                {settings.DataFile, QStringLiteral("PRAGMA journal_mode=DELETE;")}),
              0);
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    ASSERT_EQ(machine->Current.English, "cat");
    // The frame is copied because GetFrame's picture changes with the next ComposeFrame.
    const QImage shown = machine->GetFrame().copy();

    DictionaryLock holder(settings.DataFile);
    ASSERT_TRUE(holder.hold()) << "the sqlite3 shell is needed";
    machine->ComposeFrame();
    EXPECT_TRUE(machine->Messages.isEmpty()) << machine->Messages.join('\n').toStdString();
    EXPECT_EQ(machine->GetFrame(), shown) << "the word stays as it was";
    // A failed read while running keeps the frame as it was and reports no changed area.
    EXPECT_TRUE(machine->changedArea().isEmpty());

    ASSERT_TRUE(holder.release());
    machine->ComposeFrame();
    EXPECT_TRUE(machine->Messages.isEmpty());
    EXPECT_FALSE(machine->changedArea().isEmpty()) << "a word is composed again";
    EXPECT_EQ(machine->Current.English, "cat");
}

// A dictionary on a server that goes away: the saver shows its message screen, tries again at each
// next word while the server is away, and shows words again once it is back.
TEST_F(TPaintMachineTest, AServerThatGoesAwayIsTriedAgainAtTheNextWord)
{
    PostgresServer* server = nullptr;
    LUMO_REQUIRE_POSTGRES(server);
    settings.DataFile = server->newDatabase();
    {
        DictionaryFile dictionary(settings.DataFile);
        dictionary.insert({{1, "cat", "котка", "kæt", 1}});
    }
    auto machine = engine();
    machine->ConnectDatabase();
    machine->ComposeFrame();
    ASSERT_TRUE(machine->Messages.isEmpty()) << machine->Messages.join('\n').toStdString();
    ASSERT_EQ(machine->Current.English, "cat");
    const QImage word = machine->GetFrame().copy();

    ASSERT_TRUE(server->stop());
    machine->ComposeFrame();
    EXPECT_EQ(machine->Messages.size(), 1);
    EXPECT_NE(machine->GetFrame(), word) << "the message screen in place of the word";
    machine->ComposeFrame();
    ASSERT_EQ(machine->Messages.size(), 1) << "tried again: one message, the new try's";
    EXPECT_TRUE(machine->Messages[0].contains(QLatin1String("cannot be reached")))
        << machine->Messages[0].toStdString();

    ASSERT_TRUE(server->start());
    // Clearing Current makes the last check depend on a word read after the server came back.
    machine->Current = {};
    machine->ComposeFrame();
    EXPECT_TRUE(machine->Messages.isEmpty()) << machine->Messages.join('\n').toStdString();
    EXPECT_EQ(machine->Current.English, "cat");
}
