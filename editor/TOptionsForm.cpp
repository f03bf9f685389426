#include "editor/TOptionsForm.h"

#include "editor/TAppRegInfo.h"
#include "support/LumoGraphics.h"

#include <QLineEdit>
#include <QShowEvent>

namespace
{

int tagOf(const QObject* control)
{
    return control->property("Tag").toInt();
}

// The index when it names an item of the list, else none selected.
void selectIndex(QComboBox* list, qint32 index)
{
    list->setCurrentIndex(index >= 0 && index < list->count() ? index : -1);
}

} // namespace

TOptionsForm::TOptionsForm(TAppRegInfo& settings, QWidget* mainWindow, ColorChooser chooseColor)
    : QDialog(mainWindow), m_settings(settings), m_chooseColor(std::move(chooseColor))
{
    // The pictures live in the editor's library, whose resource initialisers the linker would
    // otherwise leave out.
    Q_INIT_RESOURCE(editor);
    Q_INIT_RESOURCE(editform);
    ui.setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    // The edits beside the up-downs only show the position: the arrows and the arrow keys
    // change it, typing does not.
    const std::pair<QSpinBox*, const char*> upDowns[] = {{ui.EveryUpDown, "EveryMaskEdit"},
                                                         {ui.DurationUpDown, "DurationMaskEdit"},
                                                         {ui.DelayBGUpDown, "DelayBGMaskEdit"}};
    for (const auto& [upDown, editName] : upDowns)
        if (auto* edit = upDown->findChild<QLineEdit*>()) {
            edit->setReadOnly(true);
            edit->setMaxLength(3);
            edit->setObjectName(QLatin1String(editName));
        }
    connectHandlers();
    FormCreate();
}

void TOptionsForm::connectHandlers()
{
    for (QToolButton* button : {ui.EnglishSpeedButton, ui.TranscriptionSpeedButton,
                                ui.BulgarianSpeedButton, ui.NoteSpeedButton})
        connect(button, &QToolButton::clicked, this,
                [this, button] { LanguageColorButtonClick(button); });
    // A position set in code runs the rule as a click does, whenever it differs from the
    // current one: that is what valueChanged reports.
    connect(ui.DurationUpDown, &QSpinBox::valueChanged, this,
            &TOptionsForm::DurationUpDownChangingEx);
    connect(ui.StartLearnCheckBox, &QCheckBox::toggled, this,
            &TOptionsForm::StartLearnCheckBoxClick);
    connect(ui.OKBitBtn, &QPushButton::clicked, this, &TOptionsForm::OKBitBtnClick);
    connect(ui.CancelBitBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TOptionsForm::FormCreate()
{
    m_colors[0] = quint32(m_settings.EnColor);
    m_colors[1] = quint32(m_settings.TrColor);
    m_colors[2] = quint32(m_settings.BgColor);
    m_colors[3] = quint32(m_settings.NoteColor);
    for (int tag = 1; tag <= 4; ++tag)
        PaintColorGlyph(colorButtonOf(tag), m_colors[tag - 1]);

    ui.StartLearnCheckBox->setChecked(m_settings.ResidentMode);
    ui.StartOSCheckBox->setChecked(m_settings.RunOnWindowsStart);
    ui.TransCheckBox->setChecked(m_settings.Transparent);
    selectIndex(ui.PositionComboBox, m_settings.NotePosition);
    // In this order, so that the Duration rule has set the Delay BG maximum before the delay
    // comes in. The up-downs hold a value outside 0..100 at the nearest bound.
    ui.EveryUpDown->setValue(m_settings.SequenceInterval);
    ui.DurationUpDown->setValue(m_settings.DurationInterval);
    ui.DelayBGUpDown->setValue(m_settings.DelayInterval);
    ui.AnimateCheckBox->setChecked(m_settings.Animate);
    ui.HideOrCloseCheckBox->setChecked(m_settings.HideOrClose);
    ui.ClipboardCheckBox->setChecked(m_settings.CopyFromClipboard);
    selectIndex(ui.AxisComboBox, m_settings.Axis);
    StartLearnCheckBoxClick();
}

QAbstractButton* TOptionsForm::colorButtonOf(int tag) const
{
    for (QToolButton* button : {ui.EnglishSpeedButton, ui.TranscriptionSpeedButton,
                                ui.BulgarianSpeedButton, ui.NoteSpeedButton})
        if (tagOf(button) == tag)
            return button;
    return nullptr;
}

quint32* TOptionsForm::workingColorOf(int tag)
{
    return tag >= 1 && tag <= 4 ? &m_colors[tag - 1] : nullptr;
}

void TOptionsForm::LanguageColorButtonClick(QObject* sender)
{
    auto* button = qobject_cast<QAbstractButton*>(sender);
    if (!button)
        return;
    quint32* color = workingColorOf(tagOf(button));
    if (!color)
        return;
    const auto chosen = m_chooseColor(this, toQColor(*color));
    if (!chosen)
        return;
    *color = toTColor(*chosen);
    PaintColorGlyph(button, *color);
}

void TOptionsForm::DurationUpDownChangingEx(int proposed)
{
    const auto delay = delayWithinInterval(proposed, ui.DelayBGUpDown->value());
    if (!delay)
        return;
    // The Delay BG edit shows its up-down's position by itself.
    ui.DelayBGUpDown->setValue(delay->position);
    ui.DelayBGUpDown->setMaximum(delay->maximum);
}

void TOptionsForm::StartLearnCheckBoxClick()
{
    // The group boxes take every control inside them along; the four basic boxes stay.
    const bool notes = ui.StartLearnCheckBox->isChecked();
    for (QGroupBox* group : {ui.ColorGroupBox, ui.RepeatTaskGroupBox, ui.NoteGroupBox})
        group->setEnabled(notes);
}

void TOptionsForm::OKBitBtnClick()
{
    m_settings.EnColor = qint32(m_colors[0]);
    m_settings.BgColor = qint32(m_colors[2]);
    m_settings.TrColor = qint32(m_colors[1]);
    m_settings.NoteColor = qint32(m_colors[3]);
    m_settings.ResidentMode = ui.StartLearnCheckBox->isChecked();
    m_settings.RunOnWindowsStart = ui.StartOSCheckBox->isChecked();
    m_settings.Transparent = ui.TransCheckBox->isChecked();
    m_settings.NotePosition = ui.PositionComboBox->currentIndex();
    m_settings.SequenceInterval = ui.EveryUpDown->value();
    m_settings.DurationInterval = ui.DurationUpDown->value();
    m_settings.DelayInterval = ui.DelayBGUpDown->value();
    m_settings.Animate = ui.AnimateCheckBox->isChecked();
    m_settings.Axis = ui.AxisComboBox->currentIndex();
    m_settings.CopyFromClipboard = ui.ClipboardCheckBox->isChecked();
    m_settings.HideOrClose = ui.HideOrCloseCheckBox->isChecked();
    accept();
}

void TOptionsForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (parentWidget())
        placeCentredOn(*this, *parentWidget());
}
