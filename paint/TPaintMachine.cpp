#include "paint/TPaintMachine.h"

#include "maker/MakerInfo.h"
#include "paint/WordLayout.h"
#include "platform/DataFolder.h"
#include "platform/PrimaryScreen.h"
#include "store/Random.h"
#include "store/ScreenSaverDataModule.h"
#include "store/ServerAddress.h"
#include "store/StoreError.h"
#include "support/TLumoWideStrings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <utility>

namespace
{

constexpr quint32 Black = 0x000000;
constexpr quint32 Red = 0x0000FF;
constexpr quint32 Yellow = 0x00FFFF;
constexpr quint32 Lime = 0x00FF00;

enum ShadowKind { NoShadow = 0, BlackShadow = 1, RealShadow = 2 };
enum WallKind { BlackWall = 0, DesktopWall = 1, PictureWall = 2 };
enum PicturePlacement { Stretch = 0, Tile = 1, Center = 2, FitCenter = 3 };

TextFont makeFont(const QString& family, qint32 size, qint32 color)
{
    TextFont result{QFont(family), quint32(color) & 0xFFFFFF};
    // A stored size below one point would make a font Qt refuses; one point is the floor the
    // shrinking uses too.
    result.font.setPointSize(qMax(1, size));
    return result;
}

void copyRect(QImage& target, const QImage& source, const QRect& rect)
{
    QPainter painter(&target);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(rect.topLeft(), source, rect);
}

} // namespace

TPaintMachine::TPaintMachine(int width, int height, TScreenSaverDataModule& store,
                             const PaintEnvironment& environment)
    : AuthorLine(QCoreApplication::translate("Maker", Maker::AuthorLine)
                     .arg(QString::fromUtf8(Maker::Name))),
      Settings(environment.variant), m_store(store), m_environment(environment),
      m_clock(environment.clock ? *environment.clock : m_systemClock)
{
    const bool editor = m_environment.variant == ProgramVariant::Editor;
    if (editor)
        Random::reseedFromClock();
    if (m_environment.colorDepth == 0)
        m_environment.colorDepth = ScreenColorDepth();
    if (m_environment.screenSize.isEmpty())
        m_environment.screenSize = PrimaryScreen::size();
    if (m_environment.screenSize.isEmpty())
        m_environment.screenSize = QSize(width, height);

    // The short date and the long time of the user's locale, asked once: the clock is checked
    // five times a second. Qt's long time format also names the time zone, which a desk clock
    // does not show, so that part is left out.
    m_dateFormat = m_locale.dateFormat(QLocale::ShortFormat);
    m_timeFormat = m_locale.timeFormat(QLocale::LongFormat).remove(QLatin1Char('t')).trimmed();

    Settings.Load();
    CreateFonts();
    // The background first: taking the desktop needs room for a moment, and the frame is not
    // needed before.
    CreateBackground();
    Frame = createBitmap(QSize(width, height));
    if (m_environment.fullScreen) {
        ShadowOffset = 5;
    } else {
        Background =
            Background.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_BGR888);
        Background.setDotsPerMeterX(Frame.dotsPerMeterX());
        Background.setDotsPerMeterY(Frame.dotsPerMeterY());
        EnglishFont.font.setPointSize(12);
        BulgarianFont.font.setPointSize(8);
        TranscriptionFont.font.setPointSize(8);
        ShadowOffset = 1;
    }
    StampAuthorLine();
    // The editor's About box draws its first frame itself.
    if (!editor) {
        copyRect(Frame, Background, Frame.rect());
        if (Settings.ShowTime)
            DrawClock();
    }
    WordTick = ClockTick = m_clock.ticks();
    FadeStep = -1;
}

void TPaintMachine::CreateFonts()
{
    // Qt fonts are Unicode throughout: the translation's Cyrillic needs no character set of its
    // own, only a face that has the letters.
    EnglishFont = makeFont(QStringLiteral("Arial"), Settings.EnglishSize, Settings.EnglishColor);
    TranscriptionFont = makeFont(QStringLiteral("Lucida Sans Unicode"), Settings.TranscriptionSize,
                                 Settings.TranscriptionColor);
    BulgarianFont = makeFont(m_environment.variant == ProgramVariant::Editor
                                 ? QStringLiteral("Arial")
                                 : QStringLiteral("Lucida Sans Unicode"),
                             Settings.BulgarianSize, Settings.BulgarianColor);
}

