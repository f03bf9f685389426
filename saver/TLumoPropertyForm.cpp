#include "saver/TLumoPropertyForm.h"

#include "maker/MakerInfo.h"
#include "platform/TickClock.h"
#include "platform/ValueStore.h"
#include "platform/WindowFrame.h"
#include "store/ScreenSaverDataModule.h"
#include "support/DialogControls.h"
#include "support/LumoGraphics.h"
#include "support/MakeDoubleBuffered.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace
{

// The position list draws its items as a plain owner-drawn list box does: 16 pixels high, the
// background or the selection colour, the text 2 pixels in from the left at the item's top.
class PlainListItemDelegate final : public QAbstractItemDelegate
{
public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          index.data(Qt::DisplayRole).toString());
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {option.fontMetrics.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4,
                16};
    }
};

int tagOf(const QObject* control)
{
    return control->property("Tag").toInt();
}

// A size is looked up by its text; one that is not in the list selects the first item.
void selectSize(QComboBox* list, qint32 size)
{
    list->setCurrentIndex(std::max(0, list->findText(QString::number(size))));
}

std::optional<QString> runOpenDialog(QWidget* parent, const OpenFileRequest& request)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Only an existing file in an existing folder can be confirmed.
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!request.directory.isEmpty())
        dialog.setDirectory(request.directory);
    dialog.selectFile(request.fileName);
    dialog.setDefaultSuffix(request.defaultExtension);
    // The names of the filters in the interface language, their patterns as they are.
    const QStringList filters =
        nameFilters(QCoreApplication::translate("PropertyFormRules", qPrintable(request.filter)));
    dialog.setNameFilters(filters);
    if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[request.filterIndex - 1]);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

} // namespace

PropertyFormDialogs systemDialogs()
{
    PropertyFormDialogs dialogs;
    dialogs.chooseColor = systemColorChooser();
    dialogs.chooseFile = runOpenDialog;
    dialogs.showError = [](QWidget* parent, const QString& message) {
        QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), message);
    };
    dialogs.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    return dialogs;
}

TLumoPropertyForm::TLumoPropertyForm(TScreenSaverDataModule& store,
                                     const PaintEnvironment& environment, const TickClock& clock,
                                     PropertyFormDialogs dialogs, QWidget* parent)
    : QDialog(parent), m_dialogs(std::move(dialogs)), m_clock(clock)
{
    // The pictures live in the saver's library, whose resource initialiser the linker would
    // otherwise leave out.
    Q_INIT_RESOURCE(saver);
    ui.setupUi(this);

    // A title bar with no close box; closeEvent turns away the window manager's close.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint);
    setFixedSize(size());
    setWindowModality(Qt::NonModal);

    PaintEnvironment preview = environment;
    preview.clock = &m_clock;
    PaintMachine = std::make_unique<TPaintMachine>(PreviewFrameSize.width(),
                                                   PreviewFrameSize.height(), store, preview);
    PaintMachine->ConnectDatabase();

    ui.SaverLabel->setText(
        tr("Lumo Vocabulary Screen Saver Version %1").arg(QLatin1String(Maker::Version)));
    ui.AuthorLabel->setText(QString::fromUtf8(Maker::CopyrightLine));
    ui.WebLabel->setText(QString::fromUtf8(Maker::HomePage));

    ui.OptionPageControl->setCurrentIndex(0);
    setWindowTitle(windowTitle() + QGuiApplication::applicationDisplayName());

    ui.MonitorImage->hide();
    const QImage picture = loadMonitorPicture();
    ui.MonitorImage->setPixmap(QPixmap::fromImage(picture));
    Monitor = std::make_unique<PreviewMonitor>(*PaintMachine, m_clock, picture,
                                               environment.colorDepth > 0 ? environment.colorDepth
                                                                          : ScreenColorDepth());
    PlaceMonitor();

    // The up-down edits only show the position; the arrows and the arrow keys change it.
    const std::pair<QSpinBox*, const char*> upDowns[] = {{ui.FrequencyUpDown, "FrequencyEdit"},
                                                         {ui.BGWordDelayUpDown, "BGWordDelayEdit"}};
    for (const auto& [upDown, editName] : upDowns)
        if (auto* edit = upDown->findChild<QLineEdit*>()) {
            edit->setReadOnly(true);
            edit->setObjectName(QLatin1String(editName));
        }
    ui.BitmapPositionComboBox->setItemDelegate(
        new PlainListItemDelegate(ui.BitmapPositionComboBox));
    m_webLink = new WebLabelLink(ui.WebLabel, ui.AboutGroupBox);

    TimeTimer.setInterval(PreviewTimerInterval);
    connectHandlers();
    LoadSettings();
    MakeDoubleBuffered(this);
    Monitor->showNextWord();
}

