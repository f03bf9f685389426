#pragma once

#include <QString>
#include <QStringList>

// The decisions of the saver's properties dialog that do not need a window: what its open
// dialogs are asked to show. The dialog applies them; tests check them one by one.

// What an open dialog is asked to show. The filter is written as pairs of a name and a pattern,
// all separated by "|"; the filter index counts from 1.
struct OpenFileRequest {
    // Empty: wherever the dialog starts by itself (the working folder).
    QString directory;
    QString fileName;
    QString defaultExtension;
    QString filter;
    int filterIndex = 1;

    bool operator==(const OpenFileRequest&) const = default;
};

// Marked for translation: the dialog shows them in the interface language.
inline const QString PictureFilter = QStringLiteral(
    QT_TRANSLATE_NOOP("PropertyFormRules", "Bitmap files|*.bmp|JPG files|*.jpg|JPeg files|*.jpeg"));
inline const QString DatabaseFilter =
    QStringLiteral(QT_TRANSLATE_NOOP("PropertyFormRules", "Vocabulary database|english.mdb"));

// 1, 2 or 3 for the first of ".bmp", ".jpg", ".jpeg" found anywhere in the lower-cased path (in
// that order), else 1.
int pictureFilterIndex(const QString& path);
// The folder part of a path, up to and including its last "/", and the name after it.
QString directoryPart(const QString& path);
QString fileNamePart(const QString& path);
// The picture dialog for the background file edit's text.
OpenFileRequest backgroundFileRequest(const QString& editText);
// The dictionary dialog for the database file edit's text: only files named english.mdb.
OpenFileRequest dataFileRequest(const QString& editText);
// "Name|*.a|Other|*.b;*.c" as the file dialog's name filters: "Name (*.a)", "Other (*.b *.c)".
QStringList nameFilters(const QString& filter);