void TPaintMachine::CreateBackground()
{
    const QSize screen = m_environment.screenSize;
    switch (Settings.Wall) {
    case DesktopWall:
        // Where the desktop cannot be captured (Wayland, no screen), black is the nearest.
        if (auto snapshot = TakeDesktopSnapshot(m_environment.daemonWindow);
            snapshot && !snapshot->isNull()) {
            // A window of another size than the screen (a daemon's preview) shows the whole
            // desktop, made smaller or larger.
            if (snapshot->size() != screen)
                snapshot = snapshot->scaled(screen, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_BGR888);
            // The snapshot is the background itself, not copied into one.
            Background = std::move(*snapshot);
        } else {
            Background = CreateBlackScreen(screen);
        }
        break;
    case PictureWall:
        LoadBackgroundPicture();
        break;
    default:
        Background = CreateBlackScreen(screen);
        break;
    }
}

void TPaintMachine::LoadBackgroundPicture()
{
    const QSize screen = m_environment.screenSize;
    const int placement = Settings.BitmapPosition;
    // Stretched and fitted pictures are shown at most at screen size, so a large photo may be
    // decoded smaller; centred and tiled ones are shown at their own size.
    const bool scaled = placement == Stretch || placement == FitCenter;
    std::optional<QImage> picture;
    try {
        picture = LoadPicture(Settings.BackgroundFile, scaled ? screen : QSize(),
                              m_environment.colorDepth);
    } catch (const std::exception& error) {
        Messages.append(QString::fromUtf8(error.what()));
        Background = CreateBlackScreen(screen);
        return;
    }
    if (!picture || picture->isNull()) {
        Background = CreateBlackScreen(screen);
        return;
    }
    switch (placement) {
    case Stretch:
        Background = StretchToScreen(*picture, screen);
        break;
    case Tile:
        Background = TileToScreen(*picture, screen);
        break;
    case FitCenter:
        Background = FitCenterOnScreen(*picture, screen);
        break;
    default:
        Background = CenterOnScreen(*picture, screen);
        break;
    }
}

void TPaintMachine::ConnectDatabase()
{
    m_store.OpenDatabase(DataFolder::resolve(Settings.DataFile, Messages), Messages);
    m_lockMessage = m_store.OpenFailedOnALock() ? Messages.last() : QString();
}

void TPaintMachine::DisconnectDatabase()
{
    m_store.CloseDatabase();
}

LumoCanvas TPaintMachine::frameCanvas(const TextFont& font)
{
    return LumoCanvas{&Frame, font.font, font.color};
}

int TPaintMachine::centerX(LumoCanvas& canvas, const QString& text) const
{
    return CenterTextXW(canvas, text, m_environment.variant);
}

const TextFont& TPaintMachine::clockFont() const
{
    return m_environment.variant == ProgramVariant::Editor ? BulgarianFont : EnglishFont;
}

bool TPaintMachine::hasRecords()
{
    return m_store.GetRecordCount() >= 1;
}

void TPaintMachine::ComposeFrame()
{
    if (!m_lockMessage.isEmpty()) {
        // Another program held the file locked, perhaps only for a moment: the lock's message
        // gives way to another try.
        Messages.removeOne(std::exchange(m_lockMessage, QString()));
        ConnectDatabase();
    }
    if (m_composed && Messages.isEmpty() && m_store.Connected()) {
        // The word is read before anything of the frame is touched: a dictionary that another
        // program holds locked just now leaves the word shown until the next try.
        try {
            if (hasRecords()) {
                TEnBgRecord record;
                m_store.ReadRandomRecord(record);
                Current = record;
                composeFrame(WordChoice::CurrentWord);
                return;
            }
        } catch (const StoreError& error) {
            if (error.onALock()) {
                m_changedArea =
                    Settings.ShowTime ? QRegion(DrawClock().adjusted(0, 0, 2, 2)) : QRegion();
                return;
            }
            Messages.append(error.message());
            // A server that went away is connected to again at the next word.
            if (error.serverAway())
                m_lockMessage = error.message();
        }
    }
    composeFrame(WordChoice::NewRandomWord);
}