TLumoPropertyForm::~TLumoPropertyForm() = default;

void TLumoPropertyForm::setVisible(bool visible)
{
    if (visible && !isVisible() && !testAttribute(Qt::WA_Moved))
        centreOnScreen();
    QDialog::setVisible(visible);
}

// By its outer edges: the window manager tells the frame it will add before the dialog shows,
// so the dialog appears in its place instead of being moved there once framed. Where nobody
// answers there is no frame to count.
void TLumoPropertyForm::centreOnScreen()
{
    const QMargins frame = WindowFrame::expectedExtents(winId()).value_or(QMargins());
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize outer = size().grownBy(frame);
    const QPoint outerTopLeft = area.topLeft() + QPoint((area.width() - outer.width()) / 2,
                                                        (area.height() - outer.height()) / 2);
    // The inside's place: the window manager keeps it and puts the frame around it.
    setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), size()));
}

void TLumoPropertyForm::connectHandlers()
{
    connect(ui.OptionPageControl, &QTabWidget::currentChanged, this,
            &TLumoPropertyForm::OptionPageControlChange);
    for (QToolButton* button :
         {ui.EnglishSpeedButton, ui.TranscriptionSpeedButton, ui.BulgarianSpeedButton})
        connect(button, &QToolButton::clicked, this,
                [this, button] { LanguageColorButtonClick(button); });
    connect(ui.FrequencyUpDown, &QSpinBox::valueChanged, this,
            &TLumoPropertyForm::FrequencyUpDownChangingEx);
    // Checking a radio button, by a click or from the settings, runs its handler.
    for (QRadioButton* button :
         {ui.NoneShadowRadioButton, ui.BlackShadowRadioButton, ui.RealShadowRadioButton})
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                ShadowRadioButtonClick(button);
        });
    for (QRadioButton* button : {ui.BlackRadioButton, ui.SnapshotRadioButton, ui.BitmapRadioButton})
        connect(button, &QRadioButton::toggled, this, [this, button](bool checked) {
            if (checked)
                BlackRadioButtonClick(button);
        });
    connect(ui.BackgroundButton, &QPushButton::clicked, this,
            &TLumoPropertyForm::BackgroundButtonClick);
    connect(ui.FileButton, &QPushButton::clicked, this, &TLumoPropertyForm::FileButtonClick);
    connect(ui.OKBitBtn, &QPushButton::clicked, this, &TLumoPropertyForm::OKBitBtnClick);
    connect(ui.CancelBitBtn, &QPushButton::clicked, this, &TLumoPropertyForm::CancelBitBtnClick);
    connect(ui.CloseBitBtn, &QPushButton::clicked, this, &TLumoPropertyForm::CancelBitBtnClick);
    connect(&TimeTimer, &QTimer::timeout, this, &TLumoPropertyForm::TimeTimerTimer);
    connect(Monitor.get(), &PreviewMonitor::changed, ui.MonitorPaintBox,
            qOverload<const QRect&>(&QWidget::update));
    connect(m_webLink, &WebLabelLink::mouseEntered, this, &TLumoPropertyForm::WebLabelMouseEnter);
    connect(m_webLink, &WebLabelLink::mouseLeft, this, &TLumoPropertyForm::WebLabelMouseLeave);
    connect(m_webLink, &WebLabelLink::clicked, this, &TLumoPropertyForm::WebLabelClick);
    ui.MonitorPaintBox->installEventFilter(this);
    ui.AboutTabSheet->installEventFilter(this);
}

