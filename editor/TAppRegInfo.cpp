#include "editor/TAppRegInfo.h"

#include "platform/Autostart.h"
#include "platform/NormalBounds.h"
#include "platform/PrimaryScreen.h"
#include "platform/SettingsTable.h"
#include "platform/ValueStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <exception>
#include <limits>

namespace
{

// Note Position and Axis choose among a few; any other number reads as the first choice, their
// default.
constexpr SettingsTable::Range Choices(qint32 count)
{
    return {0, count - 1, SettingsTable::Range::Outside::Default};
}

// The one declaration of the key's values, in the order Load reads and Save writes them: both
// walk this table, so a value cannot be read under one name and written under another.
constexpr SettingsTable::Table<TAppRegInfo, 21> settings{{
    {.name = "Left", .field = &TAppRegInfo::Left, .byDefault = 0},
    {.name = "Top", .field = &TAppRegInfo::Top, .byDefault = 0},
    {.name = "Width", .field = &TAppRegInfo::Width, .byDefault = 0},
    {.name = "Height", .field = &TAppRegInfo::Height, .byDefault = 0},
    {.name = "RunOnWindowsStart", .field = &TAppRegInfo::RunOnWindowsStart, .byDefault = false},
    {.name = "Sequence Interval", .field = &TAppRegInfo::SequenceInterval, .byDefault = 30},
    {.name = "Duration Interval", .field = &TAppRegInfo::DurationInterval, .byDefault = 10},
    {.name = "Delay Interval",
     .field = &TAppRegInfo::DelayInterval,
     .byDefault = 5,
     .atMost = &TAppRegInfo::DurationInterval},
    {.name = "Transparent", .field = &TAppRegInfo::Transparent, .byDefault = false},
    {.name = "Level", .field = &TAppRegInfo::Level, .byDefault = 0},
    {.name = "BgColor", .field = &TAppRegInfo::BgColor, .byDefault = 0xFF0000},
    {.name = "EnColor", .field = &TAppRegInfo::EnColor, .byDefault = 0xFFFFFF},
    {.name = "TrColor", .field = &TAppRegInfo::TrColor, .byDefault = 0x0000FF},
    {.name = "Note Color", .field = &TAppRegInfo::NoteColor, .byDefault = 0x00FFFF},
    {.name = "Resident Mode", .field = &TAppRegInfo::ResidentMode, .byDefault = false},
    {.name = "Note Position",
     .field = &TAppRegInfo::NotePosition,
     .byDefault = 0,
     .range = Choices(4)},
    {.name = "Animate", .field = &TAppRegInfo::Animate, .byDefault = true},
    {.name = "HideOrClose", .field = &TAppRegInfo::HideOrClose, .byDefault = false},
    {.name = "CopyFromClipboard", .field = &TAppRegInfo::CopyFromClipboard, .byDefault = true},
    {.name = "Axis", .field = &TAppRegInfo::Axis, .byDefault = 0, .range = Choices(2)},
    {.name = "Speak Notes", .field = &TAppRegInfo::SpeakNotes, .byDefault = false},
}};
static_assert(SettingsTable::isWellFormed(settings));

} // namespace

TAppRegInfo::TAppRegInfo()
{
    SettingsTable::setDefaults(settings, *this);
}

TAppRegInfo::TAppRegInfo(QWidget* owner) : m_owner(owner), m_saveWhenDestroyed(true)
{
    SettingsTable::setDefaults(settings, *this);
    Load();
    fitToScreen(PrimaryScreen::size(), owner ? owner->minimumSize() : QSize());
    if (owner) {
        applyBounds(*owner);
        m_ownerNormalBounds = new NormalBounds(*owner);
    }
}

TAppRegInfo::~TAppRegInfo()
{
    if (!m_saveWhenDestroyed)
        return;
    try {
        storeOnExit();
    } catch (const std::exception&) {
        // No window is left to tell the user in; the key and the start-up entry keep what they
        // held, since both are only ever replaced whole. The main window calls storeOnExit()
        // earlier so that it can show such a failure.
    }
}

void TAppRegInfo::Load()
{
    const auto key = ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Existing);
    if (!key)
        return;
    SettingsTable::load(settings, *key, {.unreadable = SettingsTable::Unreadable::KeepCurrent},
                        *this);
}

