/*
 * Builds the About box and runs the saver preview inside it. The constructor fills the labels from
 * the maker information and wires the web link. It then creates a TPaintMachine over the store and
 * a PreviewMonitor that wraps it. The monitor's frames are painted by paintEvent at the position
 * of the hidden MonitorImage placeholder. Each changed rect the monitor reports is moved into form
 * coordinates and repainted. TimeTimer feeds timeTimerTick, and it starts only with the first show
 * that is not spontaneous.
 */
#include "editor/TAboutForm.h"

#include "maker/MakerInfo.h"
#include "paint/PreviewMonitor.h"
#include "paint/TPaintMachine.h"
#include "support/DialogControls.h"
#include "support/LumoGraphics.h"
#include "support/MakeDoubleBuffered.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QUrl>

TAboutForm::TAboutForm(TScreenSaverDataModule& store, const TickClock& clock,
                       AdminFormDialogs dialogs, QWidget* mainWindow, int colorDepth)
    : QDialog(mainWindow), m_dialogs(std::move(dialogs))
{
    // The pictures live in the editor's library, whose resource initialisers the linker would
    // otherwise leave out.
    Q_INIT_RESOURCE(editor);
    // Both resource sets must be registered before setupUi loads their pictures.
    Q_INIT_RESOURCE(editform);
    ui.setupUi(this);
    // A title without any button: OK (or Return, or Escape) closes the box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The dialog's size is fixed to the size the form file gives it.
    setFixedSize(size());

    QFont title = ui.SaverLabel->font();
    title.setPixelSize(13);
    title.setBold(true);
    ui.SaverLabel->setFont(title);
    ui.SaverLabel->setText(tr("Lumo Vocabulary Version %1").arg(QLatin1String(Maker::Version)));
    ui.AuthorLabel->setText(QString::fromUtf8(Maker::CopyrightLine));
    ui.WordsLabel->setText(QCoreApplication::translate("Maker", Maker::WordsLine));
    ui.WebLabel->setText(QString::fromUtf8(Maker::HomePage));
    m_webLink = new WebLabelLink(ui.WebLabel, this);
    connect(m_webLink, &WebLabelLink::mouseEntered, this, &TAboutForm::WebLabelMouseEnter);
    connect(m_webLink, &WebLabelLink::mouseLeft, this, &TAboutForm::WebLabelMouseLeave);
    connect(m_webLink, &WebLabelLink::clicked, this, &TAboutForm::WebLabelClick);
    connect(ui.OKBitBtn, &QPushButton::clicked, this, &QDialog::accept);

    PaintEnvironment environment;
    environment.variant = ProgramVariant::Editor;
    environment.colorDepth = colorDepth;
    environment.clock = &clock;
    // The machine renders frames of PreviewFrameSize from the store, using the clock and depth set
    // in environment.
    PaintMachine = std::make_unique<TPaintMachine>(PreviewFrameSize.width(),
                                                   PreviewFrameSize.height(), store, environment);
    Monitor = std::make_unique<PreviewMonitor>(*PaintMachine, clock, loadMonitorPicture(),
                                               colorDepth > 0 ? colorDepth : ScreenColorDepth());
    connect(Monitor.get(), &PreviewMonitor::changed, this,
            [this](const QRect& rect) { update(rect.translated(ui.MonitorImage->pos())); });
    TimeTimer.setInterval(PreviewTimerInterval);
    connect(&TimeTimer, &QTimer::timeout, this, &TAboutForm::TimeTimerTimer);
    FormCreate();
}

TAboutForm::~TAboutForm() = default;

const QImage& TAboutForm::monitorPicture() const
{
    return Monitor->picture();
}

void TAboutForm::FormCreate()
{
    // The picture is only a place holder: the form paints the monitor itself.
    ui.MonitorImage->hide();
    // The picture is centred across the form, 8 px from the top. A form 400 px wide with a 200 px
    // picture puts it at x = 100.
    ui.MonitorImage->move((width() - Monitor->picture().width()) / 2, 8);
    ui.MonitorImage->resize(Monitor->picture().size());
    // Qt paints top-level windows through a back buffer of its own; the controls get the
    // attribute, the form keeps painting straight into its buffer.
    MakeDoubleBuffered(this);
    // The first word is ready before the box is shown, and FormShow moves on to the next one.
    Monitor->showNextWord();
}

void TAboutForm::FormShow()
{
    Monitor->showNextWord();
    TimeTimer.start();
}

void TAboutForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on its parent on every show, not only the first.
    if (parentWidget())
        placeCentredOn(*this, *parentWidget());
    // Because of m_shown, the timer starts and the word advances at most once per dialog object.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TAboutForm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole picture is drawn on every paint, and the painter's clip keeps the drawing to the
    // region being updated.
    painter.drawImage(ui.MonitorImage->pos(), Monitor->picture());
}

void TAboutForm::TimeTimerTimer()
{
    Monitor->timeTimerTick();
}

void TAboutForm::WebLabelClick()
{
    m_dialogs.openUrl(QUrl(m_webLink->address()));
}

void TAboutForm::WebLabelMouseEnter()
{
    m_webLink->setHover(true);
}

void TAboutForm::WebLabelMouseLeave()
{
    m_webLink->setHover(false);
}