TPaintMachine::Progress TPaintMachine::progress() const
{
    return {Current, Messages, m_lockMessage, WordTick, ClockTick, FadeStep, m_composed};
}

void TPaintMachine::ContinueFrom(const Progress& progress)
{
    // This engine's own messages (a picture that failed to load again) come first, as they did
    // in the engine it replaces; the ones recorded since (the dictionary's) follow.
    for (const QString& message : progress.Messages)
        if (!Messages.contains(message))
            Messages.append(message);
    // A dictionary held locked is tried again at the next word, as it would have been.
    m_lockMessage = progress.LockMessage;
    WordTick = progress.WordTick;
    ClockTick = progress.ClockTick;
    if (!progress.Composed)
        return;
    Current = progress.Current;
    composeFrame(WordChoice::CurrentWord);
    FadeStep = progress.FadeStep;
    if (FadeStep > 0)
        DrawTranslationStep(FadeStep);
}

void TPaintMachine::composeFrame(WordChoice choice)
{
    m_composed = true;
    // Outside the last word and the clocks drawn since, the frame shows the background already:
    // only those are cleaned, instead of copying the whole background for every word.
    // Kept apart: the word stands at the top and the clock at the bottom.
    const QRegion before = QRegion(m_wordArea) + m_clockArea;
    m_wordArea = QRect();
    m_clockArea = QRect();
    LumoCanvas canvas = frameCanvas(EnglishFont);
    for (const QRect& rect : before)
        copyRect(Frame, Background, rect);
    try {
        if (!Messages.isEmpty())
            composeMessages(canvas);
        else if (!m_store.Connected())
            composeNotice(canvas,
                          {QCoreApplication::translate("TPaintMachine", "Have a Problem with - %1!")
                               .arg(ServerAddress::shownName(Settings.DataFile)),
                           QCoreApplication::translate("TPaintMachine",
                                                       "Please Select Correct DataBase File in "
                                                       "ScreenSaver Settings... !")},
                          24, 6);
        else if (!hasRecords())
            composeNotice(canvas,
                          {QCoreApplication::translate("TPaintMachine",
                                                       "There are no records in the Database")},
                          72, 12);
        else
            composeWord(canvas, choice);
    } catch (const StoreError& error) {
        // The saver has nobody to show a dialog to: a dictionary that fails while it runs
        // becomes a message on the screen, like one that failed to open.
        Messages.append(error.message());
        if (error.onALock() || error.serverAway())
            m_lockMessage = error.message();
        copyRect(Frame, Background, Frame.rect());
        canvas = frameCanvas(EnglishFont);
        composeMessages(canvas);
    }
    if (Settings.ShowTime)
        DrawClock();
    m_changedArea = before + m_wordArea + m_clockArea;
}

namespace
{

// The message's words in rows no wider than width. A word too wide for a row of its own (a path)
// is broken after its slashes; what is still too wide is left to shrink.
QStringList wrapped(const QString& message, const QFont& font, int width)
{
    const auto fits = [&](const QString& text) { return textExtent(font, text).width() <= width; };
    QStringList rows;
    QString row;
    const auto add = [&](const QString& piece, bool spaced) {
        const QString longer =
            row.isEmpty() ? piece : row + (spaced ? QStringLiteral(" ") : QString()) + piece;
        if (!row.isEmpty() && !fits(longer)) {
            rows.append(row);
            row = piece;
        } else {
            row = longer;
        }
    };
    for (const QString& word : message.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (fits(word)) {
            add(word, true);
            continue;
        }
        bool first = true;
        for (const QString& piece :
             word.split(QRegularExpression(QStringLiteral("(?<=/)")), Qt::SkipEmptyParts)) {
            add(piece, first);
            first = false;
        }
    }
    if (!row.isEmpty() || rows.isEmpty())
        rows.append(row);
    return rows;
}

} // namespace

// Every message on a row of its own, the rows spaced evenly over the frame. A message too wide
// for the frame goes on over the lines below its row rather than shrinking to one tiny line; the
// font shrinks only where a message's lines would reach the next message's row or, for the last
// message, the clock and the author line, which they would otherwise be written over.
std::vector<QStringList> TPaintMachine::messageLines(QFont& font, int rowHeight) const
{
    const int lastRoom = textBottom() - rowHeight * int(Messages.size());
    std::vector<QStringList> lines;
    for (;;) {
        lines.clear();
        bool fits = true;
        for (const QString& message : Messages) {
            lines.push_back(wrapped(message, font, Frame.width()));
            const int room = lines.size() == size_t(Messages.size()) ? lastRoom : rowHeight;
            fits = fits &&
                   (lines.back().size() == 1 || lines.back().size() * lineHeight(font) <= room);
        }
        if (font.pointSize() <= 1 || fits)
            return lines;
        font.setPointSize(font.pointSize() - 1);
    }
}

