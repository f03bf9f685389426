#pragma once

// The forms, the saver's pictures and the learning note name the faces they were drawn with:
// "MS Sans Serif" and "Arial" for the sans serif, "Lucida Sans Unicode" for the transcriptions
// and translations. This maps each onto a face Debian ships, once for the whole program, so
// that every window and picture draws with the same faces:
// - the sans serifs onto Liberation Sans, their metric twin, so that captions fit where the
//   layouts were measured;
// - the Unicode face onto Noto Sans, which covers Latin, Cyrillic and the IPA symbols and
//   places combining marks on their letter (the stress mark over a Bulgarian vowel). DejaVu
//   Sans, which fontconfig picks by itself, has its marks drawn a line too high by this Qt.
void installFaceSubstitutes();