void TLumoPropertyForm::LoadSettings()
{
    const TRegInfo& settings = PaintMachine->Settings;
    ui.AlphaCheckBox->setChecked(settings.AlphaColors);
    ui.ShowTimeCheckBox->setChecked(settings.ShowTime);
    ui.ShowAuthorNameCheckBox->setChecked(settings.ShowAuthorName);

    // Out-of-range values show as the nearest bound. The frequency rule is applied even when
    // the position did not move (a stored 1 is the starting position), so that the delay's
    // maximum always equals the interval once the dialog is open.
    ui.FrequencyUpDown->setValue(settings.Speed);
    FrequencyUpDownChangingEx(ui.FrequencyUpDown->value());
    ui.BGWordDelayUpDown->setValue(settings.BGDelay);

    const int position = settings.BitmapPosition;
    ui.BitmapPositionComboBox->setCurrentIndex(
        position >= 0 && position < ui.BitmapPositionComboBox->count() ? position : -1);

    // A stored value outside 0..2 checks none, and is written back as it is.
    for (QRadioButton* button : {ui.BlackRadioButton, ui.SnapshotRadioButton, ui.BitmapRadioButton})
        if (tagOf(button) == settings.Wall)
            button->setChecked(true);
    EnablePictureControls();

    selectSize(ui.EnglishSizeComboBox, settings.EnglishSize);
    selectSize(ui.TranscriptionSizeComboBox, settings.TranscriptionSize);
    selectSize(ui.BulgarianSizeComboBox, settings.BulgarianSize);

    for (QRadioButton* button :
         {ui.NoneShadowRadioButton, ui.BlackShadowRadioButton, ui.RealShadowRadioButton})
        if (tagOf(button) == settings.Shadow)
            button->setChecked(true);

    // The edits may be too short for a long path: the tooltip shows it whole.
    ui.FileEdit->setText(settings.DataFile);
    ui.FileEdit->setToolTip(settings.DataFile);
    ui.BackGroundFileEdit->setText(settings.BackgroundFile);
    ui.BackGroundFileEdit->setToolTip(settings.BackgroundFile);

    PaintColorGlyph(ui.EnglishSpeedButton, quint32(settings.EnglishColor));
    PaintColorGlyph(ui.TranscriptionSpeedButton, quint32(settings.TranscriptionColor));
    PaintColorGlyph(ui.BulgarianSpeedButton, quint32(settings.BulgarianColor));
}

void TLumoPropertyForm::EnablePictureControls()
{
    const bool picture = ui.BitmapRadioButton->isChecked();
    for (QWidget* control :
         std::initializer_list<QWidget*>{ui.BackGroundFileEdit, ui.BackgroundButton,
                                         ui.BitmapPositionComboBox, ui.BitmapPositionLabel})
        control->setEnabled(picture);
}

void TLumoPropertyForm::PlaceMonitor()
{
    const QSize picture = Monitor->picture().size();
    ui.MonitorImage->setGeometry((ui.AboutTabSheet->width() - picture.width()) / 2, 5,
                                 picture.width(), picture.height());
    ui.MonitorPaintBox->setGeometry(ui.MonitorImage->geometry());
}

void TLumoPropertyForm::OptionPageControlChange(int index)
{
    const bool about = index == ui.OptionPageControl->indexOf(ui.AboutTabSheet);
    // WordTick is left as it is: after a long stay on the options the first tick brings a new
    // word too.
    if (about)
        Monitor->showNextWord();
    if (about)
        TimeTimer.start();
    else
        TimeTimer.stop();
}

void TLumoPropertyForm::LanguageColorButtonClick(QObject* sender)
{
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button)
        return;
    TRegInfo& settings = PaintMachine->Settings;
    qint32* color = nullptr;
    switch (tagOf(button)) {
    case 1:
        color = &settings.EnglishColor;
        break;
    case 2:
        color = &settings.TranscriptionColor;
        break;
    case 3:
        color = &settings.BulgarianColor;
        break;
    default:
        return;
    }
    const auto chosen = m_dialogs.chooseColor(this, toQColor(quint32(*color)));
    if (!chosen)
        return;
    *color = qint32(toTColor(*chosen));
    PaintColorGlyph(button, quint32(*color));
}

void TLumoPropertyForm::FrequencyUpDownChangingEx(int proposed)
{
    const auto delay = delayWithinInterval(proposed, ui.BGWordDelayUpDown->value());
    if (!delay)
        return;
    // The up-down shows its own position; no handler of the delay is needed for that.
    ui.BGWordDelayUpDown->setValue(delay->position);
    ui.BGWordDelayUpDown->setMaximum(delay->maximum);
}

