#pragma once

#include "notepop/NotepopSettings.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

class NormalBounds;
class ValueStore;

// The editor's own settings: where its main window stands, whether it starts with the session,
// the learning notes (on or off, timing, colours, corner, transparency, animation), clipboard
// capture and what the close button does. They live in the "Vocabulary" key of the value store.
//
// The main window creates one with itself as owner: that reads the key and places the window.
// The options dialog and the tray change the fields in place; nothing is written until the end,
// when the owner's bounds are taken and everything is saved together with the start-up entry.
// The note library reads the settings as the fixed block NotepopSettings (toNotepopSettings).
//
// The defaults, the value names and the range rules are one table in TAppRegInfo.cpp. Colours
// are $00BBGGRR.
class TAppRegInfo
{
public:
    static constexpr const char* KeyName = "Vocabulary";
    // The start-up entry's file and the name the session shows for it: the program's title.
    static constexpr const char* StartupEntryName = "wordbench.desktop";
    static constexpr const char* ApplicationTitle = "Lumo Vocabulary 2007";
    // What the start-up entry passes, so that the editor starts hidden in the tray.
    static constexpr const char* StartupArgument = "startup";

    // The defaults, without reading anything and without saving at the end: a holder of values.
    TAppRegInfo();
    // Create: the defaults, then Load, then the stored bounds fitted to the primary screen (and to
    // the owner's minimum size) and applied to the owner. An object made this way saves itself
    // when it is destroyed; owner may be null.
    explicit TAppRegInfo(QWidget* owner);
    // Destroy: unless storeOnExit() has run, takes the owner's bounds (when the owner still
    // exists) and saves. A failure cannot leave a destructor; it leaves the key and the entry as
    // they were, which is why the main window should call storeOnExit() itself.
    ~TAppRegInfo();
    TAppRegInfo(const TAppRegInfo&) = delete;
    TAppRegInfo& operator=(const TAppRegInfo&) = delete;

    // Reads every value over the current fields: a missing key leaves them all as they are, and
    // a value that is missing or stored with another type keeps its current value (after Create,
    // its default). Then the range rules: Delay Interval at most Duration Interval, Note Position
    // outside 0..3 and Axis outside 0..1 become 0. Nothing else is checked.
    void Load();
    // Writes every value, creating the key when needed, and installs the start-up entry when
    // RunOnWindowsStart is on or removes it when off. The entry runs `program` (empty: this
    // program) with the argument "startup". The values go into the key with one replacement of
    // its file. Throws ValueStoreError when the key cannot be written (then none of its values
    // is) or AutostartError when the entry cannot be written or
    // removed; the entry is still seen to when the values failed, and the first failure is
    // thrown.
    void Save(const QString& program = QString()) const;
    // Destroy's work, done while the caller can still show a failure: takes the owner's bounds
    // and saves, once; the destructor then saves nothing more.
    void storeOnExit(const QString& program = QString());

    // A value of the open key as a 32-bit number, or the fallback when it is missing or is not
    // a 32-bit number.
    static qint32 ReadIntDef(const ValueStore& key, const QString& name, qint32 fallback);
    // The same for a boolean: any nonzero number is true.
    static bool ReadBoolDef(const ValueStore& key, const QString& name, bool fallback);

    // Keeps the window on the screen: not larger than the screen, its right and bottom edges not
    // beyond the screen's, and not smaller than `minimum`. Negative Left or Top stay as they are
    // as long as some of the window is left on the screen's side of 0; a window lying entirely
    // left of or above 0 comes back to 0. An empty screen (none found) changes nothing.
    void fitToScreen(QSize screen, QSize minimum = QSize());
    // Sets the window's size, then its position: Left and Top are the window's outer corner,
    // frame included, Width and Height the size of its inside, as QWidget::move and resize take
    // them. The window's own minimum size still applies.
    void applyBounds(QWidget& window) const;
    // Takes the bounds of the window in the same terms; a maximised or full-screen window gives
    // its normal bounds, so that the next start does not open it over the whole screen unasked.
    void takeBounds(const QWidget& window);

    // The block the note library reads, filled from these fields and the owner's window id.
    NotepopSettings toNotepopSettings() const;

    QWidget* owner() const { return m_owner; }

    // Main window's outer left edge and top edge, its width and height, pixels.
    qint32 Left;
    qint32 Top;
    qint32 Width;
    qint32 Height;
    // Keep the start-up entry, so that the editor starts with the session.
    bool RunOnWindowsStart;
    // Seconds from one learning note to the next.
    qint32 SequenceInterval;
    // How long a note stays, and the delay of its Bulgarian words, as the note library reads them.
    qint32 DurationInterval;
    qint32 DelayInterval;
    bool Transparent;
    // Kept for the note library; the editor itself does not use it.
    qint32 Level;
    qint32 BgColor;
    qint32 EnColor;
    qint32 TrColor;
    qint32 NoteColor;
    // Learning notes run.
    bool ResidentMode;
    // Corner of the note: 0 upper left, 1 upper right, 2 lower left, 3 lower right.
    qint32 NotePosition;
    bool Animate;
    bool CopyFromClipboard;
    // Axis of the note's animation: 0 X, 1 Y.
    qint32 Axis;
    // The close button hides the main window instead of ending the program.
    bool HideOrClose;
    // Each learning note's word is spoken as the note appears. The editor's own setting: the
    // note library's block does not carry it.
    bool SpeakNotes;

private:
    QPointer<QWidget> m_owner;
    // Follows the owner's normal bounds; the owner's child, gone with it.
    QPointer<NormalBounds> m_ownerNormalBounds;
    bool m_saveWhenDestroyed = false;
};
