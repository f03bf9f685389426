#pragma once

#include "platform/ProgramVariant.h"

#include <QString>

// The screen saver's settings: fonts, colours and timing of the displayed word, the background,
// the shadow, the clock and author line, and the dictionary both programs use. They live in the
// "ScreenSaver" key of the value store; only the saver's properties dialog writes them.
//
// The member initialisers are the defaults: a value that is missing from the key or stored with
// another type reads as its default, and costs only itself.
class TRegInfo
{
public:
    static constexpr const char* KeyName = "ScreenSaver";

    // Create: the defaults. The editor starts without clock and author line, so that an editor
    // that finds no key shows neither in its About box.
    explicit TRegInfo(ProgramVariant variant);

    // Reads every value over the current fields; a missing key leaves them all as they are.
    void Load();
    // Writes every value, creating the key when needed, with one replacement of the key's file:
    // when it cannot be replaced (or its place holds something other than a file) nothing is
    // written and ValueStoreError says why.
    void Save() const;

    ProgramVariant variant() const { return m_variant; }

    // Colours are $00BBGGRR.
    qint32 EnglishColor = 0xFF0000;
    qint32 TranscriptionColor = 0xFFFFFF;
    qint32 BulgarianColor = 0x0000FF;
    qint32 EnglishSize = 72;
    qint32 TranscriptionSize = 48;
    qint32 BulgarianSize = 48;
    bool AlphaColors = false;
    bool ShowAuthorName = true;
    bool ShowTime = true;
    // Seconds between two words.
    qint32 Speed = 1;
    // Seconds over which the translation comes into view; 0 shows it at once.
    qint32 BGDelay = 0;
    // Kept and written back unchanged.
    qint32 Level = 0;
    // 0 black, 1 snapshot of the desktop, 2 picture file.
    qint32 Wall = 1;
    // 0 Stretch, 1 Tile, 2 Center, 3 Fit Center.
    qint32 BitmapPosition = 0;
    // 0 none, 1 black, 2 real.
    qint32 Shadow = 1;
    QString DataFile = QStringLiteral("english.mdb");
    QString BackgroundFile;

private:
    ProgramVariant m_variant;
};