void TLumoPropertyForm::ShadowRadioButtonClick(QObject* sender)
{
    // The engine reads the shadow at every drawing, so the preview shows it from the next frame.
    PaintMachine->Settings.Shadow = tagOf(sender);
}

void TLumoPropertyForm::BlackRadioButtonClick(QObject* sender)
{
    PaintMachine->Settings.Wall = tagOf(sender);
    EnablePictureControls();
}

void TLumoPropertyForm::BackgroundButtonClick()
{
    if (const auto path =
            m_dialogs.chooseFile(this, backgroundFileRequest(ui.BackGroundFileEdit->text()))) {
        ui.BackGroundFileEdit->setText(*path);
        ui.BackGroundFileEdit->setToolTip(*path);
    }
}

void TLumoPropertyForm::FileButtonClick()
{
    // The preview keeps the dictionary it opened; a new one is read the next time.
    if (const auto path = m_dialogs.chooseFile(this, dataFileRequest(ui.FileEdit->text()))) {
        ui.FileEdit->setText(*path);
        ui.FileEdit->setToolTip(*path);
    }
}

void TLumoPropertyForm::OKBitBtnClick()
{
    TRegInfo& settings = PaintMachine->Settings;
    settings.DataFile = ui.FileEdit->text();
    settings.BackgroundFile = ui.BackGroundFileEdit->text();
    settings.Speed = ui.FrequencyUpDown->value();
    settings.BGDelay = ui.BGWordDelayUpDown->value();
    settings.AlphaColors = ui.AlphaCheckBox->isChecked();
    settings.ShowTime = ui.ShowTimeCheckBox->isChecked();
    settings.ShowAuthorName = ui.ShowAuthorNameCheckBox->isChecked();
    // -1 when the stored position was out of range and nothing has been picked since.
    settings.BitmapPosition = ui.BitmapPositionComboBox->currentIndex();
    settings.EnglishSize = ui.EnglishSizeComboBox->currentText().toInt();
    settings.TranscriptionSize = ui.TranscriptionSizeComboBox->currentText().toInt();
    settings.BulgarianSize = ui.BulgarianSizeComboBox->currentText().toInt();
    try {
        settings.Save();
    } catch (const ValueStoreError& error) {
        // The dialog stays open with everything the user set, so that nothing is lost: the
        // path can be corrected and OK pressed again, or the whole edit cancelled.
        m_dialogs.showError(this, QString::fromUtf8(error.what()));
        return;
    }
    accept();
}

void TLumoPropertyForm::CancelBitBtnClick()
{
    ui.MonitorPaintBox->removeEventFilter(this);
    TimeTimer.stop();
    QDialog::reject();
}

void TLumoPropertyForm::reject()
{
    CancelBitBtnClick();
}

void TLumoPropertyForm::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TLumoPropertyForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    PaintMachine->DisconnectDatabase();
    TimeTimer.stop();
    ui.MonitorPaintBox->removeEventFilter(this);
}

void TLumoPropertyForm::closeEvent(QCloseEvent* event)
{
    // Only OK, Cancel and Close end the dialog; they close it without coming here. Every other
    // close, the window manager's (title bar, Alt+F4) above all, is refused like the missing close
    // box would refuse it.
    event->ignore();
}

bool TLumoPropertyForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui.MonitorPaintBox && event->type() == QEvent::Paint) {
        MonitorPaintBoxPaint(static_cast<QPaintEvent*>(event));
        return true;
    }
    if (watched == ui.AboutTabSheet && event->type() == QEvent::Resize)
        PlaceMonitor();
    return QDialog::eventFilter(watched, event);
}

void TLumoPropertyForm::MonitorPaintBoxPaint(QPaintEvent*)
{
    QPainter painter(ui.MonitorPaintBox);
    painter.drawImage(0, 0, Monitor->picture());
}

void TLumoPropertyForm::TimeTimerTimer()
{
    Monitor->timeTimerTick();
}

void TLumoPropertyForm::WebLabelClick()
{
    m_dialogs.openUrl(QUrl(m_webLink->address()));
}

void TLumoPropertyForm::WebLabelMouseEnter()
{
    m_webLink->setHover(true);
}

void TLumoPropertyForm::WebLabelMouseLeave()
{
    m_webLink->setHover(false);
}
