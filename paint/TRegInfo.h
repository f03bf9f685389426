#pragma once

#include "platform/ProgramVariant.h"

#include <QString>

// The screen saver's settings: fonts, colours and timing of the displayed word, the background,
// the shadow, the clock and author line, and the dictionary both programs use. They live in the
// "ScreenSaver" key of the value store; only the saver's properties dialog writes them.
//
// The defaults, the value names and the ranges a value read must meet are one table in
// TRegInfo.cpp: a value that is missing from the key or stored with another type reads as its
// default, and costs only itself.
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
    // when it cannot be replaced, its bytes cannot be flushed to the disk, its place holds
    // something other than a file or its folder cannot be made, nothing is written and
    // ValueStoreError says why.
    void Save() const;

    ProgramVariant variant() const { return m_variant; }

    // Colours are $00BBGGRR.
    qint32 EnglishColor;
    qint32 TranscriptionColor;
    qint32 BulgarianColor;
    qint32 EnglishSize;
    qint32 TranscriptionSize;
    qint32 BulgarianSize;
    bool AlphaColors;
    bool ShowAuthorName;
    bool ShowTime;
    // Seconds between two words.
    qint32 Speed;
    // Seconds over which the translation comes into view; 0 shows it at once.
    qint32 BGDelay;
    // Kept and written back unchanged.
    qint32 Level;
    // 0 black, 1 snapshot of the desktop, 2 picture file.
    qint32 Wall;
    // 0 Stretch, 1 Tile, 2 Center, 3 Fit Center.
    qint32 BitmapPosition;
    // 0 none, 1 black, 2 real.
    qint32 Shadow;
    QString DataFile;
    QString BackgroundFile;

private:
    ProgramVariant m_variant;
};