void TPaintMachine::composeMessages(LumoCanvas& canvas)
{
    m_wordArea = Frame.rect();
    const int rowHeight = Frame.height() / (int(Messages.size()) + 1);
    const std::vector<QStringList> lines = messageLines(canvas.font, rowHeight);
    const int lineStep = lineHeight(canvas.font);
    for (size_t i = 0; i < lines.size(); ++i)
        for (int j = 0; j < lines[i].size(); ++j) {
            const QString& line = lines[i][j];
            const int x = centerX(canvas, line);
            const int y = rowHeight * int(i + 1) + j * lineStep;
            DrawMessageShadow(canvas, x + 2, y + 2, line);
            canvas.color = Red;
            DrawAlphaTextW(canvas, Background, x, y, line, m_environment.colorDepth);
        }
}

// The problem and empty screens: bold red lines, centred, the first a little above the middle.
void TPaintMachine::composeNotice(LumoCanvas& canvas, const QStringList& lines, int fullScreenSize,
                                  int previewSize)
{
    m_wordArea = Frame.rect();
    canvas.font.setBold(true);
    canvas.font.setPointSize(m_environment.fullScreen ? fullScreenSize : previewSize);
    canvas.color = Red;
    int y = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const int x = centerX(canvas, lines[i]);
        const int height = lineHeight(canvas.font);
        y = i == 0 ? (Frame.height() - 2 * height) / 2 : y + height + 10;
        DrawMessageShadow(canvas, x + ShadowOffset, y + ShadowOffset, lines[i]);
        drawPlainText(Frame, canvas.font, canvas.color, x, y, lines[i]);
    }
}

void TPaintMachine::composeWord(LumoCanvas& canvas, WordChoice choice)
{
    if (choice == WordChoice::NewRandomWord) {
        TEnBgRecord record;
        m_store.ReadRandomRecord(record);
        Current = record;
    }

    WordLayoutRequest request;
    request.variant = m_environment.variant;
    request.width = Frame.width();
    request.top = m_environment.fullScreen ? 10 : 1;
    request.bottom = textBottom();
    request.transcriptionTop = m_environment.fullScreen ? 0 : 20;
    request.english = canvas.font;
    request.transcription = TranscriptionFont.font;
    request.translation = BulgarianFont.font;
    request.englishText = Current.English;
    request.transcriptionText = QLatin1Char('[') + Current.Transcription + QLatin1Char(']');
    TLumoWideStrings lines;
    lines.SetText(Current.Bulgarian);
    for (int k = 0; k < lines.Count(); ++k)
        request.translationLines.append(lines.Get(k));
    m_translationLines = request.translationLines;
    m_layout = layOutWord(request);

    canvas.font = m_layout.english.font;
    DrawWideText(canvas, m_layout.english.x, m_layout.english.y, Current.English);
    LumoCanvas transcription = frameCanvas(TranscriptionFont);
    transcription.font = m_layout.transcription.font;
    DrawWideText(transcription, m_layout.transcription.x, m_layout.transcription.y,
                 request.transcriptionText);

    forEachTranslationLine([this](const LumoCanvas& canvas, int x, int y, const QString& line) {
        if (Settings.BGDelay == 0)
            DrawWideText(canvas, x, y, line);
        else if (Settings.AlphaColors)
            DrawBlendedText(canvas, x, y, line, BackgroundWeights[0], TextWeights[0]);
        FadeStep = 0;
    });
}

// Where the word's lines must end: above the clock and the author line where they show.
int TPaintMachine::textBottom() const
{
    int bottom = Frame.height();
    if (Settings.ShowTime) {
        QFont clock = clockFont().font;
        clock.setBold(true);
        clock.setPointSize(m_environment.fullScreen ? qMax(1, AuthorFontSize) : 4);
        bottom = qMin(bottom, Frame.height() - lineHeight(clock) - margin());
    }
    if (Settings.ShowAuthorName)
        bottom = qMin(bottom, Frame.height() - m_authorLineHeight - margin());
    return bottom;
}

