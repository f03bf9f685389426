#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The editor's settings as the note library reads them: a pointer to the first byte of this
// block goes with every ShowLearnForm call, and the library reads it field by field at fixed
// offsets. The offsets, sizes and byte order are therefore an interface between two separately
// built binaries and must never move; the asserts below hold them.
//
// Integers and colours ($00BBGGRR) are signed 32-bit, little-endian. Booleans are one byte,
// exactly 0 or 1. Unused bytes are 0.
//
// Two slots held pointers when the block was the settings object itself: the object's class
// reference and its owner window. A 64-bit pointer does not fit in four bytes, so both now hold
// 32-bit values, and whatever the two sides really share by reference lives outside the block.
struct NotepopSettings {
    // Names what the block is, so that the library can refuse anything else it is handed.
    static constexpr std::uint32_t ClassTag = 0x4F4D554C; // "LUMO" in memory order

    // Always ClassTag.
    std::uint32_t classTag = ClassTag;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Width = 0;
    std::int32_t Height = 0;
    std::uint8_t RunOnWindowsStart = 0;
    std::uint8_t unused21[3] = {};
    std::int32_t SequenceInterval = 0;
    std::int32_t DurationInterval = 0;
    std::int32_t DelayInterval = 0;
    std::uint8_t Transparent = 0;
    std::uint8_t unused37[3] = {};
    std::int32_t Level = 0;
    std::int32_t BgColor = 0;
    std::int32_t EnColor = 0;
    std::int32_t TrColor = 0;
    std::int32_t NoteColor = 0;
    std::uint8_t ResidentMode = 0;
    std::uint8_t unused61[3] = {};
    // The X11 id of the editor's main window, which the note may use to stay with it; 0 when the
    // window has no native window yet (the editor started hidden in the tray) or none at all.
    std::uint32_t ownerWindow = 0;
    std::int32_t NotePosition = 0;
    std::uint8_t Animate = 0;
    std::uint8_t CopyFromClipboard = 0;
    std::uint8_t unused74[2] = {};
    std::int32_t Axis = 0;
    std::uint8_t HideOrClose = 0;
    std::uint8_t unused81[3] = {};
};

static_assert(std::endian::native == std::endian::little,
              "the note library reads the block as little-endian");
static_assert(std::is_standard_layout_v<NotepopSettings>);
static_assert(std::is_trivially_copyable_v<NotepopSettings>);
static_assert(alignof(NotepopSettings) == 4);
static_assert(sizeof(NotepopSettings) == 84);
static_assert(offsetof(NotepopSettings, classTag) == 0);
static_assert(offsetof(NotepopSettings, Left) == 4);
static_assert(offsetof(NotepopSettings, Top) == 8);
static_assert(offsetof(NotepopSettings, Width) == 12);
static_assert(offsetof(NotepopSettings, Height) == 16);
static_assert(offsetof(NotepopSettings, RunOnWindowsStart) == 20);
static_assert(offsetof(NotepopSettings, unused21) == 21);
static_assert(offsetof(NotepopSettings, SequenceInterval) == 24);
static_assert(offsetof(NotepopSettings, DurationInterval) == 28);
static_assert(offsetof(NotepopSettings, DelayInterval) == 32);
static_assert(offsetof(NotepopSettings, Transparent) == 36);
static_assert(offsetof(NotepopSettings, unused37) == 37);
static_assert(offsetof(NotepopSettings, Level) == 40);
static_assert(offsetof(NotepopSettings, BgColor) == 44);
static_assert(offsetof(NotepopSettings, EnColor) == 48);
static_assert(offsetof(NotepopSettings, TrColor) == 52);
static_assert(offsetof(NotepopSettings, NoteColor) == 56);
static_assert(offsetof(NotepopSettings, ResidentMode) == 60);
static_assert(offsetof(NotepopSettings, unused61) == 61);
static_assert(offsetof(NotepopSettings, ownerWindow) == 64);
static_assert(offsetof(NotepopSettings, NotePosition) == 68);
static_assert(offsetof(NotepopSettings, Animate) == 72);
static_assert(offsetof(NotepopSettings, CopyFromClipboard) == 73);
static_assert(offsetof(NotepopSettings, unused74) == 74);
static_assert(offsetof(NotepopSettings, Axis) == 76);
static_assert(offsetof(NotepopSettings, HideOrClose) == 80);
static_assert(offsetof(NotepopSettings, unused81) == 81);
