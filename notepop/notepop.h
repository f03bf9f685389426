#pragma once

#include "notepop/NotepopSettings.h"

#include <cstdint>

// The note library's whole interface: the editor asks whether a note may come and hands over a
// word. Everything else in libnotepop.so is hidden, so that the library can change inside without
// the editor being built again.
//
// Both functions belong to the thread of the program's QApplication, which the library uses and
// never creates; called from any other thread, or in a program without a QApplication, they do
// nothing (CanShow answers false).
#define NOTEPOP_API __attribute__((visibility("default")))

extern "C" {

// Whether a new note may be shown now: false while a note is on screen, from the moment
// ShowLearnForm returns until the note has closed.
NOTEPOP_API bool CanShow();

// Shows a note with a word, its transcription, its translation (lines separated by CR LF, CR or
// LF) and its level, as the settings block says: colours, corner, timing, transparency and
// animation. Returns once the note is on screen; the note then lives on in the program's event
// loop and closes by itself after the block's Duration Interval, or when it is clicked.
//
// The texts are zero-terminated UTF-16; a null text counts as empty. They are copied, so they
// need not outlive the call. A null block, or one that is not a NotepopSettings block, shows
// nothing. A note still on screen is closed first.
NOTEPOP_API void ShowLearnForm(const NotepopSettings* settings, const char16_t* english,
                               const char16_t* bulgarian, const char16_t* transcription,
                               std::int32_t level);
}