// Walks the non-blank translation lines of the current word as they were laid out.
void TPaintMachine::forEachTranslationLine(const TranslationLineVisitor& visit)
{
    LumoCanvas translation = frameCanvas(BulgarianFont);
    for (size_t k = 0; k < m_layout.translation.size(); ++k) {
        const QString& line = m_translationLines[qsizetype(k)];
        if (line.isEmpty())
            continue;
        const LaidOutLine& place = m_layout.translation[k];
        translation.font = place.font;
        visit(translation, place.x, place.y, line);
    }
}

QRect TPaintMachine::DrawTranslationStep(int step)
{
    QRect drawn;
    if (step < 0 || step > LastFadeStep || !Messages.isEmpty() || !m_store.Connected() ||
        (!Settings.AlphaColors && step != LastFadeStep))
        return drawn;
    try {
        if (!hasRecords())
            return drawn;
    } catch (const StoreError& error) {
        Messages.append(error.message());
        return drawn;
    }
    const int rowHeight = m_layout.rowHeight;
    forEachTranslationLine([&](const LumoCanvas& canvas, int x, int y, const QString& line) {
        if (Settings.AlphaColors)
            DrawBlendedText(canvas, x, y, line, BackgroundWeights[step], TextWeights[step]);
        else
            DrawWideText(canvas, x, y, line);
        drawn |= QRect(x, y, Frame.width() - 2 * x, rowHeight);
    });
    return drawn;
}

// Adds a line of text and its shadow to the word's area.
void TPaintMachine::markDrawn(const QFont& font, int x, int y, const QString& text)
{
    const QSize extent = textExtent(font, text);
    // Glyphs may reach a little beyond their advance and line height: an italic stroke, an
    // accent on a capital.
    const int overhang = extent.height() / 4;
    m_wordArea |= QRect(x, y, extent.width() + ShadowOffset, extent.height() + ShadowOffset)
                      .adjusted(-overhang, -overhang, overhang, overhang);
}

void TPaintMachine::DrawWideText(const LumoCanvas& canvas, int x, int y, const QString& text)
{
    markDrawn(canvas.font, x, y, text);
    const int sx = x + ShadowOffset;
    const int sy = y + ShadowOffset;
    if (Settings.Shadow == BlackShadow)
        drawPlainText(Frame, canvas.font, Black, sx, sy, text);
    else if (Settings.Shadow == RealShadow)
        DrawRealShadowW(canvas, Background, sx, sy, text, m_environment.colorDepth);
    if (Settings.AlphaColors)
        DrawAlphaTextW(canvas, Background, x, y, text, m_environment.colorDepth);
    else
        drawPlainText(Frame, canvas.font, canvas.color, x, y, text);
}

void TPaintMachine::DrawMessageShadow(const LumoCanvas& canvas, int x, int y, const QString& text)
{
    if (Settings.Wall == BlackWall || text.isEmpty())
        return;
    if (Settings.Shadow == BlackShadow)
        drawPlainText(Frame, canvas.font, Black, x, y, text);
    else if (Settings.Shadow == RealShadow)
        DrawRealShadowW(canvas, Background, x, y, text, m_environment.colorDepth);
}

void TPaintMachine::DrawBlendedText(const LumoCanvas& canvas, int x, int y, const QString& text,
                                    quint16 backgroundWeight, quint16 textWeight)
{
    markDrawn(canvas.font, x, y, text);
    const int sx = x + ShadowOffset;
    const int sy = y + ShadowOffset;
    if (Settings.Shadow == BlackShadow) {
        drawPlainText(Frame, canvas.font, Black, sx, sy, text);
    } else if (Settings.Shadow == RealShadow) {
        LumoCanvas shadow = canvas;
        shadow.color = Black;
        DrawWeightedTextW(shadow, Background, sx, sy, text, backgroundWeight, 1,
                          m_environment.colorDepth);
    }
    DrawWeightedTextW(canvas, Background, x, y, text, backgroundWeight, textWeight,
                      m_environment.colorDepth);
}

