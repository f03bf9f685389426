#pragma once

#include <QString>

// One vocabulary entry, a row of table English.
struct TEnBgRecord {
    QString English;       // ENAME
    QString Bulgarian;     // BULG, one or more lines
    QString Transcription; // TRANS
    qint32 Level = 0;      // LEVEL

    bool operator==(const TEnBgRecord&) const = default;
};
