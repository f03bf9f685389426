#include "editor/TAppRegInfo.h"

#include "editor/NormalBounds.h"
#include "platform/Autostart.h"
#include "platform/PrimaryScreen.h"
#include "platform/ValueStore.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <array>
#include <exception>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace
{

using Field = std::variant<qint32 TAppRegInfo::*, bool TAppRegInfo::*>;

struct Range {
    qint32 low;
    qint32 high;
};

struct Setting {
    const char* name;
    Field field;
    // A number read outside this range becomes 0.
    std::optional<Range> zeroOutside = std::nullopt;
    // A number read above this field's value is lowered to it; that field comes earlier in the
    // table, so it has been read already.
    qint32 TAppRegInfo::*atMost = nullptr;
};

// The one declaration of the key's values, in the order Load reads and Save writes them: both
// walk this table, so a value cannot be read under one name and written under another.
constexpr std::array<Setting, 21> settings{{
    {.name = "Left", .field = &TAppRegInfo::Left},
    {.name = "Top", .field = &TAppRegInfo::Top},
    {.name = "Width", .field = &TAppRegInfo::Width},
    {.name = "Height", .field = &TAppRegInfo::Height},
    {.name = "RunOnWindowsStart", .field = &TAppRegInfo::RunOnWindowsStart},
    {.name = "Sequence Interval", .field = &TAppRegInfo::SequenceInterval},
    {.name = "Duration Interval", .field = &TAppRegInfo::DurationInterval},
    {.name = "Delay Interval",
     .field = &TAppRegInfo::DelayInterval,
     .atMost = &TAppRegInfo::DurationInterval},
    {.name = "Transparent", .field = &TAppRegInfo::Transparent},
    {.name = "Level", .field = &TAppRegInfo::Level},
    {.name = "BgColor", .field = &TAppRegInfo::BgColor},
    {.name = "EnColor", .field = &TAppRegInfo::EnColor},
    {.name = "TrColor", .field = &TAppRegInfo::TrColor},
    {.name = "Note Color", .field = &TAppRegInfo::NoteColor},
    {.name = "Resident Mode", .field = &TAppRegInfo::ResidentMode},
    {.name = "Note Position", .field = &TAppRegInfo::NotePosition, .zeroOutside = Range{0, 3}},
    {.name = "Animate", .field = &TAppRegInfo::Animate},
    {.name = "HideOrClose", .field = &TAppRegInfo::HideOrClose},
    {.name = "CopyFromClipboard", .field = &TAppRegInfo::CopyFromClipboard},
    {.name = "Axis", .field = &TAppRegInfo::Axis, .zeroOutside = Range{0, 1}},
    {.name = "Speak Notes", .field = &TAppRegInfo::SpeakNotes},
}};

struct ReadValue {
    const ValueStore& key;
    const Setting& setting;
    TAppRegInfo& target;

    void operator()(qint32 TAppRegInfo::*member) const
    {
        qint32 value =
            TAppRegInfo::ReadIntDef(key, QString::fromLatin1(setting.name), target.*member);
        if (setting.zeroOutside &&
            (value < setting.zeroOutside->low || value > setting.zeroOutside->high))
            value = 0;
        if (setting.atMost && value > target.*setting.atMost)
            value = target.*setting.atMost;
        target.*member = value;
    }
    void operator()(bool TAppRegInfo::*member) const
    {
        target.*member =
            TAppRegInfo::ReadBoolDef(key, QString::fromLatin1(setting.name), target.*member);
    }
};

struct ToValue {
    const QString name;
    const TAppRegInfo& source;

    ValueStore::Value operator()(qint32 TAppRegInfo::*member) const
    {
        return {name, ValueStore::Type::Number, quint32(source.*member), {}};
    }
    ValueStore::Value operator()(bool TAppRegInfo::*member) const
    {
        return {name, ValueStore::Type::Number, source.*member ? 1u : 0u, {}};
    }
};

} // namespace

TAppRegInfo::TAppRegInfo() = default;

TAppRegInfo::TAppRegInfo(QWidget* owner) : m_owner(owner), m_saveWhenDestroyed(true)
{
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
    for (const Setting& setting : settings)
        std::visit(ReadValue{*key, setting, *this}, setting.field);
}

void TAppRegInfo::Save(const QString& program) const
{
    // The key and the start-up entry are separate stores: a failure in one must not cost the
    // other, so both are tried and the first failure is reported afterwards.
    std::exception_ptr failure;
    try {
        if (auto key =
                ValueStore::open(QString::fromLatin1(KeyName), ValueStore::OpenMode::Create)) {
            std::vector<ValueStore::Value> values;
            for (const Setting& setting : settings)
                values.push_back(
                    std::visit(ToValue{QString::fromLatin1(setting.name), *this}, setting.field));
            // One replacement of the file: all the values or none.
            key->write(values);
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
    const auto number = key.readNumber(name);
    return number ? qint32(*number) : fallback;
}

bool TAppRegInfo::ReadBoolDef(const ValueStore& key, const QString& name, bool fallback)
{
    const auto number = key.readNumber(name);
    return number ? *number != 0 : fallback;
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