QString TPaintMachine::GetClockText() const
{
    // The owner asks five times a second whether the clock changed, and the clock shows whole
    // seconds: the text is made once in each second.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now / 1000 != m_clockTextSecond) {
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(now);
        m_clockTextOfSecond = m_locale.toString(local.date(), m_dateFormat) + QLatin1Char(' ') +
                              m_locale.toString(local.time(), m_timeFormat) + QLatin1Char(' ');
        m_clockTextSecond = now / 1000;
    }
    return m_clockTextOfSecond;
}

QRect TPaintMachine::DrawClock()
{
    LumoCanvas canvas = frameCanvas(clockFont());
    canvas.color = Black;
    canvas.font.setBold(true);
    canvas.font.setPointSize(m_environment.fullScreen ? qMax(1, AuthorFontSize) : 4);
    const QString text = GetClockText();
    const int m = margin();
    const QSize extent = textExtent(canvas.font, text);
    const QRect rect(m, Frame.height() - extent.height() - m, extent.width(), extent.height());

    copyRect(Frame, Background, rect);
    if (Settings.Shadow == BlackShadow)
        drawPlainText(Frame, canvas.font, Black, m + 2, rect.top() + 2, text);
    else if (Settings.Shadow == RealShadow)
        DrawRealShadowW(canvas, Background, m + 2, rect.top() + 2, text, m_environment.colorDepth);
    canvas.color = Yellow;
    if (Settings.AlphaColors)
        DrawAlphaTextW(canvas, Background, m, rect.top(), text, m_environment.colorDepth);
    else
        drawPlainText(Frame, canvas.font, canvas.color, m, rect.top(), text);
    ClockText = text;
    // The shadow reaches two pixels beyond the text.
    m_clockArea |= rect.adjusted(0, 0, 2, 2);
    return rect;
}

void TPaintMachine::StampAuthorLine()
{
    // The line stands on the bottom edge, so it is painted into the bottom band alone, taken out
    // with a clean copy of it for the effects to draw from: a second picture of the whole screen
    // would only be held for this moment. The band is as high as the line at its largest size.
    QFont largest = clockFont().font;
    largest.setBold(true);
    largest.setPointSize(20);
    const int height =
        qMin(Background.height(), textExtent(largest, AuthorLine).height() + margin() + 2);
    const QRect band(0, Background.height() - height, Background.width(), height);
    QImage target = Background.copy(band);
    const QImage clean = target.copy();
    PaintAuthorLine(target, clean);
    QPainter painter(&Background);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(band.topLeft(), target);
}

void TPaintMachine::PaintAuthorLine(QImage& target, const QImage& source)
{
    AuthorFontSize = 20;
    const QRect clock = DrawClock();
    LumoCanvas canvas{&target, clockFont().font, clockFont().color};
    canvas.font.setBold(true);
    const int m = margin();
    // The largest size from 20 points down at which the line ends right of the clock; one point
    // is the floor where the frame is too narrow for both.
    int size = 21;
    int x = 0;
    int y = 0;
    // The clock is measured at 20 points; where the line does not fit beside it at that size, the
    // clock (drawn at the line's size) is measured at the size tried as well, so that a small
    // window shows both at a size that can still be read.
    QFont clockAtSize = clockFont().font;
    clockAtSize.setBold(true);
    const QString clockText = ClockText;
    for (const bool clockShrinks : {false, true}) {
        size = 21;
        int clockRight = clock.left() + clock.width();
        do {
            --size;
            canvas.font.setPointSize(size);
            const QSize extent = textExtent(canvas.font, AuthorLine);
            x = target.width() - extent.width() - m;
            y = target.height() - extent.height() - m;
            if (clockShrinks) {
                clockAtSize.setPointSize(size);
                clockRight = m + textExtent(clockAtSize, clockText).width();
            }
        } while (x < clockRight && size > 1);
        if (size == 20 || !m_environment.fullScreen)
            break;
    }
    AuthorFontSize = size;
    m_authorLineHeight = textExtent(canvas.font, AuthorLine).height();
    if (!Settings.ShowAuthorName)
        return;
    DrawRealShadowW(canvas, source, x + 2, y + 2, AuthorLine, m_environment.colorDepth);
    canvas.color = Lime;
    DrawAlphaTextW(canvas, source, x, y, AuthorLine, m_environment.colorDepth);
}
