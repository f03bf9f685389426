#include "saver/TLumoPropertyForm.h"

#include "platform/TickClock.h"
#include "platform/ValueStore.h"
#include "store/ScreenSaverDataModule.h"
#include "support/LumoGraphics.h"
#include "support/MakeDoubleBuffered.h"

#include <QAbstractItemDelegate>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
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
    const QStringList filters = nameFilters(request.filter);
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
    dialogs.chooseColor = [](QWidget* parent, const QColor& initial) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        return chosen.isValid() ? std::optional(chosen) : std::nullopt;
    };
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
    // The layout is measured for the narrow sans serif it was drawn with; the metric twin of
    // Arial comes closest on Linux, where fontconfig would otherwise pick a wider face.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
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

    ui.OptionPageControl->setCurrentIndex(0);
    setWindowTitle(windowTitle() + QGuiApplication::applicationDisplayName());

    ui.MonitorImage->hide();
    QImage picture = ui.MonitorImage->pixmap().toImage();
    const int depth = environment.colorDepth > 0 ? environment.colorDepth : ScreenColorDepth();
    if (depth < 16)
        ApplySystemPalette(picture);
    Monitor = transparentSurround(picture);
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
    QPalette link = ui.WebLabel->palette();
    link.setColor(QPalette::WindowText, QColor(0, 0, 255));
    ui.WebLabel->setPalette(link);

    TimeTimer.setInterval(PreviewTimerInterval);
    connectHandlers();
    LoadSettings();
    MakeDoubleBuffered(this);
    RefreshPreview();
}

TLumoPropertyForm::~TLumoPropertyForm() = default;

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
    ui.MonitorPaintBox->installEventFilter(this);
    ui.WebLabel->installEventFilter(this);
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

    PaintColorGlyph(ui.EnglishSpeedButton, settings.EnglishColor);
    PaintColorGlyph(ui.TranscriptionSpeedButton, settings.TranscriptionColor);
    PaintColorGlyph(ui.BulgarianSpeedButton, settings.BulgarianColor);
}

void TLumoPropertyForm::PaintColorGlyph(QAbstractButton* button, qint32 color)
{
    const QImage glyph =
        colorGlyph(button->size(), quint32(color), button->palette().color(QPalette::ButtonText));
    button->setIconSize(glyph.size());
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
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
    const QSize picture = Monitor.size();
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
        RefreshPreview();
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
    PaintColorGlyph(button, *color);
}

void TLumoPropertyForm::FrequencyUpDownChangingEx(int proposed)
{
    const auto delay = frequencyRule(proposed, ui.BGWordDelayUpDown->value());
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
    if (watched == ui.WebLabel) {
        switch (event->type()) {
        case QEvent::Enter:
            WebLabelMouseEnter();
            break;
        case QEvent::Leave:
            WebLabelMouseLeave();
            break;
        case QEvent::MouseButtonRelease:
            if (auto* mouse = static_cast<QMouseEvent*>(event);
                mouse->button() == Qt::LeftButton &&
                ui.WebLabel->rect().contains(mouse->position().toPoint()))
                WebLabelClick();
            break;
        default:
            break;
        }
    }
    if (watched == ui.AboutTabSheet && event->type() == QEvent::Resize)
        PlaceMonitor();
    return QDialog::eventFilter(watched, event);
}

void TLumoPropertyForm::MonitorPaintBoxPaint(QPaintEvent*)
{
    QPainter painter(ui.MonitorPaintBox);
    painter.drawImage(0, 0, Monitor);
}

void TLumoPropertyForm::RefreshPreview()
{
    PaintMachine->ComposeFrame();
    const QImage& frame = PaintMachine->GetFrame();
    if (frame.isNull())
        return;
    copyFrameToMonitor(Monitor, frame, frame.rect());
    ui.MonitorPaintBox->update();
}

void TLumoPropertyForm::ShowNextWord()
{
    PaintMachine->ComposeFrame();
    const QImage& frame = PaintMachine->GetFrame();
    if (frame.isNull())
        return;
    copyFrameToMonitor(Monitor, frame, frame.rect());
    ui.MonitorPaintBox->update(QRect(MonitorScreenOffset, frame.size()));
}

void TLumoPropertyForm::CopyChangedRect(const QRect& rect)
{
    const QImage& frame = PaintMachine->GetFrame();
    if (frame.isNull() || rect.isEmpty())
        return;
    copyFrameToMonitor(Monitor, frame, rect);
    ui.MonitorPaintBox->update(rect.translated(MonitorScreenOffset));
}

void TLumoPropertyForm::TimeTimerTimer()
{
    const quint32 now = m_clock.ticks();
    TPaintMachine& machine = *PaintMachine;
    const TRegInfo& settings = machine.Settings;
    if (clockDue(now, machine.ClockTick, settings.ShowTime)) {
        CopyChangedRect(machine.DrawClock());
        machine.ClockTick = now;
    }
    if (wordDue(now, machine.WordTick, settings.Speed)) {
        ShowNextWord();
        machine.WordTick = now;
    }
    if (const auto step = fadeStepDue(now, machine.WordTick, machine.FadeStep, settings.BGDelay)) {
        machine.FadeStep = *step;
        CopyChangedRect(machine.DrawTranslationStep(*step));
    }
}

void TLumoPropertyForm::WebLabelClick()
{
    m_dialogs.openUrl(QUrl(QStringLiteral("http://") + ui.WebLabel->text()));
}

void TLumoPropertyForm::WebLabelMouseEnter()
{
    // The label shows the group box's cursor, so the hand appears over the label.
    ui.AboutGroupBox->setCursor(Qt::PointingHandCursor);
    QFont font = ui.WebLabel->font();
    font.setUnderline(true);
    ui.WebLabel->setFont(font);
}

void TLumoPropertyForm::WebLabelMouseLeave()
{
    ui.AboutGroupBox->unsetCursor();
    QFont font = ui.WebLabel->font();
    font.setUnderline(false);
    ui.WebLabel->setFont(font);
}
