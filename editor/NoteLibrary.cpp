/*
 * Fills a NoteLibrary with the linked library's CanShow and ShowLearnForm.
 */
#include "editor/NoteLibrary.h"

#include "notepop/notepop.h"

NoteLibrary linkedNoteLibrary()
{
    return {.canShow = &CanShow, .showLearnForm = &ShowLearnForm};
}