void TAppRegInfo::Save(const QString& program) const
{
    // The key and the start-up entry are separate stores: a failure in one must not cost the
    // other, so both are tried and the first failure is reported afterwards.
    std::exception_ptr failure;
    try {
        if (auto key =
                ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Create)) {
            // One replacement of the file: all the values or none.
            key->write(SettingsTable::values(settings, *this));
        }
    } catch (const ValueStoreError&) {
        failure = std::current_exception();
    }
    try {
        const QString entry = QString::fromLatin1(StartupEntryName);
        if (RunOnWindowsStart)
            Autostart::install(entry, QString::fromLatin1(ApplicationTitle),
                               program.isEmpty() ? QCoreApplication::applicationFilePath()
                                                 : program,
                               {QString::fromLatin1(StartupArgument)});
        else
            Autostart::remove(entry);
    } catch (const AutostartError&) {
        if (!failure)
            failure = std::current_exception();
    }
    if (failure)
        std::rethrow_exception(failure);
}

void TAppRegInfo::storeOnExit(const QString& program)
{
    m_saveWhenDestroyed = false;
    if (m_owner)
        takeBounds(*m_owner);
    Save(program);
}

qint32 TAppRegInfo::ReadIntDef(const ValueStore& key, const QString& name, qint32 fallback)
{
    return SettingsTable::readNumber(key, name).value_or(fallback);
}

bool TAppRegInfo::ReadBoolDef(const ValueStore& key, const QString& name, bool fallback)
{
    return SettingsTable::readFlag(key, name).value_or(fallback);
}

void TAppRegInfo::fitToScreen(QSize screen, QSize minimum)
{
    if (screen.isEmpty())
        return;
    // A size below the minimum is what the window would make of it anyway; below 0 it is no size
    // at all, and would push the edges below past the screen.
    Width = std::max({Width, minimum.width(), 0});
    Height = std::max({Height, minimum.height(), 0});
    Width = std::min(Width, screen.width());
    Height = std::min(Height, screen.height());
    Top = std::min(Top, screen.height() - Height);
    Left = std::min(Left, screen.width() - Width);
    // A negative edge is kept, since the user may have pushed the window partly off the screen;
    // but a window with nothing left on the screen could not be found again.
    if (qint64(Left) + Width <= 0)
        Left = 0;
    if (qint64(Top) + Height <= 0)
        Top = 0;
}

void TAppRegInfo::applyBounds(QWidget& window) const
{
    window.resize(Width, Height);
    window.move(Left, Top);
}

void TAppRegInfo::takeBounds(const QWidget& window)
{
    if (&window == m_owner && m_ownerNormalBounds) {
        // The frame of a maximised window may be thinner than that of a normal one.
        const QRect inside = m_ownerNormalBounds->geometry();
        const QPoint frame = m_ownerNormalBounds->framePosition();
        Left = frame.x();
        Top = frame.y();
        Width = inside.width();
        Height = inside.height();
        return;
    }
    QRect inside = window.geometry();
    if ((window.isMaximized() || window.isFullScreen()) && window.normalGeometry().isValid())
        inside = window.normalGeometry();
    // The normal bounds are those of the inside; the frame around it is taken to be as wide as
    // it is now.
    const QPoint frame = window.geometry().topLeft() - window.pos();
    Left = inside.x() - frame.x();
    Top = inside.y() - frame.y();
    Width = inside.width();
    Height = inside.height();
}

NotepopSettings TAppRegInfo::toNotepopSettings() const
{
    NotepopSettings block;
    block.Left = Left;
    block.Top = Top;
    block.Width = Width;
    block.Height = Height;
    block.RunOnWindowsStart = RunOnWindowsStart ? 1 : 0;
    block.SequenceInterval = SequenceInterval;
    block.DurationInterval = DurationInterval;
    block.DelayInterval = DelayInterval;
    block.Transparent = Transparent ? 1 : 0;
    block.Level = Level;
    block.BgColor = BgColor;
    block.EnColor = EnColor;
    block.TrColor = TrColor;
    block.NoteColor = NoteColor;
    block.ResidentMode = ResidentMode ? 1 : 0;
    // internalWinId does not create a native window just to hand its id over. X11 ids take 29
    // bits; an id of another windowing system that does not fit is not passed on.
    const WId id = m_owner ? m_owner->internalWinId() : 0;
    block.ownerWindow = id <= std::numeric_limits<quint32>::max() ? quint32(id) : 0;
    block.NotePosition = NotePosition;
    block.Animate = Animate ? 1 : 0;
    block.CopyFromClipboard = CopyFromClipboard ? 1 : 0;
    block.Axis = Axis;
    block.HideOrClose = HideOrClose ? 1 : 0;
    return block;
}
