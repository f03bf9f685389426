#include "paint/TRegInfo.h"
#include "support/FontFaces.h"
#include "tests/TestEnvironment.h"
#include "tests/e2e/X11Session.h"
#include "tests/store/DictionaryFixture.h"
#include "ui_PropertyForm.h"

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <optional>

using namespace X11Session;

namespace
{

// The dark pixels of a text drawn on a light ground: those at least Contrast darker than the
// ground, which is the most common colour of the picture.
constexpr int Contrast = 110;

struct Ink {
    QRect bounds;       // in the picture it was taken from
    QList<QPoint> dots; // relative to bounds' top left

    int count() const { return int(dots.size()); }
};

Ink inkOf(const QImage& picture)
{
    std::map<QRgb, int> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++colours[picture.pixel(x, y) | 0xFF000000];
    const QRgb ground =
        std::max_element(colours.begin(), colours.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    QList<QPoint> dark;
    QRect bounds;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(ground) - qGray(picture.pixel(x, y)) >= Contrast) {
                dark.append(QPoint(x, y));
                bounds |= QRect(x, y, 1, 1);
            }
    Ink ink{bounds, {}};
    for (const QPoint& dot : dark)
        ink.dots.append(dot - bounds.topLeft());
    return ink;
}

// How far two inks differ: the dots in only one of them, with the two laid over each other at
// their top left corners, as a share of the dots in either. 0 for the same shape.
double difference(const Ink& a, const Ink& b)
{
    const auto sorted = [](QList<QPoint> dots) {
        std::sort(dots.begin(), dots.end(), [](const QPoint& p, const QPoint& q) {
            return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
        });
        return dots;
    };
    const QList<QPoint> first = sorted(a.dots);
    const QList<QPoint> second = sorted(b.dots);
    QList<QPoint> both;
    const auto order = [](const QPoint& p, const QPoint& q) {
        return std::pair(p.y(), p.x()) < std::pair(q.y(), q.x());
    };
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::back_inserter(both), order);
    const qsizetype either = first.size() + second.size() - both.size();
    return either == 0 ? 0.0 : double(either - both.size()) / double(either);
}

// text drawn by QPainter in font on a white ground of size, placed in it as a label with that
// alignment places it.
QImage reference(const QString& text, const QFont& font, QSize size, Qt::Alignment alignment)
{
    QImage picture(size, QImage::Format_RGB32);
    // Point sizes turn into pixels at the screen's resolution, as they do in the program's
    // windows.
    const qreal dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    picture.setDotsPerMeterX(qRound(dpi / 0.0254));
    picture.setDotsPerMeterY(qRound(dpi / 0.0254));
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QRect(QPoint(0, 0), size), int(alignment) | Qt::TextShowMnemonic, text);
    return picture;
}

// The ink of the same text in the control's picture and in the reference agree: the same
// extent (give or take a pixel for the rounding of a glyph's edge) and nearly the same dots.
void expectDrawnAs(const QImage& shot, const QString& text, const QFont& font,
                   Qt::Alignment alignment)
{
    const Ink drawn = inkOf(shot);
    const Ink expected = inkOf(reference(text, font, shot.size(), alignment));
    ASSERT_GT(expected.count(), 20) << "the reference draws the text";
    EXPECT_NEAR(drawn.bounds.width(), expected.bounds.width(), 1);
    EXPECT_NEAR(drawn.bounds.height(), expected.bounds.height(), 1);
    EXPECT_LT(difference(drawn, expected), 0.2)
        << drawn.count() << " dots drawn, " << expected.count() << " expected";
}

class LanguageEndToEndTest : public TempEnvTest
{
protected:
    void SetUp() override
    {
        TempEnvTest::SetUp();
        DictionaryFile dictionary(path("words.db"));
        dictionary.insert({{1, "glow", "светя", "ɡləʊ", 1}});
        TRegInfo settings(ProgramVariant::Saver);
        settings.DataFile = path("words.db");
        settings.Save();
        installFaceSubstitutes();
    }
};

} // namespace

// On a Bulgarian desktop the saver's settings dialog shows its Bulgarian texts in the face of its
// form: each label's pixels on the screen match the same text drawn by QPainter with the label's
// font. A text that reads right in the widget but renders wrong on the screen (glyphs missing,
// another face) fails here; the English text against the same pixels shows that the check can
// fail.
TEST_F(LanguageEndToEndTest, TheSaverSettingsDialogDrawsItsBulgarianTextsInItsFace)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"LANGUAGE"_qs, u"bg"_qs);
    ProgramRun dialog(QStringLiteral(WORDGLOW_PROGRAM), {u"/c"_qs}, environment);
    const QString title = u"Настройки - Скрийнсейвър Lumo Vocabulary"_qs;
    ASSERT_TRUE(waitFor([&] { return !visibleWindows(title).isEmpty(); }, 10000));
    const quint64 window = shownWindow(title);

    // Where the controls stand: the program's own form, laid out as the program lays it out.
    QDialog form;
    Ui::LumoPropertyForm ui;
    ui.setupUi(&form);
    form.setAttribute(Qt::WA_DontShowOnScreen);
    form.show();
    const struct {
        QLabel* control;
        const char* bulgarian;
        const char* english;
    } texts[] = {
        {ui.FrequencyLabel, "Смяна на думата", "Frequency Interval"},
        {ui.BGWordDelayLabel, "Пауза БГ", "BG Words Delay"},
        {ui.TranscriptionLabel, "Транскр.", "Transcription"},
    };
    const auto areaOf = [&](const QWidget* control) {
        return QRect(control->mapTo(&form, QPoint()), control->size());
    };
    QImage shot;
    ASSERT_TRUE(waitFor(
        [&] {
            shot = screenshot(window);
            return shot.size() == form.size() &&
                   inkOf(shot.copy(areaOf(ui.FrequencyLabel))).count() > 0;
        },
        10000))
        << "the dialog is drawn at its size " << form.width() << "x" << form.height();
    for (const auto& [control, bulgarian, english] : texts) {
        SCOPED_TRACE(bulgarian);
        const QImage picture = shot.copy(areaOf(control));
        expectDrawnAs(picture, QString::fromUtf8(bulgarian), control->font(), control->alignment());
        const Ink englishInk = inkOf(reference(QString::fromUtf8(english), control->font(),
                                               picture.size(), control->alignment()));
        EXPECT_GT(difference(inkOf(picture), englishInk), 0.5) << "the check tells texts apart";
    }
    dialog.terminate();
    EXPECT_TRUE(dialog.endsWithin(5000));
}
