/*
 * Passes on every clipboard change and gives back the clipboard's text only when another program
 * put it there.
 */
#include "platform/ClipboardWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

ClipboardWatch::ClipboardWatch(QObject* parent) : QObject(parent)
{
    // Every change is passed on, this program's own copies included; foreignText is what leaves
    // those out.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &ClipboardWatch::changed);
}

QString ClipboardWatch::foreignText() const
{
    const QClipboard& clipboard = *QGuiApplication::clipboard();
    if (clipboard.ownsClipboard())
        return {};
    const QMimeData* data = clipboard.mimeData();
    if (!data || !data->hasText())
        return {};
    return data->text();
}
