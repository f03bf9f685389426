#pragma once

#include "notepop/NotepopSettings.h"

#include <cstdint>
#include <functional>

// The two calls the main window makes into the note library, held as functions so that a test
// can count and answer them in place of the real notes.
struct NoteLibrary {
    // Whether a new note may come now.
    std::function<bool()> canShow;
    // Settings block, English word, translation (lines joined by CR LF), transcription, level.
    // The texts are zero-terminated UTF-16 and never null.
    std::function<void(const NotepopSettings*, const char16_t*, const char16_t*, const char16_t*,
                       std::int32_t)>
        showLearnForm;
};

// The calls of libnotepop.so, which the editor is linked with: without it the editor does not
// start.
NoteLibrary linkedNoteLibrary();
